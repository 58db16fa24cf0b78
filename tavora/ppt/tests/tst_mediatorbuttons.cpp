// The interactions, question-bank and student-management buttons in a room of the classroom
// service: the pop-ups' sizes and places by class type, the choices with the modules that refuse
// them, the question bank's notifications with the first click's point, student management; and
// the interactions menu's picture.
#include "buttonstestsupport.h"
#include "mediatorfixture.h"
#include "pptmediator.h"

#include <interactive/interactivewidget.h>
#include <quizdock/quesbankpushrecordwidget.h>
#include <whiteboard/cbasetoolbar.h>

#include <app/moduleids.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <corekit/functionmodulestatus.h>

#include <testsupport/gallery.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QCursor>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using mediatortest::MediatorTest;

namespace {

// The choices are handled in lambdas within the slot, and their ACTION records are filed under
// this function name. The text must match the logged name, or the records are not found.
const QString InteractionsHandler = QStringLiteral("PPTMediator::slot_interactiveBtnClicked::<lambda>");

// Holds the tool bar of the room entered and a recorder of the notifications sent. A test calls
// enterAsTeacher first, since the bar exists only from then on.
class FeatureButtons : public MediatorTest
{
protected:
    void enterAsTeacher(GlobalEnum::ClassType type)
    {
        enter(QStringLiteral("1001"), type);
        bar = views->widget<CBaseToolBar>(ModuleId::DrawingToolBar);
        ASSERT_NE(bar, nullptr);
        // Beside the teaching area as the layouts place it: the open class's pop-ups open to the
        // bar's right, the others' to its left.
        bar->move(type == GlobalEnum::ClassTypeOpen ? 60 : 1160, 120);
        bar->raise();
        // The pointer on the window once, below the teaching area where no pop-up opens, so that
        // entering a pop-up is an enter event.
        QCursor::setPos(topWidget.mapToGlobal(QPoint(640, 705)));
        widgetprobe::hover(&topWidget, QPoint(640, 705));
        // The second point is one pixel off the first, so it is a move even when the pointer
        // already stood there.
        widgetprobe::hover(&topWidget, QPoint(641, 706));
    }

    // Finds the button by its member name. A void function, as the ASSERT macros need one; their
    // failure ends this helper, not the test that called it.
    void clickButton(const char *member)
    {
        ClickableLabel *button = buttonstest::button(bar, member);
        ASSERT_NE(button, nullptr) << member;
        widgetprobe::click(button, QPoint(10, 10));
    }

    // Counts the FLAG records a slot left since the mark, so the mark has to be taken before the
    // click in question.
    int flagRecords(qint64 mark, const char *function)
    {
        return reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")), QString::fromLatin1(function))
            .size();
    }

    // Null until enterAsTeacher has run. The bar comes from the room's views and is not deleted
    // here.
    CBaseToolBar *bar = nullptr;
    // take() hands over what was sent since the last take and empties the record, so each check
    // sees only its own step's notifications.
    buttonstest::SentRecorder sent;
};

// What one class type makes of the same two pop-ups.
struct PlacingCase
{
    GlobalEnum::ClassType type;
    // Checked as the menu's height and also used to work out its y, since the pop-up is centred on
    // the button.
    int menuHeight;
    int items;        // the interactions menu's entries for the class type
    bool rightOfBar;  // the open class's pop-ups open at the bar's right edge
};

// Lets a failing case be named by its class type. GoogleTest finds this by argument lookup, so it
// has to stay in the namespace of PlacingCase.
void PrintTo(const PlacingCase &c, std::ostream *os)
{
    *os << "class type " << int(c.type);
}

class PopupPlacing : public FeatureButtons, public ::testing::WithParamInterface<PlacingCase>
{
};

// The y that centres a pop-up of this height on the 50 pixels below the point. With y = 200, a
// height of 230 gives 200 - 90 = 110 and a height of 80 gives 200 - 15 = 185. An odd height leaves
// a half: 155 gives 147.5, cut to 147. The cut comes after the sum, so the division has to be by
// 2.0.
int popupY(QPoint point, int height)
{
    return int(std::trunc(point.y() + (50 - height) / 2.0));
}

} // namespace

