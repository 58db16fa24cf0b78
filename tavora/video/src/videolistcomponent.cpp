/*
 * Moves the seat tiles between two lists, the strip from left to right and the tiles stood out,
 * and works out where each strip tile stands. A drag arrives as press, moves and release: the
 * press notes the tile's size, the moves resize it and preview the gap without touching the lists,
 * and the release settles the lists and emits the signals. The server's messages change the same
 * lists but emit nothing, so applying one does not send it back as a new drag.
 */
#include "videolistcomponent.h"

#include "ovsixvideoview.h"

#include <corekit/datasingleton.h>

#include <QLineF>
#include <QMouseEvent>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

const int kGap = 5;       // between strip tiles
const int kStripSlack = 20; // how far a small tile may leave the strip while dragged

// Ascending, because freeWindowId hands out the first id that is left.
const QStringList &seatIds()
{
    static const QStringList ids{"1", "2", "3", "4", "5", "6"};
    return ids;
}

OVSixVideoView *sixSeat(QWidget *widget)
{
    return qobject_cast<OVSixVideoView *>(widget);
}

BaseVideoView *videoTile(QWidget *widget)
{
    return qobject_cast<BaseVideoView *>(widget);
}

// Size is the only sign of a tile's state during a drag: it counts as big while both sides match
// the big size DataSingleton gives at this moment.
bool isBig(OVSixVideoView *tile)
{
    const QSizeF size(tile->tileSize());
    const QSizeF big = DataSingleton::Instance()->getBigVideoSize();
    return qFuzzyCompare(size.width(), big.width()) && qFuzzyCompare(size.height(), big.height());
}

void toSmallTile(BaseVideoView *tile)
{
    tile->setTileSize(DataSingleton::Instance()->getSmallVideoSize().toSize());
}

double area(const QRect &rect)
{
    return double(rect.width()) * double(rect.height());
}

double distance(const QPoint &a, const QPoint &b)
{
    return QLineF(a, b).length();
}

// The index of the entry whose frame centre is nearest to the point; the first of equals. -1 for none.
int nearestTo(const QPoint &centre, const QList<QWidget *> &list)
{
    int nearest = -1;
    double best = 0;
    for (int i = 0; i < list.size(); ++i) {
        // Null entries are passed over but still counted, so the result is an index into the list
        // as given.
        if (!list.at(i))
            continue;
        const double d = distance(list.at(i)->frameGeometry().center(), centre);
        if (nearest < 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    return nearest;
}

RtcRoomWindowInfo windowInfo(const BaseVideoView *tile)
{
    RtcRoomWindowInfo info;
    info.window_id = tile->windowId();
    info.user_id = tile->userId();
    return info;
}

// (window id, user id) of every video tile of the list, in order.
void appendWindowInfos(QVector<RtcRoomWindowInfo> &out, const QList<QWidget *> &list)
{
    for (QWidget *widget : list) {
        if (const BaseVideoView *tile = videoTile(widget))
            out.append(windowInfo(tile));
    }
}

void appendOnce(QList<QWidget *> &list, QWidget *tile)
{
    if (!list.contains(tile))
        list.append(tile);
}

} // namespace

VideoListComponent::VideoListComponent() = default;

VideoListComponent::~VideoListComponent() = default;

// Stood-out tiles are not moved along with the strip; they stay where the last message or drag put
// them.
void VideoListComponent::setViewGeometry(int x, int y, int width, int height)
{
    m_stripRect = QRect(x, y, width, height);
    layoutStrip();
}

void VideoListComponent::addTile(QWidget *tile, bool stoodOut)
{
    BaseVideoView *view = videoTile(tile);
    if (!view)
        return;
    view->setParent(DataSingleton::Instance()->m_pTopWidget);
    // setParent hides a widget, even when the parent stays the same, so it has to be shown again.
    view->show();
    // Unique: a tile added again must not report its drags twice.
    connect(view, &BaseVideoView::mouseEvent, this, &VideoListComponent::onMouseEvent,
            Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection));
    appendOnce(stoodOut ? m_standOutList : m_stripList, tile);
    layoutStrip();
}

void VideoListComponent::removeTile(QWidget *tile)
{
    m_stripList.removeAll(tile);
    layoutStrip();
    m_standOutList.removeAll(tile);
}

