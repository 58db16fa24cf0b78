// The courseware feature's mediator: the teaching area while a room is entered, its page state,
// and the traffic between the area's widgets and the courseware proxy.
#pragma once

#include <pulsekit/mediator.h>

#include <wirelink/board_struct.h>
#include <wirelink/coursewareinfo.h>
#include <wirelink/getmediainfo.h>
#include <wirelink/getpptinfo.h>

#include <QFont>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVector>

class CBasePPTToolBar;
class CBaseToolBar;
class CClearHandWritingWidget;
class CEraserSelectWidget;
class CInterPptPublishingDlg;
class CPenSelectWidget;
class CPptSelectView;
class CPptThumbnailView;
class CShapeSelectWidget;
class CTextSelectWidget;
class CWhiteboardAndCoursewareSwitch;
class ImageArea;
class InteractiveWidget;
class NativeAndJsonDlg;
class PPTGoIndexToolBar;
class PPTInteractiveQuestionIndexWidget;
class PPTProxy;
class PPTPublishQuesWid;
class PPTRefreshBar;
class PPTTabView;
class PPTThumbViewBtn;
class PPTWindow;
class QEventLoop;
class QTimer;
class QWidget;
class QuesBankPushRecordWidget;
class RedoUndoWidget;
class ScreenShootCutBtnWidget;
class ScreenShootResult;
namespace corekit {
class ScroonShot;
}
namespace kxmoduleview {
class IModuleView;
}

// GUI thread only. It owns every widget of the teaching area from "enter_liveroom" to
// "leave_liveroom" (the undo/redo, screenshot, publish and question-index widgets are made once
// and survive a second enter), and it alone holds the page state the widgets keep copies of.
// Widgets reach it by signals; it reaches the server only through PPTProxy.
//
// Re-entrancy: takePageSnapshot waits in a nested event loop, so any notification may be handled
// meanwhile, "leave_liveroom" included; code after that wait reads its members afresh.
//
// Split by concern: pptmediator.cpp (interests, dispatch, fan-out setters, board operations),
// pptmediator_room.cpp (entering, leaving, re-entering), pptmediator_tools.cpp (instruments, tool
// pop-ups, function keys), pptmediator_drawing.cpp (elements out and in, undo and redo, the page
// snapshot and the screenshot), and the files named at the declarations below.
class PPTMediator : public QObject, public Mediator
{
    Q_OBJECT

public:
    PPTMediator();
    ~PPTMediator() override;

    void handleNotification(INotification *notification) override;

    // Instruments and pop-ups shared by the tool bar, the function keys and the feature buttons.
    void setInstrument(int instrument);
    void hideAllPopups();
    void showCoursewareArea();
    QPoint popupPosition(int kind, const QWidget *popup, QPoint point) const;
    void restorePageView();
    bool isPptAreaClickSelected() const;

    // Fan-out setters: the caller assigns the member first and hands its value on.
    void setCurrentPptID(const QString &id);
    void setPptBaseUrl(const QString &url);
    void setCurrentPage(int page);
    void setCurrentStep(int step);
    void setInnerIndex(int index);
    void setPptPageCounts(int count);

    // Board operations.
    void loadPptUrl(const QString &url, const QString &pptId, bool bInteractive);
    void switchBoard(int boardId, int status);
    void updateBoardButtons();
    void setToolButtonsEnabled(bool enabled);

    // An automatic screenshot before the area switches page or board; at most one every 5000 ms.
    void takePageSnapshot();