// Follows the pop-ups through one round: the menu opens and starts the hide timer, the pointer
// entering it stops the timer, the question bank takes the menu's place and starts the timer
// again, and the timer then hides the bank.
TEST_P(PopupPlacing, ThePopupsOpenBesideTheToolBar)
{
    const PlacingCase c = GetParam();
    enterAsTeacher(c.type);
    QTimer *timer = mediator->popupHideTimer();
    const QRect barRect = bar->geometry();

    // Taken before the first click and used for both slots' record counts at the end.
    const qint64 mark = reportlog::mark();
    const QPoint interactionsPoint = buttonstest::buttonPoint(bar, "m_pInteractiveBtn");
    clickButton("m_pInteractiveBtn");
    InteractiveWidget *menu = FeatureButtonsProbe::interactions(mediator);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parentWidget(), &topWidget);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->size(), QSize(253, c.menuHeight));
    EXPECT_EQ(menu->findChildren<ClickableLabel *>().size(), c.items);
    // QRect::right() is x + width - 1, so on the right the pop-up begins on the bar's last pixel
    // column. On the left, a bar at x = 1160 puts the menu at 900; being 253 wide, it leaves 7
    // pixels free before the bar.
    EXPECT_EQ(menu->pos(), QPoint(c.rightOfBar ? barRect.right() : barRect.x() - 260,
                                  popupY(interactionsPoint, c.menuHeight)));
    EXPECT_TRUE(timer->isActive());
    // The timer must not run out under the pointer, or the menu would vanish while the teacher
    // chooses from it.
    widgetprobe::hover(menu, QPoint(5, 5));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !timer->isActive(); }, 5000)) << "the pointer in stops the timer";

    // Only the open class is pictured, the case with the most entries. The pointer goes off the
    // menu first, so that no entry is drawn as hovered.
    if (c.type == GlobalEnum::ClassTypeOpen) {
        widgetprobe::hover(&topWidget, QPoint(300, 300));
        gallery::Translation translation(QStringLiteral("tavora_en_US"));
        for (int id : {ModuleId::PageBar, ModuleId::GoToPageBar, ModuleId::PageThumbnails, ModuleId::ThumbnailToggle,
                       ModuleId::CoursewareRefresh, ModuleId::BoardSwitch, ModuleId::UndoRedo,
                       ModuleId::ScreenShotButton, ModuleId::PublishQuestion, ModuleId::InteractiveQuestionIndex}) {
            // A view may be missing in this class type, so each is looked up and hidden only when
            // it is there.
            if (auto *widget = views->widget<QWidget>(id))
                widget->hide();
        }
        // The menu has to be up for the picture, and also for the check further down that the
        // question bank's click hides it.
        menu->show();
        // The condition is never true, so this just lets the event loop run for 300 ms before the
        // grab.
        testsupport::waitUntil([] { return false; }, 300);
        EXPECT_FALSE(gallery::save(QStringLiteral("tavora-interactions-menu-open"), topWidget.grab()).isEmpty());
    }

    // The question bank's pop-up has its own size; opening it hides the menu.
    ClickableLabel *questionBank = buttonstest::button(bar, "m_pQuestionBank");
    ASSERT_NE(questionBank, nullptr);
    const QPoint bankPoint = buttonstest::buttonPoint(bar, "m_pQuestionBank");
    clickButton("m_pQuestionBank");
    QuesBankPushRecordWidget *bank = FeatureButtonsProbe::questionBank(mediator);
    ASSERT_NE(bank, nullptr);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(bank->isVisible());
    EXPECT_EQ(bank->parentWidget(), &topWidget);
    // The bank stands 155 pixels to the left where the menu stands 260: at a bar x of 1160 that is
    // 1005. Its height is read from the widget, as the table gives only the menu's.
    EXPECT_EQ(bank->pos(), QPoint(c.rightOfBar ? barRect.right() : barRect.x() - 155, popupY(bankPoint, bank->height())));
    // One timer serves both pop-ups. The pointer in the menu had stopped it, so the bank's opening
    // must have started it anew.
    EXPECT_TRUE(timer->isActive());
    // Left alone, it goes with the timer.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !bank->isVisible(); }, 8000));

    // One record for each click; a slot connected twice would leave two.
    EXPECT_EQ(flagRecords(mark, "PPTMediator::slot_interactiveBtnClicked"), 1);
    EXPECT_EQ(flagRecords(mark, "PPTMediator::slot_questionBankBtnClicked"), 1);
    EXPECT_TRUE(sent.take().isEmpty()) << "opening sends nothing";
}

