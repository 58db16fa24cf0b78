// The courseware mediator in a room of the classroom service: the teaching area it builds by role
// and class type, what a second enter replaces and reuses, the order it leaves in, the interests it
// only logs, and a leave while a page snapshot waits.
#include "mediatorfixture.h"
#include "pptmediator.h"

#include <ppt/pptwindow.h>
#include <ppt/teatempleavetipwidget.h>

#include <whiteboard/ceraserselectwidget.h>
#include <whiteboard/cpenselectwidget.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/ppttoolbar.h>
#include <whiteboard/ppttoolbar_six.h>
#include <whiteboard/toolbar.h>
#include <whiteboard/toolbar_six.h>

#include <app/moduleids.h>
#include <corekit/clickablelabel.h>
#include <corekit/imoduleview.h>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <msg_type.pb.h>

#include <QPair>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

using mediatortest::MediatorTest;

namespace {

// One row of the table below: how to enter, then what must result. The rows are filled by
// position, so a field added or moved here has to be followed in each of them.
struct AreaCase
{
    const char *userId;
    GlobalEnum::ClassType type;
    GlobalEnum::LiveStatus status;
    QStringList added;    // the module views in the order they came
    const char *toolBar;  // the tool bar's class, or "" for none
    const char *pageBar;  // the page bar's class, or "" for none
    // Compared with whether the window has a whiteboard area at all, not with whether that area is
    // visible; both rows of ClassTypeOVS expect none.
    bool whiteboardSurface;
    bool tipShown;        // the tab view shows its tip page instead of the window
};

// GoogleTest finds this function through the type of its argument, so it must stay in the
// namespace of AreaCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const AreaCase &c, std::ostream *os)
{
    *os << c.userId << " in class type " << int(c.type) << ", live status " << int(c.status);
}

// The numbers are module ids and the order counts, as the lists are compared whole. The test of
// the second enter expects the same thirteen entries again.
const QStringList TeacherOneOrThree{"add:2", "add:35", "add:3", "add:5", "add:6", "add:29", "add:41",
                                    "add:33", "add:4", "add:37", "add:36", "add:39", "add:40"};
// The list above without 6, 29 and 41, the remaining ids in the same order.
const QStringList TeacherSixSeat{"add:2", "add:35", "add:3", "add:5", "add:33", "add:4", "add:37", "add:36",
                                 "add:39", "add:40"};

class TeachingAreaByRole : public MediatorTest, public ::testing::WithParamInterface<AreaCase>
{
};

// Gives the name of the object's real class, whatever pointer type it is held by, and an empty
// string for null, which is what the rows with "" for a missing bar compare with.
QString className(const QObject *object)
{
    return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
}

} // namespace

TEST_P(TeachingAreaByRole, EnteringBuildsTheViewsOfTheRoleAndClassType)
{
    const AreaCase c = GetParam();
    enter(QString::fromLatin1(c.userId), c.type, c.status);
    // Counts from 0, the start of the recording, so a view added before or beyond the expected
    // ones fails the row.
    EXPECT_EQ(views->from(0, {"add:"}), c.added);

    PPTWindow *window = this->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(DataSingleton::Instance()->m_pPptWidget, window);
    EXPECT_EQ(window->getWhiteBoardArea() != nullptr, c.whiteboardSurface);
    // The view is held by its module interface, so a cross cast is needed to reach the QObject. A
    // missing view stays null through the cast and becomes an empty name.
    EXPECT_EQ(className(dynamic_cast<QObject *>(views->view(ModuleId::DrawingToolBar))), QLatin1String(c.toolBar));
    EXPECT_EQ(className(dynamic_cast<QObject *>(views->view(ModuleId::PageBar))), QLatin1String(c.pageBar));
    EXPECT_EQ(DataSingleton::Instance()->getPptSize(), window->size());

    auto *tip = topWidget.findChild<TeaTempleaveTipWidget *>();
    ASSERT_NE(tip, nullptr);
    // Asks whether the tip would show if the top widget did, so the result does not depend on the
    // top widget itself being on screen. The tip exists in all rows; only its visibility changes.
    EXPECT_EQ(tip->isVisibleTo(&topWidget), c.tipShown);
    EXPECT_EQ(window->isVisibleTo(&topWidget), !c.tipShown);

    // The courseware and media catalogues are asked for on entering.
    const QList<int> asked = requestTypes(0);
    EXPECT_TRUE(asked.contains(kodec::COURSEWARE_CONFIG_REQ));
    EXPECT_TRUE(asked.contains(kodec::QUERY_MEDIA_INFO_REQ));
}

