// The instrument tool bar: the button set and its order by bar kind, role, client type and class
// type; the mouse mode; the two refusals and their tips; the drawing buttons of a bar of granted
// drawing rights; the student-management state; the chat button's unread mark; tool tips on both
// sides.
#include <whiteboard/toolbar.h>
#include <whiteboard/toolbar_six.h>

#include "controlstestsupport.h"

#include <common/ctexttooltip.h>
#include <corekit/clickablelabel.h>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using controlstest::click;

namespace {

// Resource folder of the button pictures; shows() appends the file name to it.
const QString Icons = QStringLiteral(":/res/ppt/instruments-icons/");

// The buttons carry their member names as object names, so a test can reach them from outside the
// bar. The result is null when the bar has no such button, and the tests rely on that to tell a
// button that does not exist from one that is only hidden.
ClickableLabel *button(QWidget *bar, const char *member)
{
    return bar->findChild<ClickableLabel *>(QLatin1String(member));
}

// Compares the pictures pixel by pixel as images, since QPixmap has no comparison of its own. The
// null check comes first because two null images are equal: without it, a label with no picture
// would match a resource that failed to load.
bool shows(ClickableLabel *label, const char *picture)
{
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    return !shown.isNull() && shown.toImage() == QPixmap(Icons + QLatin1String(picture)).toImage();
}

// Puts each bar into an exposed window, because the tests compare positions within that window and
// on the screen. A test deletes its bars itself or holds them in a unique_ptr, so that one case's
// bar is gone before the next is made.
class ToolBars : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // Returns a bar that the caller has to delete. It is moved to (40, 30), so a mix-up of bar and
    // window coordinates shows up as a wrong position, and pending events are run so that sizes
    // and places are settled before a test reads them.
    template<typename Bar>
    Bar *make(int role, ClassroomKind kind)
    {
        auto *bar = new Bar(role, kind, &m_window);
        bar->setTopWidget(&m_window);
        bar->move(40, 30);
        bar->show();
        QApplication::processEvents();
        return bar;
    }

    // The tip that the bar's tool-tip request opened, or null.
    static CTextToolTip *shownTip()
    {
        // The tip is a window of its own and not a child of the bar, so it is looked for among the
        // application's top-level widgets. Hidden tips are passed over.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *tip = qobject_cast<CTextToolTip *>(widget); tip && tip->isVisible())
                return tip;
        }
        return nullptr;
    }

    widgetprobe::Window m_window{QSize(900, 700)};
};

} // namespace

