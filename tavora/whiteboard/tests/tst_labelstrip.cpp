// The board and courseware label strip: the process-wide limit from the strip's height, eviction
// with and without the whiteboard label, names and their tooltip, the click guard and
// enableLabels, the refusal while a courseware question is pushed, closing labels, the single
// label of the six-seat class, and pruning the labels no longer in use.
#include <whiteboard/cwhiteboardandcoursewareswitch.h>
#include <whiteboard/defclickablelabel.h>

#include "controlstestsupport.h"

#include <common/ctexttooltip.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/totalcommon.h>

#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using controlstest::click;

namespace {

// Fixture that gives a strip a shown window to live in and reads its labels back as plain ids.
// Strips made by a test are local to its body, so they are destroyed before m_window, which is a
// member. That order matters because the strips are handed a pointer to the window.
class Strip : public ::testing::Test
{
protected:
    // The label limit is kept per process, so a value fixed by one test would decide how many
    // labels the next one can hold. Clearing it here makes the tests independent of their order.
    // The window has to be on screen because a child widget reports isVisible() only while its
    // ancestors are shown, and a failed ASSERT in SetUp keeps the test body from running.
    void SetUp() override
    {
        CWhiteboardAndCoursewareSwitch::resetLabelLimit();
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // Builds a shown strip whose height, whiteboard label and class type are the only things that
    // differ between tests. The class type has to be set by a call because the constructor does
    // not take it. The top widget is what the tip for a refused click is placed against, so it is
    // the same window here.
    std::unique_ptr<CWhiteboardAndCoursewareSwitch> make(int height, bool whiteboard, int classType = 1)
    {
        std::unique_ptr<CWhiteboardAndCoursewareSwitch> strip(
            new CWhiteboardAndCoursewareSwitch(height, DataSingleton::BoardCourseware, &m_window, whiteboard));
        strip->setClassType(classType);
        strip->setTopWidget(&m_window);
        strip->move(20, 20);
        strip->show();
        return strip;
    }

    // Adds courseware labels in the order given, named after their id with ".pptx" behind it, on
    // page 1 with step and inner index 0. The last one added ends up as the current label, which
    // several tests rely on.
    static void add(CWhiteboardAndCoursewareSwitch &strip, std::initializer_list<const char *> ids)
    {
        for (const char *id : ids)
            strip.addLabel(1, QLatin1String(id), QLatin1String(id) + QStringLiteral(".pptx"), 1, 0, 0);
    }

    // The strip's labels from top to bottom. Kind 2 is the whiteboard label and is written as
    // "board", so that one list comparison covers both which labels exist and their order.
    static QStringList ids(const CWhiteboardAndCoursewareSwitch &strip)
    {
        QStringList out;
        for (DefClickableLabel *label : strip.labels())
            out.append(label->kind() == 2 ? QStringLiteral("board") : label->id());
        return out;
    }

    // Finds a label by its id and gives nullptr when there is none. Most callers use the result at
    // once, so they must ask only for an id that is still in the strip.
    static DefClickableLabel *labelOf(const CWhiteboardAndCoursewareSwitch &strip, const QString &id)
    {
        for (DefClickableLabel *label : strip.labels()) {
            if (label->id() == id)
                return label;
        }
        return nullptr;
    }

    widgetprobe::Window m_window{QSize(900, 800)};
};

} // namespace

// The limit is worked out when the first label is added and then holds for the process. With a
// whiteboard label, 18 is taken from the height and the rest is divided by 102: 600 gives 582 /
// 102 = 5.7, cut to 5.
TEST_F(Strip, TheLimitComesFromTheFirstStripThatMakesALabel)
{
    struct Case
    {
        int height;
        bool whiteboard;
        int limit;
    };
    const Case cases[] = {
        {600, true, 5},  // trunc(582 / 102)
        {1000, true, 6}, // at most 6
        {600, false, 6}, // an empty list gives 6
        {0, true, 0},    // a strip without courseware window
    };
    for (const Case &c : cases) {
        // Without this, the second and later cases would still see the limit fixed by the first.
        CWhiteboardAndCoursewareSwitch::resetLabelLimit();
        auto strip = make(c.height, c.whiteboard);
        EXPECT_EQ(strip->size(), QSize(50, c.height));
        // Making a strip does not fix the limit, even when it comes with its whiteboard label.
        // Only the addLabel call below does.
        EXPECT_EQ(CWhiteboardAndCoursewareSwitch::labelLimit(), -1);
        add(*strip, {"c1"});
        EXPECT_EQ(CWhiteboardAndCoursewareSwitch::labelLimit(), c.limit) << c.height;
    }
    // Later strips keep the fixed value.
    auto later = make(2000, false);
    add(*later, {"c1"});
    EXPECT_EQ(CWhiteboardAndCoursewareSwitch::labelLimit(), 0);
}

// The limit of 5 counts the whiteboard label, so four courseware labels fit beside it. The fifth
// pushes out c1, the oldest courseware label at index 1, and not the label at index 0.
TEST_F(Strip, AtTheLimitTheOldestCoursewareLabelGoes)
{
    auto strip = make(600, true);
    EXPECT_EQ(ids(*strip), QStringList{"board"});
    add(*strip, {"c1", "c2", "c3", "c4"});
    EXPECT_EQ(ids(*strip), (QStringList{"board", "c1", "c2", "c3", "c4"}));
    add(*strip, {"c5"});
    EXPECT_EQ(ids(*strip), (QStringList{"board", "c2", "c3", "c4", "c5"}));
    EXPECT_EQ(strip->currentLabel(), labelOf(*strip, "c5"));
    // Labels are placed 102 apart from the top, so after an eviction those below must move up: c2
    // goes from y 204 to y 102. A gap left by c1 would show here.
    for (int i = 0; i < strip->labels().size(); ++i)
        EXPECT_EQ(strip->labels().at(i)->pos(), QPoint(0, i * 102)) << i;

    // A strip without the whiteboard label (same limit, the process's) loses its first label.
    auto other = make(600, false);
    add(*other, {"d1", "d2", "d3", "d4", "d5"});
    add(*other, {"d6"});
    EXPECT_EQ(ids(*other), (QStringList{"d2", "d3", "d4", "d5", "d6"}));
}

// A limit of 0 does not empty the strip. When c1 comes there is only the whiteboard label, which
// is not evicted, so the strip grows to two labels. From then on each new courseware label
// replaces the one before it.
TEST_F(Strip, WithALimitOfZeroTheWhiteboardLabelStays)
{
    auto strip = make(0, true);
    add(*strip, {"c1"});
    EXPECT_EQ(ids(*strip), (QStringList{"board", "c1"}));
    add(*strip, {"c2"});
    EXPECT_EQ(ids(*strip), (QStringList{"board", "c2"}));
}

// Adding an id that the strip already has selects the label and ignores the page, step and inner
// index passed with it: c1 stays at 3, 2, 1 although 9, 9, 9 is given. This keeps the place where
// the user left a courseware when it is opened again.
TEST_F(Strip, AKnownIdIsSelectedAndKeepsItsPosition)
{
    auto strip = make(600, true);
    strip->addLabel(1, QStringLiteral("c1"), QStringLiteral("one.pptx"), 3, 2, 1);
    add(*strip, {"c2"});
    strip->addLabel(0, QStringLiteral("c1"), QStringLiteral("one.pptx"), 9, 9, 9);
    DefClickableLabel *one = labelOf(*strip, "c1");
    EXPECT_EQ(strip->currentLabel(), one);
    EXPECT_TRUE(one->getSelect());
    EXPECT_FALSE(labelOf(*strip, "c2")->getSelect());
    EXPECT_EQ(one->page(), 3);
    EXPECT_EQ(one->step(), 2);
    EXPECT_EQ(one->innerIndex(), 1);
    // Kind 2 selects the existing whiteboard label and needs no id or name.
    strip->addLabel(2, QString(), QString(), 0, 0, 0);
    EXPECT_EQ(strip->currentLabel()->kind(), 2);
    // Kinds outside 0 to 2 are ignored, so no c9 label appears.
    for (int kind : {3, -1})
        strip->addLabel(kind, QStringLiteral("c9"), QStringLiteral("nine.pptx"), 1, 0, 0);
    EXPECT_EQ(ids(*strip), (QStringList{"board", "c1", "c2"}));

    // This call, unlike a repeated addLabel, is what moves a label's stored position.
    strip->updateLabelInfo(QStringLiteral("c1"), 4, 5, 6);
    EXPECT_EQ(one->page(), 4);
    EXPECT_EQ(one->step(), 5);
    EXPECT_EQ(one->innerIndex(), 6);
    strip->updateLabelInfo(QStringLiteral("c7"), 1, 1, 1);
    EXPECT_EQ(labelOf(*strip, "c2")->page(), 1);

    // Without a whiteboard label, asking for it makes a courseware label.
    auto plain = make(600, false);
    plain->addLabel(2, QString(), QStringLiteral("board"), 1, 0, 0);
    ASSERT_EQ(plain->labels().size(), 1);
    EXPECT_EQ(plain->labels().at(0)->kind(), 1);
}

// A label shows its name without the last suffix only: "lesson.one.pptx" becomes "lesson.one". The
// tip appears when the shown name is too long for the label, as with the six letters of "abcdef"
// but not the three of "abc", and it holds the full name with its suffix.
TEST_F(Strip, NamesAndTheirTooltip)
{
    struct Case
    {
        const char *name;
        const char *shown;
        bool tip;
    };
    const Case cases[] = {
        {"abc.pptx", "abc", false},
        {"abcdef", "abcdef", true},
        {"lesson.one.pptx", "lesson.one", true},
        {"abcde.f.pdf", "abcde.f", true},
    };
    auto strip = make(600, false);
    for (const Case &c : cases) {
        strip->addLabel(1, QLatin1String(c.name), QLatin1String(c.name), 1, 0, 0);
        DefClickableLabel *label = labelOf(*strip, QLatin1String(c.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->size(), QSize(50, 120));
        EXPECT_EQ(label->displayText(), QLatin1String(c.shown));
        EXPECT_EQ(label->fontSize(), 11);
        // The tooltip event is sent straight to the label, so the test need not rest the mouse on
        // it and wait. The same event also brings up the close button, whether or not a tip is
        // shown.
        QHelpEvent help(QEvent::ToolTip, QPoint(20, 60), label->mapToGlobal(QPoint(20, 60)));
        QApplication::sendEvent(label, &help);
        EXPECT_TRUE(label->closeButton()->isVisible()) << c.name;
        CTextToolTip *tip = label->toolTip();
        // The tip object exists even for a short name. Only its visibility tells whether it is
        // needed.
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->isVisible(), c.tip) << c.name;
        if (c.tip) {
            const int width = QFontMetrics(QFont(totalcommon::getDefaultFontFamily())).horizontalAdvance(QLatin1String(c.name));
            EXPECT_EQ(tip->size(), QSize(width + 15, 35)) << c.name;
            EXPECT_EQ(tip->text(), QLatin1String(c.name));
            // The tip follows the real mouse cursor and not the position in the event: it is
            // centred on the cursor and starts 20 below it.
            const QPoint mouse = QCursor::pos();
            EXPECT_EQ(tip->pos(), QPoint(mouse.x() - tip->width() / 2, mouse.y() + 20));
        }
        // Leaving hides the close button and the tip.
        emit label->leaved();
        EXPECT_FALSE(label->closeButton()->isVisible());
        EXPECT_FALSE(tip->isVisible());
    }
}

// A click on another label reports it, makes it current and disables the rest, so that a second
// switch cannot begin while the first is under way. The guard ends by enableLabels() or by its
// timer, whichever comes first.
TEST_F(Strip, TheClickGuardAndEnableLabels)
{
    auto strip = make(600, true);
    strip->addLabel(1, QStringLiteral("c1"), QStringLiteral("first.pptx"), 3, 4, 5);
    add(*strip, {"c2"});
    QSignalSpy clicked(strip.get(), &CWhiteboardAndCoursewareSwitch::boardLabelClicked);
    // The flag lives in a process-wide singleton. It is cleared first so that finding it true
    // below can come only from the click.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(false);

    click(labelOf(*strip, "c2")); // the current one
    EXPECT_EQ(clicked.count(), 0);

    click(labelOf(*strip, "c1"));
    ASSERT_EQ(clicked.count(), 1);
    // The signal carries the status, id, page, step, name and inner index in that order, so the
    // inner index comes after the name and not beside the step.
    const QList<QVariant> args = clicked.at(0);
    EXPECT_EQ(args.at(0).value<DataSingleton::BoardStatus>(), DataSingleton::BoardCourseware);
    EXPECT_EQ(args.at(1).toString(), QStringLiteral("c1"));
    EXPECT_EQ(args.at(2).toInt(), 3);
    EXPECT_EQ(args.at(3).toInt(), 4);
    EXPECT_EQ(args.at(4).toString(), QStringLiteral("first.pptx"));
    EXPECT_EQ(args.at(5).toInt(), 5);
    EXPECT_TRUE(DataSingleton::Instance()->getPPtPageStepChangeByBtnClicked());
    EXPECT_EQ(strip->currentLabel(), labelOf(*strip, "c1"));
    EXPECT_FALSE(labelOf(*strip, "c2")->isEnabled());
    EXPECT_FALSE(strip->labels().at(0)->isEnabled());
    click(strip->labels().at(0)); // guarded
    EXPECT_EQ(clicked.count(), 1);

    strip->enableLabels();
    EXPECT_TRUE(labelOf(*strip, "c2")->isEnabled());
    EXPECT_TRUE(strip->labels().at(0)->isEnabled());
    click(strip->labels().at(0));
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).value<DataSingleton::BoardStatus>(), DataSingleton::BoardWhiteboard);
    // The whiteboard label has no courseware page and reports -1 in its place.
    EXPECT_EQ(clicked.at(1).at(2).toInt(), -1);

    // The guard's timer gives the others back after 3000 ms.
    EXPECT_FALSE(labelOf(*strip, "c1")->isEnabled());
    EXPECT_TRUE(testsupport::waitUntil([&] { return labelOf(*strip, "c1")->isEnabled(); }, 15000));
    // The current label is exempt from the guard. The whiteboard label was clicked last, so it
    // stays enabled while c1 does not.
    strip->disableOtherLabels();
    EXPECT_FALSE(labelOf(*strip, "c1")->isEnabled());
    EXPECT_TRUE(strip->labels().at(0)->isEnabled());
}

