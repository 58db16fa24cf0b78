// Picking students during co-streaming against the classroom service: the hands-up pages with the
// mediator's marks, a pick with its request, window, the student's picture in it and its sound,
// picking the current student again, and picking while another student is on the stage.
#include "costreamfixture.h"
#include "openclassvideoviewstudent.h"
#include "videofixture.h"
#include "videomediatoropenclass.h"
#include "videopartneragora.h"
#include "videopictures.h"
#include "videoproxy.h"

#include <common/bglabel.h>
#include <pulsekit/facade.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <msg_type.pb.h>

#include <QJsonArray>
#include <QLabel>
#include <QPointer>

#include <atomic>

namespace {

QString peerAudioLine(uint uid, bool mute)
{
    return QStringLiteral("param setObject rtc.audio.mute_peer {\"uid\":%1,\"mute\":%2} = 0")
        .arg(uid)
        .arg(mute ? QStringLiteral("true") : QStringLiteral("false"));
}

// Whether the window shows video whose centre is near the colour.
bool windowShows(OpenClassVideoViewStudent *window, const QColor &colour)
{
    auto *noVideo = window->findChild<QLabel *>(QStringLiteral("noVideoLabel"));
    if (!noVideo || noVideo->isVisible())
        return false;
    const QImage picture = widgetprobe::shot(window);
    return videotest::nearColour(picture.pixelColor(picture.width() / 2, picture.height() / 2 - 20), colour, 40);
}

} // namespace

class CoStreamPick : public costream::CoStreamTest
{
};

TEST_F(CoStreamPick, RaisedHandsAreListedWithTheMediatorsMarks)
{
    ASSERT_TRUE(beginAndJoin());
    int from = notes->seen.size();
    raiseHand(QStringLiteral("2001"));
    raiseHand(QStringLiteral("2003"));
    EXPECT_EQ(listedAs(QStringLiteral("2001"), from), QStringLiteral("2001"));
    EXPECT_EQ(listedAs(QStringLiteral("2003"), from), QStringLiteral("2003"));

    // Picked, the student is the current one: its entry offers to end (it has not gone up yet,
    // so the service still lists its hand).
    from = notes->seen.size();
    pick(QStringLiteral("2001"));
    EXPECT_EQ(mediator->currentStudentId(), QStringLiteral("2001"));
    EXPECT_EQ(listedAs(QStringLiteral("2001"), from), QStringLiteral("2001+on"));

    // Up and down again: a hand it raises now is greyed.
    control(QStringLiteral("stage_up"), {{QStringLiteral("user_id"), QStringLiteral("2001")}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->stagedUsers().contains(QStringLiteral("2001")); }));
    const int down = service.nextSeq();
    Facade::getInstance()->sendNotification(QStringLiteral("public_class_let_student_stage_down_btn_clicked"), nullptr);
    EXPECT_TRUE(mediator->currentStudentId().isEmpty());
    // The service takes a hand only from a student off the stage: it has let 2001 down first.
    ASSERT_FALSE(service.waitEvents({{QStringLiteral("event"), QStringLiteral("sent")},
                                     {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_BROADCAST)}},
                                    1, down, 15000)
                     .isEmpty());
    from = notes->seen.size();
    raiseHand(QStringLiteral("2001"));
    EXPECT_EQ(listedAs(QStringLiteral("2001"), from), QStringLiteral("2001+grey"));
    EXPECT_EQ(listedAs(QStringLiteral("2003"), from), QStringLiteral("2003"));

    // A new co-streaming forgets who was on the stage.
    clickCoStreaming(false);
    ASSERT_TRUE(beginAndJoin());
    from = notes->seen.size();
    raiseHand(QStringLiteral("2001"));
    EXPECT_EQ(listedAs(QStringLiteral("2001"), from), QStringLiteral("2001"));
}

