// The interactive courseware's question controls: the time dialog's minutes and seconds reaching
// sig_publishquestion, cancelling, finishing while publishing, the ground's colour per state, and
// the question row's buttons, size and selection.
#include <whiteboard/cinterpptindexbtn.h>
#include <whiteboard/pptinteractivequestionindexwidget.h>
#include <whiteboard/pptpublishqueswid.h>

#include "controlstestsupport.h"

#include <corekit/clickablelabel.h>
#include <ppt/cinterppttimesetdlg.h>

#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using controlstest::click;

namespace {

// Each test gets a fresh publish control on a shown 800 x 600 window and drives it the way a user
// would, with clicks on its label. What the control did is read from signal spies, its label's
// state or a picture of it. A test that expects the time dialog arms an answer before the click
// that opens it. The window is the control's parent and a member of the fixture, so it deletes the
// control when the test ends.
class Questions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.show();
        // A fatal failure here also skips the test body, so no click is sent to a window that
        // never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_publish = new PPTPublishQuesWid(&m_window);
        m_publish->setTopWidget(&m_window);
        m_publish->move(100, 100);
        m_publish->show();
    }

    ClickableLabel *publishButton() const { return m_publish->findChild<ClickableLabel *>(); }

    // Answers the time dialog that the next click opens.
    void answerTime(const char *minutes, const char *seconds, bool confirm)
    {
        // This has to run before the click. The captures are by value because the dialog appears
        // after this function has returned; only the pointers are copied, so the texts must
        // outlive the dialog, as string literals do.
        controlstest::answerWhenShown<CInterPptTimeSetDlg>(&m_window, [=](CInterPptTimeSetDlg *dialog) {
            // The boxes are told apart by child order alone: minutes first, seconds second.
            const QList<QComboBox *> boxes = dialog->findChildren<QComboBox *>();
            boxes.at(0)->setCurrentText(QLatin1String(minutes));
            boxes.at(1)->setCurrentText(QLatin1String(seconds));
            // The captions go through the dialog's own tr context, so they match its buttons in a
            // translated run too.
            const QString caption = confirm ? CInterPptTimeSetDlg::tr("sure") : CInterPptTimeSetDlg::tr("Cancel");
            click(controlstest::captioned(dialog, caption));
        });
    }

    widgetprobe::Window m_window{QSize(800, 600)};
    PPTPublishQuesWid *m_publish = nullptr;
};

} // namespace