// While a question is pushed, a click on another label is dropped without a signal, a change of
// the current label or the guard. Only class type 3 also tells the user why.
TEST_F(Strip, APushedQuestionRefusesTheClickWithATipOnlyInTheOpenClass)
{
    for (int classType : {1, 2, 3}) {
        auto strip = make(600, true, classType);
        add(*strip, {"c1", "c2"});
        strip->setCoursewareQuestionPushing(true);
        QSignalSpy clicked(strip.get(), &CWhiteboardAndCoursewareSwitch::boardLabelClicked);
        click(labelOf(*strip, "c1"));
        EXPECT_EQ(clicked.count(), 0) << classType;
        EXPECT_EQ(strip->currentLabel(), labelOf(*strip, "c2"));
        EXPECT_TRUE(labelOf(*strip, "c1")->isEnabled());
        KXConfirmDialog *tip = m_window.findChild<KXConfirmDialog *>();
        EXPECT_EQ(tip != nullptr && tip->isVisible(), classType == 3) << classType;
        if (tip) {
            // QRect::bottomRight() lies one pixel inside the real edge on both axes, so (1, 1) is
            // added before comparing it with the window's corner in screen coordinates.
            const QPoint corner = m_window.mapToGlobal(QPoint(m_window.width(), m_window.height()));
            EXPECT_EQ(tip->geometry().bottomRight() + QPoint(1, 1), corner);
            // A dialog left as a child of the window would be found again by later lookups and
            // taken for a new one.
            delete tip;
        }
        // Closing the selected label is refused too; another one closes.
        emit labelOf(*strip, "c2")->closeButton()->click();
        EXPECT_EQ(ids(*strip), (QStringList{"board", "c1", "c2"}));
        emit labelOf(*strip, "c1")->closeButton()->click();
        EXPECT_EQ(ids(*strip), (QStringList{"board", "c2"}));
        strip->setCoursewareQuestionPushing(false);
        // The refused close may have raised another dialog. Where there is none, findChild gives
        // nullptr and deleting that does nothing.
        delete m_window.findChild<KXConfirmDialog *>();
    }
}