// The height does not follow from the number of entries: five and nine entries both come to 230,
// four to 80.
INSTANTIATE_TEST_SUITE_P(ClassTypes, PopupPlacing,
                         ::testing::Values(PlacingCase{GlobalEnum::ClassTypeOVN, 230, 5, false},
                                           PlacingCase{GlobalEnum::ClassTypeOVS, 80, 4, false},
                                           PlacingCase{GlobalEnum::ClassTypeOpen, 230, 9, true}));

namespace {

using Module = FunctionModuleStatus::FuncModuleName;

// One choice in the menu, made while the given modules are running. An empty "sent" means that the
// choice is refused.
struct ChoiceCase
{
    const char *what;
    // Emits the menu's own signal instead of clicking an entry, so a row does not depend on the
    // menu's layout or on an entry being enabled.
    std::function<void(InteractiveWidget *)> choose;
    QList<Module> running;
    QStringList sent;      // what goes out
    // Can be filled although nothing is sent: a refused reading or phonetic question is still
    // recorded, while a refused co-streaming leaves no record.
    QStringList recorded;  // the ACTION records' action names
};

// Set running together for the six choices that no module refuses. The list includes those
// choices' own modules, so a choice is not held back by itself either.
const QList<Module> EveryModule{FunctionModuleStatus::Timer,          FunctionModuleStatus::RaceAnswer,
                                FunctionModuleStatus::AnswerQuestion, FunctionModuleStatus::PhoneticQuestion,
                                FunctionModuleStatus::ReadingQuestion, FunctionModuleStatus::Announcement,
                                FunctionModuleStatus::EveryReward,    FunctionModuleStatus::LuckyDraw,
                                FunctionModuleStatus::Lianmai,        FunctionModuleStatus::OpenPhoneticQues,
                                FunctionModuleStatus::PushingQuestion};

void reading(InteractiveWidget *m)
{
    emit m->sig_readingQuestionReleaseDlgShow();
}

void phonetic(InteractiveWidget *m)
{
    emit m->sig_phoneticDlgShow();
}

// The returned function outlives this call, so "begin" is captured by value.
std::function<void(InteractiveWidget *)> lianmai(bool begin)
{
    return [begin](InteractiveWidget *m) { emit m->sig_lianmaiBtnClicked(begin); };
}

} // namespace