TEST_F(Questions, TheTimeDialogsChoiceIsPublished)
{
    m_publish->setPublishEnabled(true);
    QSignalSpy published(m_publish, &PPTPublishQuesWid::sig_publishquestion);
    QSignalSpy finished(m_publish, &PPTPublishQuesWid::sig_finishquestion);
    struct Case
    {
        const char *minutes;
        const char *seconds;
        int itime;
    };
    // The signal carries total seconds: 2:30 gives 2 * 60 + 30 = 150 and 9:50 gives 9 * 60 + 50 =
    // 590. A time of 0:00 is still published, as 0.
    for (const Case &c : {Case{"0", "0", 0}, Case{"2", "30", 150}, Case{"9", "50", 590}}) {
        published.clear();
        answerTime(c.minutes, c.seconds, true);
        click(publishButton());
        // Fatal, because the next line reads the first recorded signal.
        ASSERT_EQ(published.count(), 1) << c.minutes << ":" << c.seconds;
        EXPECT_EQ(published.at(0).at(0).toInt(), c.itime);
    }
    published.clear();
    answerTime("3", "10", false);
    click(publishButton());
    EXPECT_EQ(published.count(), 0);
    // This spy is not cleared between cases, so it also shows that none of the confirmed ones
    // finished a question.
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(Questions, WhilePublishingAClickFinishesWithoutADialog)
{
    m_publish->setPublishing(true);
    // No setPublishEnabled call comes before this: publishing alone enables the button that starts
    // out disabled.
    EXPECT_TRUE(publishButton()->isEnabled());
    EXPECT_TRUE(publishButton()->getSelect());
    QSignalSpy published(m_publish, &PPTPublishQuesWid::sig_publishquestion);
    QSignalSpy finished(m_publish, &PPTPublishQuesWid::sig_finishquestion);
    click(publishButton());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(m_window.findChild<CInterPptTimeSetDlg *>(), nullptr);
    // Disabled (no question on the page), a click does nothing at all.
    m_publish->setPublishing(false);
    m_publish->setPublishEnabled(false);
    click(publishButton());
    // Still the 1 from the first click, not a new signal.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(m_window.findChild<CInterPptTimeSetDlg *>(), nullptr);
}

TEST_F(Questions, TheGroundShowsTheState)
{
    EXPECT_EQ(m_publish->size(), QSize(100, 30));
    EXPECT_FALSE(publishButton()->isEnabled()); // it starts disabled
    struct Case
    {
        const char *state;
        std::function<void()> set;
        QColor ground;
    };
    // The order matters, since each step starts from the state the one before left. "ready again"
    // only ends the publishing and relies on the earlier enabling.
    const Case cases[] = {
        {"disabled", [&] { m_publish->setPublishEnabled(false); }, QColor(2, 81, 140)},
        {"ready", [&] { m_publish->setPublishEnabled(true); }, QColor(255, 218, 0)},
        {"publishing", [&] { m_publish->setPublishing(true); }, QColor(216, 107, 125)},
        {"ready again", [&] { m_publish->setPublishing(false); }, QColor(255, 218, 0)},
    };
    for (const Case &c : cases) {
        c.set();
        const QImage shot = widgetprobe::shot(m_publish);
        // The ground shows above and below the button's 24 pixel picture.
        for (QPoint probe : {QPoint(50, 1), QPoint(20, 28), QPoint(80, 28)})
            EXPECT_TRUE(widgetprobe::near(shot.pixelColor(probe), c.ground, 8))
                << c.state << " at " << probe.x() << "," << probe.y() << ": " << qPrintable(shot.pixelColor(probe).name());
    }
}

TEST(QuestionRow, CountSizeAndSelection)
{
    widgetprobe::Window window(QSize(400, 200));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *row = new PPTInteractiveQuestionIndexWidget(&window);
    row->show();
    QSignalSpy chosen(row, &PPTInteractiveQuestionIndexWidget::sig_clickIndexBtn);
    // Asks the row for its buttons on every call, so it stays valid after a rebuild replaces them.
    const auto selection = [row] {
        QList<bool> selected;
        for (CInterPPtIndexBtn *button : row->buttons())
            selected.append(button->getSelect());
        return selected;
    };

    row->setQuestionCount(3);
    ASSERT_EQ(row->buttons().size(), 3);
    // 40 pixels of width per question: 3 * 40 = 120, and 5 * 40 = 200 further down.
    EXPECT_EQ(row->size(), QSize(120, 32));
    for (int i = 0; i < 3; ++i) {
        // Indexes count from 1, list positions from 0.
        EXPECT_EQ(row->buttons().at(i)->index(), i + 1);
        EXPECT_EQ(row->buttons().at(i)->size(), QSize(24, 24));
    }
    EXPECT_EQ(selection(), (QList<bool>{true, false, false}));
    EXPECT_EQ(chosen.count(), 0); // the first is selected without a signal

    // Emitted from outside, the row's own signal moves the selection, so the selection follows the
    // signal and not just a mouse click.
    emit row->sig_clickIndexBtn(2);
    EXPECT_EQ(selection(), (QList<bool>{false, true, false}));
    // 0 and 4 lie just outside the valid 1 to 3; such an index leaves the selection as it was
    // instead of clearing it.
    for (int outside : {0, 4, -1}) {
        emit row->sig_clickIndexBtn(outside);
        EXPECT_EQ(selection(), (QList<bool>{false, true, false})) << outside;
    }
    // Drops the four signals emitted by hand above, so that the count below is the click's alone.
    chosen.clear();
    // The click needs the third button in its final place, so wait until it lies to the right of
    // the second.
    ASSERT_TRUE(testsupport::waitUntil([row] { return row->buttons().at(2)->x() > row->buttons().at(1)->x(); }, 5000));
    click(row->buttons().at(2));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 3);
    EXPECT_EQ(selection(), (QList<bool>{false, false, true}));

    // Rebuilt with five, then with none: the old buttons go, an empty row keeps its size.
    row->setQuestionCount(5);
    EXPECT_EQ(row->size(), QSize(200, 32));
    EXPECT_EQ(selection(), (QList<bool>{true, false, false, false, false}));
    row->setQuestionCount(0);
    EXPECT_TRUE(row->buttons().isEmpty());
    EXPECT_EQ(row->size(), QSize(200, 32));
    // The list is empty at once, but the button objects may go only when events are processed,
    // hence the wait.
    EXPECT_TRUE(testsupport::waitUntil([row] { return row->findChildren<CInterPPtIndexBtn *>().isEmpty(); }, 5000));
    emit row->sig_clickIndexBtn(1); // nothing to select
    EXPECT_EQ(row->questionCount(), 0);
}
