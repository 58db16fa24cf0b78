// The courseware mediator's room: the teaching area built on entering by role and class type,
// torn down on leaving, and the catalogues asked for again after a re-join.
#include "pptmediator.h"
#include "pptroomstate.h"

#include "pptproxy.h"

#include <ppt/cinterpptpublishingdlg.h>
#include <ppt/cpptselectview.h>
#include <ppt/cpptthumbnailview.h>
#include <ppt/ppttabview.h>
#include <ppt/pptwindow.h>

#include <interactive/interactivewidget.h>
#include <quizdock/quesbankpushrecordwidget.h>
#include <whiteboard/cclearhandwritingwidget.h>
#include <whiteboard/ceraserselectwidget.h>
#include <whiteboard/cpenselectwidget.h>
#include <whiteboard/cshapeselectwidget.h>
#include <whiteboard/ctextselectwidget.h>
#include <whiteboard/cwhiteboardandcoursewareswitch.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/pptgoindextoolbar.h>
#include <whiteboard/pptinteractivequestionindexwidget.h>
#include <whiteboard/pptpublishqueswid.h>
#include <whiteboard/pptrefreshbar.h>
#include <whiteboard/pptthumbviewbtn.h>
#include <whiteboard/ppttoolbar.h>
#include <whiteboard/ppttoolbar_six.h>
#include <whiteboard/redoundowidget.h>
#include <whiteboard/screenshootcutbtnwidget.h>
#include <whiteboard/screenshootresult.h>
#include <whiteboard/toolbar.h>
#include <whiteboard/toolbar_six.h>

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <app/moduleviewinfo.h>
#include <app/notify.h>
#include <common/classmode.h>
#include <corekit/commonconstants.h>
#include <corekit/datasingleton.h>
#include <corekit/nativeandjsondlg.h>

#include <QTimer>

namespace {

// The role numbers the bars take: the teacher's and everybody else's.
constexpr int TeacherRole = 3;
constexpr int OtherRole = 1;

} // namespace

// The info lives on this stack frame, so the address handed to the receivers is good only until
// the method returns.
void PPTMediator::addModuleView(kxmoduleview::IModuleView *view, int moduleId)
{
    ModuleViewInfo info(view, moduleId);
    notify::send<notify::AddModuleView>(&info);
}

void PPTMediator::removeModuleView(kxmoduleview::IModuleView *view, int moduleId)
{
    ModuleViewInfo info(view, moduleId);
    notify::send<notify::RemoveModuleView>(&info);
}

// Takes a view out of the room and deletes it; an empty pointer is a no-op, so callers can list
// views that their role or class type never had. The module id must be the one the view was added
// with.
template <class View>
void PPTMediator::dropView(QPointer<View> &view, int moduleId)
{
    if (!view)
        return;
    View *gone = view;
    // The member is cleared before the removal is announced, so code reached from that
    // notification finds no view instead of one about to go. The local copy keeps it reachable for
    // the remaining steps.
    view = nullptr;
    removeModuleView(gone, moduleId);
    gone->disconnect(this);
    // The view goes at once, not through the event loop, so none of its signals may be on the call
    // stack here. The page-turning signals are connected queued for that reason.
    delete gone;
}

// Has to run before m_pPptTabView is dropped, because the window was added to that view: its
// signals and those of its surfaces are cut while they surely still exist. The shared pointer is
// cleared even when there is no window.
void PPTMediator::dropWindow()
{
    DataSingleton::Instance()->m_pPptWidget = nullptr;
    if (!m_pPptWindow)
        return;
    PPTWindow *window = m_pPptWindow;
    m_pPptWindow = nullptr;
    window->hide();
    // Without arguments this cuts the window's signals from every receiver. disconnect(this) would
    // miss the middle-button lambda, whose context is the window itself and not the mediator.
    window->disconnect();
    // Its surfaces go with it, later: nothing they still send may reach the room.
    for (ImageArea *surface : {window->getImageArea(), window->getWhiteBoardArea()}) {
        if (surface)
            surface->disconnect(this);
    }
    window->deleteLater();
}

// -- entering --------------------------------------------------------------------------------