    // For the feature's tests (the widgets they find as the main window gets them): the page state.
    QTimer *popupHideTimer() const { return m_pPopupHideTimer; }
    PPTWindow *window() const;
    QFont textFont() const { return m_textFont; }
    QString currentPptId() const { return m_strCurrentPptID; }
    int currentPage() const { return m_nCurrentPage; }
    int whiteBoardId() const { return m_nWhiteBoardID; }
    bool isUndoRedoWaiting() const { return m_bUndoRedoWaiting; }
    bool isScreenShotRunning() const { return m_bScreenShotRunning; }
    bool isPageShotDue() const { return m_bPageShotDue; }
    bool isReconnected() const { return m_bReconnected; }
    QString msgNo() const { return m_strMsgNo; }

public slots:
    // What the drawing surfaces and the page code send to the class.
    void slot_sendDescribe(board_struct *dataVar);
    void slot_sendChangeReconnection(bool b);
    void slot_sendLaserPen(QPoint point);
    void slot_sendChangePptPage(QString strPptID, int goPptPage, int goPptStep, QString strDomSelector = QString());
    void slot_sendChageBoard(int nID);
    void slot_sendReqPptImage(int PageNum, QString PptId, int inner_index);
    void slot_sendReqBoardImage(int nBoardId);
    void slot_sendRequirePencilAdd(QString strPptID, int page_num, int pencil_id, int inner_index);
    void slot_sendRequireBoardPencilAdd(int nBoardID, int pencil_id);

private slots:
    // The instrument tool bar.
    void slot_mouseBtnClicked(bool bPPtAreaCanClick);
    void slot_textBtnClicked(QPoint oTopLeftGlobalPoint);
    void slot_penBtnClicked(QPoint oTopLeftGlobalPoint);
    void slot_shapeBtnClicked(QPoint oTopLeftGlobalPoint);
    void slot_eraserBtnClicked(QPoint oTopLeftGlobalPoint);
    void slot_clearAllBtnClicked(QPoint oTopLeftGlobalPoint);
    // The courseware window's function keys.
    void slot_shortcut_F5();
    void slot_shortcut_F6();
    void slot_shortcut_F7();
    void slot_shortcut_F8();
    // The undo and redo buttons.
    void slot_shortcut_Undo();
    void slot_shortcut_Redo();
    void slot_procScreenShootResult(QPixmap pixmap);

private:
    using Handler = void (PPTMediator::*)(INotification *);
    struct Interest
    {
        const char *name;
        Handler handler; // null: the notification is only logged
    };
    // The interests in the order they are appended, each with its reaction.
    static const QVector<Interest> &interests();

    // Room (pptmediator_room.cpp).
    void onEnterLiveroom(INotification *);
    void onLeaveLiveroom(INotification *);
    void onReenterLiveroom(INotification *);
    void buildWindow();
    void dropWindow();
    void buildToolBar();
    void buildPageBars();
    void buildTeacherViews();
    void buildOnceViews();
    // Sends "add_moduleview" or "remove_moduleview" for the view under that module id.
    static void addModuleView(kxmoduleview::IModuleView *view, int moduleId);
    static void removeModuleView(kxmoduleview::IModuleView *view, int moduleId);
    // A view replaced by a second "enter_liveroom" without a leave goes from the main window and is deleted.
    template <class View>
    void dropView(QPointer<View> &view, int moduleId);
    void deletePopups();

    // Whiteboard notifications (pptmediator_drawing.cpp).
    void onPencilBroadcast(INotification *);
    void onAddBoardPencilBroadcast(INotification *);
    void onGetPencilListRes(INotification *);
    void onGetBoardPencilListRes(INotification *);
    void onClearRes(INotification *);
    void onWhiteBoardClear(INotification *);
    void onPptPencilUndoRes(INotification *);
    void onPptPencilRedoRes(INotification *);
    void onBoardPencilUndoRes(INotification *);
    void onBoardPencilRedoRes(INotification *);
    void onProcLaserPoint(INotification *);
    void onResetInstrument(INotification *);
    void onDoScreenShot(INotification *);
    void undoRedoAnswered(ImageArea *surface, bool undo);
    void sendUndoRedo(bool redo);
    void takeManualScreenShot();
    // The page cache keys of the current room, without the leading "/".
    static QString coursewareCacheKey(const QString &pptId, int page, int innerIndex);
    static QString whiteboardCacheKey(int boardId);