// Closing the current label hands over to the label below it, or to the one above when it was the
// lowest. The handover is reported like a click, so that whoever listens switches the board too.
TEST_F(Strip, ClosingTheSelectedLabelClicksItsNeighbour)
{
    auto strip = make(800, true);
    add(*strip, {"c1", "c2", "c3"});
    // Adding c2 again only selects it, which puts the current label in the middle with a neighbour
    // on both sides.
    strip->addLabel(1, QStringLiteral("c2"), QString(), 0, 0, 0);
    QSignalSpy clicked(strip.get(), &CWhiteboardAndCoursewareSwitch::boardLabelClicked);

    // The label outlives the click on its own close button and is deleted later, since deleting it
    // at once would destroy the sender of the signal still being handled. QPointer turns null when
    // that happens.
    QPointer<DefClickableLabel> second = labelOf(*strip, "c2");
    ClickableLabel *close = second->closeButton();
    // The close button is hidden until the mouse is over the label, so a real click needs the
    // hover first.
    widgetprobe::hover(second, QPoint(25, 60));
    ASSERT_TRUE(testsupport::waitUntil([close] { return close->isVisible(); }, 5000));
    click(close);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(1).toString(), QStringLiteral("c3")); // the lower neighbour
    EXPECT_EQ(ids(*strip), (QStringList{"board", "c1", "c3"}));
    EXPECT_EQ(labelOf(*strip, "c3")->pos(), QPoint(0, 2 * 102));
    // It is deleted after its click.
    EXPECT_TRUE(testsupport::waitUntil([&] { return second.isNull(); }, 5000));

    // The handover to c3 counted as a click and may have left c1 under the guard, so the others
    // are given back before c1 has to take over.
    strip->enableLabels();
    emit labelOf(*strip, "c3")->closeButton()->click(); // the last: its upper neighbour
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(1).toString(), QStringLiteral("c1"));
    EXPECT_EQ(ids(*strip), (QStringList{"board", "c1"}));

    // Closing a label that is not current clicks nothing.
    add(*strip, {"c4"});
    emit labelOf(*strip, "c1")->closeButton()->click();
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(ids(*strip), (QStringList{"board", "c4"}));
    EXPECT_EQ(strip->labels().at(0)->closeButton(), nullptr); // the whiteboard label has none

    // When the last label goes, none is current.
    auto single = make(600, false);
    add(*single, {"s1"});
    emit single->labels().at(0)->closeButton()->click();
    EXPECT_TRUE(single->labels().isEmpty());
    EXPECT_EQ(single->currentLabel(), nullptr);
}

