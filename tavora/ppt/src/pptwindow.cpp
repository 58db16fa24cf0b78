// The courseware window: its stack, the board switch, the text boxes, page images, instruments
// and the application-wide key and mouse watch.
#include <ppt/pptwindow.h>

#include <player/kxwebengineview.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/texttool.h>

#include "pptwindowrules.h"

#include <common/classmode.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/httpsrequest.h>
#include <wirelink/coursewareinfo.h>

#include <QApplication>
#include <QDebug>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedLayout>

namespace {

constexpr int CoursewareSurface = 1;
constexpr int WhiteboardSurface = 2;
// The text size the first text box gets: 12 points on an area 748 pixels wide.
constexpr double TextPointsPerAreaWidth = 12.0 / 748;

} // namespace

// Stacks the web view at index 0, the courseware surface at 1 and, where it exists, the whiteboard
// surface at 2; setPPtAreaCanClick relies on the first two places. The font starts at 1 point,
// which slot_addTextWidget reads as not yet sized.
PPTWindow::PPTWindow(QWidget *parent)
    : QWidget(parent)
    , m_textFont(QStringLiteral("Times"), 1)
    , m_pRequest(new HTTPSRequest)
{
    m_pImageArea = new ImageArea;
    connectSurface(m_pImageArea, CoursewareSurface);
    // Other class types get no whiteboard surface, so code that uses m_pWhiteBoardArea has to test
    // it for null.
    if (corekit::isClassTypeOneOrThree()) {
        m_pWhiteBoardArea = new ImageArea;
        connectSurface(m_pWhiteBoardArea, WhiteboardSurface);
    }
    m_pStackedLayout = new QStackedLayout;
    m_pStackedLayout->setStackingMode(QStackedLayout::StackAll);
    m_pWebView = new KxWebEngineView(this, false);
    // The drawing surface lies over the page: a teacher reloads with the bar beside the area; the
    // others follow the teacher's courseware.
    const QString reloadBar = QCoreApplication::translate("PPTRefreshBar", "Refresh PPT");
    m_pWebView->setLoadFailedTexts(tr("The courseware could not be loaded"),
                                   DataSingleton::Instance()->isTeacher()
                                       ? tr("Click \"%1\" to load it again.").arg(reloadBar)
                                       : QString(),
                                   false);
    connectWebView();
    m_pStackedLayout->addWidget(m_pWebView);
    m_pStackedLayout->addWidget(m_pImageArea);
    if (m_pWhiteBoardArea)
        m_pStackedLayout->addWidget(m_pWhiteBoardArea);
    m_pStackedLayout->setCurrentIndex(1);
    setLayout(m_pStackedLayout);
    qRegisterMetaType<InstrumentsEnum>("InstrumentsEnum");
    qRegisterMetaType<Qt::Key>("Qt::Key"); // sig_sendKeyPressed across queued connections
    qApp->installEventFilter(this);
}

PPTWindow::~PPTWindow()
{
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("content")},
                                   {QStringLiteral("PPTWindow::~PPTWindow"), QStringLiteral("the pptwindow is deleted")},
                                   QStringLiteral("FLAG"));
    // The filter goes first, so that no event runs into a window that is half taken down.
    qApp->removeEventFilter(this);
    for (QWidget *child : {static_cast<QWidget *>(m_pWebView), static_cast<QWidget *>(m_pImageArea),
                           static_cast<QWidget *>(m_pWhiteBoardArea)}) {
        if (!child)
            continue;
        // Cut off before the delete, so that a signal sent while the child is destroyed cannot
        // call a slot of this window.
        child->disconnect();
        delete child;
    }
    delete m_pRequest;
    delete m_pCoursewareInfo;
}

// Binding the status into the two text signals lets both surfaces share one pair of slots.
// Received images carry no status; slot_receiveImage decides by the board status instead.
void PPTWindow::connectSurface(ImageArea *area, int status)
{
    connect(area, &ImageArea::sig_addTextWidget, this, [this, status](int x, int y) { slot_addTextWidget(status, x, y); });
    connect(area, &ImageArea::sig_removeTextWidget, this, [this, status] { slot_removeTextWidget(status); });
    connect(area, &ImageArea::sig_receiveImage, this, &PPTWindow::slot_receiveImage);
}

void PPTWindow::setCoursewareInfo(const coursewareInfo &info)
{
    delete m_pCoursewareInfo;
    m_pCoursewareInfo = new coursewareInfo(info);
}