// The tip depends on both user and live status: 2001 gets it in LiveNotBegun and LiveFinished but
// not in LiveBegun, while 1001 does not get it even in LiveNotBegun.
INSTANTIATE_TEST_SUITE_P(
    Rooms, TeachingAreaByRole,
    ::testing::Values(
        AreaCase{"1001", GlobalEnum::ClassTypeOVN, GlobalEnum::LiveBegun, TeacherOneOrThree, "ToolBar", "PPTToolBar",
                 true, false},
        AreaCase{"1001", GlobalEnum::ClassTypeOpen, GlobalEnum::LiveNotBegun, TeacherOneOrThree, "ToolBar",
                 "PPTToolBar", true, false},
        AreaCase{"1001", GlobalEnum::ClassTypeOVS, GlobalEnum::LiveBegun, TeacherSixSeat, "ToolBar_Six",
                 "PPTToolBar_Six", false, false},
        AreaCase{"1002", GlobalEnum::ClassTypeOVN, GlobalEnum::LiveBegun, {"add:2", "add:35", "add:5"}, "",
                 "PPTToolBar", true, false},
        AreaCase{"2001", GlobalEnum::ClassTypeOVN, GlobalEnum::LiveNotBegun, {"add:2", "add:35", "add:5"}, "",
                 "PPTToolBar", true, true},
        AreaCase{"2001", GlobalEnum::ClassTypeOpen, GlobalEnum::LiveFinished, {"add:2", "add:35", "add:5"}, "",
                 "PPTToolBar", true, true},
        AreaCase{"2001", GlobalEnum::ClassTypeOVS, GlobalEnum::LiveBegun, {"add:2", "add:35", "add:3"}, "ToolBar_Six",
                 "", false, false}));

TEST_F(MediatorTest, AWhiteboardShownOnEnteringHidesTheThumbnails)
{
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVN, GlobalEnum::LiveBegun, DataSingleton::BoardWhiteboard);
    ASSERT_NE(whiteboardSurface(), nullptr);
    EXPECT_TRUE(whiteboardSurface()->isVisibleTo(window()));
    EXPECT_FALSE(coursewareSurface()->isVisibleTo(window()));
    auto *thumbnails = views->widget<QWidget>(ModuleId::PageThumbnails);
    auto *toggle = views->widget<QWidget>(ModuleId::ThumbnailToggle);
    ASSERT_NE(thumbnails, nullptr);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(thumbnails->isVisible());
    ASSERT_NE(toggle->findChild<ClickableLabel *>(), nullptr);
    // The toggle is disabled as well as the thumbnails hidden, so they cannot be brought back by a
    // click while the whiteboard shows.
    EXPECT_FALSE(toggle->findChild<ClickableLabel *>()->isEnabled());
}

TEST_F(MediatorTest, ASecondEnterReplacesTheAreaAndKeepsTheWidgetsMadeOnce)
{
    enter(QStringLiteral("1001"));
    // Together the two lists cover the thirteen views of this room, five kept and eight built
    // anew, so each view is checked for one or the other.
    const QList<int> reused{ModuleId::UndoRedo, ModuleId::ScreenShotButton, ModuleId::ScreenShotResult,
                            ModuleId::PublishQuestion, ModuleId::InteractiveQuestionIndex};
    const QList<int> replaced{ModuleId::Courseware,     ModuleId::DrawingToolBar,  ModuleId::PageBar,
                              ModuleId::GoToPageBar,    ModuleId::PageThumbnails,  ModuleId::ThumbnailToggle,
                              ModuleId::CoursewareRefresh, ModuleId::BoardSwitch};
    // These plain pointers are only compared, never followed. The guarded pointers in the next map
    // are the ones that tell whether an object has been deleted.
    QMap<int, kxmoduleview::IModuleView *> before;
    QMap<int, QPointer<QObject>> old;
    for (int id : reused + replaced) {
        before.insert(id, views->view(id));
        old.insert(id, dynamic_cast<QObject *>(views->view(id)));
        ASSERT_NE(views->view(id), nullptr) << id;
    }
    QPointer<PPTWindow> oldWindow = window();

    const int mark = views->seen.size();
    // Sent without a leave before it, so the mediator has to clear the old area itself.
    send("enter_liveroom");
    QStringList removed;
    for (int id : replaced)
        removed << QStringLiteral("remove:%1").arg(id);
    EXPECT_EQ(views->from(mark, {"remove:"}), removed) << "only what is built anew goes";
    // All thirteen are announced again, the kept ones too, although no removal was recorded for
    // those.
    EXPECT_EQ(views->from(mark, {"add:"}), TeacherOneOrThree);
    for (int id : reused)
        EXPECT_EQ(views->view(id), before.value(id)) << id;
    for (int id : replaced) {
        // The old views must be gone when the notification returns, whereas the old window is
        // given up to five seconds further down, as its deletion may come later.
        EXPECT_TRUE(old.value(id).isNull()) << id << " is deleted";
        EXPECT_NE(views->view(id), nullptr) << id;
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return oldWindow.isNull(); }, 5000));
    EXPECT_EQ(DataSingleton::Instance()->m_pPptWidget, window());
}

