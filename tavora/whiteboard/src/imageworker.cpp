// The page image worker.
#include "imageworker.h"

#include "arrowinstrument.h"
#include "ellipseinstrument.h"
#include "eraserinstrument.h"
#include "lineinstrument.h"
#include "pagecacheline.h"
#include "pencilinstrument.h"
#include "rectangleinstrument.h"
#include "textinstrument.h"

#include <whiteboard/pagecache.h>

#include <QFile>
#include <QPainter>

#include <algorithm>

namespace {

// Bounds the element kinds accepted from lists; anything outside is skipped before it can index
// the table.
constexpr int kKinds = 12;

} // namespace

// The instruments are children of the worker, so moveToThread takes them along to the thread that
// will use them.
ImageWorker::ImageWorker()
    : QObject(nullptr)
    , m_instruments(kKinds, nullptr)
{
    m_instruments[ElementPencil] = new PencilInstrument(this);
    m_instruments[ElementSolidLine] = new LineInstrument(0, this);
    m_instruments[ElementArrow] = new ArrowInstrument(this);
    m_instruments[ElementEraser] = new EraserInstrument(this);
    m_instruments[ElementRectangle] = new RectangleInstrument(this);
    m_instruments[ElementEllipse] = new EllipseInstrument(this);
    m_instruments[ElementText] = new TextInstrument(this, TextInstrument::DrawOnly);
    m_instruments[ElementDashedLine] = new LineInstrument(1, this);
}

ImageWorker::~ImageWorker()
{
    qDeleteAll(m_instruments);
    m_instruments.clear();
}

// The size applies to the images made from now on and is also handed to the cache line parser, so
// it must be set before a load.
void ImageWorker::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void ImageWorker::setSize(const QSize &size)
{
    setSize(size.width(), size.height());
}

void ImageWorker::setInstrumentsFlag(bool flag)
{
    // Used without a null test because the constructor fills both slots.
    m_instruments[ElementPencil]->setMode(flag);
    m_instruments[ElementEraser]->setMode(flag);
}

// Emits exactly two images for each call, board then lower, even when nothing could be drawn. An
// empty list gives two transparent ones.
void ImageWorker::drawPenList(const PenList &list)
{
    // The layers' own format: the same pixels once composed under the board, and the raster
    // painter draws and composes it without converting each pixel.
    auto *board = new QImage(qMax(0, m_width), qMax(0, m_height), QImage::Format_ARGB32_Premultiplied);
    auto *lower = new QImage(board->size(), QImage::Format_ARGB32_Premultiplied);
    board->fill(Qt::transparent);
    lower->fill(Qt::transparent);

    int page = 1;
    bool drawn = false;
    // A width or height of 0 gives a null image, which cannot be painted on; the other branch then
    // just works out the page number.
    if (!board->isNull()) {
        // One painter per image for the whole list: each instrument leaves the painter's state
        // as it found it.
        QPainter boardPainter(board);
        QPainter lowerPainter(lower);
        // List order is drawing order: an eraser element clears what earlier elements left and
        // does not affect later ones.
        for (const board_struct *element : list.pens) {
            if (!element || element->type < 0 || element->type >= kKinds)
                continue;
            AbstractInstrument *instrument = m_instruments.at(element->type);
            if (!instrument)
                continue;
            instrument->drawLowerElement(element, lowerPainter);
            instrument->drawElement(element, boardPainter);
            if (!drawn) {
                page = element->page_num;
                drawn = true;
            }
        }
    } else {
        // Picks the page by the same test as the drawing loop, so the null images are still
        // reported for the right page.
        for (const board_struct *element : list.pens) {
            if (element && element->type >= 0 && element->type < kKinds && m_instruments.at(element->type)) {
                page = element->page_num;
                break;
            }
        }
    }
    // Both painters have ended with their block by now, which they must before the images are
    // given away.
    emit imageFinish(board, page);
    emit imageFinish(lower, page);
}

void ImageWorker::slot_receivePenList(PenList penlist)
{
    drawPenList(penlist);
}

// Reads the cached elements, requests newer ones and draws what was read. Without a readable file
// it requests the page and returns without emitting images.
void ImageWorker::slot_receiveLoadOf(QString strFileName, QString strPptID, int nPageNum, int nInnerIndex, bool bWhiteBoard)
{
    if (strFileName.isEmpty())
        return;
    if (!pagecache::ensureCacheFolder(pagecache::cacheFolder()))
        return;
    const QString path = pagecache::cacheFilePath(strFileName);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (!bWhiteBoard)
            emit sig_sendReqPptImage(nPageNum, strPptID, nInnerIndex);
        else if (!strPptID.isEmpty())
            emit sig_sendReqBoardImage(strPptID.toInt());
        return;
    }

    PenList list;
    // Lines are not in pencil id order (others' elements are cached when they arrive, our own
    // when they leave the pending list), so the request goes on from the highest id cached.
    int highestPencilId = 0;
    // readLine() gives an empty array at the end of the file; a blank line still holds its line
    // break, so it does not end the loop.
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        std::unique_ptr<board_struct> element = pagecache::penFromCacheLine(line, m_width, m_height);
        if (!element)
            continue;
        // Page and inner index come from the request and replace whatever the cached line gave.
        element->page_num = nPageNum;
        element->inner_index = nInnerIndex;
        // The first element sets the value instead of being compared with the initial 0, so a list
        // of negative ids keeps its true highest: -5 and -3 give -3. Ids 7, 12, 9 give 12.
        highestPencilId = list.pens.isEmpty() ? element->pencil_id : std::max(highestPencilId, element->pencil_id);
        list.pens.append(element.release());
    }
    file.close();

    // Sent before the drawing starts, so the server's answer does not have to wait for it.
    if (!list.pens.isEmpty()) {
        if (bWhiteBoard)
            emit sig_sendRequireBoardPencilAdd(strPptID.toInt(), highestPencilId);
        else
            emit sig_sendRequirePencilAdd(strPptID, nPageNum, highestPencilId, nInnerIndex);
    }
    drawPenList(list);
}