void PPTMediator::onEnterLiveroom(INotification *)
{
    // Nothing of the previous room carries over: no page request is waiting, the whiteboard is
    // back at board 1 and the original sizes are forgotten.
    m_bPageRequested = false;
    m_nWhiteBoardID = 1;
    m_pptOriginalSizes.clear();

    // A second enter without a leave: the area it builds anew replaces the old one on screen.
    dropWindow();
    // These are the views the build methods below create anew each time. The undo, screenshot,
    // publishing and question index widgets are missing here because they are created only when
    // absent and so survive a second enter.
    dropView(m_pPptTabView, ModuleId::Courseware);
    dropView(m_pToolBar, ModuleId::DrawingToolBar);
    dropView(m_pPageBar, ModuleId::PageBar);
    dropView(m_pGoIndexBar, ModuleId::GoToPageBar);
    dropView(m_pThumbnailView, ModuleId::PageThumbnails);
    dropView(m_pThumbViewBtn, ModuleId::ThumbnailToggle);
    dropView(m_pRefreshBar, ModuleId::CoursewareRefresh);
    dropView(m_pBoardSwitch, ModuleId::BoardSwitch);

    if (m_pPptProxy) {
        m_pPptProxy->broadGetInteractivePptInfo();
        m_pPptProxy->broadGetMediaInfo();
    }
    // The window comes first: buildTeacherViews reads its height for the board switch and chooses
    // between courseware and whiteboard on it.
    buildWindow();
    buildOnceViews();
    buildToolBar();
    buildPageBars();
    buildTeacherViews();
}

void PPTMediator::buildWindow()
{
    DataSingleton *state = DataSingleton::Instance();
    m_pPptTabView = new PPTTabView(1, QSize(740, 560), 10);
    m_pPptWindow = new PPTWindow(state->m_pTopWidget);
    // Shared with the code that reaches the window through DataSingleton; dropWindow takes it back
    // before the window goes.
    state->m_pPptWidget = m_pPptWindow;

    m_pPptTabView->addWidget(m_pPptWindow);
    m_pPptTabView->setCurrentIndex(1, 0);
    m_pPptWindow->setAreasVisible(true);
    m_pPptWindow->hideLaserPoint();
    addModuleView(m_pPptTabView, ModuleId::Courseware);
    // mapTo needs a non-null ancestor, hence the check. It turns the window's top-left corner into
    // the top widget's coordinates; the size does not depend on that widget and is stored either
    // way.
    if (state->m_pTopWidget)
        state->setPptPosition(m_pPptWindow->mapTo(state->m_pTopWidget, QPoint(0, 0)));
    state->setPptSize(m_pPptWindow->size());

    if (ImageArea *surface = m_pPptWindow->getImageArea()) {
        // Qt::UniqueConnection makes a second connect of the same signal and slot fail, where a
        // plain one would deliver the signal twice.
        connect(surface, &ImageArea::sig_sendDescribe, this, &PPTMediator::slot_sendDescribe, Qt::UniqueConnection);
        connect(surface, &ImageArea::sig_sendChangeReconnection, this, &PPTMediator::slot_sendChangeReconnection,
                Qt::UniqueConnection);
        connect(surface, &ImageArea::sig_sendRequirePencilAdd, this, &PPTMediator::slot_sendRequirePencilAdd,
                Qt::UniqueConnection);
        connect(surface, &ImageArea::sig_sendLaserPen, this, &PPTMediator::slot_sendLaserPen);
        connect(surface, &ImageArea::sig_sendReqPptImage, this, &PPTMediator::slot_sendReqPptImage,
                Qt::UniqueConnection);
    }
    // The whiteboard has a surface of its own. Its pencil and image requests go to separate board
    // slots, while sig_sendDescribe shares one slot with the courseware surface.
    if (ImageArea *board = m_pPptWindow->getWhiteBoardArea()) {
        connect(board, &ImageArea::sig_sendRequireBoardPencilAdd, this, &PPTMediator::slot_sendRequireBoardPencilAdd,
                Qt::UniqueConnection);
        connect(board, &ImageArea::sig_sendReqBoardImage, this, &PPTMediator::slot_sendReqBoardImage,
                Qt::UniqueConnection);
        connect(board, &ImageArea::sig_sendDescribe, this, &PPTMediator::slot_sendDescribe, Qt::UniqueConnection);
    }
    // Plain connections cannot double here: the window has just been created, and dropWindow cut
    // off the one before it.
    connect(m_pPptWindow, &PPTWindow::sig_shortcut_F5, this, &PPTMediator::slot_shortcut_F5);
    connect(m_pPptWindow, &PPTWindow::sig_shortcut_F6, this, &PPTMediator::slot_shortcut_F6);
    connect(m_pPptWindow, &PPTWindow::sig_shortcut_F7, this, &PPTMediator::slot_shortcut_F7);
    connect(m_pPptWindow, &PPTWindow::sig_shortcut_F8, this, &PPTMediator::slot_shortcut_F8);
    connect(m_pPptWindow, &PPTWindow::sig_sendKeyPressed, this, &PPTMediator::slot_sendKeyPressed);
    connect(m_pPptWindow, &PPTWindow::sig_pptPageChanged, this, &PPTMediator::slot_pptPageChanged);
    connect(m_pPptWindow, &PPTWindow::sig_penSelected, this, &PPTMediator::onWindowPenSelected);
    connect(m_pPptWindow, &PPTWindow::sig_penUnSelected, this, &PPTMediator::onWindowPenUnSelected);
    connect(m_pPptWindow, &PPTWindow::sig_updateCurrentStepCounts, this, &PPTMediator::onWindowStepCounts);
    connect(m_pPptWindow, &PPTWindow::sig_gotoNextPageByPPtAreaClick, this, &PPTMediator::onWindowPageMovedByClick);
    connect(m_pPptWindow, &PPTWindow::sig_updateWhiteBoardID, this, &PPTMediator::onWindowWhiteBoardID);
    connect(m_pPptWindow, &PPTWindow::sig_updateTextFont, this, &PPTMediator::onWindowTextFont);
    connect(m_pPptWindow, &PPTWindow::sig_pptAreaClicked, this, &PPTMediator::onWindowAreaClicked);
    connect(m_pPptWindow, &PPTWindow::sig_InterPptCurrentPageChange, this, &PPTMediator::onInterPptPageChange);
    connect(m_pPptWindow, &PPTWindow::sig_InterPptCurrentStepChange, this, &PPTMediator::onInterPptStepChange);
    // With the window as the context: the button's reaction lives as long as the window does.
    connect(m_pPptWindow, &PPTWindow::sig_clickMiddleButton, m_pPptWindow, [this] { onWindowMiddleButton(); });

    // A student sees the tip page before and after the class.
    if (state->isStudent()) {
        // Tab 0 is the tip page, with 0 as its second argument before the class and 4 after it.
        // While the class runs, and for everybody who is not a student, tab 1 with the window
        // stays.
        if (state->getLiveStatus() == GlobalEnum::LiveNotBegun)
            m_pPptTabView->setCurrentIndex(0, 0);
        else if (state->getLiveStatus() == GlobalEnum::LiveFinished)
            m_pPptTabView->setCurrentIndex(0, 4);
    }
}