TEST_F(ToolBars, TheButtonsByKindRoleClientAndClassType)
{
    // The lists are compared with their order, so a button in the wrong place fails as a missing
    // one does.
    const QStringList teacher = {"m_pTextBtn", "m_pPenBtn", "m_pShapeBtn", "m_pEraserBtn", "m_pClearAll",
                                 "m_pKejian", "m_pQuestionBank", "m_pInteractiveBtn"};
    struct Case
    {
        bool six;
        int role;
        int clientType;
        int classType;
        QStringList buttons;
        QSize size;
    };
    // Rows two to four show that the mouse button needs client type 3 and class type 3 together:
    // either one alone leaves it hidden. On the six-seat bar the chat button is there for both
    // roles, while student management comes for role 3 with client type 3.
    const Case cases[] = {
        {false, 3, 1, 1, teacher, QSize(60, 412)},
        {false, 3, 3, 3, QStringList{"m_pPptClickBtn"} + teacher, QSize(60, 412)},
        {false, 3, 1, 3, teacher, QSize(60, 412)},
        {false, 3, 3, 1, teacher, QSize(60, 412)},
        {false, 1, 3, 3, {"m_pPptClickBtn"}, QSize(60, 190)}, // the drawing buttons wait for showStuItems
        {false, 1, 1, 1, {}, QSize(60, 190)},
        {true, 3, 1, 2, teacher + QStringList{"m_pChatBtn"}, QSize(60, 450)},
        {true, 3, 3, 2, teacher + QStringList{"m_pStuManagement", "m_pChatBtn"}, QSize(60, 450)},
        {true, 1, 3, 2, {"m_pChatBtn"}, QSize(60, 54)},
    };
    for (const Case &c : cases) {
        // The kind takes the class type before the client type, the reverse of the table's
        // columns.
        const ClassroomKind kind{c.classType, c.clientType, 1};
        // The two bar classes are siblings, so one branch is cast to the base to give the
        // conditional a common type. The unique_ptr deletes the bar at the end of each round.
        std::unique_ptr<CBaseToolBar> bar(c.six ? static_cast<CBaseToolBar *>(make<ToolBar_Six>(c.role, kind))
                                                : make<ToolBar>(c.role, kind));
        const QString label = QStringLiteral("%1 role %2 client %3 class %4")
                                  .arg(c.six ? "six" : "bar")
                                  .arg(c.role)
                                  .arg(c.clientType)
                                  .arg(c.classType);
        EXPECT_EQ(controlstest::visibleButtons(bar.get()), c.buttons) << qPrintable(label);
        EXPECT_EQ(bar->size(), c.size) << qPrintable(label);
        // The mouse button is always made where the drawing buttons are: it holds the mouse mode.
        EXPECT_EQ(button(bar.get(), "m_pPptClickBtn") != nullptr, !c.six || c.role == 3) << qPrintable(label);
        // For the other role these buttons are not made at all, which is stricter than being
        // hidden, so the bar's operations have to cope with null members.
        if (c.role != 3) {
            for (const char *member : {"m_pEraserBtn", "m_pInteractiveBtn", "m_pQuestionBank", "m_pClearAll",
                                       "m_pKejian", "m_pStuManagement"})
                EXPECT_EQ(button(bar.get(), member), nullptr) << qPrintable(label) << member;
            // Their enabling operations touch nothing.
            bar->setInteractiveEnabled(true);
            bar->setStuManagementEnabled(true);
            bar->setDrawButtonsEnabled(false);
            // With no clear-all button to measure, the position is the default point (0, 0).
            EXPECT_EQ(bar->clearAllButtonPos(), QPoint());
        }
    }
}

