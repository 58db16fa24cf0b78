// The demo's window.
#include "demowindow.h"

#include "avideowidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kTileWidth = 320;
constexpr int kTileHeight = 180;
constexpr int kColumns = 3;
} // namespace

DemoWindow::DemoWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("rtc demo"));
    setStyleSheet(QStringLiteral("DemoWindow { background: #20252b; } QLabel { color: #e8ecef; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    m_pGrid = new QGridLayout;
    m_pGrid->setSpacing(10);
    layout->addLayout(m_pGrid);
    m_pStatus = new QLabel(this);
    layout->addWidget(m_pStatus);
    layout->addStretch(1);
}

DemoWindow::~DemoWindow() = default;

void DemoWindow::addTile(const QString &id, const QString &caption)
{
    // A second call for an id changes nothing, not even the caption.
    if (m_order.contains(id))
        return;
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *video = new AVideoWidget(kTileWidth, kTileHeight, box);
    video->setFixedSize(kTileWidth, kTileHeight);
    column->addWidget(video);
    column->addWidget(new QLabel(caption, box));
    {
        // The widgets are built before the lock is taken, so the video thread waits only for the
        // insert. From here on route() finds the tile, even before it is laid out.
        QMutexLocker lock(&m_tilesLock);
        m_tiles.insert(id, Tile{box, video, 0});
    }
    // The first tile (the own preview) stays first; the others go by uid.
    m_order.append(id);
    // Compared as numbers, since as text "10" would come before "9". The append above makes sure
    // there is a first entry to step over.
    std::sort(m_order.begin() + 1, m_order.end(), [](const QString &a, const QString &b) { return a.toUInt() < b.toUInt(); });
    relayout();
    box->show();
}

void DemoWindow::removeTile(const QString &id)
{
    Tile tile;
    {
        // Once out of the map no frame reaches the tile; one being delivered holds the lock.
        QMutexLocker lock(&m_tilesLock);
        // An unknown id gives an empty Tile, and deleting its null box does nothing.
        tile = m_tiles.take(id);
    }
    m_order.removeAll(id);
    // The box is the parent of the video widget and the caption, so both go with it.
    delete tile.box;
    relayout();
}

// An id without a tile, or with fewer than 10 frames, makes this false; an empty list gives true.
bool DemoWindow::showsFrames(const QStringList &ids) const
{
    QMutexLocker lock(&m_tilesLock);
    for (const QString &id : ids) {
        const auto found = m_tiles.constFind(id);
        if (found == m_tiles.constEnd() || found->frames < 10)
            return false;
    }
    return true;
}

void DemoWindow::setStatus(const QString &text)
{
    m_pStatus->setText(text);
}

void DemoWindow::route(const KXVideoFrame &frame, const QString &id)
{
    QMutexLocker lock(&m_tilesLock);
    const auto found = m_tiles.find(id);
    // Frames that arrive before their tile is added are dropped.
    if (found == m_tiles.end())
        return;
    ++found->frames;
    found->video->deliverFrame(frame, 0, false);
}

void DemoWindow::relayout()
{
    // QMutex isn't recursive here, so callers must have let go of the lock.
    QMutexLocker lock(&m_tilesLock);
    for (int i = 0; i < m_order.size(); ++i) {
        QWidget *box = m_tiles.value(m_order.at(i)).box;
        m_pGrid->removeWidget(box);
        // Rows of three: the fifth tile, i = 4, goes to row 1, column 1.
        m_pGrid->addWidget(box, i / kColumns, i % kColumns);
    }
    lock.unlock();
    adjustSize();
}