    // Loading and page synchronisation, page turning and the reactions to the window and the page
    // bars (pptmediator_loading.cpp, pptmediator_sync.cpp, pptmediator_turning.cpp,
    // pptmediator_reactions.cpp).
    friend struct PPTMediatorTestAccess; // the feature's tests: state that other concerns fill
    void onPptStartLoad(INotification *);
    void onMediaStartLoad(INotification *);
    void onChangePptFromCloudDisk(INotification *);
    void onChangePptPageRes(INotification *);
    void onChangePptPageBroadcast(INotification *);
    void onGetPptPageSteps(INotification *);
    void onChangeBoard(INotification *);
    void onClassBegin(INotification *);
    void onLiveStatusChanged(INotification *);
    // The parts of "ppt_startLoad" after the catalogue is taken in.
    void applyLoadedCourseware(const getPptInfo &info);
    void applyLoadedToWindow();
    void applyLoadedToLabels(const getPptInfo &info);
    void applyLoadedToBars();
    void applyLoadedToSurfaces();
    // The thumbnails of the current courseware: its question pages and published pages when
    // interactive, its base address otherwise.
    void refreshThumbnailsOfCourseware();
    // The thumbnails shown at the current page (when open) and their button enabled; on a
    // whiteboard they are closed, hidden and their button off.
    void showThumbnailsAtPage();
    void closeThumbnails();
    // The current page of the current interactive courseware: its question index buttons (when
    // selectIndex, the inner index's button is clicked) and whether the publish button is enabled.
    void showQuestionControls(bool selectIndex);
    // The current interactive courseware's configuration; null for classical courseware or an id
    // the map does not hold (looked up each time: the map may have been rebuilt).
    coursewareInfo *currentCourseware();
    // The address of the current courseware's page: the local empty page without an id.
    QString coursewarePageUrl(const QString &pptId) const;
    static QString emptyPageUrl();
    // The page key "/pptImage-..." of the current courseware at that page and inner index.
    QString pageKeyOf(int page, int innerIndex) const;
    // The page state's setters: the member assigned, then handed on to the widgets.
    void takePage(int page);
    void takeStep(int step);
    void takeInnerIndex(int index);
    void takePageCount(int count);
    void takeCurrentPptID(const QString &id);
    // The size of a classical courseware from the catalogue or the cloud list ({0, 0} unknown).
    QSize recordSize(const QString &pptId) const;

    // Page turning (pptmediator_turning.cpp).
private slots:
    void slot_rightBtnClicked();
    void slot_leftBtnClicked();
    void slot_fixedBtnClicked(int nPage);
    void slot_sendKeyPressed(Qt::Key key);
    void slot_pptPageChanged(int nPage);
    void slot_pptRefreshView();

private:
    void turnPage(bool next);
    // Web courseware: whether to turn from the current page; the confirmation when it asks.
    // False also when the room was left while the confirmation waited.
    bool mayTurnWebPage();
    // The confirmation over the main window's bottom-right corner: true on its confirm button.
    bool confirmTurn();
    // The tip while a running question blocks turning or the courseware list (open class only).
    void showTurnBlockedTip();
    // The page bar may take the next click or key of interactive courseware.
    void releasePageBar();
    // The ACTION record of a page button: the page state, or the whiteboard's.
    void reportPageButton(const char *function, const char *action) const;

    // The reactions to the window, the page bars, the thumbnails and the question index buttons
    // (pptmediator_reactions.cpp), connected where their senders are built.
    void onWindowPageMovedByClick(int nCurrentPage, int nCurrentStep, int nCurPageTotaoSteps);
    void onWindowAreaClicked(int nCurPPtPageNum, int nCurPPtSetp, const QString &strDomSel);
    void onInterPptPageChange(int iCurrentPage, int stepCount);
    void onInterPptStepChange(int iCurrentStep);
    void onWindowStepCounts(int nStepCounts);
    void onWindowWhiteBoardID(int nBoardID);
    void onWindowTextFont(const QFont &font);
    void onWindowPenSelected();
    void onWindowPenUnSelected();
    void onWindowMiddleButton();
    void onGoIndexPage(int nPage);
    void onThumbnailClicked(int nPage);
    void onThumbnailsShown(bool bShow);
    void onQuestionIndexClicked(int index);
    // Interactive courseware: goes to the page after the turn confirmation of the page left.
    void gotoWebPage(int page);
    // The courseware surface shows the current courseware at that page and inner index.
    void showSurfacePage(int page, int innerIndex);