// A reading question, a phonetic question and co-streaming shut each other out, and an open
// phonetic question or a pushed question refuses all three. None of the three is refused by its
// own module: a phonetic question goes out while one runs, and co-streaming can be ended while it
// is on.
TEST_F(FeatureButtons, InteractionChoicesSendTheirNotificationUnlessARunningModuleRefuses)
{
    using M = FunctionModuleStatus;
    const ChoiceCase cases[] = {
        {"reading question", reading, {}, {"readingQuestionReleaseDlgShow"}, {"readingQuestionReleaseDlgShow"}},
        {"reading question while co-streaming", reading, {M::Lianmai}, {}, {"readingQuestionReleaseDlgShow"}},
        {"reading question during an open phonetic question", reading, {M::OpenPhoneticQues}, {},
         {"readingQuestionReleaseDlgShow"}},
        {"reading question during a phonetic question", reading, {M::PhoneticQuestion}, {},
         {"readingQuestionReleaseDlgShow"}},
        {"reading question while a question is pushed", reading, {M::PushingQuestion}, {},
         {"readingQuestionReleaseDlgShow"}},
        {"reading question during a reading question", reading, {M::ReadingQuestion}, {"readingQuestionReleaseDlgShow"},
         {"readingQuestionReleaseDlgShow"}},
        {"phonetic question", phonetic, {}, {"phonetic_question"}, {"phonetic_question"}},
        {"phonetic question during a reading question", phonetic, {M::ReadingQuestion}, {}, {"phonetic_question"}},
        {"phonetic question while co-streaming", phonetic, {M::Lianmai}, {}, {"phonetic_question"}},
        {"phonetic question during an open phonetic question", phonetic, {M::OpenPhoneticQues}, {},
         {"phonetic_question"}},
        {"phonetic question while a question is pushed", phonetic, {M::PushingQuestion}, {}, {"phonetic_question"}},
        {"phonetic question during a phonetic question", phonetic, {M::PhoneticQuestion}, {"phonetic_question"},
         {"phonetic_question"}},
        {"co-streaming begun", lianmai(true), {}, {"lian_mai_btn_clicked:1"}, {"lianmaiBtnClicked"}},
        {"co-streaming ended", lianmai(false), {}, {"lian_mai_btn_clicked:0"}, {"lianmaiBtnClicked"}},
        {"co-streaming during a reading question", lianmai(true), {M::ReadingQuestion}, {}, {}},
        {"co-streaming during a phonetic question", lianmai(false), {M::PhoneticQuestion}, {}, {}},
        {"co-streaming during an open phonetic question", lianmai(true), {M::OpenPhoneticQues}, {}, {}},
        {"co-streaming while a question is pushed", lianmai(true), {M::PushingQuestion}, {}, {}},
        {"co-streaming ended while co-streaming", lianmai(false), {M::Lianmai}, {"lian_mai_btn_clicked:0"},
         {"lianmaiBtnClicked"}},
        {"countdown while everything runs", [](InteractiveWidget *m) { emit m->sig_countDownSettingDlgShow(); },
         EveryModule, {"countdownsettingdlgclicked"}, {"countdownsettingdlgclicked"}},
        {"answer card while everything runs", [](InteractiveWidget *m) { emit m->sig_abcdSettingDlgShow(); },
         EveryModule, {"abcdsettingdlgclicked"}, {"abcdsettingdlgclicked"}},
        {"answer race while everything runs", [](InteractiveWidget *m) { emit m->sig_answerSettingDlgShow(); },
         EveryModule, {"answersettingdlgclicked"}, {"answersettingdlgclicked"}},
        {"reward to everyone while everything runs",
         [](InteractiveWidget *m) { emit m->sig_everyoneRewardSendDlgShow(); }, EveryModule,
         {"evreryontrewardsenddlgclicked"}, {"evreryontrewardsenddlgclicked"}},
        {"notice while everything runs", [](InteractiveWidget *m) { emit m->sig_noticeDlgShow(); }, EveryModule,
         {"publish_notification"}, {"publish_notification"}},
        {"lucky draw while everything runs", [](InteractiveWidget *m) { emit m->sig_luckyDrawDlgShow(); },
         EveryModule, {"lucky_draw_dlgshow"}, {"lucky_draw_dlgshow"}},
    };

    enterAsTeacher(GlobalEnum::ClassTypeOpen);
    clickButton("m_pInteractiveBtn");
    InteractiveWidget *menu = FeatureButtonsProbe::interactions(mediator);
    ASSERT_NE(menu, nullptr);
    // The status belongs to a singleton, so what a row sets running would last into the next row
    // and into later tests.
    FunctionModuleStatus &modules = DataSingleton::Instance()->getFuncModulesStatus();
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (Module m : c.running)
            modules.updateStatus(m, true);
        // Taken after the modules are set, so that only what the choice itself records is counted.
        const qint64 mark = reportlog::mark();
        c.choose(menu);
        EXPECT_EQ(sent.take(), c.sent);
        EXPECT_EQ(reportlog::actionNames(mark, InteractionsHandler), c.recorded);
        // Without this, co-streaming left running by one row would refuse the next row's reading
        // question. The checks above are EXPECTs, so this line is reached even when one of them
        // fails.
        modules.clearAllStatus();
    }
}

// Covers the way from a mouse click on an entry to the notification; the table of choices starts
// at the menu's signals.
TEST_F(FeatureButtons, AMenuEntryClickedSendsItsNotification)
{
    enterAsTeacher(GlobalEnum::ClassTypeOVN);
    clickButton("m_pInteractiveBtn");
    InteractiveWidget *menu = FeatureButtonsProbe::interactions(mediator);
    ASSERT_NE(menu, nullptr);
    // The first entry of the top row is the countdown.
    QWidget *timerItem = menu->childAt(30, 20);
    ASSERT_NE(timerItem, nullptr);
    widgetprobe::click(timerItem, QPoint(10, 10));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !menu->isVisible(); }, 5000));
    // Opening the menu sends nothing, so the list holds the entry's notification alone.
    EXPECT_EQ(sent.take(), QStringList{"countdownsettingdlgclicked"});
}

