// The teaching area's courseware window: the courseware page in the web view, the drawing surfaces
// over it, and the page calls of web courseware.
#pragma once

#include <corekit/imoduleview.h>
#include <pulsekit/iviewcomponent.h>
#include <wirelink/board_struct.h>

#include <QFont>
#include <QMap>
#include <QSize>
#include <QString>
#include <QWidget>

class HTTPSRequest;
class ImageArea;
class KxWebEngineView;
class QImage;
class QStackedLayout;
struct coursewareInfo;

// The drawing surface's instrument indexes are the element kinds.
typedef WhiteboardElementKind InstrumentsEnum;

// Stack: 0 the web view, 1 the courseware surface, 2 the whiteboard surface (class types 1 and 3);
// an open text box goes on top. A courseware address is loaded only after a HEAD request found it
// (status 400 or less, or no answer: none within the web view's load time-out counts as none);
// otherwise the host is switched to the other courseware domain every second until one answers,
// and the area shows the program's page for a failed load meanwhile. That page, also shown when
// the page itself fails, points the teacher to the reload bar. The window watches the keys and
// mouse buttons of the whole application without consuming them. Its mediator drives it; it talks
// back only by signals.
class PPTWindow : public QWidget, public IViewComponent, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit PPTWindow(QWidget *parent);
    ~PPTWindow() override;

    ImageArea *getImageArea() const { return m_pImageArea; }
    ImageArea *getWhiteBoardArea() const { return m_pWhiteBoardArea; }
    KxWebEngineView *webView() const { return m_pWebView; }

    void setCurrentPptID(const QString &pptID) { m_strCurrentPptID = pptID; }
    void setCurrentPage(int page) { m_nCurrentPage = page; }
    void setCurrentStep(int step) { m_nCurrentStep = step; }
    void setInnerIndex(int index) { m_nInnerIndex = index; }
    int currentPage() const { return m_nCurrentPage; }
    int currentStep() const { return m_nCurrentStep; }
    void setPptSizes(const QMap<QString, QSize> &sizes) { m_pptNameToSize = sizes; }
    void setTextFont(const QFont &font) { m_textFont = font; }
    QFont textFont() const { return m_textFont; }
    void setCoursewareInfo(const coursewareInfo &info);

    QString url() const { return m_strUrl; }
    // What setUrl was last given, before the window appended the page or switched the host.
    QString requestedUrl() const { return m_strRequestedUrl; }
    // Interactive courseware loads the room's frames page; other addresses are checked first.
    void setUrl(QString url, bool reactive);
    void gotoSlide(int page, int step, int innerIndex, QString domSelector);
    void reactive_gotoSlide(int page);
    void reactive_nextPage();
    void reactive_prevPage();
    void reactive_innerGotoIndex(int index);
    // Answers the page's page-list request; nothing while no courseware record is held.
    void reactive_pageListRes();

    void updatePptPosition(QString pptID);
    void updatePptPositionByXY(QString pptID, int width, int height);

    void switchBoard(int boardId, int status);
    void showBoard(bool whiteboard, int boardId);
    void restoreBoard();
    void setPPtAreaCanClick(bool canClick);
    bool isPPtAreaCanClick() const { return m_bPptAreaCanClick; }
    void setAreasVisible(bool visible);
    void showLaserPoint(int x, int y);
    void hideLaserPoint();
    void clearWhiteBoardImages();
    int textWidgetIndex() const { return m_nTextWidgetIndex; }
    // Takes an open text box off the top of the stack; false when none is on top.
    bool closeTextWidget();

    // The tab view's placement (kxmoduleview::IModuleView).
    void setViewGeometry(int x, int y, int width, int height) override { placeView(x, y, width, height); }
    void placeView(int x, int y, int width, int height);

    // The courseware-host pattern's domain label, read from the settings ("/cdn/domain_label").
    static QString domainLabel();

signals:
    void sig_sendKeyPressed(Qt::Key key);
    void sig_pptPageChanged(int nPage);
    void sig_penSelected();
    void sig_penUnSelected();
    void sig_updateCurrentStepCounts(int nStepCounts);
    void sig_gotoNextPageByPPtAreaClick(int nCurrentPage, int nCurrentStep, int nCurPageTotaoSteps);
    void sig_updateWhiteBoardID(int nboradID);
    void sig_updateTextFont(QFont font);
    void sig_pptAreaClicked(int nCurPPtPageNum, int nCurPPtSetp, QString strDomSel);
    void sig_InterPptCurrentPageChange(int iCurrentPage, int step_count);
    void sig_InterPptCurrentStepChange(int iCurrentStep);
    void sig_shortcut_F5();
    void sig_shortcut_F6();
    void sig_shortcut_F7();
    void sig_shortcut_F8();
    void sig_clickMiddleButton();

public slots:
    void slot_receiveInstrument(InstrumentsEnum instrument);
    void slot_addTextWidget(int nStatus, int x, int y);
    void slot_removeTextWidget(int nStatus);
    void slot_receiveImage(QImage *image, int page);
    void slot_checkReply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void connectSurface(ImageArea *area, int status);
    void connectWebView();
    void checkAndLoad(const QString &url, bool reactive);
    void _setUrl(bool reactive);
    void switchDomain();
    void allowCoursewareOrigins() const;
    void gotoSetpAndMediaPause(int page, int step, const QString &domSelector);
    void runScript(const QString &function, const QString &script);
    ImageArea *surface(int status) const;

    // The web page's events.
    void onSlideFinish(int nPage, int nStep);
    void onAreaClicked(int nPage, int nStep, const QString &domSelector);
    void onWebMousePress();
    void onReactiveInitFinished(int iStepsCount, int iPageNum);
    void onReactiveStepLoadBegin(int iCurrentStep, bool isQuestion, bool isLastStep, int pageNum);
    void onReactiveStepLoadEnd(int iCurrentStep, int pageNum);
    void onReactivePageListReq();
    void onReactivePageAllLoad();

    QStackedLayout *m_pStackedLayout = nullptr;
    KxWebEngineView *m_pWebView = nullptr;
    bool m_bPptAreaCanClick = false;
    ImageArea *m_pImageArea = nullptr;
    ImageArea *m_pWhiteBoardArea = nullptr;
    QFont m_textFont;
    QString m_strUrl;
    QString m_strRequestedUrl;
    QString m_strCurrentPptID;
    int m_nTextWidgetIndex = -1;
    int m_nCurrentPage = 0;
    int m_nCurrentStep = 0;
    int m_nBoardID = 0;
    QMap<QString, QSize> m_pptNameToSize;
    bool m_bAlternateDomain = false;
    int m_nCheckRound = 0;             // setUrl's count: the round the reachability checks belong to
    bool m_bCheckFailureShown = false; // this round's checks found an error status and said so
    HTTPSRequest *m_pRequest = nullptr;
    coursewareInfo *m_pCoursewareInfo = nullptr;
    int m_nInnerIndex = 0;
};