void PPTWindow::placeView(int x, int y, int width, int height)
{
    move(x, y);
    resize(width, height);
    m_pWebView->setFixedSize(width, height);
    for (ImageArea *area : {m_pImageArea, m_pWhiteBoardArea}) {
        if (area)
            area->resizeImages(width, height);
    }
    // Comes last because it may replace the full-area size given to the web view above with one
    // fitted to the courseware.
    if (!m_strCurrentPptID.isEmpty() && DataSingleton::Instance()->getClassType() == GlobalEnum::ClassTypeOVS)
        updatePptPosition(m_strCurrentPptID);
}

// -- courseware or whiteboard ------------------------------------------------------------

void PPTWindow::switchBoard(int boardId, int status)
{
    if (status == DataSingleton::BoardWhiteboard) {
        showBoard(true, boardId);
        DataSingleton::Instance()->setBoardStatus(DataSingleton::BoardWhiteboard);
    } else if (status == DataSingleton::BoardCourseware) {
        // The 0 is not stored: showBoard sets m_nBoardID only for a whiteboard, so the last
        // board's number survives a change to the courseware.
        showBoard(false, 0);
        DataSingleton::Instance()->setBoardStatus(DataSingleton::BoardCourseware);
    }
}

void PPTWindow::showBoard(bool whiteboard, int boardId)
{
    const DataSingleton *state = DataSingleton::Instance();
    // Anyone but a student may draw at any time, a student only while the live status is
    // LiveBegun. Otherwise a student sent to a whiteboard sees the courseware page, and m_nBoardID
    // stays as it was.
    const bool mayDraw = !state->isStudent() || state->getLiveStatus() == GlobalEnum::LiveBegun;
    if (mayDraw && whiteboard) {
        m_nBoardID = boardId;
        emit sig_updateWhiteBoardID(boardId);
        m_pImageArea->hide();
        m_pWebView->hide();
        if (m_pWhiteBoardArea) {
            m_pWhiteBoardArea->show();
            m_pStackedLayout->setCurrentWidget(m_pWhiteBoardArea);
        }
    } else if (mayDraw) {
        m_pImageArea->show();
        m_pStackedLayout->setCurrentWidget(m_pImageArea);
        m_pWebView->show();
        if (m_pWhiteBoardArea)
            m_pWhiteBoardArea->hide();
    } else {
        // A student before the class: the page only, nothing drawn over it.
        m_pImageArea->hide();
        m_pWebView->show();
        if (m_pWhiteBoardArea)
            m_pWhiteBoardArea->hide();
    }
}

void PPTWindow::restoreBoard()
{
    if (DataSingleton::Instance()->getBoardStatus() == DataSingleton::BoardWhiteboard)
        showBoard(true, m_nBoardID);
    else
        showBoard(false, 0);
}

void PPTWindow::setPPtAreaCanClick(bool canClick)
{
    m_bPptAreaCanClick = canClick;
    // Index 0 brings the web view to the top, so that clicks reach the courseware; index 1 puts
    // the drawing surface back over it.
    m_pStackedLayout->setCurrentIndex(canClick ? 0 : 1);
}

void PPTWindow::setAreasVisible(bool visible)
{
    for (QWidget *child : {static_cast<QWidget *>(m_pWebView), static_cast<QWidget *>(m_pImageArea),
                           static_cast<QWidget *>(m_pWhiteBoardArea)}) {
        if (child)
            child->setVisible(visible);
    }
}

void PPTWindow::showLaserPoint(int x, int y)
{
    m_pImageArea->showLaserPoint(QPoint(x, y));
}

void PPTWindow::hideLaserPoint()
{
    m_pImageArea->hideLaserPoint();
}

void PPTWindow::clearWhiteBoardImages()
{
    if (m_pWhiteBoardArea)
        m_pWhiteBoardArea->clearImages();
}

// -- text boxes, page images, instruments ------------------------------------------------

ImageArea *PPTWindow::surface(int status) const
{
    return status == CoursewareSurface ? m_pImageArea : status == WhiteboardSurface ? m_pWhiteBoardArea : nullptr;
}

void PPTWindow::slot_addTextWidget(int nStatus, int x, int y)
{
    ImageArea *area = surface(nStatus);
    TextTool *box = area ? area->currentTextTool() : nullptr;
    if (!box)
        return;
    // The box becomes a page of the stack and lies over the surface while it is edited. Its index
    // is kept so that closeTextWidget can tell whether the box is still on top.
    m_nTextWidgetIndex = m_pStackedLayout->addWidget(box);
    m_pStackedLayout->setCurrentIndex(m_nTextWidgetIndex);
    const QSize pptArea = DataSingleton::Instance()->getPptSize();
    // True while the font still has its starting size of 1 point; later boxes reuse the size set
    // here. An area 1496 pixels wide gives 1496 * 12 / 748 = 24 points.
    if (m_textFont.pointSizeF() < 2) {
        m_textFont.setPointSizeF(pptArea.width() * TextPointsPerAreaWidth);
        m_textFont.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
        emit sig_updateTextFont(m_textFont);
    }
    // The colour is the courseware surface's for both surfaces.
    box->beginEdit(QPoint(x, y), m_textFont, m_pImageArea->textColor(), pptArea);
}

