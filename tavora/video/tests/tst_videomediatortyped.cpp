// The typed video mediator's base: its partner kinds, the look-ups over tiles and records, and
// the three authorisation notices.
#include "ovsixvideoview.h"
#include "videomediatortyped.h"
#include "videopartneragora.h"

#include <mirrow/mirrow.h>
#include <pulsekit/facade.h>
#include <wirelink/grant_user_info.h>
#include <wirelink/joinroominfo.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The base asks its subclass to wire each new partner through initPartner, so the probe merely
// counts those calls. The using declaration makes appendUser callable from the tests, which fill
// the record list directly.
class TypedMediator : public VideoMediatorTyped
{
public:
    TypedMediator() : VideoMediatorTyped(QStringLiteral("TypedMediatorProbe")) {}
    int wired = 0;
    using VideoMediatorTyped::appendUser;

protected:
    void initPartner() override { ++wired; }
};

stage_user_info *record(const char *id)
{
    // The numeric id is read from the same text as the user id, so "2001" gives 2001 and the
    // look-ups by id and by uid can reach the same record. Text that is no number would give 0.
    RtcUserInfo user;
    user.user_id = QString::fromLatin1(id);
    user.channel_user_id = user.user_id.toUInt();
    return new stage_user_info(user);
}

std::unique_ptr<OVSixVideoView> tile(const char *userId, const char *windowId, uint uid)
{
    // The test keeps ownership through the unique_ptr, and the mediator is handed only the raw
    // pointer.
    return std::make_unique<OVSixVideoView>(QSize(160, 120), 1, QStringLiteral("nick"), QString::fromLatin1(userId),
                                            QString::fromLatin1(windowId), 0, nullptr, uid);
}

bool markShown(OVSixVideoView *tile)
{
    // isHidden tells the label's own state. The tile is never put on the screen here, so isVisible
    // would be false whatever the mark's setting.
    return !tile->findChild<QLabel *>(QStringLiteral("empowerMark"))->isHidden();
}

} // namespace

TEST(VideoMediatorTyped, PartnerKindsAndTheirWiring)
{
    TypedMediator mediator;
    EXPECT_EQ(mediator.partner(), nullptr);
    mediator.setPartner(1);
    ASSERT_TRUE(qobject_cast<VideoPartnerAgora *>(mediator.partner()));
    EXPECT_EQ(mediator.wired, 1);
    QPointer<VideoPartnerBase> first = mediator.partner();
    // Any other kind: the old partner goes, none comes, the wiring runs all the same.
    mediator.setPartner(0);
    EXPECT_EQ(mediator.partner(), nullptr);
    EXPECT_EQ(mediator.wired, 2);
    // No event loop runs in this test, so a deletion queued by deleteLater would stay pending.
    // Delivering those events by hand lets the QPointer show that the old partner is destroyed and
    // not just detached.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(mediator.proxy());
    mediator.deleteProxy();
    EXPECT_EQ(mediator.proxy(), nullptr);
}