// With class type 2, entering the only label does not show its close button, so that label cannot
// be closed by hand. The button comes back as soon as there is a second label. Class type 3 shows
// it even for one.
TEST_F(Strip, TheSixSeatClassesSingleLabelShowsNoCloseButton)
{
    auto strip = make(600, false, 2);
    add(*strip, {"c1"});
    DefClickableLabel *one = labelOf(*strip, "c1");
    emit one->enter();
    EXPECT_FALSE(one->closeButton()->isVisible());
    add(*strip, {"c2"});
    emit one->enter();
    EXPECT_TRUE(one->closeButton()->isVisible());

    auto open = make(600, false, 3);
    add(*open, {"o1"});
    emit open->labels().at(0)->enter();
    EXPECT_TRUE(open->labels().at(0)->closeButton()->isVisible());
}

// Pruning keeps the courseware labels whose id is in the set and never removes the whiteboard
// label. An id without a label, such as "x", is ignored. Unlike closing, pruning the current label
// selects no neighbour and leaves none current.
TEST_F(Strip, LabelsNoLongerInUseArePruned)
{
    auto strip = make(800, true);
    add(*strip, {"c1", "c2", "c3"});
    strip->removeStaleLabels(QSet<QString>{QStringLiteral("c2"), QStringLiteral("x")});
    EXPECT_EQ(ids(*strip), (QStringList{"board", "c2"}));
    EXPECT_EQ(labelOf(*strip, "c2")->pos(), QPoint(0, 102));
    EXPECT_EQ(strip->currentLabel(), nullptr); // c3 was current

    add(*strip, {"c4", "c5"});
    QMap<QString, int> classical{{QStringLiteral("c4"), 1}};
    QMap<QString, QString> cloud{{QStringLiteral("c5"), QStringLiteral("cloud")}};
    QMap<QString, double> interactive;
    // In the form with three maps, a label stays when its id is a key in one of them. c4 is in the
    // first and c5 in the second, while c2 is in none and goes.
    strip->removeStaleLabels(classical, cloud, interactive);
    EXPECT_EQ(ids(*strip), (QStringList{"board", "c4", "c5"}));
    strip->removeStaleLabels(QSet<QString>());
    EXPECT_EQ(ids(*strip), QStringList{"board"});
}
