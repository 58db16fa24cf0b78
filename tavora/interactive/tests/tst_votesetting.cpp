// The teacher's vote setting on a display of its own, under real clicks: the option rows by count
// with add and minus, marking in both modes, the start with and without marks (the confirmation
// answered each way), close, and the vote module in the owner's table.
#include "abcdopenclasssettingdialog.h"
#include "votetestsupport.h"
#include "voterules.h"

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QDateTime>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using votetest::button;
using votetest::press;

// What one start signal carried. The members stand in the order of the signal's arguments, because
// the fixture fills them by position.
struct Start
{
    int count = 0;
    QSet<int> correct;
    bool single = false;
    qlonglong time = 0;
};

class VoteSetting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The module table does not belong to the fixture, so a module left busy by an earlier
        // test would show up in the checks here unless it is cleared first.
        votetest::modules().clearAllStatus();
        DataSingleton::Instance()->m_pTopWidget = &main;
        dialog = std::make_unique<ABCDOpenClassSettingDialog>(&main);
        votetest::enterModules(dialog.get());
        // The dialog is also the context object of both connections, so they end with it and
        // cannot write to the fixture's members afterwards.
        QObject::connect(dialog.get(), &ABCDOpenClassSettingDialog::sig_startVote, dialog.get(),
                         [this](int count, QSet<int> correct, bool single, qlonglong time) {
                             starts.append({count, correct, single, time});
                         });
        QObject::connect(dialog.get(), &ABCDOpenClassSettingDialog::sendClose, dialog.get(), [this] { ++closes; });
        dialog->move(300, 200);
        dialog->showAndReset();
        // A fatal failure here skips the test's body, while TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    void TearDown() override
    {
        // Deleting the dialog while the main window lives removes it from its parent's children.
        // The other way round the window would delete it first and the pointer would do so again.
        dialog.reset();
        DataSingleton::Instance()->m_pTopWidget = nullptr;
    }

    // Gives null when no button of that name exists, which the layout test uses to tell a removed
    // option from a hidden one.
    ClickableLabel *option(int index) const { return button(dialog.get(), QStringLiteral("option") + voterules::optionLetter(index)); }
    QSet<int> marked() const { return votetest::selectedOptions(dialog.get()); }


    // Switches by a real click on the radio button, so the dialog's own reaction to the change
    // runs too.
    void mode(bool single) { press(dialog->findChild<QRadioButton *>(single ? "m_pSingleRadio" : "m_pMultiRadio")); }

    widgetprobe::Window main{QSize(1280, 720)};
    // Declared after the main window and therefore destroyed before it, even if TearDown were left
    // out.
    std::unique_ptr<ABCDOpenClassSettingDialog> dialog;
    QList<Start> starts;
    int closes = 0;
};

} // namespace

TEST_F(VoteSetting, OptionRowsByCountWithAddAndMinus)
{
    // Checks the whole layout for a given count. Options past the count must have no button at
    // all; those within it must be visible and in place.
    const auto expectLayout = [this](int count) {
        SCOPED_TRACE(testing::Message() << count << " options");
        for (int i = 0; i < voterules::MaxOptions; ++i) {
            if (i >= count) {
                EXPECT_EQ(option(i), nullptr) << "option " << i;
                continue;
            }
            // Fatal because the next lines dereference the button. In a lambda it leaves the
            // lambda alone, and the test goes on with its next step.
            ASSERT_TRUE(option(i));
            EXPECT_EQ(option(i)->geometry(), QRect(voterules::settingOptionPos(count, i), QSize(72, 72)));
            EXPECT_TRUE(option(i)->isVisible());
        }
        // Five or more options take a second row, and the two step buttons move up with it. Their
        // places are checked even while a button is hidden at its limit.
        const int y = count < 5 ? 100 : 70;
        EXPECT_EQ(button(dialog.get(), "m_pMinusBtn")->pos(), QPoint(20, y));
        EXPECT_EQ(button(dialog.get(), "m_pAddBtn")->pos(), QPoint(320, y));
        EXPECT_EQ(button(dialog.get(), "m_pMinusBtn")->isVisible(), count > 2);
        EXPECT_EQ(button(dialog.get(), "m_pAddBtn")->isVisible(), count < 6);
    };
    EXPECT_EQ(dialog->size(), QSize(368, 248));
    expectLayout(4);
    press(button(dialog.get(), "m_pAddBtn"));
    expectLayout(5);
    press(button(dialog.get(), "m_pAddBtn"));
    expectLayout(6);
    // Goes from six down to two, so the change from two rows back to one is covered as well as the
    // way up.
    for (int count = 5; count >= 2; --count) {
        press(button(dialog.get(), "m_pMinusBtn"));
        expectLayout(count);
    }
    // From two options add must still work and bring minus back, which the layout for three
    // checks.
    press(button(dialog.get(), "m_pAddBtn"));
    expectLayout(3);
}

TEST_F(VoteSetting, MarksInSingleAndMultipleChoice)
{
    press(option(0));
    EXPECT_EQ(marked(), QSet<int>{0});
    press(option(1));
    EXPECT_EQ(marked(), QSet<int>{1}) << "single choice: B replaces A";
    press(option(1));
    EXPECT_EQ(marked(), QSet<int>{}) << "a second click unmarks";

    mode(false);
    press(option(0));
    press(option(2));
    press(option(3));
    // The extra parentheses are needed because the preprocessor would otherwise take the commas in
    // the braces for separators of macro arguments.
    EXPECT_EQ(marked(), (QSet<int>{0, 2, 3}));
    press(option(2));
    EXPECT_EQ(marked(), (QSet<int>{0, 3}));

    mode(true);
    EXPECT_EQ(marked(), QSet<int>{}) << "the switch to single choice clears the marks";
    // Going back to multiple choice must not bring the old marks back either.
    mode(false);
    EXPECT_EQ(marked(), QSet<int>{});

    // A marked last option goes with its button.
    press(option(3));
    // Minus takes D away together with its mark and add creates it anew. Had the index been kept,
    // the set would still hold 3.
    press(button(dialog.get(), "m_pMinusBtn"));
    press(button(dialog.get(), "m_pAddBtn"));
    EXPECT_EQ(marked(), QSet<int>{});
}