TEST(VideoMediatorTyped, LookUpsAndChanges)
{
    TypedMediator mediator;
    // Window "3" goes in before "1", so a look-up that followed the order of insertion would
    // return the wrong tile.
    auto later = tile("2001", "3", 2001);
    auto earlier = tile("2001", "1", 2001);
    auto other = tile("2002", "2", 2002);
    mediator.insertView(QStringLiteral("3"), later.get());
    mediator.insertView(QStringLiteral("1"), earlier.get());
    mediator.insertView(QStringLiteral("2"), other.get());
    // Two tiles of one user: the one of the smaller window id.
    EXPECT_EQ(mediator.viewByUserId(QStringLiteral("2001")), earlier.get());
    EXPECT_EQ(mediator.viewByUid(2001), earlier.get());
    EXPECT_EQ(mediator.viewByUid(2002), other.get());
    EXPECT_EQ(mediator.viewByWindowId(QStringLiteral("3")), later.get());
    EXPECT_EQ(mediator.viewByWindowId(QStringLiteral("4")), nullptr);
    EXPECT_EQ(mediator.viewByUserId(QStringLiteral("2999")), nullptr);
    // Inserting under a window id in use replaces its tile. The tile of 2002 now stands under both
    // "1" and "2", so once "1" is removed, user 2001 is left with window "3" alone.
    mediator.insertView(QStringLiteral("1"), other.get());
    EXPECT_EQ(mediator.viewByWindowId(QStringLiteral("1")), other.get());
    mediator.removeView(QStringLiteral("1"));
    EXPECT_EQ(mediator.viewByUserId(QStringLiteral("2001")), later.get());

    mediator.appendUser(record("2001"));
    mediator.appendUser(record("2002"));
    // The second record of 2001 lands at index 2 and shows whether a change reaches the first
    // match or both.
    mediator.appendUser(record("2001"));
    EXPECT_EQ(mediator.userById(QStringLiteral("2002"))->channel_user_id, 2002u);
    EXPECT_EQ(mediator.userByUid(2001), mediator.users().first());
    mediator.setUserMicDisabled(QStringLiteral("2001"), true);
    mediator.setUserVideoDisabled(QStringLiteral("2002"), true);
    // An id without a record must pass without effect.
    mediator.setUserMicDisabled(QStringLiteral("2999"), true);
    EXPECT_TRUE(mediator.users().at(0)->is_mic_disabled);
    EXPECT_FALSE(mediator.users().at(2)->is_mic_disabled);
    EXPECT_TRUE(mediator.users().at(1)->is_video_disabled);
    // Only the first match goes: 2001, 2002, 2001 becomes 2002, 2001, and the id is still found,
    // now at index 1.
    mediator.removeUser(QStringLiteral("2001"));
    ASSERT_EQ(mediator.users().size(), 2);
    EXPECT_EQ(mediator.users().at(0)->user_id, QStringLiteral("2002"));
    EXPECT_EQ(mediator.userById(QStringLiteral("2001")), mediator.users().at(1));
}

// "grant_privilege" shows the own tile's mark and leaves the records; "revoke_privilege" hides it
// and clears the own records' flag.
TEST(VideoMediatorTyped, TheOwnGrantShownAndWithdrawn)
{
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    // The room information is shared by the whole process and its user id decides which tile and
    // records count as the own ones, so the old value is put back at the end.
    const QString before = room->user_id;
    room->user_id = QStringLiteral("2001");
    auto *mediator = new TypedMediator;
    Facade::getInstance()->registerMediator(mediator);
    auto own = tile("2001", "1", 2001);
    mediator->insertView(QStringLiteral("1"), own.get());
    mediator->appendUser(record("2001"));
    mediator->appendUser(record("2002"));
    mediator->users().at(1)->is_authorized = true;

    own->setEmpowerMarkVisible(false);
    Facade::getInstance()->sendNotification(QStringLiteral("grant_privilege"), nullptr);
    EXPECT_TRUE(markShown(own.get()));
    EXPECT_FALSE(mediator->users().at(0)->is_authorized);
    // The grant leaves this flag alone, so it is set by hand. Otherwise the check after the revoke
    // would hold with nothing cleared.
    mediator->users().at(0)->is_authorized = true;
    Facade::getInstance()->sendNotification(QStringLiteral("revoke_privilege"), nullptr);
    EXPECT_FALSE(markShown(own.get()));
    EXPECT_FALSE(mediator->users().at(0)->is_authorized);
    EXPECT_TRUE(mediator->users().at(1)->is_authorized) << "another user's grant stays";

    // The facade outlives the test, so the mediator is taken out of it before being deleted and no
    // later notification can reach a dead object.
    Facade::getInstance()->removeMediator(mediator->getMediatorName());
    delete mediator;
    room->user_id = before;
}
