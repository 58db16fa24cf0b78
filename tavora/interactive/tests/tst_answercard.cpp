// The student's answer card on a display of its own, under real clicks: the options' places by
// count, picking by vote type, what a submission says (compared as sets), no submission without a
// pick, and a card re-armed for the next vote growing and shrinking from the end.
#include "abcddialog.h"
#include "votetestsupport.h"
#include "voterules.h"

#include <corekit/clickablelabel.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/widgetprobe.h>

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using votetest::button;
using votetest::press;

// The arguments of one startVoteSubmit signal. The fixture fills it from a braced list, so the
// fields must keep the signal's order.
struct Submission
{
    QString id;
    QSet<int> picks;
    bool right = false;
    bool poll = false;
};

class AnswerCard : public ::testing::Test
{
protected:
    // Puts a fresh card in place of the last one and shows it. The record is local, so its pointer
    // is good only until open returns. The connection ends with its card, but sent is not cleared,
    // so a test that opens several cards has to do that itself.
    void open(int count, const QSet<int> &right, int type)
    {
        const vote_struct record = votetest::vote(QStringLiteral("vote-7"), count, right, type);
        card = std::make_unique<ABCDDialog>(&record, &main);
        QObject::connect(card.get(), &ABCDDialog::startVoteSubmit, card.get(),
                         [this](QString id, QSet<int> picks, bool right, bool poll) { sent.append({id, picks, right, poll}); });
        card->move(200, 100);
        votetest::showExposed(card.get());
    }

    // Gives nullptr when the card has no such button, which the tests use to check that an option
    // is absent.
    ClickableLabel *option(int index) const { return button(card.get(), QStringLiteral("option") + voterules::optionLetter(index)); }
    QSet<int> picked() const { return votetest::selectedOptions(card.get()); }
    ClickableLabel *submit() const { return button(card.get(), QStringLiteral("m_pSubmitBtn")); }


    // Clicks in the order given, since in single choice the last click decides.
    void pick(const QVector<int> &indexes)
    {
        for (int index : indexes)
            press(option(index));
    }

    // Declared before card so that it is destroyed after it: the card has this window as its
    // parent, and a parent deletes the children it still has.
    widgetprobe::Window main{QSize(1280, 720)};
    std::unique_ptr<ABCDDialog> card;
    QList<Submission> sent;
};

} // namespace

TEST_F(AnswerCard, OptionsStandByCount)
{
    for (int count = 2; count <= 6; ++count) {
        SCOPED_TRACE(testing::Message() << count << " options");
        // The type follows voteTypeOf for one right option: 1 up to four options, 2 from five.
        open(count, {0}, count <= 4 ? 1 : 2);
        EXPECT_EQ(card->size(), QSize(565, 351));
        for (int i = 0; i < voterules::MaxOptions; ++i) {
            if (i < count)
                EXPECT_EQ(option(i)->geometry(), QRect(voterules::cardOptionPos(count, i), QSize(72, 72)));
            else
                EXPECT_EQ(option(i), nullptr);
        }
        EXPECT_EQ(submit()->pos(), QPoint(205, 230));
        EXPECT_FALSE(submit()->isEnabled()) << "nothing picked yet";
    }
}