TEST_F(MediatorTest, LeavingRemovesTheViewsInItsOrderAndDeletesThem)
{
    enter(QStringLiteral("1001"));
    QList<QPointer<QObject>> widgets;
    for (int id : {2, 3, 4, 5, 6, 29, 33, 35, 36, 37, 39, 40, 41})
        widgets << dynamic_cast<QObject *>(views->view(id));
    QPointer<PPTWindow> oldWindow = window();
    // The pop-ups made by the tool bar go too.
    auto *bar = views->widget<CBaseToolBar>(ModuleId::DrawingToolBar);
    ASSERT_NE(bar, nullptr);
    // The pen and eraser pop-ups are made only when their buttons are used, so the signals are
    // emitted to have something to delete. They are children of the top widget, not of the tool
    // bar.
    emit bar->sig_penBtnClicked(QPoint(40, 200));
    emit bar->sig_eraserBtnClicked(QPoint(40, 260));
    QPointer<QObject> pen = topWidget.findChild<CPenSelectWidget *>();
    QPointer<QObject> eraser = topWidget.findChild<CEraserSelectWidget *>();
    ASSERT_FALSE(pen.isNull());
    ASSERT_FALSE(eraser.isNull());

    const int mark = views->seen.size();
    send("leave_liveroom");
    // This order is not the one in which the views were added, nor its reverse; it is fixed here
    // as a list of its own.
    EXPECT_EQ(views->from(mark, {"remove:"}),
              (QStringList{"remove:35", "remove:2", "remove:5", "remove:6", "remove:3", "remove:4", "remove:33",
                           "remove:36", "remove:37", "remove:39", "remove:40", "remove:29", "remove:41"}));
    for (const QPointer<QObject> &widget : widgets)
        EXPECT_TRUE(widget.isNull());
    EXPECT_TRUE(pen.isNull());
    EXPECT_TRUE(eraser.isNull());
    EXPECT_EQ(mediator->window(), nullptr);
    EXPECT_EQ(DataSingleton::Instance()->m_pPptWidget, nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] { return oldWindow.isNull(); }, 5000));

    // Whatever comes for the teaching area now finds none and does nothing.
    QPoint laser(100, 100);
    // There is nothing to compare afterwards; the three notifications pass if they return without
    // touching the deleted window.
    send("procLaserPoint", &laser);
    send("reset_Instrument");
    send("clear_res");
}

TEST_F(MediatorTest, TheInterestsWithoutAReactionAreOnlyLogged)
{
    enter(QStringLiteral("1001"));
    const int mark = views->seen.size();
    const int since = service().nextSeq();
    const qint64 logMark = reportlog::mark();

    QString json = QStringLiteral("{\"msg_type\":\"x\"}");
    // The payload goes by address, so it must have the type that belongs to the notification and
    // live until send() returns.
    QPair<QString, bool> stage{QStringLiteral("2001"), true};
    send("restorePptUi");
    send("Common_Notify_Json", &json);
    send("public_class_lian_mai_success_or_end", &stage);

    QStringList notices;
    for (const QJsonObject &record : reportlog::since(logMark, QStringLiteral("NOTIFY"))) {
        const QJsonObject content = record.value(QStringLiteral("content")).toObject();
        if (content.value(QStringLiteral("function")).toString() == QLatin1String("PPTMediator::handleNotification"))
            notices << content.value(QStringLiteral("noticename")).toString();
    }
    // Comparing the whole list checks three things at once: each notification is logged, once, and
    // in the order sent.
    EXPECT_EQ(notices, (QStringList{"restorePptUi", "Common_Notify_Json", "public_class_lian_mai_success_or_end"}));
    EXPECT_TRUE(views->from(mark).isEmpty());
    EXPECT_TRUE(requestTypes(since).isEmpty());
}

TEST_F(MediatorTest, ALeaveWhileAPageSnapshotWaitsLeavesNothingToTouch)
{
    enter(QStringLiteral("1001"));
    // The first clear starts the snapshot's clock; once it has run, the next clear takes one.
    send("clear_res");
    ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->isPageShotDue(); }, 8000));

    // The room is left while the snapshot waits for its picture.
    QTimer::singleShot(0, [] { MediatorTest::send("leave_liveroom"); });
    send("clear_res");
    EXPECT_EQ(mediator->window(), nullptr);
    EXPECT_FALSE(mediator->isScreenShotRunning()) << "a picture that never came blocks no later shot";

    // A new room works as ever.
    send("enter_liveroom");
    // Entering again shows that the interrupted snapshot left no state behind that keeps a new
    // teaching area from being built.
    EXPECT_NE(mediator->window(), nullptr);
}