TEST_F(ToolBars, TheDrawingButtonsLeaveMouseModeOff)
{
    ToolBar *bar = make<ToolBar>(3, ClassroomKind{3, 3, 1});
    QSignalSpy mode(bar, &CBaseToolBar::sig_pptAreaCanClick);
    ClickableLabel *mouse = button(bar, "m_pPptClickBtn");
    EXPECT_EQ(mouse->size(), QSize(50, 50));
    // Two clicks switch the mode on and off again, and each change is signalled once, the first
    // with true.
    click(mouse);
    EXPECT_TRUE(bar->isPptAreaCanClick());
    click(mouse);
    EXPECT_FALSE(bar->isPptAreaCanClick());
    ASSERT_EQ(mode.count(), 2);
    EXPECT_TRUE(mode.at(0).at(0).toBool());

    struct Case
    {
        const char *member;
        void (CBaseToolBar::*signal)(QPoint);
    };
    const Case cases[] = {{"m_pTextBtn", &CBaseToolBar::sig_textBtnClicked},
                          {"m_pPenBtn", &CBaseToolBar::sig_penBtnClicked},
                          {"m_pShapeBtn", &CBaseToolBar::sig_shapeBtnClicked},
                          {"m_pEraserBtn", &CBaseToolBar::sig_eraserBtnClicked}};
    for (const Case &c : cases) {
        // The button clicked in the round before has switched the mode off, so it is switched on
        // again here. The spy is cleared afterwards, so that only the signal caused by the click
        // is counted.
        bar->setPptAreaCanClick(true);
        ASSERT_TRUE(mouse->getSelect());
        QSignalSpy clicked(bar, c.signal);
        mode.clear();
        // Taken right before the click, so that only records written from here on are read back.
        const qint64 mark = reportlog::mark();
        click(button(bar, c.member));
        ASSERT_EQ(clicked.count(), 1) << c.member;
        // The signal carries the button's top left corner in the coordinates of the bar's parent.
        // With the bar at (40, 30), a button at (5, 10) inside it gives (45, 40).
        EXPECT_EQ(clicked.at(0).at(0).toPoint(), bar->pos() + button(bar, c.member)->mapTo(bar, QPoint(0, 0))) << c.member;
        EXPECT_FALSE(bar->isPptAreaCanClick()) << c.member;
        ASSERT_EQ(mode.count(), 1) << c.member;
        EXPECT_FALSE(mode.at(0).at(0).toBool()) << c.member;
        const QList<QJsonObject> actions = reportlog::since(mark, QStringLiteral("ACTION"));
        ASSERT_FALSE(actions.isEmpty()) << c.member;
        // The whole string is compared, including the spaces around BtnClicked.
        EXPECT_EQ(actions.last().value(QStringLiteral("content")).toObject().value(QStringLiteral("actionname")).toString(),
                  QStringLiteral("CBaseToolBar::") + QLatin1String(c.member) + QStringLiteral(" BtnClicked "));
    }
    // Clearing all and the courseware list leave the mode as it is.
    bar->setPptAreaCanClick(true);
    QSignalSpy cleared(bar, &CBaseToolBar::sig_clearAllBtnClicked), courseware(bar, &CBaseToolBar::sig_courseWareBtnClicked);
    click(button(bar, "m_pClearAll"));
    click(button(bar, "m_pKejian"));
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(cleared.at(0).at(0).toPoint(), bar->clearAllButtonPos());
    EXPECT_EQ(courseware.count(), 1);
    EXPECT_TRUE(bar->isPptAreaCanClick());
    bar->togglePptAreaCanClick();
    EXPECT_FALSE(bar->isPptAreaCanClick());
    // The toggle above has left the mode off, so a click that still got through would switch it on
    // and be noticed.
    bar->setPptClickDisabled(true);
    click(mouse);
    EXPECT_FALSE(bar->isPptAreaCanClick());
    delete bar;
}

TEST_F(ToolBars, TheInteractiveAndQuestionBankRefuseWhileTheOtherRuns)
{
    ToolBar *bar = make<ToolBar>(3, ClassroomKind{1, 1, 1});
    QSignalSpy interactive(bar, &CBaseToolBar::sig_interactiveBtnClicked);
    QSignalSpy questionBank(bar, &CBaseToolBar::sig_questionBankBtnClicked);
    // Finds a refusal tip by its text among the window's direct children, as the tip is placed
    // beside the bar and not in it. A tip that was hidden and one that was deleted both give null,
    // so the wait for its closing holds either way.
    const auto tipWith = [this](const QString &text) -> QLabel * {
        for (QLabel *label : m_window.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->text() == text && label->isVisible())
                return label;
        }
        return nullptr;
    };
    struct Case
    {
        const char *member;
        void (CBaseToolBar::*setBusy)(bool);
        QSignalSpy *spy;
        QString tip;
    };
    // Each row pairs a button with the busy state of the other feature. The expected text goes
    // through the same tr() context as the bar's, so it matches under a loaded translation too.
    const Case cases[] = {
        {"m_pInteractiveBtn", &CBaseToolBar::setQuestionBankPushing, &interactive,
         CBaseToolBar::tr("pushing question bank,can't interactive")},
        {"m_pQuestionBank", &CBaseToolBar::setInteractiveModuleRunning, &questionBank,
         CBaseToolBar::tr("interactive module in operation, can't open question bank")},
    };
    for (const Case &c : cases) {
        (bar->*c.setBusy)(true);
        click(button(bar, c.member));
        EXPECT_EQ(c.spy->count(), 0) << c.member;
        QLabel *tip = tipWith(c.tip);
        ASSERT_NE(tip, nullptr) << c.member;
        EXPECT_EQ(tip->size(), QSize(170, 60));
        // The tip starts 80 pixels right of the button's left edge, level with its top. For a
        // button 5 pixels inside the bar that is x = 40 + 5 + 80 = 125, clear of the 60 pixel wide
        // bar that ends at 100.
        EXPECT_EQ(tip->pos(), bar->pos() + button(bar, c.member)->mapTo(bar, QPoint(80, 0)));
        // It closes by itself.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !tipWith(c.tip); }, 15000)) << c.member;
        (bar->*c.setBusy)(false);
        // The same click goes through once the state is cleared, so the refusal came from that
        // state alone.
        click(button(bar, c.member));
        EXPECT_EQ(c.spy->count(), 1) << c.member;
    }
    delete bar;
}