TEST_F(VoteSetting, StartWithMarksSendsTheSettingAndHides)
{
    mode(false);
    press(button(dialog.get(), "m_pAddBtn"));
    press(option(1));
    press(option(4));
    // The start time is taken inside the dialog, so it is checked against the clock read before
    // and after the press. Both bounds are inclusive, since all of it can happen within one
    // millisecond.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // Remembers the place in the log, so that the comparison below concerns the actions recorded
    // from here on.
    const qint64 mark = reportlog::mark();
    press(button(dialog.get(), "m_pStartBtn"));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].count, 5);
    EXPECT_EQ(starts[0].correct, (QSet<int>{1, 4}));
    EXPECT_FALSE(starts[0].single);
    EXPECT_GE(starts[0].time, before);
    EXPECT_LE(starts[0].time, after);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(votetest::voteModuleBusy()) << "the started vote keeps the module";
    // Starting hides the dialog but is not a close, so the owner must not receive the close
    // signal.
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("ABCDOpenClassSettingDialog::slot_startBtnClicked")),
              QList<QString>{QStringLiteral("ABCDOpenClassSettingDialog::m_pStartBtn BtnClicked ")});

    // Opened again: no marks, the count and the mode as they were.
    dialog->showAndReset();
    EXPECT_EQ(marked(), QSet<int>{});
    // E exists only if the count of 5 survived the restart.
    EXPECT_TRUE(option(4));
    // Two marks standing side by side show that the mode is still multiple choice, as single
    // choice would have kept C alone.
    press(option(0));
    press(option(2));
    press(button(dialog.get(), "m_pStartBtn"));
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts[1].correct, (QSet<int>{0, 2})) << "still multiple choice";
}

TEST_F(VoteSetting, StartWithoutMarksAsksFirst)
{
    const struct
    {
        const char *answer;
        const char *caption; // the confirmation's button, or null for its close button
        bool started;
    } answers[] = {{"confirm", "confirm", true}, {"cancel", "cancel", false}, {"close button", nullptr, false}};
    for (const auto &a : answers) {
        SCOPED_TRACE(a.answer);
        // All three rounds share one dialog. The first hides it by starting the vote, so each
        // round begins with an empty list and a new showing.
        starts.clear();
        dialog->showAndReset();
        QStringList asked;
        // Registered before the press on start, because that press is what brings the confirmation
        // up. The lambda holds references to this round's locals and is used up before the round
        // ends.
        widgetprobe::whenShown("KXConfirmDialog", [&](QWidget *confirmation) {
            for (const QLabel *label : confirmation->findChildren<QLabel *>()) {
                // Clickable labels are labels too, so they are left out to collect the question's
                // text and not the captions of the buttons.
                if (!qobject_cast<const ClickableLabel *>(label))
                    asked << label->text();
            }
            EXPECT_NE(confirmation->windowModality(), Qt::NonModal);
            ClickableLabel *choice = nullptr;
            if (a.caption) {
                choice = votetest::captioned(confirmation, QString::fromLatin1(a.caption));
            } else {
                // The close button has no caption to search for, so it is recognised by its empty
                // text.
                for (ClickableLabel *label : confirmation->findChildren<ClickableLabel *>()) {
                    if (label->getNormalText().isEmpty())
                        choice = label;
                }
            }
            ASSERT_TRUE(choice);
            press(choice);
        });
        press(button(dialog.get(), "m_pStartBtn"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !asked.isEmpty(); }, 10000));
        EXPECT_TRUE(asked.contains(QStringLiteral("unselected anything, are you sure?"))) << asked.join(QLatin1Char('|')).toStdString();
        if (a.started) {
            ASSERT_EQ(starts.size(), 1);
            EXPECT_EQ(starts[0].correct, QSet<int>{}) << "a poll";
            // Nothing has changed the count or the mode in this test, so these are the dialog's
            // initial values: four options, single choice.
            EXPECT_EQ(starts[0].count, 4);
            EXPECT_TRUE(starts[0].single);
            EXPECT_FALSE(dialog->isVisible());
        } else {
            // Cancel and the close button must have the same effect: no vote is started.
            EXPECT_TRUE(starts.isEmpty());
            EXPECT_TRUE(dialog->isVisible()) << "the setting stays open";
        }
    }
}

TEST_F(VoteSetting, CloseFreesTheModuleAndShowingMarksIt)
{
    // The fixture has already shown the dialog, and showing it is what marks the module busy.
    EXPECT_TRUE(votetest::voteModuleBusy()) << "shown";
    // A mark is set so that the close is seen to start no vote with it, and so that the second
    // showing has something to clear.
    press(option(2));
    const qint64 mark = reportlog::mark();
    press(button(dialog.get(), "m_pCloseBtn"));
    EXPECT_FALSE(votetest::voteModuleBusy());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("ABCDOpenClassSettingDialog::slot_closeBtnClicked")),
              QList<QString>{QStringLiteral("ABCDOpenClassSettingDialog::m_pCloseBtn BtnClicked ")});

    dialog->showAndReset();
    EXPECT_TRUE(votetest::voteModuleBusy());
    EXPECT_EQ(marked(), QSet<int>{});
}
