// The drawing surface: input routing, the two layers, cursors, the laser marker and the worker.
#include <whiteboard/imagearea.h>

#include "abstractinstrument.h"
#include "arrowinstrument.h"
#include "ellipseinstrument.h"
#include "eraserinstrument.h"
#include "imageworker.h"
#include "lineinstrument.h"
#include "pencilinstrument.h"
#include "rectangleinstrument.h"
#include "textinstrument.h"

#include <corekit/corekit.h>

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSettings>
#include <QTabletEvent>
#include <QThread>
#include <QUndoStack>

namespace {

// Length of the table that element kinds index. Slots that the constructor gives no instrument
// stay null, so a lookup has to be tested before use.
constexpr int kKinds = 12;
constexpr int kUndoLimit = 10;

// Feeds the log lines; a button other than left or right gives a null string.
QString buttonName(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return QStringLiteral("LeftButton");
    case Qt::RightButton:
        return QStringLiteral("RightButton");
    default:
        return QString();
    }
}

// Negative sides are raised to 0, which yields a null image that fill() leaves alone. A new QImage
// has undefined pixels, so the fill is needed before anything is composed onto it.
QImage transparentLayer(const QSize &size)
{
    QImage layer(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

const QColor kDefaultInk(238, 43, 35, 255);

} // namespace

// Builds the surface in dependency order: layers first, then the instruments, then the worker
// thread and its connections, then the settings, and last the selection of the pencil, which needs
// the filled instrument table.
ImageArea::ImageArea(QWidget *parent)
    : QWidget(parent)
    , m_instruments(kKinds, nullptr)
    , m_penColor(kDefaultInk)
    , m_shapeColor(kDefaultInk)
    , m_textColor(kDefaultInk)
{
    setAutoFillBackground(false);
    // Moves must arrive with no button held too: they refresh the cursor and reach the current
    // instrument between strokes.
    setMouseTracking(true);
    // The pen list signal crosses to the worker's thread as a queued call, and its argument types
    // must be registered with Qt for that.
    registerPenListMetaTypes();

    m_pUndoStack = new QUndoStack(this);
    // QUndoStack takes a limit only while it is empty, so this has to come before the first push.
    m_pUndoStack->setUndoLimit(kUndoLimit);

    // Both layers at the widget's size; each fill is followed by a resize to its edges plus 6,
    // until the owner gives the surface its size.
    m_boardImage = transparentLayer(size());
    m_lowerImage = transparentLayer(size());
    {
        // The painter must end before resizeImages replaces the image, hence the block. Source
        // mode writes the transparent pixels; with the default mode a transparent fill would
        // change nothing.
        QPainter painter(&m_boardImage);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(m_boardImage.rect(), Qt::transparent);
    }
    // right() is the width less one, so the layer grows by 5: one of 100 by 30 has its edges at 99
    // and 29 and becomes 105 by 35. Both layers and the widget take the new size.
    resizeImages(m_boardImage.rect().right() + 6, m_boardImage.rect().bottom() + 6);
    {
        QPainter painter(&m_lowerImage);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(m_lowerImage.rect(), Qt::transparent);
    }
    // The lower layer already has the size set by the first resize, so this one adds another 5 to
    // each side: 105 by 35 becomes 110 by 40.
    resizeImages(m_lowerImage.rect().right() + 6, m_lowerImage.rect().bottom() + 6);

    auto *pencil = new PencilInstrument(this);
    m_instruments[ElementPencil] = pencil;
    m_instruments[ElementSolidLine] = new LineInstrument(0, this);
    m_instruments[ElementArrow] = new ArrowInstrument(this);
    m_instruments[ElementEraser] = new EraserInstrument(this);
    m_instruments[ElementRectangle] = new RectangleInstrument(this);
    m_instruments[ElementEllipse] = new EllipseInstrument(this);
    auto *text = new TextInstrument(this);
    m_instruments[ElementText] = text;
    m_instruments[ElementDashedLine] = new LineInstrument(1, this);

    // qAsConst keeps the loop from detaching the shared vector. Kinds without an instrument are
    // null and are skipped.
    for (AbstractInstrument *instrument : qAsConst(m_instruments)) {
        if (instrument)
            connect(instrument, &AbstractInstrument::sig_throwDescribe, this, &ImageArea::sig_sendDescribe);
    }
    connect(text, &TextInstrument::sig_addTextWidget, this, &ImageArea::sig_addTextWidget);
    connect(text, &TextInstrument::sig_removeTextWidget, this, &ImageArea::sig_removeTextWidget);
    // Laser positions pass through emitLaserPosition, which turns widget pixels into size
    // independent units before they leave the surface.
    connect(pencil, &PencilInstrument::sig_sendLaserPen, this, &ImageArea::emitLaserPosition);

    m_pWorkerThread = new QThread(this);
    // Created without a parent, because Qt refuses to move an object that has one to another
    // thread.
    m_pWorker = new ImageWorker;
    m_pWorker->moveToThread(m_pWorkerThread);
    // Deferred deletions are still carried out as the thread finishes, so the worker and its
    // instruments are destroyed on the thread they live in.
    connect(m_pWorkerThread, &QThread::finished, m_pWorker, &QObject::deleteLater);
    // The worker's images are taken over on its own thread and cross to this one by value, so
    // that one still queued when the surface goes is freed with its event; a pointer is made
    // only for a receiver, which then owns it.
    connect(
        m_pWorker, &ImageWorker::imageFinish, m_pWorker,
        [this](QImage *image, int page) {
            // A null pointer becomes an empty image. Otherwise the pixels are moved out and the
            // emptied heap object is freed here, so no raw pointer is left waiting in an event
            // queue.
            QImage picture = image ? std::move(*image) : QImage();
            delete image;
            QMetaObject::invokeMethod(
                this,
                [this, picture, page] {
                    if (isSignalConnected(QMetaMethod::fromSignal(&ImageArea::sig_receiveImage)))
                        emit sig_receiveImage(new QImage(picture), page);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // The worker lives in another thread, so these four requests arrive as queued calls and are
    // sent on from the surface's own thread.
    connect(m_pWorker, &ImageWorker::sig_sendRequirePencilAdd, this, &ImageArea::sig_sendRequirePencilAdd);
    connect(m_pWorker, &ImageWorker::sig_sendRequireBoardPencilAdd, this, &ImageArea::sig_sendRequireBoardPencilAdd);
    connect(m_pWorker, &ImageWorker::sig_sendReqPptImage, this, &ImageArea::sig_sendReqPptImage);
    connect(m_pWorker, &ImageWorker::sig_sendReqBoardImage, this, &ImageArea::sig_sendReqBoardImage);
    // Queued as well. Calls posted to one receiver keep their order, which is why a size queued
    // just before either signal is in force when the slot runs.
    connect(this, &ImageArea::sig_sendLoadOf, m_pWorker, &ImageWorker::slot_receiveLoadOf);
    connect(this, &ImageArea::sig_receivePenList, m_pWorker, &ImageWorker::slot_receivePenList);
    m_pWorkerThread->start(QThread::currentThread()->priority());

    // The pen pressure settings are taken at construction; without stored values pressure is off,
    // so pen input is left to the mouse handlers.
    QSettings *settings = CoreKit::Instance()->globalSettings();
    m_pressureEnabled = settings->value(QStringLiteral("/pencilpressure/enable"), false).toBool();
    m_pressureTimeInterval = settings->value(QStringLiteral("/pencilpressure/timeinterval"), 0).toInt();
    m_usePressureAlgorithm = settings->value(QStringLiteral("/pencilpressure/usealgorithm"), false).toBool();

    setInstrument(ElementPencil);
}

// Tears down in the order that keeps callbacks valid: the worker's lambda captures this surface,
// so the thread has to be finished before the members go.
ImageArea::~ImageArea()
{
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("mask")},
                                   {QStringLiteral("ImageArea::~ImageArea"), QStringLiteral("the imagearea is deleted")},
                                   QStringLiteral("FLAG"));
    m_pCurrentInstrument = nullptr;
    // Deleted here and not left to QObject's child cleanup, so the instruments go while the
    // surface's members still exist. Each removes itself from the child list, so none is deleted
    // twice.
    qDeleteAll(m_instruments);
    m_instruments.clear();
    if (m_pWorkerThread) {
        // What is still queued would draw for no one: only the drawing under way is waited for.
        QCoreApplication::removePostedEvents(m_pWorker);
        // quit() takes effect once the running slot returns, and wait() blocks until then. The
        // finished signal has the worker deleted on the way out.
        m_pWorkerThread->quit();
        m_pWorkerThread->wait();
    }
}

// Switches the surface to a page and asks the worker to load it; returns false when nothing was
// done. Key, page and inner index decide whether the page is the same: a different id or
// whiteboard value alone does not cause a reload, while reconnect forces one.
bool ImageArea::setPageInfo(const QString &pageKey, const QString &id, int page, int innerIndex, bool reconnect,
                            bool whiteboard)
{
    if (pageKey == m_pageKey && page == m_page && innerIndex == m_innerIndex && !reconnect)
        return false;
    if (reconnect)
        emit sig_sendChangeReconnection(false);
    m_pageKey = pageKey;
    m_page = page;
    m_innerIndex = innerIndex;
    // The old page disappears at once; the new one stays blank until the worker's images have been
    // delivered and set.
    clearImages();
    // Must precede the load signal: the worker reads the cached lines and creates its images at
    // the size it holds when the request runs.
    queueWorkerSize();
    emit sig_sendLoadOf(pageKey, id, page, innerIndex, whiteboard);
    return true;
}

void ImageArea::queueWorkerSize()
{
    // Queued like the request that follows it, so the worker reads it on its own thread first.
    const QSize size = m_boardImage.size();
    // The pointer and the size are captured by value, so the lambda touches no member of the
    // surface while it runs on the other thread.
    ImageWorker *worker = m_pWorker;
    QMetaObject::invokeMethod(worker, [worker, size] { worker->setSize(size); }, Qt::QueuedConnection);
}

// Clears the instrument being left, drops any stroke under way and looks up the new one. An index
// without an instrument leaves the pointer null, which the mouse handlers test for.
void ImageArea::setInstrument(int index)
{
    if (m_currentIndex != 0 && m_pCurrentInstrument)
        m_pCurrentInstrument->clear();
    m_currentIndex = index;
    m_drawing = false;
    m_pCurrentInstrument = instrument(index);
}

// Out of range indexes and empty slots both give null, so element kinds from received data can be
// passed in unchecked.
AbstractInstrument *ImageArea::instrument(int index) const
{
    return index >= 0 && index < m_instruments.size() ? m_instruments.at(index) : nullptr;
}

// Works whichever instrument is selected, since it asks the text slot and not the current one.
TextTool *ImageArea::currentTextTool() const
{
    auto *text = qobject_cast<TextInstrument *>(instrument(ElementText));
    return text ? text->textTool() : nullptr;
}

// Cursors are built on first use and kept. The reference belongs to the surface; the eraser's ends
// when setEraserSize discards that cursor, so callers should copy it, as setCursor does.
const QCursor &ImageArea::cursorFor(int index)
{
    switch (index) {
    case ElementEraser:
        if (!m_pEraserCursor) {
            // The size is cut to whole pixels and kept at 1 or more, since scaling to 0 gives a
            // null pixmap: 12.7 becomes 12, and 0.4 becomes 1.
            const int side = qMax(1, int(m_eraserSize));
            m_pEraserIcon = std::make_unique<QPixmap>(QStringLiteral(":/res/ppt/instruments-icons/lasticIcon.png"));
            m_pEraserCursor = std::make_unique<QCursor>(
                m_pEraserIcon->scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        return *m_pEraserCursor;
    case ElementPencil:
        if (!m_pPenCursor) {
            m_pPenIcon = std::make_unique<QPixmap>(QStringLiteral(":/res/ppt/instruments-icons/penIocn.png"));
            // The hot spot is the top left corner, so the drawing point is there; the other pixmap
            // cursors leave it out and get their centre.
            m_pPenCursor = std::make_unique<QCursor>(m_pPenIcon->scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation), 0, 0);
        }
        return *m_pPenCursor;
    case ElementSpray:
        if (!m_pSprayCursor) {
            m_pSprayIcon = std::make_unique<QPixmap>(QStringLiteral(":/res/ppt/instruments-icons/cursor_spray.png"));
            m_pSprayCursor = std::make_unique<QCursor>(*m_pSprayIcon);
        }
        return *m_pSprayCursor;
    case ElementSolidLine:
    case ElementRectangle:
    case ElementEllipse:
    case ElementArrow:
    case ElementText:
    case ElementDashedLine:
        if (!m_pShapeCursor) {
            m_pShapeIcon = std::make_unique<QPixmap>(QStringLiteral(":/res/ppt/instruments-icons/shapeIcon.png"));
            m_pShapeCursor = std::make_unique<QCursor>(m_pShapeIcon->scaled(13, 13, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
        return *m_pShapeCursor;
    default:
        if (!m_pArrowCursor)
            m_pArrowCursor = std::make_unique<QCursor>(Qt::ArrowCursor);
        return *m_pArrowCursor;
    }
}

// The kinds are listed because cursorFor answers any other index with the arrow, which would
// replace a cursor set elsewhere.
void ImageArea::restoreCursor()
{
    switch (m_currentIndex) {
    case ElementNone:
    case ElementEraser:
    case ElementPencil:
    case ElementSolidLine:
    case ElementSpray:
    case ElementRectangle:
    case ElementEllipse:
    case ElementArrow:
    case ElementText:
    case ElementDashedLine:
        setCursor(cursorFor(m_currentIndex));
        break;
    default:
        break; // 1, 10 and others keep the cursor they have
    }
}

void ImageArea::clearImages()
{
    m_boardImage.fill(Qt::transparent);
    m_lowerImage.fill(Qt::transparent);
    update();
}

// Replaces both layers with blank ones and resizes the widget to match, so a real change of size
// loses the drawing, while an equal size keeps it. The worker is not told here; it gets the size
// with the next page or pen list request.
void ImageArea::resizeImages(int width, int height)
{
    if (m_boardImage.size() == QSize(width, height))
        return;
    m_boardImage = transparentLayer(QSize(width, height));
    m_lowerImage = transparentLayer(QSize(width, height));
    resize(width, height);
}

void ImageArea::resizeImages(const QSize &size)
{
    resizeImages(size.width(), size.height());
}

// Sets the flag on both sets of instruments, the surface's own and the worker's. The worker's are
// in use on its thread, so that change is queued and applies to requests made after it.
void ImageArea::setInstrumentsFlag(bool flag)
{
    if (AbstractInstrument *pencil = instrument(ElementPencil))
        pencil->setMode(flag);
    if (AbstractInstrument *eraser = instrument(ElementEraser))
        eraser->setMode(flag);
    ImageWorker *worker = m_pWorker;
    QMetaObject::invokeMethod(worker, [worker, flag] { worker->setInstrumentsFlag(flag); }, Qt::QueuedConnection);
}

void ImageArea::setEraserSize(double size)
{
    m_eraserSize = size;
    // A cursor already built has the old size baked into its pixmap, so it is discarded and
    // rebuilt from the size just stored. The widget shows it at the next restoreCursor.
    if (m_pEraserCursor) {
        m_pEraserCursor.reset();
        m_pEraserIcon.reset();
        cursorFor(ElementEraser);
    }
}

// A mouse stroke takes the width given at its press, while pen events pass the current width each
// time.
void ImageArea::setPenWidth(double width)
{
    m_penWidth = width;
}

void ImageArea::setPenColor(QColor color)
{
    m_penColor = color;
}

void ImageArea::setShapeColor(QColor color)
{
    m_shapeColor = color;
}

void ImageArea::setTextColor(QColor color)
{
    m_textColor = color;
}

// Draws one element at once on the calling thread, by the instrument of its kind; null elements
// and kinds without an instrument are ignored.
void ImageArea::drawPen(const board_struct *element)
{
    if (!element)
        return;
    if (AbstractInstrument *drawing = instrument(element->type))
        drawing->paintElement(element, *this);
}

// Hands a whole list to the worker, whose pictures come back through sig_receiveImage. An empty
// list produces no pictures.
void ImageArea::receivePenList(const PenList &list)
{
    if (!m_pWorker)
        return;
    queueWorkerSize();
    if (!list.pens.isEmpty())
        emit sig_receivePenList(list);
}

// Puts the picture behind what the board already holds: it shows only through transparent or
// translucent pixels, so strokes drawn while the worker was busy stay on top.
void ImageArea::drawImageUnder(const QImage &image)
{
    if (m_boardImage.isNull())
        return;
    {
        QPainter painter(&m_boardImage);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        painter.drawImage(0, 0, image);
    }
    update();
}

// Takes the image as it is, whatever its size. Neither the widget nor the lower layer is adjusted
// and no repaint is requested, unlike in drawImageUnder.
void ImageArea::setImage(const QImage &image)
{
    m_boardImage = image;
}

void ImageArea::setLowerImage(const QImage &image)
{
    m_lowerImage = image;
}

// The stack takes ownership and runs the command's redo() during the push, so a command must be
// ready for that first call. Past the limit the oldest command is deleted.
void ImageArea::pushUndoCommand(QUndoCommand *command)
{
    if (command)
        m_pUndoStack->push(command);
}

void ImageArea::undo()
{
    qDebug().noquote() << "BBBBB---ImageArea::undo--count--" << m_pUndoStack->count();
    if (m_pUndoStack->canUndo())
        m_pUndoStack->undo();
}

void ImageArea::redo()
{
    qDebug().noquote() << "BBBBB---ImageArea::redo--count--" << m_pUndoStack->count();
    if (m_pUndoStack->canRedo())
        m_pUndoStack->redo();
}

// Counts undone commands that can still be redone as well: three pushed and one undone still gives
// 3.
int ImageArea::undoCount() const
{
    return m_pUndoStack->count();
}

// Starts a stroke with the selected instrument for the left button, or with the eraser for the
// right one. While m_drawing is set, a further press is ignored, so the stroke under way keeps its
// instrument.
void ImageArea::mousePressEvent(QMouseEvent *event)
{
    qDebug().noquote() << "BBBBB---ImageArea::mousePressEvent--m_eInstrumentType--" << m_currentIndex << "----"
                       << buttonName(event->button());
    if (event->button() == Qt::LeftButton) {
        if (m_drawing)
            return;
        // Set before the instrument is checked, so the matching release is recognised even when
        // nothing is selected.
        m_leftButtonHeld = true;
        if (!m_pCurrentInstrument)
            return;
        switch (m_currentIndex) {
        case ElementEraser:
            m_pCurrentInstrument->mousePressEvent(event, *this, QColor(), m_eraserSize);
            break;
        case ElementPencil:
            m_pCurrentInstrument->mousePressEvent(event, *this, m_penColor, m_penWidth);
            break;
        case ElementText:
            m_pCurrentInstrument->mousePressEvent(event, *this, QColor(), 0);
            break;
        default: // the shapes take their width from the surface
            m_pCurrentInstrument->mousePressEvent(event, *this, m_shapeColor, 0);
            break;
        }
    } else if (event->button() == Qt::RightButton) {
        // Erasing while the right button is held, whatever instrument is selected.
        if (m_drawing)
            return;
        m_rightButtonHeld = true;
        // Kept so that the release can bring the selected instrument back; until then moves go to
        // the eraser through m_currentIndex.
        m_previousIndex = m_currentIndex;
        m_currentIndex = ElementEraser;
        m_pCurrentInstrument = instrument(ElementEraser);
        if (m_pCurrentInstrument)
            m_pCurrentInstrument->mousePressEvent(event, *this, QColor(), m_eraserSize);
    }
}

// Looks the instrument up again from the index on each move, then passes the move on whether or
// not a button is held; telling a drag from a hover is up to the instrument.
void ImageArea::mouseMoveEvent(QMouseEvent *event)
{
    restoreCursor();
    m_pCurrentInstrument = instrument(m_currentIndex);
    if (m_currentIndex != 0 && m_pCurrentInstrument)
        m_pCurrentInstrument->mouseMoveEvent(event, *this);
}

void ImageArea::mouseReleaseEvent(QMouseEvent *event)
{
    qDebug().noquote() << "BBBBB---ImageArea::mouseReleaseEvent--m_eInstrumentType--" << m_currentIndex << "----"
                       << buttonName(event->button()) << "---" << int(event->button());
    if (event->button() == Qt::LeftButton) {
        // A release without a press seen here, such as one begun in another widget, must not
        // finish a stroke.
        if (!m_leftButtonHeld)
            return;
        if (m_currentIndex != 0 && m_pCurrentInstrument)
            m_pCurrentInstrument->mouseReleaseEvent(event, *this);
        m_leftButtonHeld = false;
        m_drawing = false;
    } else if (event->button() == Qt::RightButton) {
        if (!m_rightButtonHeld)
            return;
        if (m_currentIndex != 0 && m_pCurrentInstrument)
            m_pCurrentInstrument->mouseReleaseEvent(event, *this);
        // Has to follow the eraser's own release: setInstrument calls clear() on the instrument
        // still current, which is the eraser, before it switches back.
        if (m_previousIndex != 0)
            setInstrument(m_previousIndex);
        m_rightButtonHeld = false;
        m_drawing = false;
    }
}

void ImageArea::tabletEvent(QTabletEvent *event)
{
    if (event->type() == QEvent::TabletPress)
        qDebug().noquote() << "BBBBB---ImageArea::tabletEvent--TabletPress---" << buttonName(event->button()) << "---"
                           << int(event->button());
    else if (event->type() == QEvent::TabletRelease)
        qDebug().noquote() << "BBBBB---ImageArea::tabletEvent--TabletRelease---" << buttonName(event->button()) << "---"
                           << int(event->button());
    // The barrel button is left to the mouse events the platform makes of an ignored pen event.
    if (event->button() == Qt::RightButton)
        return;
    if (!m_pressureEnabled) {
        // With pressure off the event is refused, so the platform's mouse events take over and the
        // pen draws through the mouse handlers.
        event->ignore();
        return;
    }
    // Accepted whichever instrument is selected; for sendPenTabletEvent an accepted press is what
    // leads to a mouse button being sent. The pencil alone gets the pen data, and not from the
    // pen's eraser end.
    event->accept();
    if (m_currentIndex == ElementPencil && event->pointerType() == QTabletEvent::Pen) {
        if (AbstractInstrument *pencil = instrument(ElementPencil))
            pencil->tabletEvent(event, *this, m_penColor, m_penWidth, m_usePressureAlgorithm);
    }
}

void ImageArea::leaveEvent(QEvent *event)
{
    // The point (-1, -1) means no position: showLaserPoint hides the marker for it.
    if (m_currentIndex == ElementPencil)
        emit sig_sendLaserPen(QPoint(-1, -1));
    QWidget::leaveEvent(event);
}

// The lower layer goes first so that the board covers it. Source and target rectangles are equal,
// so the layers are drawn unscaled and just the exposed part is copied.
void ImageArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.drawImage(exposed, m_lowerImage, exposed);
    painter.drawImage(exposed, m_boardImage, exposed);
}

// Converts pixels to ten-thousandths of the surface, so a receiver of another size finds the same
// spot: x 200 on a width of 800 becomes 2500. The (-1, -1) point passes unscaled so it can still
// be recognised, and an empty surface emits nothing, which avoids dividing by zero.
void ImageArea::emitLaserPosition(QPoint point)
{
    if (point == QPoint(-1, -1)) {
        emit sig_sendLaserPen(point);
        return;
    }
    if (width() <= 0 || height() <= 0)
        return;
    emit sig_sendLaserPen(QPoint(int(point.x() * 10000.0 / width()), int(point.y() * 10000.0 / height())));
}

void ImageArea::showLaserPoint(QPoint point)
{
    if (point.x() < 0 || point.y() < 0) {
        hideLaserPoint();
        return;
    }
    // Marker and animation are created together on first use, so hideLaserPoint needs to test just
    // the marker.
    if (!m_pLaserMarker) {
        const QPixmap picture(QStringLiteral(":/res/ppt/instruments-icons/position.png"));
        m_pLaserMarker = new QLabel(this);
        // Without this the marker would take the mouse events under it and interrupt strokes.
        m_pLaserMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pLaserMarker->setPixmap(picture);
        m_pLaserMarker->resize(picture.size());
        m_pLaserMarker->setMaximumSize(picture.size());
        m_pLaserMarker->hide();
        m_pLaserAnimation = new QPropertyAnimation(this);
    }
    // The reverse of emitLaserPosition, less half the marker so that its centre is on the point:
    // 2500 on a width of 800 is 200, and a marker 20 wide is placed at 190.
    const QPoint target(int(double(point.x() * width()) / 10000) - m_pLaserMarker->width() / 2,
                        int(double(point.y() * height()) / 10000) - m_pLaserMarker->height() / 2);
    // A marker coming into view is placed directly, since sliding from where it was last hidden
    // would show a false path.
    if (m_pLaserMarker->isHidden()) {
        m_pLaserMarker->move(target);
        m_pLaserMarker->show();
        m_pLaserMarker->raise();
        return;
    }
    // Stopped before it is set up again. The new slide starts from the marker's present position,
    // so a point arriving in mid-slide causes no jump.
    m_pLaserAnimation->stop();
    m_pLaserAnimation->setTargetObject(m_pLaserMarker);
    m_pLaserAnimation->setPropertyName("pos");
    m_pLaserAnimation->setDuration(100);
    m_pLaserAnimation->setStartValue(m_pLaserMarker->pos());
    m_pLaserAnimation->setEndValue(target);
    m_pLaserAnimation->start();
}

void ImageArea::hideLaserPoint()
{
    if (!m_pLaserMarker)
        return;
    // Stopped first so a slide does not go on moving the hidden marker.
    m_pLaserAnimation->stop();
    m_pLaserMarker->hide();
}