TEST_F(ToolBars, GrantedDrawingButtonsComeAndGo)
{
    // The six-seat bar makes them above the chat button, once, and deletes them again.
    ToolBar_Six *six = make<ToolBar_Six>(1, ClassroomKind{2, 3, 1});
    // Granting twice must not make a second set of buttons; the count of pen buttons below checks
    // this.
    six->showStuItems(true, true);
    six->showStuItems(true, true);
    QApplication::processEvents();
    // The inner parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(controlstest::visibleButtons(six), (QStringList{"m_pTextBtn", "m_pPenBtn", "m_pShapeBtn", "m_pChatBtn"}));
    EXPECT_EQ(six->findChildren<ClickableLabel *>(QStringLiteral("m_pPenBtn")).size(), 1);
    ASSERT_NE(button(six, "m_pPptClickBtn"), nullptr);
    // The mouse button is made along with the drawing buttons to hold the mouse mode, but for this
    // class type it stays hidden.
    EXPECT_FALSE(button(six, "m_pPptClickBtn")->isVisibleTo(six));
    // The three drawing buttons add 132 pixels to the 54 of the bar with the chat button alone.
    EXPECT_EQ(six->size(), QSize(60, 186));
    QSignalSpy pen(six, &CBaseToolBar::sig_penBtnClicked);
    click(button(six, "m_pPenBtn"));
    EXPECT_EQ(pen.count(), 1);
    six->showStuItems(false, true);
    QApplication::processEvents();
    for (const char *member : {"m_pPptClickBtn", "m_pTextBtn", "m_pPenBtn", "m_pShapeBtn"})
        EXPECT_EQ(button(six, member), nullptr) << member;
    EXPECT_EQ(controlstest::visibleButtons(six), QStringList{"m_pChatBtn"});
    EXPECT_EQ(six->size(), QSize(60, 54));
    // A new grant after the removal makes the buttons again. The second argument decides whether
    // they can be used: here they are shown but disabled.
    six->showStuItems(true, false);
    QApplication::processEvents();
    EXPECT_FALSE(button(six, "m_pTextBtn")->isEnabled());
    delete six;

    // The other bar shows and hides the ones it has.
    ToolBar *bar = make<ToolBar>(1, ClassroomKind{1, 1, 1});
    bar->showStuItems(true, false);
    QApplication::processEvents();
    EXPECT_EQ(controlstest::visibleButtons(bar), (QStringList{"m_pTextBtn", "m_pPenBtn", "m_pShapeBtn"}));
    EXPECT_FALSE(button(bar, "m_pShapeBtn")->isEnabled());
    bar->showStuItems(false, true);
    EXPECT_TRUE(controlstest::visibleButtons(bar).isEmpty());
    delete bar;
}