void VideoListComponent::clearLists()
{
    m_stripList.clear();
    m_standOutList.clear();
}

// Rebuilds the strip in the server's order by window id alone; the user id is not read. Strip
// tiles the list leaves out drop from the strip, ids without a strip tile are skipped and a
// repeated id counts once. With tiles 1, 2 and 3 and the list 3, 1, 3 the strip becomes 3, 1.
void VideoListComponent::setWindowOrder(QVector<RtcRoomWindowInfo> list)
{
    if (list.isEmpty()) {
        m_stripList.clear();
        return;
    }
    QList<QWidget *> ordered;
    for (const RtcRoomWindowInfo &entry : list) {
        QWidget *tile = findTileByWindowId(entry.window_id, m_stripList);
        if (tile)
            appendOnce(ordered, tile);
    }
    m_stripList = ordered;
    layoutStrip();
}

void VideoListComponent::standOutWindows(QVector<RtcRoomStageOutWindowInfo> list)
{
    for (const RtcRoomStageOutWindowInfo &info : list)
        standOutWindow(info);
}

// Looks in both lists, so a repeated message for a tile already out just sizes and places it
// again.
void VideoListComponent::standOutWindow(RtcRoomStageOutWindowInfo info)
{
    QWidget *tile = findTileByWindowId(info.window_id, m_stripList);
    if (!tile)
        tile = findTileByWindowId(info.window_id, m_standOutList);
    if (!tile)
        return;
    // The local big size, whatever size the record names.
    toBigTile(tile);
    appendOnce(m_standOutList, tile);
    m_stripList.removeAll(tile);
    // Closes the hole in the strip. The tile has left the strip list by now, so this pass cannot
    // move it.
    layoutStrip();
    tile->raise();
    tile->move(absolutePosition(info.position.x(), info.position.y()));
}

// A tile still in the strip is ignored: only standOutWindow takes one out on the server's word.
void VideoListComponent::moveStandOutWindow(RtcRoomStageOutWindowInfo info)
{
    QWidget *tile = findTileByWindowId(info.window_id, m_standOutList);
    if (!tile)
        return;
    tile->move(absolutePosition(info.position.x(), info.position.y()));
    tile->raise();
}

void VideoListComponent::recoverWindow(RtcRoomWindowInfo info)
{
    QWidget *tile = findTileByWindowId(info.window_id, m_standOutList);
    if (!tile)
        return;
    OVSixVideoView *view = sixSeat(tile);
    toSmallTile(view);
    view->setHoverLocked(false);
    m_standOutList.removeAll(tile);
    // The tile joins at the right end, since its former place is not remembered; a later
    // setWindowOrder can put it elsewhere.
    appendOnce(m_stripList, tile);
    layoutStrip();
}

void VideoListComponent::showHandsUp(QString userId, bool start)
{
    QWidget *tile = findTileByUserId(userId, m_stripList);
    if (!tile)
        tile = findTileByUserId(userId, m_standOutList);
    if (tile)
        sixSeat(tile)->showHandsUp(start);
}

// A tile whose user has no rank keeps its score. If a user is ranked twice, the later entry
// stands.
void VideoListComponent::updateTileScores()
{
    const QVector<query_user_info> &ranks = DataSingleton::Instance()->getStuRankInfo();
    for (const QList<QWidget *> *list : {&m_stripList, &m_standOutList}) {
        for (QWidget *widget : *list) {
            OVSixVideoView *tile = sixSeat(widget);
            if (!tile)
                continue;
            for (const query_user_info &rank : ranks) {
                if (rank.user_id == tile->userId())
                    tile->setScore(rank.count);
            }
        }
    }
}

QVector<RtcRoomWindowInfo> VideoListComponent::allWindowList() const
{
    QVector<RtcRoomWindowInfo> out;
    appendWindowInfos(out, m_standOutList);
    appendWindowInfos(out, m_stripList);
    return out;
}

QVector<RtcRoomWindowInfo> VideoListComponent::stripWindowList() const
{
    QVector<RtcRoomWindowInfo> out;
    appendWindowInfos(out, m_stripList);
    return out;
}