// The widget is made and connected on the first enter and kept until the room is left. Connecting
// inside the branch keeps a second enter from doubling redo and undo, while the view is announced
// each time.
void PPTMediator::buildOnceViews()
{
    if (!m_pRedoUndoWidget) {
        m_pRedoUndoWidget = new RedoUndoWidget;
        connect(m_pRedoUndoWidget, &RedoUndoWidget::sig_redo, this, &PPTMediator::slot_shortcut_Redo);
        connect(m_pRedoUndoWidget, &RedoUndoWidget::sig_undo, this, &PPTMediator::slot_shortcut_Undo);
    }
    addModuleView(m_pRedoUndoWidget, ModuleId::UndoRedo);
}

// A teacher gets a bar in every room, the six-seat or the ordinary one. Others get one only in a
// six-seat room, and elsewhere m_pToolBar stays null, so code that uses it has to check.
void PPTMediator::buildToolBar()
{
    DataSingleton *state = DataSingleton::Instance();
    const ClassroomKind kind = pptroom::classroomKind();
    // The two branches create different classes, so the conditional needs one of them cast to the
    // common base to have a type at all.
    if (state->isTeacher())
        m_pToolBar = pptroom::isSixSeat() ? static_cast<CBaseToolBar *>(new ToolBar_Six(TeacherRole, kind))
                                      : new ToolBar(TeacherRole, kind);
    else if (pptroom::isSixSeat())
        m_pToolBar = new ToolBar_Six(OtherRole, kind); // a student's drawing comes with a grant
    if (!m_pToolBar)
        return;
    m_pToolBar->setTopWidget(state->m_pTopWidget);
    // All these signals belong to the base class, so one set of connections serves both kinds of
    // bar.
    connect(m_pToolBar, &CBaseToolBar::sig_pptAreaCanClick, this, &PPTMediator::slot_mouseBtnClicked);
    connect(m_pToolBar, &CBaseToolBar::sig_textBtnClicked, this, &PPTMediator::slot_textBtnClicked);
    connect(m_pToolBar, &CBaseToolBar::sig_penBtnClicked, this, &PPTMediator::slot_penBtnClicked);
    connect(m_pToolBar, &CBaseToolBar::sig_shapeBtnClicked, this, &PPTMediator::slot_shapeBtnClicked);
    connect(m_pToolBar, &CBaseToolBar::sig_eraserBtnClicked, this, &PPTMediator::slot_eraserBtnClicked);
    connect(m_pToolBar, &CBaseToolBar::sig_clearAllBtnClicked, this, &PPTMediator::slot_clearAllBtnClicked);
    connect(m_pToolBar, &CBaseToolBar::sig_courseWareBtnClicked, this, &PPTMediator::slot_courseWareBtnClicked);
    connect(m_pToolBar, &CBaseToolBar::sig_interactiveBtnClicked, this, &PPTMediator::slot_interactiveBtnClicked);
    connect(m_pToolBar, &CBaseToolBar::sig_questionBankBtnClicked, this, &PPTMediator::slot_questionBankBtnClicked);
    connect(m_pToolBar, &CBaseToolBar::sig_studentManagementBtnClicked, this,
            &PPTMediator::slot_studentManagementBtnClicked);
    connectSixSeatChat(m_pToolBar);
    addModuleView(m_pToolBar, ModuleId::DrawingToolBar);
}