TEST_F(ToolBars, StudentManagementAndTheUnreadChatMark)
{
    ToolBar_Six *bar = make<ToolBar_Six>(3, ClassroomKind{2, 3, 0});
    ClickableLabel *students = button(bar, "m_pStuManagement");
    ASSERT_NE(students, nullptr);
    EXPECT_FALSE(students->isEnabled()); // the class has not begun
    // A disabled widget takes no mouse input, so the button has to be enabled before the click
    // below.
    bar->setStuManagementEnabled(true);
    bar->setStuManagementState(1);
    EXPECT_TRUE(shows(students, "student_handsup.png"));
    QSignalSpy opened(bar, &CBaseToolBar::sig_studentManagementBtnClicked);
    // The click opens the management and also counts as having seen the raised hand: the state
    // falls from 1 to 0 and the plain picture returns.
    click(students);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(bar->stuManagementState(), 0);
    EXPECT_TRUE(shows(students, "student.png"));

    ClickableLabel *chat = button(bar, "m_pChatBtn");
    EXPECT_TRUE(shows(chat, "chat.png"));
    // The unread mark is a change of the button's whole picture, and it lasts until the chat is
    // opened by a click.
    bar->showChatRedDot();
    EXPECT_TRUE(shows(chat, "red.png"));
    QSignalSpy chatOpened(bar, &ToolBar_Six::sig_chatBtnClicked);
    click(chat);
    EXPECT_EQ(chatOpened.count(), 1);
    EXPECT_TRUE(shows(chat, "chat.png"));
    delete bar;

    // Without the button the state stays as it was.
    ToolBar_Six *other = make<ToolBar_Six>(3, ClassroomKind{2, 1, 1});
    other->setStuManagementState(1);
    EXPECT_EQ(other->stuManagementState(), 0);
    delete other;
}

TEST_F(ToolBars, ToolTipsOpenBesideTheButton)
{
    struct Case
    {
        bool six;
        const char *member;
        bool left;
        QString text;
    };
    const Case cases[] = {
        {false, "m_pPenBtn", false, CBaseToolBar::tr("pen")},
        {false, "m_pPptClickBtn", false, CBaseToolBar::tr("ppt click")},
        {true, "m_pEraserBtn", true, CBaseToolBar::tr("eraser")},
        {true, "m_pChatBtn", true, CBaseToolBar::tr("chat")},
    };
    for (const Case &c : cases) {
        std::unique_ptr<CBaseToolBar> bar(c.six ? static_cast<CBaseToolBar *>(make<ToolBar_Six>(3, ClassroomKind{2, 1, 1}))
                                                : make<ToolBar>(3, ClassroomKind{3, 3, 1}));
        // Tips of the six-seat bar open to the left, so that bar is moved to the right to leave
        // them room inside the window.
        bar->move(c.left ? 600 : 40, 30);
        ClickableLabel *b = button(bar.get(), c.member);
        // Sending the help event directly replaces hovering and its delay. sendEvent returns after
        // the event has been handled, so the tip can be looked up at once.
        QHelpEvent help(QEvent::ToolTip, b->rect().center(), b->mapToGlobal(b->rect().center()));
        QApplication::sendEvent(b, &help);
        // This takes the first visible tip, so the wait at the end of each round is needed: a tip
        // still open from the round before could be found instead.
        CTextToolTip *tip = shownTip();
        ASSERT_NE(tip, nullptr) << c.member;
        const QPixmap ground(c.left ? QStringLiteral(":/res/tooltips_left.png") : QStringLiteral(":/res/tooltips.png"));
        EXPECT_EQ(tip->size(), ground.size());
        EXPECT_EQ(tip->text(), c.text);
        const QPoint corner = bar->pos() + b->mapTo(bar.get(), QPoint(0, 0));
        // The tip is centred on the button's height: a button 50 high at y = 40 and a tip 30 high
        // give 40 + 25 - 15 = 50. On the right it keeps a gap of 5 pixels, while on the left it
        // touches the button's edge.
        const int y = corner.y() + b->height() / 2 - tip->height() / 2;
        const int x = c.left ? corner.x() - tip->width() : corner.x() + b->width() + 5;
        // As a top-level window the tip has its position in screen coordinates, so the expected
        // point is mapped from the window.
        EXPECT_EQ(tip->pos(), m_window.mapToGlobal(QPoint(x, y))) << c.member;
        // Shown for a second.
        EXPECT_TRUE(testsupport::waitUntil([tip] { return !tip->isVisible(); }, 10000)) << c.member;
    }
}