    // Interactive courseware, drawing rights, the label strip, question publishing and the report
    // page (pptmediator_interactive.cpp, pptmediator_labels.cpp, pptmediator_report.cpp).
    friend class PPTMediatorProbe; // the feature's tests fill the catalogues the page loading keeps
    void onInteractivePptStartLoad(INotification *);
    void onInteractivePptStartExercise(INotification *);
    void onInteractivePptExerciseStatus(INotification *);
    void onInteractivePptStopExercise(INotification *);
    void onInterPptQuestinStatic(INotification *);
    void onReConnectSuccess(INotification *);
    void onGrantUserId(INotification *);
    void onGrantUpDown(INotification *);
    void onReshowToolbar(INotification *);
    void onDeleteToolbar(INotification *);
    void onReceiveNewChat(INotification *);
    void onStudentManagementButtonStatusChanged(INotification *);
    void onUserlistChange(INotification *);
    void onBeiginOrEndLianmaiStatus(INotification *);
    // The phonetic, reading and co-streaming dialogs' show and hide notifications.
    void onEntriesSwitched(INotification *);
    // An exercise runs (its id set, module 14 busy, the publish button running), or none does.
    void setExerciseRunning(const QString &exerciseId);
    void setExerciseIdle();
    void ensurePublishingDialog();
    // Creates the report dialog once, loads the report page, places the dialog and shows it.
    void openReportDialog();
    void showPublishedPages();
    // A granted user's tool bar by class type, made and added; null in a class type without one.
    CBaseToolBar *makeGrantedToolBar();
    void connectSixSeatChat(CBaseToolBar *bar);
    bool isCoursewareShown() const;
    void showAssistantReport();
    void onReceiveJsJson(QString strJson);
    // eBoardStatus: a DataSingleton::BoardStatus.
    void onBoardLabelClicked(int eBoardStatus, QString strPptID, int nPage, int nStep, QString strPptName,
                             int nInnerIndex);
    void onPublishQuestion(int itime);
    void onFinishQuestion();
    // A classical courseware's record from the room's catalogue, else the cloud disk's; null when none.
    const ppt *classicalRecord(const QString &pptId) const;
    QString m_strReportHost; // the report host of the page loaded last: only its pages speak for it

    // The courseware, interactions, question-bank and student-management buttons
    // (pptmediator_buttons.cpp).
    void slot_courseWareBtnClicked(QPoint oTopLeftGlobalPoint);
    void slot_interactiveBtnClicked(QPoint oTopLeftGlobalPoint);
    void slot_questionBankBtnClicked(QPoint oTopLeftGlobalPoint);
    void slot_studentManagementBtnClicked();
    // The courseware list, made once: its size is fixed by the catalogues of that moment.
    void makeCoursewareList();
    void connectCoursewareList(CPptSelectView *list);
    // The list's signals. Those emitted under the list's lock (the first two) touch nothing of the
    // list but its two unlocked setters.
    void onListUpdatePptInfo(const QString &pptID, int nPptPageCounts, int nCurrentPage, int nCurrentStep,
                             int innerIndex, bool bInterPpt);
    void onListSavePptStatus(const QString &strPptID, int nPage, int nStep, int innerIndex);
    void onListChangePptUrl(const QString &strUrl, bool bInterPpt);
    void onListChangePpt(const QString &strPptID, int nPage, int nStep, int innerIndex, int nTotalPage,
                         const QString &strPptName);
    void onListChangeMedia(int nType, const QString &strUrl, const QString &strName, const QString &strID);
    void onListCloudDiskClicked();
    void connectInteractions(InteractiveWidget *menu);
    // The buttons' tests read and set the page state and the catalogues that loading fills.
    friend struct FeatureButtonsProbe;

