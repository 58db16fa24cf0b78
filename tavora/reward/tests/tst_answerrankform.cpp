// The vote's podium over the program's main window: up to three answerers by list position (the
// medals follow the places, not the ranks), their avatars from the service by slot, and the close
// after its time while a download still hangs, taking the mask with it.
#include "rewardformsupport.h"

#include "answerquestionrankform.h"
#include "rewardrules.h"

#include <reward/roundpixmap.h>

#include <common/filedownloaderctrl.h>

#include <corekit/clickablelabel.h>

#include <testsupport/localhttpserver.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

using rewardtest::ClassroomWindowTest;
using rewardtest::imageOf;
using rewardtest::votedUser;

namespace {

// n must lie between 0 and 3, the length of the array. The first entry has rank 2 and the next two
// share rank 1, so a form that sorted by rank would put other people on the places.
QVector<vote_rank_item> voters(int n)
{
    // Ranks out of the places' order: the places follow the list.
    const vote_rank_item all[] = {
        votedUser(QStringLiteral("2003"), QStringLiteral("Li Hao"), 2, rewardtest::avatarUrl(QStringLiteral("2003"))),
        votedUser(QStringLiteral("2002"), QStringLiteral("Wang Fang"), 1, rewardtest::avatarUrl(QStringLiteral("2002"))),
        votedUser(QStringLiteral("2004"), QStringLiteral("Zhou Jie"), 1, rewardtest::avatarUrl(QStringLiteral("2004"))),
    };
    return QVector<vote_rank_item>(all, all + n);
}

} // namespace

class AnswerRankForm : public ClassroomWindowTest
{
};

// Builds the podium with zero to three entries and checks it twice: right after construction with
// the default avatars, then again once the service has delivered the real ones.
TEST_F(AnswerRankForm, ThePlacesFollowTheListWithTheirMedalsNamesAndAvatars)
{
    const QString medals[] = {QStringLiteral(":res/rank/rank_first.png"), QStringLiteral(":res/rank/rank_second.png"),
                              QStringLiteral(":res/rank/rank_third.png")};
    for (int n = 0; n <= 3; ++n) {
        SCOPED_TRACE(testing::Message() << n << " entries");
        const QVector<vote_rank_item> entries = voters(n);
        // The test neither shows nor closes the form, so the unique_ptr deletes it despite
        // WA_DeleteOnClose.
        auto form = std::make_unique<AnswerQuestionRankForm>(entries, QStringLiteral("Rank"), maskWidget(), true, false);
        // The spy is attached before the test runs any events, so that it counts the downloads
        // from the first one on.
        QSignalSpy answers(form->findChild<FileDownloaderCtrl *>(), &FileDownloaderCtrl::downloadedFinished);
        EXPECT_EQ(form->size(), QSize(730, 360));
        EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));
        for (int slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE(testing::Message() << "slot " << slot);
            // With one entry, slot 0 is filled and slots 1 and 2 are empty.
            const bool empty = slot >= n;
            const rewardrules::SlotLayout layout = rewardrules::answerSlot(slot, empty);
            // The first place stands 10 pixels higher when filled, at y = 170 instead of 180; the
            // other two keep their height.
            EXPECT_EQ(layout.slotPos, slot == 0 ? QPoint(167, empty ? 180 : 170) : QPoint(slot == 1 ? 62 : 282, 180));
            ClickableLabel *label = rewardtest::labelAt(form.get(), layout.slotPos);
            ASSERT_NE(label, nullptr);
            const QImage picture = rewardtest::slotImage(label);
            if (empty) {
                EXPECT_EQ(form->slotLabel(slot), nullptr);
                EXPECT_TRUE(rewardtest::showsPicture(picture, rewardrules::emptySlotPicture(), 80));
                continue;
            }
            EXPECT_EQ(form->slotLabel(slot), label);
            EXPECT_TRUE(rewardtest::showsPicture(picture, medals[slot], 20)) << "the medal of the place, whatever the rank";
            // This has to be checked before the wait below, after which the downloaded pictures
            // have replaced the default one.
            EXPECT_TRUE(rewardtest::showsAvatar(picture, slot, false, QPixmap(QStringLiteral(":/res/default_avatar.png"))));
            // The name is looked for as more than 15 nearly white pixels in its box, which starts
            // 10 pixels lower on the first place.
            EXPECT_GT(widgetprobe::countNear(picture, QRect(0, slot == 0 ? 85 : 75, 85, 40), Qt::white, 40), 15);
        }

        // Each filled slot's avatar from the service, by slot.
        ASSERT_TRUE(testsupport::waitUntil([&] { return answers.size() >= n; }, 15000));
        for (int slot = 0; slot < n; ++slot) {
            // The expected picture is fetched separately from the same address, so an avatar put
            // on the wrong slot shows up as a difference. With no entries the loop does not run.
            const QPixmap avatar = rewardtest::fetchPicture(entries.at(slot).avatar_url);
            ASSERT_FALSE(avatar.isNull());
            EXPECT_TRUE(rewardtest::showsAvatar(rewardtest::slotImage(form->slotLabel(slot)), slot, false, avatar))
                << "slot " << slot;
        }
    }
}