// Outside a six-seat room everyone gets PPTToolBar, with role 3 for the teacher and 1 for the
// others. In a six-seat room only the teacher has a bar, and for the rest the method ends with
// m_pPageBar null.
void PPTMediator::buildPageBars()
{
    const DataSingleton *state = DataSingleton::Instance();
    if (!pptroom::isSixSeat())
        m_pPageBar = new PPTToolBar(state->isTeacher() ? TeacherRole : OtherRole);
    else if (state->isTeacher())
        m_pPageBar = new PPTToolBar_Six;
    if (!m_pPageBar)
        return;
    // A new bar starts from the courseware kind the mediator already holds, as the thumbnails do
    // in buildTeacherViews.
    m_pPageBar->setHoldMode(m_bIsInterActivePPt);
    // Queued, as the go-to-page bar's and the thumbnails' requests below: a turn may wait for the
    // confirmation, and a room left meanwhile deletes the bar, which must not be on the stack then.
    connect(m_pPageBar, &CBasePPTToolBar::sig_rightBtnClicked, this, &PPTMediator::slot_rightBtnClicked,
            Qt::QueuedConnection);
    connect(m_pPageBar, &CBasePPTToolBar::sig_leftBtnClicked, this, &PPTMediator::slot_leftBtnClicked,
            Qt::QueuedConnection);
    connect(m_pPageBar, &CBasePPTToolBar::sig_fixedBtnClicked, this, &PPTMediator::slot_fixedBtnClicked);
    addModuleView(m_pPageBar, ModuleId::PageBar);
}