    // Tool pop-ups (pptmediator_tools.cpp).
    void beginToolSlot(const char *function);
    template <class Popup>
    Popup *ensurePopup(QPointer<Popup> &popup);
    void showPopupFor(QWidget *popup, int kind, QSize size, QPoint point);
    // The auto-hide timer's one connection: hides this pop-up in 3000 ms unless the pointer enters it.
    void startPopupHideTimer(QWidget *popup);
    void connectPopupFocus(QWidget *popup);
    void applyTextSizeLevel(int level);
    void clearAllHandWriting();
    void selectPenFromKey(int instrument, bool clearShape, const char *function);
    ImageArea *coursewareSurface() const;
    ImageArea *whiteboardSurface() const;
    bool onWhiteboardSide() const;

    PPTProxy *m_pPptProxy = nullptr;
    QPointer<PPTWindow> m_pPptWindow;
    QPointer<CBaseToolBar> m_pToolBar;
    QPointer<CBasePPTToolBar> m_pPageBar;
    QPointer<PPTGoIndexToolBar> m_pGoIndexBar;
    QPointer<PPTTabView> m_pPptTabView;
    QPointer<CWhiteboardAndCoursewareSwitch> m_pBoardSwitch;
    QPointer<CPptThumbnailView> m_pThumbnailView;
    QPointer<PPTThumbViewBtn> m_pThumbViewBtn;
    QTimer *m_pPopupHideTimer = nullptr;
    QPointer<CTextSelectWidget> m_pTextSelectWidget;
    QPointer<CPenSelectWidget> m_pPenSelectWidget;
    QPointer<CShapeSelectWidget> m_pShapeSelectWidget;
    QPointer<CEraserSelectWidget> m_pEraserSelectWidget;
    QPointer<CClearHandWritingWidget> m_pClearHandWritingWidget;
    QPointer<CPptSelectView> m_pPptSelectView;
    QPointer<InteractiveWidget> m_pInteractiveWidget;
    QPointer<QuesBankPushRecordWidget> m_pQuesBankWidget;
    bool m_bReconnected = false;
    QFont m_textFont;
    QString m_strCurrentPptID;
    QString m_strPptBaseUrl;
    int m_nCurrentPage = 1;
    int m_nCurrentStep = 0;
    int m_nInnerIndex = 0;
    int m_nPptPageCounts = 1;
    int m_nPageStepCounts = 0;
    int m_nWhiteBoardID = 1;
    QMap<QString, ppt> m_pptInfos;
    QMap<QString, ppt> m_cloudPptInfos;
    QMap<QString, coursewareInfo> m_coursewareInfos;
    QMap<QString, audio> m_audioInfos;
    QMap<QString, video> m_videoInfos;
    QMap<QString, QSize> m_pptOriginalSizes;
    QPointer<PPTRefreshBar> m_pRefreshBar;
    bool m_bPageRequested = false;
    QPointer<RedoUndoWidget> m_pRedoUndoWidget;
    corekit::ScroonShot *m_pScreenShot = nullptr;
    bool m_bShotUpload = false;
    bool m_bScreenShotRunning = false;
    bool m_bPageShotDue = false;
    QTimer *m_pPageShotTimer = nullptr;
    QEventLoop *m_pShotLoop = nullptr;
    int m_nBoardIDShown = 0;
    QPointer<ScreenShootCutBtnWidget> m_pScreenShotBtn;
    QPointer<ScreenShootResult> m_pScreenShotResult;
    bool m_bUndoRedoWaiting = false;
    bool m_bIsInterActivePPt = true;
    // The id of the current interactive courseware's entry in m_coursewareInfos, looked up when
    // used, so that a rebuilt map leaves nothing dangling.
    QString m_strCurCoursewareId;
    QPointer<PPTPublishQuesWid> m_pPublishQuesWid;
    bool m_bExercising = false;
    QPointer<PPTInteractiveQuestionIndexWidget> m_pQuestionIndexWidget;
    QString m_strExerciseID;
    QMap<int, QString> m_questionPages;
    int m_nCountdownSeconds = 0;
    QPointer<CInterPptPublishingDlg> m_pPublishingDlg;
    QPointer<NativeAndJsonDlg> m_pReportDlg;
    QMap<QString, QVector<int>> m_publishedPages;
    const QString m_strMsgNo;
    bool m_bTurning = false;
};
