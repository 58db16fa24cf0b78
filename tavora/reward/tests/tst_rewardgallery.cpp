// Pictures of the reward forms for a person to look at (build/tests/gallery, or TAVORA_GALLERY_DIR):
// the bottle's frames, the everyone reward counting down over the main window's mask, the total
// rank for a student and a teacher, the six-seat rank for the teacher and a student, and the vote's
// podium, with the avatars the service serves.
#include "rewardformsupport.h"

#include "answerquestionrankform.h"
#include "rankovnform.h"
#include "rankovsixform.h"
#include "stureceiveeveryonerewardform.h"
#include "stureceiveindividualrewardform.h"

#include <common/animatedlabel.h>
#include <common/filedownloaderctrl.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QPainter>
#include <QSignalSpy>

#include <memory>

using rewardtest::ClassroomWindowTest;
using rewardtest::rankList;

namespace {

// The window with the popups over it where they stand on screen, as a compositor shows them.
QPixmap composed(QWidget *window, const QList<QWidget *> &popups, QRect area = QRect())
{
    QPixmap picture = QPixmap::fromImage(widgetprobe::shot(window));
    {
        QPainter painter(&picture);
        for (QWidget *popup : popups) {
            widgetprobe::shot(popup);
            painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), popup->grab());
        }
    }
    return area.isNull() ? picture : picture.copy(area);
}

// A form as it shows alone, on the lists' usual ground: its own picture with its transparency.
QPixmap alone(QWidget *form)
{
    widgetprobe::shot(form);
    return form->grab();
}

// Waits for `count` answers of the form's downloads.
void waitForAvatars(QWidget *form, int count)
{
    auto *downloader = form->findChild<FileDownloaderCtrl *>();
    ASSERT_NE(downloader, nullptr);
    QSignalSpy answers(downloader, &FileDownloaderCtrl::downloadedFinished);
    testsupport::waitUntil([&] { return answers.size() >= count; }, 15000);
}

// A frame at half size over the colour the mask gives the main window, as the student sees it.
QPixmap half(const QPixmap &picture)
{
    QPixmap ground(picture.size() / 2);
    ground.fill(QColor(0x0a, 0x3a, 0x5c));
    QPainter painter(&ground);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(ground.rect(), picture);
    return ground;
}

} // namespace

class RewardGallery : public ClassroomWindowTest
{
};

TEST_F(RewardGallery, TheBottlesFrames)
{
    gallery::Sheet sheet(QStringLiteral("The reward bottle: the drop (1-4), the closed bottle that waits (5-21), "
                                        "the opening (22-41); count 3, at half size over the mask"),
                         1700);
    auto *form = new StuReceiveIndividualRewardForm(QString(), 3, maskWidget(), false, true, 0, false);
    auto *label = form->findChild<AnimatedLabel *>();
    ASSERT_NE(label, nullptr);
    label->stop();
    const QList<int> shown{1, 2, 3, 4, 5, 9, 13, 17, 21, 22, 25, 28, 31, 34, 37, 41};
    for (int frame = 1; frame <= 41; ++frame) {
        if (shown.contains(frame))
            sheet.add(QStringLiteral("frame %1").arg(frame), half(*label->pixmap()));
        label->changeImage();
    }
    delete form;
    auto *tens = new StuReceiveIndividualRewardForm(QString(), 12, maskWidget(), false, true, 2, false);
    sheet.add(QStringLiteral("the opening, count 12"), half(*tens->findChild<AnimatedLabel *>()->pixmap()));
    delete tens;
    auto *wrong = new StuReceiveIndividualRewardForm(QString(), 0, maskWidget(), false, false, 0, false);
    sheet.add(QStringLiteral("a wrong answer"), half(*wrong->findChild<AnimatedLabel *>()->pixmap()));
    delete wrong;
    EXPECT_FALSE(gallery::save(QStringLiteral("reward-bottle-frames"), sheet.finish()).isEmpty());
}