// Entries count as the same only when window and user both match, so one seat held by two users
// gives two entries. Unlike stripWindowList, it takes six-seat tiles only.
QVector<RtcRoomWindowInfo> VideoListComponent::uniqueStripWindowList() const
{
    QVector<RtcRoomWindowInfo> out;
    for (QWidget *widget : m_stripList) {
        OVSixVideoView *tile = sixSeat(widget);
        if (!tile)
            continue;
        const bool known = std::any_of(out.cbegin(), out.cend(), [&](const RtcRoomWindowInfo &info) {
            return info.window_id == tile->windowId() && info.user_id == tile->userId();
        });
        if (!known)
            out.append(windowInfo(tile));
    }
    return out;
}

QVector<RtcRoomStageOutWindowInfo> VideoListComponent::stageOutWindowList()
{
    QVector<RtcRoomStageOutWindowInfo> out;
    for (QWidget *widget : m_standOutList) {
        BaseVideoView *tile = videoTile(widget);
        if (!tile)
            continue;
        RtcRoomStageOutWindowInfo info;
        info.window_id = tile->windowId();
        info.user_id = tile->userId();
        // On a teacher's client the widget includes the tool bar below the video.
        info.width = quint32(tile->width());
        info.height = quint32(tile->height());
        toBigTile(tile);
        info.position = relativePosition(tile);
        out.append(info);
    }
    return out;
}

// Seats held in either list are struck out and the lowest one left is returned: with 1, 2 and 4
// taken that is "3". With all six taken the result is a null string.
QString VideoListComponent::freeWindowId() const
{
    QStringList free = seatIds();
    for (const QList<QWidget *> *list : {&m_standOutList, &m_stripList}) {
        for (QWidget *widget : *list) {
            if (BaseVideoView *tile = videoTile(widget))
                free.removeAll(tile->windowId());
        }
    }
    return free.isEmpty() ? QString() : free.first();
}

// Looks at the strip alone, from the left; a null string when no tile there has a seat.
QString VideoListComponent::firstUsedWindowId() const
{
    for (QWidget *widget : m_stripList) {
        BaseVideoView *tile = videoTile(widget);
        if (tile && tile->windowId() != QLatin1String("0"))
            return tile->windowId();
    }
    return {};
}

// Empty when neither list holds a video tile, and "0" when the deciding list has only tiles
// without a seat.
QString VideoListComponent::findStandOutWindowId() const
{
    // Each walk stops at its first seat; the strip's walk comes last and so decides when it has tiles.
    QString found;
    for (const QList<QWidget *> *list : {&m_standOutList, &m_stripList}) {
        for (QWidget *widget : *list) {
            BaseVideoView *tile = videoTile(widget);
            if (!tile)
                continue;
            found = tile->windowId();
            if (found != QLatin1String("0"))
                break;
        }
    }
    return found;
}

// Matches six-seat tiles only, so callers such as recoverWindow and showHandsUp can cast a hit
// back with sixSeat without a null check. The same holds for findTileByUserId.
QWidget *VideoListComponent::findTileByWindowId(const QString &key, const QList<QWidget *> &list)
{
    for (QWidget *widget : list) {
        OVSixVideoView *tile = sixSeat(widget);
        if (tile && tile->windowId() == key)
            return tile;
    }
    return nullptr;
}

QWidget *VideoListComponent::findTileByUserId(const QString &key, const QList<QWidget *> &list)
{
    for (QWidget *widget : list) {
        OVSixVideoView *tile = sixSeat(widget);
        if (tile && tile->userId() == key)
            return tile;
    }
    return nullptr;
}

// With the courseware at left 100 and 800 wide, a tile at x 300 gives 200 * 10000 / 800 = 2500.
// Values below 0 or above 10000 are possible, as nothing clamps them.
QPoint VideoListComponent::relativePosition(QWidget *tile)
{
    const QRect ppt = DataSingleton::Instance()->getPPTRect();
    if (ppt.width() <= 0 || ppt.height() <= 0)
        return {};
    const QPoint pos = tile->pos();
    // int() cuts toward zero, also left of or above the courseware.
    return QPoint(int((pos.x() - ppt.left()) * 10000.0 / ppt.width()),
                  int((pos.y() - ppt.top()) * 10000.0 / ppt.height()));
}