// The point of the click that first opened the pop-up is kept and sent with every later choice,
// even after the tool bar and the pop-up have moved.
TEST_F(FeatureButtons, TheQuestionBankSendsTheFirstClicksPoint)
{
    enterAsTeacher(GlobalEnum::ClassTypeOVN);
    const QPoint first = buttonstest::buttonPoint(bar, "m_pQuestionBank");
    clickButton("m_pQuestionBank");
    QuesBankPushRecordWidget *bank = FeatureButtonsProbe::questionBank(mediator);
    ASSERT_NE(bank, nullptr);
    // The entries are told apart by their order among the pop-up's children, not by name: 0 is
    // push, 1 is record.
    const QList<QPushButton *> entries = bank->findChildren<QPushButton *>();
    ASSERT_EQ(entries.size(), 2);
    widgetprobe::click(entries[0], QPoint(10, 8)); // push
    // The point travels in the text after a colon: for (1170, 250) it is
    // "open_push_question_dlg:1170,250".
    EXPECT_EQ(sent.take(), QStringList{QStringLiteral("open_push_question_dlg:%1,%2").arg(first.x()).arg(first.y())});

    // The tool bar moved, the pop-up follows; the dialogs still open at the first point.
    bar->move(bar->x(), 300);
    const QPoint second = buttonstest::buttonPoint(bar, "m_pQuestionBank");
    // If the button had not moved, the first and second points would be equal and the checks below
    // would prove nothing.
    ASSERT_NE(second, first);
    clickButton("m_pQuestionBank");
    // The same widget is used again, so the pointers in "entries" still hold after the second
    // click.
    ASSERT_EQ(FeatureButtonsProbe::questionBank(mediator), bank) << "made once";
    EXPECT_EQ(bank->pos().y(), popupY(second, bank->height()));
    widgetprobe::click(entries[1], QPoint(10, 8)); // record
    // A third click from the moved bar opens the pop-up for the push entry; its point is ignored
    // as well.
    widgetprobe::click(buttonstest::button(bar, "m_pQuestionBank"), QPoint(10, 10));
    widgetprobe::click(entries[0], QPoint(10, 8));
    const QString at = QStringLiteral("%1,%2").arg(first.x()).arg(first.y());
    // Both notifications are taken at once, so their order is checked too. The inner parentheses
    // keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(sent.take(), (QStringList{"open_question_record_dlg:" + at, "open_push_question_dlg:" + at}));
}

TEST_F(FeatureButtons, StudentManagementIsANotification)
{
    // The tool bar has the button for client type 3 in the six-seat class.
    struct ClientType
    {
        // The initialiser runs before the constructor's body, so this holds the old client type.
        // The destructor puts it back even when an ASSERT leaves the test early.
        const int before = DataSingleton::Instance()->clientType();
        ClientType() { DataSingleton::Instance()->setClientType(3); }
        ~ClientType() { DataSingleton::Instance()->setClientType(before); }
    } clientType;
    // Entering comes after the client type is set, because the tool bar decides on this button
    // when the room is entered.
    enterAsTeacher(GlobalEnum::ClassTypeOVS);
    const qint64 mark = reportlog::mark();
    ClickableLabel *button = buttonstest::button(bar, "m_pStuManagement");
    ASSERT_NE(button, nullptr);
    // A disabled button takes no click, so this tells a button that is off from a click that sends
    // nothing.
    ASSERT_TRUE(button->isEnabled());
    widgetprobe::click(button, QPoint(10, 10));
    EXPECT_EQ(sent.take(), QStringList{"student_management_open"});
    EXPECT_EQ(flagRecords(mark, "PPTMediator::slot_studentManagementBtnClicked"), 1);
    EXPECT_EQ(FeatureButtonsProbe::list(mediator), nullptr) << "no pop-up";
}