TEST_F(CoStreamPick, APickShowsTheStudentAndTheTeacherHearsIt)
{
    ASSERT_TRUE(beginAndJoin());
    const QString stage = mediator->proxy()->stageId();
    std::atomic<int> volume{0};
    QObject::connect(mediator->partner(), &VideoPartnerAgora::agoraAudioVolumeIndication, mediator,
                     [&](uint, int total) { volume = total; }, Qt::DirectConnection);
    const videotest::LayerLog layer;
    const int since = service.nextSeq();
    const int from = notes->seen.size();
    raiseHand(QStringLiteral("2002"), QStringLiteral("#00ff00"), QStringLiteral("tone"));
    ASSERT_EQ(listedAs(QStringLiteral("2002"), from), QStringLiteral("2002"));

    const int picked = notes->seen.size();
    pick(QStringLiteral("2002"));
    // At once: the window, above the desktop, its video off until frames come.
    OpenClassVideoViewStudent *window = studentView();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->userId(), QStringLiteral("2002"));
    ASSERT_NE(window->findChild<BGLabel *>(QStringLiteral("nameLabel")), nullptr);
    EXPECT_EQ(window->findChild<BGLabel *>(QStringLiteral("nameLabel"))->text(), QStringLiteral("Wang Fang"));
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(320, 240));
    EXPECT_FALSE(mediator->endTimer()->isActive());
    EXPECT_EQ(notes->since(picked),
              (QStringList{"add_moduleview:9", "public_class_lian_mai_success_or_end:2002,true"}));
    const QList<QJsonObject> picks = waitRequests(kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ, 1, since);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.first(), (QJsonObject{{"stage_id", stage}, {"user_id", "2002"}, {"channel_teacher_id", 1001}}));
    EXPECT_TRUE(layer.waitFor(peerAudioLine(2002, false)));

    // The service's student comes into the channel and goes up; the teacher sees and hears it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole(2002) == 1; }, 20000));
    EXPECT_TRUE(testsupport::waitUntil([&] { return mediator->stagedUsers().contains(QStringLiteral("2002")); }, 15000));
    EXPECT_TRUE(testsupport::waitUntil([&] { return windowShows(window, Qt::green); }, 20000)) << "the student's picture";
    EXPECT_TRUE(testsupport::waitUntil([&] { return volume > 30; }, 15000)) << "the student's tone: " << volume;
    drain();
    EXPECT_TRUE(letDowns(since).isEmpty()) << "the picked student stays";

    // The current student picked again: nothing more.
    const int again = service.nextSeq();
    const int notedAgain = notes->seen.size();
    pick(QStringLiteral("2002"));
    drain();
    EXPECT_EQ(studentView(), window);
    EXPECT_FALSE(mediator->endTimer()->isActive());
    EXPECT_TRUE(requests(kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ, again).isEmpty());
    EXPECT_TRUE(letDowns(again).isEmpty());
    EXPECT_EQ(notes->since(notedAgain).filter(QStringLiteral("moduleview")), QStringList());
    // An entry without a user id changes nothing either.
    pick(QString());
    EXPECT_EQ(studentView(), window);
}

TEST_F(CoStreamPick, PickingWhileAnotherStudentIsOnTheStage)
{
    ASSERT_TRUE(beginAndJoin());
    ASSERT_TRUE(pickAndWaitOnStage(QStringLiteral("2002")));
    QPointer<OpenClassVideoViewStudent> first = studentView();
    ASSERT_FALSE(first.isNull());
    // The teacher moved the window.
    first->move(400, 300);
    ASSERT_TRUE(testsupport::waitUntil([&] { return first->pos() == QPoint(400, 300); }, 5000));

    const videotest::LayerLog layer;
    const int from = notes->seen.size();
    raiseHand(QStringLiteral("2003"), QStringLiteral("#0000ff"), QStringLiteral("silence"));
    ASSERT_FALSE(listedAs(QStringLiteral("2003"), from).isEmpty());
    const int since = service.nextSeq();
    const int picked = notes->seen.size();
    pick(QStringLiteral("2003"));

    // The other one's window goes first; the new one opens where it was, without a new layout.
    EXPECT_EQ(notes->since(picked),
              (QStringList{"remove_moduleview:9", "public_class_lian_mai_success_or_end:2002,false", "add_moduleview:9,no-layout",
                           "public_class_lian_mai_success_or_end:2003,true"}));
    ASSERT_NE(studentView(), nullptr);
    EXPECT_EQ(studentView()->userId(), QStringLiteral("2003"));
    EXPECT_EQ(studentView()->pos(), QPoint(400, 300));
    EXPECT_TRUE(testsupport::waitUntil([&] { return first.isNull(); }, 5000)) << "the old window is deleted later";

    // The let-down of the one before the pick of the new one; its sound off, the new one's on.
    const QJsonArray asked = service.events({{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("from_user"), "1001"}},
                                            since);
    QList<int> order;
    for (const QJsonValue &event : asked) {
        const int type = event.toObject().value(QStringLiteral("msg_type")).toInt();
        if (type == kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ || type == kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ)
            order << type;
    }
    EXPECT_EQ(order, (QList<int>{kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ, kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ}));
    EXPECT_EQ(letDowns(since), QStringList{"2002"});
    ASSERT_TRUE(layer.waitFor(peerAudioLine(2003, false)));
    const QStringList calls = layer.calls();
    EXPECT_GE(calls.indexOf(peerAudioLine(2002, true)), 0);
    EXPECT_LT(calls.indexOf(peerAudioLine(2002, true)), calls.indexOf(peerAudioLine(2003, false)));

    // At the service the one before leaves the channel and the new one comes in and goes up.
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole(2002) == 0 && rtcRole(2003) == 1; }, 20000));
    EXPECT_TRUE(testsupport::waitUntil([&] { return mediator->stagedUsers().contains(QStringLiteral("2003")); }, 15000));
    EXPECT_TRUE(testsupport::waitUntil([&] { return windowShows(studentView(), Qt::blue); }, 20000));
    drain();
    EXPECT_EQ(letDowns(since), QStringList{"2002"});
}