// Not for the teacher alone: the middle part chooses courseware or whiteboard for every role.
// Before it come the views rebuilt on each enter, after it those created once and kept until the
// room is left.
void PPTMediator::buildTeacherViews()
{
    DataSingleton *state = DataSingleton::Instance();
    const bool teacher = state->isTeacher();
    const bool oneOrThree = corekit::isClassTypeOneOrThree();
    const int classType = int(state->getClassType());

    // The go-to-page bar, the thumbnails and their button exist only for a teacher in these class
    // types, so their pointers are null for everybody else.
    if (teacher && oneOrThree) {
        m_pGoIndexBar = new PPTGoIndexToolBar;
        connect(m_pGoIndexBar, &PPTGoIndexToolBar::sig_sendPage, this, &PPTMediator::onGoIndexPage,
                Qt::QueuedConnection);
        addModuleView(m_pGoIndexBar, ModuleId::GoToPageBar);

        m_pThumbnailView = new CPptThumbnailView(QStringLiteral(":/res/ppt/instruments-icons/pptThumbnail.png"), 20, 20,
                                                 10, 500, 2);
        m_pThumbnailView->setScrollBarStyleSheet(UiStyle::ThinScrollBarStyle);
        m_pThumbnailView->setInterActivePPt(m_bIsInterActivePPt);
        connect(m_pThumbnailView, &CPptThumbnailView::sig_changePptNum, this, &PPTMediator::onThumbnailClicked,
                Qt::QueuedConnection);
        // The thumbnails start folded; the button created below opens and closes them through
        // onThumbnailsShown.
        m_pThumbnailView->setCollapsed(true);
        m_pThumbnailView->setScrollBarMargins(1, 1, 10, 10);
        addModuleView(m_pThumbnailView, ModuleId::PageThumbnails);

        m_pThumbViewBtn = new PPTThumbViewBtn;
        connect(m_pThumbViewBtn, &PPTThumbViewBtn::sig_ThumbViewShow, this, &PPTMediator::onThumbnailsShown);
        addModuleView(m_pThumbViewBtn, ModuleId::ThumbnailToggle);
    }
    if (teacher) {
        m_pRefreshBar = new PPTRefreshBar;
        m_pRefreshBar->setClassType(classType);
        m_pRefreshBar->setTopWidget(state->m_pTopWidget);
        connect(m_pRefreshBar, &PPTRefreshBar::sig_refreshPPT, this, &PPTMediator::slot_pptRefreshView);
        addModuleView(m_pRefreshBar, ModuleId::CoursewareRefresh);

        // The switch is given the window's height plus 10, so a window 560 high yields 570.
        // Without a window it gets 0.
        const int height = m_pPptWindow ? m_pPptWindow->height() + 10 : 0;
        m_pBoardSwitch = new CWhiteboardAndCoursewareSwitch(height, state->getBoardStatus(), nullptr, oneOrThree);
        m_pBoardSwitch->setClassType(classType);
        m_pBoardSwitch->setTopWidget(state->m_pTopWidget);
        connect(m_pBoardSwitch, &CWhiteboardAndCoursewareSwitch::boardLabelClicked, this,
                &PPTMediator::onBoardLabelClicked);
        addModuleView(m_pBoardSwitch, ModuleId::BoardSwitch);
    }

    if (m_pPptWindow) {
        // Runs for students too. On the whiteboard the board is the one in m_nWhiteBoardID, which
        // onEnterLiveroom set to 1, and the thumbnails are closed because they belong to the
        // courseware.
        if (state->getBoardStatus() == DataSingleton::BoardWhiteboard) {
            m_pPptWindow->showBoard(true, m_nWhiteBoardID);
            closeThumbnails();
        } else {
            m_pPptWindow->showBoard(false, 0);
        }
        // Placed last so that it wins: a six-seat room opens on the courseware even when the board
        // status says whiteboard.
        if (pptroom::isSixSeat())
            m_pPptWindow->showBoard(false, 0);
    }

    if (!teacher)
        return;
    // Creation and connection stay together in the branch, so a widget kept from an earlier enter
    // is not connected again and one click takes one shot.
    if (!m_pScreenShotBtn) {
        m_pScreenShotBtn = new ScreenShootCutBtnWidget;
        connect(m_pScreenShotBtn, &ScreenShootCutBtnWidget::sig_takeShoot, this, &PPTMediator::takeManualScreenShot);
    }
    if (!m_pScreenShotResult)
        m_pScreenShotResult = new ScreenShootResult;
    m_pScreenShotResult->update();
    addModuleView(m_pScreenShotResult, ModuleId::ScreenShotResult);
    // Hidden after it is announced, so it starts out of sight whatever adding it did to its
    // visibility.
    m_pScreenShotResult->hide();
    addModuleView(m_pScreenShotBtn, ModuleId::ScreenShotButton);

    if (!m_pPublishQuesWid) {
        m_pPublishQuesWid = new PPTPublishQuesWid;
        m_pPublishQuesWid->setClassType(classType);
        m_pPublishQuesWid->setTopWidget(state->m_pTopWidget);
        connect(m_pPublishQuesWid, &PPTPublishQuesWid::sig_publishquestion, this, &PPTMediator::onPublishQuestion);
        connect(m_pPublishQuesWid, &PPTPublishQuesWid::sig_finishquestion, this, &PPTMediator::onFinishQuestion);
    }
    addModuleView(m_pPublishQuesWid, ModuleId::PublishQuestion);
    // Created once, then shown or hidden by onInterPptPageChange according to the number of
    // questions on the page.
    if (!m_pQuestionIndexWidget) {
        m_pQuestionIndexWidget = new PPTInteractiveQuestionIndexWidget;
        connect(m_pQuestionIndexWidget, &PPTInteractiveQuestionIndexWidget::sig_clickIndexBtn, this,
                &PPTMediator::onQuestionIndexClicked);
    }
    addModuleView(m_pQuestionIndexWidget, ModuleId::InteractiveQuestionIndex);
}