TEST_F(RewardGallery, TheEveryoneRewardCountingDownAndOpening)
{
    gallery::Translation program(QStringLiteral("tavora_en_US"));
    ASSERT_TRUE(program.loaded());
    gallery::Sheet sheet(QStringLiteral("A reward for everyone, over the main window's mask"), 1480);
    auto *form = new StuReceiveEveryoneRewardForm(QStringLiteral("1001"), 4, maskWidget());
    form->show(true);
    for (int tick = 0; tick < 3; ++tick)
        form->onTimeout();
    testsupport::waitUntil([] { return false; }, 700); // a few frames into the wait
    const QRect area(form->mapToGlobal(QPoint(0, 0)) - mainWindow()->mapToGlobal(QPoint(0, 0)) - QPoint(60, 40),
                     form->size() + QSize(120, 80));
    sheet.add(QStringLiteral("counting down: receive(7s)"), composed(mainWindow(), {form}, area));
    delete form;

    auto *opening = new StuReceiveIndividualRewardForm(QString(), 4, maskWidget(), true, true, 2, false);
    mask()->showMasking(opening);
    opening->QWidget::show();
    auto *label = opening->findChild<AnimatedLabel *>();
    label->stop();
    for (int step = 0; step < 9; ++step)
        label->changeImage();
    sheet.add(QStringLiteral("received: the opening, x4"), composed(mainWindow(), {opening}, area));
    mask()->hideMasking(opening);
    delete opening;
    EXPECT_FALSE(gallery::save(QStringLiteral("reward-everyone"), sheet.finish()).isEmpty());
}

TEST_F(RewardGallery, TheRankLists)
{
    gallery::Translation program(QStringLiteral("tavora_en_US"));
    ASSERT_TRUE(program.loaded());
    gallery::Sheet sheet(QStringLiteral("The rank lists with the service's avatars"), 1500);

    // The total rank of class type 1 for the student Chen Yu, placed further down, with ties.
    {
        const reward_query_res list =
            rankList({{"2002", 12}, {"2003", 12}, {"1002", 9}, {"2001", 7}, {"2004", 7}, {"1001", 2}}, 4, 7);
        RankOVNForm form(&list, QStringLiteral("Rank"), maskWidget(), true, false, true);
        waitForAvatars(&form, 7);
        sheet.add(QStringLiteral("total rank, student (two share first place)"), alone(&form));
    }
    // The same for the teacher, with two entries: the third place stays empty.
    setRole(Mirrow::ClientTeacher);
    {
        const reward_query_res list = rankList({{"2003", 5}, {"2002", 3}}, -1, -1);
        RankOVNForm form(&list, QStringLiteral("Rank"), maskWidget(), true, false, false);
        waitForAvatars(&form, 2);
        sheet.add(QStringLiteral("total rank, teacher, two entries"), alone(&form));
    }
    // The six-seat class: the teacher's with "send rank", a student's without.
    const reward_query_res six = rankList({{"2002", 9}, {"2003", 9}, {"2004", 7}, {"2001", 5}, {"1002", 5}, {"1001", 3}});
    {
        RankOVSixForm form(&six, QStringLiteral("Rank"), maskWidget(), true, false);
        waitForAvatars(&form, 6);
        sheet.add(QStringLiteral("six-seat rank, teacher"), alone(&form));
    }
    setRole(Mirrow::ClientStudent);
    {
        RankOVSixForm form(&six, QStringLiteral("Rank"), maskWidget(), true, false);
        waitForAvatars(&form, 6);
        sheet.add(QStringLiteral("six-seat rank, student"), alone(&form));
    }
    EXPECT_FALSE(gallery::save(QStringLiteral("reward-rank-lists"), sheet.finish()).isEmpty());
}

TEST_F(RewardGallery, TheVotesPodium)
{
    gallery::Sheet sheet(QStringLiteral("The vote's podium: the places follow the answers' order"), 1600);
    const QVector<vote_rank_item> all{
        rewardtest::votedUser(QStringLiteral("2003"), QStringLiteral("Li Hao"), 1, rewardtest::avatarUrl(QStringLiteral("2003"))),
        rewardtest::votedUser(QStringLiteral("2002"), QStringLiteral("Wang Fang"), 2, rewardtest::avatarUrl(QStringLiteral("2002"))),
        rewardtest::votedUser(QStringLiteral("2004"), QStringLiteral("Zhou Jie"), 3, rewardtest::avatarUrl(QStringLiteral("2004")))};
    for (int n : {3, 1}) {
        auto *form = new AnswerQuestionRankForm(all.mid(0, n), QStringLiteral("Rank"), maskWidget(),
                                                true, false);
        waitForAvatars(form, n);
        sheet.add(QStringLiteral("%1 answerer%2").arg(n).arg(n == 1 ? "" : "s"), alone(form));
        delete form;
    }
    EXPECT_FALSE(gallery::save(QStringLiteral("reward-vote-podium"), sheet.finish()).isEmpty());
}