// The reverse of relativePosition: 2500 on courseware at left 100 and 800 wide gives 200 + 100 =
// 300. While the courseware has no size, every position falls on its top left corner.
QPoint VideoListComponent::absolutePosition(int x, int y)
{
    const QRect ppt = DataSingleton::Instance()->getPPTRect();
    return QPoint(int(x * double(ppt.width()) / 10000.0 + ppt.left()),
                  int(y * double(ppt.height()) / 10000.0 + ppt.top()));
}

// Compares the share of the tile's area that lies on the strip. A big tile of 200 by 100 with two
// full rows on the strip has 400 / 20000 = 0.02 and has entered; a small one has left only when
// practically nothing of it is on the strip. A tile without area has crossed in neither case.
bool VideoListComponent::overlapsStrip(const QRect &tileRect, bool big) const
{
    const double whole = area(tileRect);
    if (whole < 0.0001)
        return false;
    const double ratio = area(tileRect.intersected(m_stripRect)) / whole;
    return big ? std::fabs(ratio) > 0.01 : std::fabs(ratio) < 0.0001;
}

void VideoListComponent::toBigTile(QWidget *tile)
{
    if (BaseVideoView *view = videoTile(tile))
        view->setTileSize(DataSingleton::Instance()->getBigVideoSize().toSize());
    if (OVSixVideoView *view = sixSeat(tile))
        view->setHoverLocked(true);
}

// Centres the row in the strip. Three tiles of width 200 in a strip of 1000 leave 1000 - 10 - 600
// = 390, so the first stands 195 from the strip's left and the others follow at steps of 205. A
// null entry takes up its width like a tile, which is how showDropGap keeps a gap open.
void VideoListComponent::layoutStrip(const QList<QWidget *> &list) const
{
    const int n = list.size();
    if (n == 0)
        return;
    const float w = float(DataSingleton::Instance()->getSmallVideoSize().width());
    const float start = m_stripRect.x() + (m_stripRect.width() - kGap * (n - 1) - n * w) / 2;
    const bool teacher = DataSingleton::Instance()->isTeacher();
    for (int i = 0; i < n; ++i) {
        OVSixVideoView *tile = sixSeat(list.at(i));
        if (!tile)
            continue;
        // A teacher's dragged tile stays under the mouse.
        if (teacher && tile->isMoving())
            continue;
        const float x = start + (w + kGap) * i;
        tile->move(int(x), m_stripRect.y());
    }
}

// A tile already in the strip is refused, so a caller that wants to move one must take it out
// first. In a strip A, B, C, a centre nearest to B goes to index 1 when it is level with or left
// of B's centre and to 2 when right of it.
void VideoListComponent::insertByPosition(const QRect &rect, QWidget *tile)
{
    if (m_stripList.contains(tile))
        return;
    int index = 0;
    const bool empty = m_stripList.isEmpty() || (m_stripList.size() == 1 && !m_stripList.first());
    if (!empty) {
        const int nearest = nearestTo(rect.center(), m_stripList);
        if (nearest >= 0) {
            index = nearest;
            if (rect.center().x() > m_stripList.at(nearest)->frameGeometry().center().x())
                ++index;
        }
    }
    m_stripList.insert(index, tile);
    layoutStrip();
}

// The index counts the strip without the dragged tile, so neighbours to its right shift down by
// one. In A, B, C with A dragged, nearest to C gives 1 when left of C's centre (B, gap, C) and 2
// when right of it (B, C, gap). Returns -1 and moves nothing when there is no other tile.
int VideoListComponent::showDropGap(QWidget *dragged) const
{
    if (m_stripList.isEmpty())
        return -1;
    QList<QWidget *> others;
    for (QWidget *entry : m_stripList) {
        if (entry && entry != dragged)
            others.append(entry);
    }
    const QPoint centre = dragged->frameGeometry().center();
    const int nearestOther = nearestTo(centre, others);
    if (nearestOther < 0)
        return -1;
    QWidget *nearest = others.at(nearestOther);
    const int a = m_stripList.indexOf(dragged);
    const int b = m_stripList.indexOf(nearest);
    const bool left = centre.x() <= nearest->frameGeometry().center().x();
    int target;
    if (a < 0 || a > b)
        target = left ? b : b + 1;
    else
        target = left ? std::max(0, b - 1) : b;
    target = std::min(target, int(others.size()));
    others.insert(target, nullptr);
    layoutStrip(others);
    return target;
}