// -- leaving -----------------------------------------------------------------------------------

void PPTMediator::onLeaveLiveroom(INotification *)
{
    m_pptOriginalSizes.clear();
    // The instrument is reset while the window, its surfaces and the tool bar still exist; all of
    // them go further down.
    setInstrument(0);
    if (m_pPptProxy)
        m_pPptProxy->resetPageList();

    dropWindow();
    // Runs with the window pointer already cleared but with the bars still present, so it must not
    // count on a window.
    restorePageView();

    // Leaving also drops the views that a second enter keeps. The next enter then finds their
    // pointers empty and creates and connects them anew.
    dropView(m_pRedoUndoWidget, ModuleId::UndoRedo);
    dropView(m_pPptTabView, ModuleId::Courseware);
    dropView(m_pPageBar, ModuleId::PageBar);
    dropView(m_pGoIndexBar, ModuleId::GoToPageBar);
    dropView(m_pToolBar, ModuleId::DrawingToolBar);
    dropView(m_pBoardSwitch, ModuleId::BoardSwitch);
    dropView(m_pRefreshBar, ModuleId::CoursewareRefresh);
    dropView(m_pScreenShotBtn, ModuleId::ScreenShotButton);
    dropView(m_pScreenShotResult, ModuleId::ScreenShotResult);
    dropView(m_pPublishQuesWid, ModuleId::PublishQuestion);
    dropView(m_pQuestionIndexWidget, ModuleId::InteractiveQuestionIndex);

    // The dialog was not dropped as a module view and is deleted through the event loop. Clearing
    // the pointer and disconnecting first keeps anything it sends in between from reaching the
    // mediator.
    if (m_pReportDlg) {
        NativeAndJsonDlg *dialog = m_pReportDlg;
        m_pReportDlg = nullptr;
        dialog->hide();
        dialog->disconnect(this);
        dialog->deleteLater();
    }
    dropView(m_pThumbnailView, ModuleId::PageThumbnails);
    dropView(m_pThumbViewBtn, ModuleId::ThumbnailToggle);
    deletePopups();
}

// The popups are deleted here directly, with no removal notification. Deleting a null pointer does
// nothing, so popups that were never opened need no test; only those on which a method is called
// first do.
void PPTMediator::deletePopups()
{
    // Stopped and cut off before the popups go, so that no timeout can act on a deleted one. The
    // timer itself stays.
    m_pPopupHideTimer->stop();
    m_pPopupHideTimer->disconnect(this);
    delete m_pTextSelectWidget;
    delete m_pPenSelectWidget;
    delete m_pShapeSelectWidget;
    delete m_pEraserSelectWidget;
    delete m_pInteractiveWidget;
    if (m_pPptSelectView) {
        m_pPptSelectView->setParent(nullptr);
        delete m_pPptSelectView;
    }
    delete m_pClearHandWritingWidget;
    if (m_pPublishingDlg) {
        m_pPublishingDlg->setParent(nullptr);
        delete m_pPublishingDlg;
    }
    // Goes the same way as the report dialog: pointer cleared, hidden, disconnected, and only then
    // left to the event loop.
    if (m_pQuesBankWidget) {
        QuesBankPushRecordWidget *popup = m_pQuesBankWidget;
        m_pQuesBankWidget = nullptr;
        popup->hide();
        popup->disconnect(this);
        popup->deleteLater();
    }
}

// -- re-entering -----------------------------------------------------------------------------

void PPTMediator::onReenterLiveroom(INotification *)
{
    // A re-join rebuilds nothing: the views of the room are still there, so only the flag is set
    // and the two catalogues are requested as on entering.
    m_bReconnected = true;
    if (m_pPptProxy) {
        m_pPptProxy->broadGetInteractivePptInfo();
        m_pPptProxy->broadGetMediaInfo();
    }
    // A student's instrument goes back to 0 after a re-join, while a teacher keeps the one in use.
    if (DataSingleton::Instance()->isStudent())
        setInstrument(0);
}