TEST_F(AnswerCard, PickingFollowsTheVoteType)
{
    // In single choice a second option replaces the first, as {0, 1} leaving {1} shows, and a
    // second click on the same option leaves nothing. In multiple choice {0, 2, 0} leaves {2}.
    const struct
    {
        int type;
        QVector<int> clicks;
        QSet<int> picks;
    } cases[] = {
        {1, {0, 1}, {1}},       {2, {4, 0}, {0}},       {4, {2, 3}, {3}},     {4, {2, 2}, {}},
        {3, {0, 2, 3}, {0, 2, 3}}, {5, {1, 4}, {1, 4}}, {3, {0, 2, 0}, {2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.clicks.size() << " clicks");
        // Polls, types 4 and 5, get no right option. All cases use six options, even type 1, so
        // only the type can explain a difference in picking.
        open(6, c.type == 4 || c.type == 5 ? QSet<int>{} : QSet<int>{0}, c.type);
        pick(c.clicks);
        EXPECT_EQ(picked(), c.picks);
        // Also covers the button going off again, in the case that picks C and takes it back.
        EXPECT_EQ(submit()->isEnabled(), !c.picks.isEmpty());
    }
}

TEST_F(AnswerCard, ASubmissionSaysWhatWasPickedAndWhetherItIsRight)
{
    // The clicks come in another order than the right options in the first case, so a comparison
    // by order would fail. Polls have nothing to be right about and are expected to send false for
    // right.
    const struct
    {
        const char *what;
        int type;
        QSet<int> right;
        QVector<int> clicks;
        bool isRight;
        bool isPoll;
    } cases[] = {
        {"several right, picked in another order", 3, {0, 2}, {2, 0}, true, false},
        {"several right, one too many", 3, {0, 2}, {0, 1, 2}, false, false},
        {"one right, the right one", 1, {1}, {1}, true, false},
        {"one right, another", 1, {1}, {3}, false, false},
        {"a single-choice poll", 4, {}, {2}, false, true},
        {"a multiple-choice poll", 5, {}, {0, 1}, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        open(4, c.right, c.type);
        pick(c.clicks);
        // Read before the press, which hides the card, so the signal is compared with what the
        // card showed at the click.
        const QSet<int> picks = picked();
        // Taken just before the press, so the clicks on the options and the earlier cases stay out
        // of the report check.
        const qint64 mark = reportlog::mark();
        press(submit());
        // An assertion, because the lines below read sent[0] and would run past the end of an
        // empty list.
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].id, QStringLiteral("vote-7"));
        EXPECT_EQ(sent[0].picks, picks);
        EXPECT_EQ(sent[0].right, c.isRight);
        EXPECT_EQ(sent[0].poll, c.isPoll);
        EXPECT_FALSE(card->isVisible());
        // The space at the end belongs to the expected action name.
        EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("ABCDDialog::slot_submitBtnClicked")),
                  QList<QString>{QStringLiteral("ABCDDialog::m_pSubmitBtn BtnClicked ")});
    }
}

TEST_F(AnswerCard, NothingIsSubmittedWithoutAPick)
{
    open(3, {0}, 1);
    press(submit());
    // Picks B and takes it back, so the next press meets a card that had a pick but has none now.
    pick({1, 1});
    press(submit());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(card->isVisible());

    // The corner button closes the card without a submission.
    int closed = 0;
    QObject::connect(card.get(), &CBaseBluePopupDialog::sig_sendClose, card.get(), [&] { ++closed; });
    press(button(card.get(), QStringLiteral("m_pCloseBtn")));
    // Exactly one close signal is expected, and sent must still be empty after it.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(AnswerCard, SetVoteGrowsAndShrinksFromTheEnd)
{
    open(6, {0}, 2);
    pick({3});
    // A QPointer turns null when its object is deleted, so it tells kept buttons from buttons made
    // anew under the same name. The test runs no event loop before it checks, so a deleteLater
    // would leave the pointers set.
    QPointer<ClickableLabel> first = option(0), second = option(1), third = option(2), fifth = option(4),
                             sixth = option(5);

    vote_struct next = votetest::vote(QStringLiteral("vote-8"), 2, {1}, 1);
    card->setVote(&next);
    EXPECT_TRUE(first && second) << "A and B are kept";
    EXPECT_FALSE(third || fifth || sixth) << "C to F are deleted";
    // Written out rather than taken from cardOptionPos: the two kept buttons have to move from the
    // grid of six to the row for two, 118 pixels apart.
    EXPECT_EQ(option(0)->pos(), QPoint(183, 125));
    EXPECT_EQ(option(1)->pos(), QPoint(301, 125));
    EXPECT_EQ(picked(), QSet<int>{});
    EXPECT_FALSE(submit()->isEnabled());

    // Growing from two to five also changes the type from one right option to a multiple-choice
    // poll, so the picking rule has to change with the vote.
    next = votetest::vote(QStringLiteral("vote-9"), 5, {}, 5);
    card->setVote(&next);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(option(i)->pos(), voterules::cardOptionPos(5, i)) << i;
    EXPECT_EQ(option(5), nullptr);
    card->show();
    pick({0, 4});
    // A and E together also show that a button added by setVote takes clicks like the kept ones.
    EXPECT_EQ(picked(), (QSet<int>{0, 4})) << "the new type takes several picks";
    press(submit());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].id, QStringLiteral("vote-9"));
    EXPECT_TRUE(sent[0].poll);
    EXPECT_FALSE(sent[0].right);

    // The same count: the picks and the submit button are reset all the same.
    card->show();
    pick({1});
    // Five options follow five, so no button comes or goes, and B, picked just before, is the new
    // right option; it must still start unpicked.
    next = votetest::vote(QStringLiteral("vote-10"), 5, {1}, 2);
    card->setVote(&next);
    EXPECT_EQ(picked(), QSet<int>{});
    EXPECT_FALSE(submit()->isEnabled());
}