// A big tile may roam over the courseware and up to the strip; a small one gets the strip, the
// courseware below it and a little slack. The tile must be a six-seat one.
void VideoListComponent::setMoveLimit(QWidget *widget) const
{
    OVSixVideoView *tile = sixSeat(widget);
    const QRect ppt = DataSingleton::Instance()->getPPTRect();
    QRect limit;
    if (isBig(tile)) {
        limit = ppt;
        limit.setTopLeft(QPoint(std::min(ppt.left(), m_stripRect.left()), std::min(ppt.top(), m_stripRect.top())));
    } else {
        limit = m_stripRect;
        limit.setTopLeft(QPoint(m_stripRect.left() - kStripSlack, m_stripRect.top() - kStripSlack));
        limit.setBottomRight(QPoint(ppt.right() + kStripSlack, ppt.bottom()));
    }
    tile->setRectOfCanMove(limit);
}

void VideoListComponent::onMouseEvent(MouseEventType oMouseEventType, QMouseEvent *, QWidget *pWidget)
{
    OVSixVideoView *tile = sixSeat(pWidget);
    if (!tile)
        return;
    switch (oMouseEventType) {
    case MousePress: {
        // The main window's frame, in the coordinates its child tiles move in.
        if (QWidget *top = DataSingleton::Instance()->m_pTopWidget)
            tile->setRectOfCanMove(QRect(QPoint(0, 0), top->frameGeometry().size()));
        tile->raise();
        // Kept until the release, because the moves may change the tile's size in between.
        m_pressedBig = isBig(tile);
        break;
    }
    case MouseMove: {
        const bool big = isBig(tile);
        const QRect rect(tile->frameGeometry().topLeft(), tile->tileSize());
        const bool crossed = overlapsStrip(rect, big);
        if (big && crossed) {
            // The lists stay as they are, so a tile pulled back out before the release simply
            // grows big again.
            toSmallTile(tile);
        } else if (!big && crossed) {
            // The tile keeps its place in the strip list: the place stays free.
            tile->setTileSize(DataSingleton::Instance()->getBigVideoSize().toSize());
            layoutStrip();
        } else if (!big) {
            showDropGap(tile);
        }
        // Comes after the resizing, since the limit depends on the tile's present size.
        setMoveLimit(tile);
        break;
    }
    case MouseRelease: {
        const QRect rect = tile->frameGeometry();
        // Judged by the size at the press: a big tile dropped on the strip has usually been made
        // small by the moves, yet it still has to count as coming in.
        const bool crossed = overlapsStrip(rect, m_pressedBig);
        if (m_pressedBig && crossed) {
            insertByPosition(rect, tile);
            toSmallTile(tile);
            tile->setHoverLocked(false);
            // Must come before the lists are built for rearrange: stageOutWindowList would
            // otherwise report this tile as still out and make it big again.
            m_standOutList.removeAll(tile);
            emit intoStage(tile->userId(), tile->windowId());
            // A short pause between the stage change and the new window list.
            QThread::msleep(10);
            emit rearrange(uniqueStripWindowList(), stageOutWindowList());
        } else if (!m_pressedBig && crossed) {
            tile->setHoverLocked(true);
            // Out of the strip list before the layout, so that the remaining tiles close up.
            m_stripList.removeAll(tile);
            appendOnce(m_standOutList, tile);
            layoutStrip();
            toBigTile(tile);
            emit outStage(tile->userId(), tile->windowId(), relativePosition(tile));
        } else if (m_pressedBig) {
            // Still out, so neither list changes and only the new position is sent.
            emit outStageWindowMove(tile->userId(), tile->windowId(), relativePosition(tile));
        } else {
            // Taken out first because insertByPosition refuses a tile the strip already holds;
            // this also keeps the tile from being its own nearest neighbour.
            m_stripList.removeAll(tile);
            insertByPosition(tile->frameGeometry(), tile);
            emit rearrange(uniqueStripWindowList(), stageOutWindowList());
        }
        break;
    }
    }
}