void PPTWindow::slot_removeTextWidget(int nStatus)
{
    ImageArea *area = surface(nStatus);
    TextTool *box = area ? area->currentTextTool() : nullptr;
    if (!box)
        return;
    // removeWidget only takes the box out of the layout and does not delete it. restoreBoard then
    // brings back the surface that the box had covered.
    m_pStackedLayout->removeWidget(box);
    m_nTextWidgetIndex = -1;
    restoreBoard();
}

// Returns true only when the text box was the current page. Unlike slot_removeTextWidget it does
// not call restoreBoard, so bringing the board back is left to the caller.
bool PPTWindow::closeTextWidget()
{
    if (m_nTextWidgetIndex < 0 || m_pStackedLayout->currentIndex() != m_nTextWidgetIndex)
        return false;
    m_pStackedLayout->removeWidget(m_pStackedLayout->currentWidget());
    m_nTextWidgetIndex = -1;
    return true;
}

// Takes over the image and deletes it on each path, so the sender must not use it afterwards.
// While the whiteboard is up, page is compared with the board number. An image for page 3 that
// arrives when page 4 is showing is dropped.
void PPTWindow::slot_receiveImage(QImage *image, int page)
{
    const int board = DataSingleton::Instance()->getBoardStatus();
    if (board == DataSingleton::BoardWhiteboard) {
        if (page == m_nBoardID && m_pWhiteBoardArea)
            m_pWhiteBoardArea->drawImageUnder(*image);
    } else if (page == m_nCurrentPage) {
        m_pImageArea->drawImageUnder(*image);
    }
    delete image;
}

void PPTWindow::slot_receiveInstrument(InstrumentsEnum instrument)
{
    // The eraser counts as a pen here. Tools not listed send no signal, so the last pen state
    // stands.
    switch (instrument) {
    case ElementEraser:
    case ElementPencil:
    case ElementSolidLine:
    case ElementRectangle:
    case ElementEllipse:
    case ElementArrow:
    case ElementDashedLine:
        emit sig_penSelected();
        break;
    case ElementText:
        emit sig_penUnSelected();
        break;
    default:
        break;
    }
}

// -- the application's keys and buttons --------------------------------------------------

bool PPTWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp)
        return QWidget::eventFilter(watched, event);
    // One key press can pass this filter several times, for the window object and then for widgets
    // up the parent chain. The class name picks the receiver that counts, so that a press is not
    // taken again at each stop.
    const QString className = QString::fromLatin1(watched->metaObject()->className());
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && pptwindowrules::arrowKeysTurnPages(className))
            emit sig_sendKeyPressed(Qt::Key(key));
        // Compares the exact class name: a renamed BaseMainWindow, or a subclass with its own
        // Q_OBJECT, would lose the four shortcuts.
        if (className == QLatin1String("BaseMainWindow")) {
            if (key == Qt::Key_F5)
                emit sig_shortcut_F5();
            else if (key == Qt::Key_F6)
                emit sig_shortcut_F6();
            else if (key == Qt::Key_F7)
                emit sig_shortcut_F7();
            else if (key == Qt::Key_F8)
                emit sig_shortcut_F8();
        }
    } else if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
               className == QLatin1String("QWidgetWindow")) {
        // QWidgetWindow is Qt's window object for a top-level widget and gets the mouse event
        // before the widgets do, so a press is not counted again for the parents it passes.
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (press && button == Qt::MiddleButton) {
            qDebug() << "BBBBB---PPTWindow::eventFilter" << className << "MidButton";
            emit sig_clickMiddleButton();
        } else if (button == Qt::RightButton) {
            qDebug() << "BBBBB---PPTWindow::eventFilter" << className << "RightButton";
        }
    }
    // The filter consumes nothing itself: keys and clicks travel on to their receivers after the
    // signals.
    return QWidget::eventFilter(watched, event);
}

void PPTWindow::mousePressEvent(QMouseEvent *)
{
    // Taken here: a press on the window does not travel on to the teaching area behind it.
}