// Calls the download slot directly with good and bad tags and bytes, and compares the pictures
// before and after.
TEST_F(AnswerRankForm, AnswersBySlotAnyTagElseChangesNothing)
{
    QVector<vote_rank_item> entries = voters(2);
    // Without addresses no avatar from the service can arrive and change the pictures between the
    // comparisons.
    for (auto &entry : entries)
        entry.avatar_url.clear();
    auto form = std::make_unique<AnswerQuestionRankForm>(entries, QString(), maskWidget(), false, false);
    auto shown = [&](int slot) { return rewardtest::slotImage(form->slotLabel(slot)); };
    const QColor red(220, 40, 40);
    const QByteArray png = rewardtest::pngOf(red);
    // The state to compare against, taken before the first call.
    const QImage first = shown(0), second = shown(1);
    form->onTopThreeAvatarDownload(2, png); // an empty place
    // Neither a number beyond the podium nor the text tag after it names a place.
    form->onTopThreeAvatarDownload(7, png);
    form->onTopThreeAvatarDownload(QStringLiteral("x"), png);
    // Here the tag is valid and the data is not: empty bytes and bytes that do not decode must
    // both leave the current avatar in place.
    form->onTopThreeAvatarDownload(0, QByteArray());
    form->onTopThreeAvatarDownload(0, QByteArray("no picture"));
    EXPECT_EQ(shown(0), first);
    EXPECT_EQ(shown(1), second);
    // The same bytes with a valid tag do take effect, which shows that the earlier calls were
    // refused for their tags. The first place must stay as it was.
    form->onTopThreeAvatarDownload(1, png);
    EXPECT_TRUE(rewardtest::showsAvatar(shown(1), 1, false, QPixmap::fromImage(QImage::fromData(png))));
    EXPECT_EQ(shown(0), first);
}

// Shown over the mask, the pop-up closes and is deleted after its time while the avatars' server
// never answers; the mask goes with it.
TEST_F(AnswerRankForm, ClosesOnTimeWhileADownloadHangs)
{
    // Declared before the form is made, so the server is still there throughout the form's life.
    LocalHttpServer silent;
    ASSERT_TRUE(silent.start());
    LocalHttpServer::Reply never;
    never.silent = true;
    silent.setDefaultReply(never);
    QVector<vote_rank_item> entries = voters(3);
    for (auto &entry : entries)
        entry.avatar_url = silent.url(QStringLiteral("/avatar/%1.png").arg(entry.user_id));

    // Started before the form is built, so the measured time cannot come out shorter than the
    // form's own.
    QElapsedTimer clock;
    clock.start();
    // The form deletes itself when it closes, so no smart pointer may own it. The QPointer turns
    // null at that moment, and the waits below test it before they touch the form.
    auto *form = new AnswerQuestionRankForm(entries, QStringLiteral("Rank"), maskWidget(), false, false);
    QPointer<AnswerQuestionRankForm> guard(form);
    form->show(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return guard && form->isVisible(); }, 3000));
    EXPECT_TRUE(maskShown());
    // Three requests seen by the server prove that the downloads are pending when the form's time
    // runs out.
    EXPECT_TRUE(testsupport::waitUntil([&] { return silent.requests().size() >= 3; }, 5000)) << "the downloads hang";
    ASSERT_TRUE(testsupport::waitUntil([&] { return !guard; }, 15000)) << "closed and deleted";
    const qint64 lived = clock.elapsed();
    // The lower bound allows 20 ms for an early timer, the upper one 3 seconds for a slow machine
    // and the deletion.
    EXPECT_GE(lived, AnswerQuestionRankForm::CloseAfterMs - 20);
    EXPECT_LT(lived, AnswerQuestionRankForm::CloseAfterMs + 3000);
    EXPECT_FALSE(maskShown());
    // Confirms that no download was answered, so the close cannot have been caused by one
    // finishing.
    EXPECT_EQ(silent.answered(), 0);
}

// The close button closes and deletes it at once.
TEST_F(AnswerRankForm, TheCloseButtonClosesIt)
{
    auto *form = new AnswerQuestionRankForm(voters(1), QString(), maskWidget(), true, false);
    QPointer<AnswerQuestionRankForm> guard(form);
    form->show(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return guard && form->isVisible(); }, 3000));
    ClickableLabel *close = nullptr;
    for (auto *label : form->findChildren<ClickableLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The button is recognised by its position among the form's direct children, so moving it
        // in the layout means changing this point too.
        if (label->pos() == QPoint(385, 85))
            close = label;
    }
    ASSERT_NE(close, nullptr);
    widgetprobe::click(close, close->rect().center());
    // Waits for the deletion and not just for the form to be hidden; the guard is null once the
    // object is gone.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !guard; }, 3000));
    EXPECT_FALSE(maskShown());
}
