/*
 * Turns the window system's tablet events into packets, queues them per open context and tells
 * each context's window by message; it also answers queries about the device. The application-wide
 * event filter is installed with the first context and removed with the last. A motion event runs
 * through toolOf(), packetOf() and sendToContexts(), and the window is expected to fetch the
 * packet with takePackets(). Tablet events sent to widgets while that message is handled pass the
 * same filter again, where trackConverted() records whether they were accepted, and that result
 * becomes the acceptance of the original event.
 */
#include "tabletdriver.h"

#include <QApplication>
#include <QScreen>
#include <QTabletEvent>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <cstring>

namespace {

// Tablet units per device pixel.
constexpr int kUnitsPerPixel = 10;
constexpr int kPressureMaximum = 1023;
const char16_t kDeviceName[] = u"Qt tablet events";

// Returns the size even when out is null, so a caller can ask for the size first. No buffer length
// is passed, so out must have room for size bytes.
UINT copyOut(void *out, const void *value, UINT size)
{
    if (out)
        std::memcpy(out, value, size);
    return size;
}

UINT cursorTypeOf(QTabletEvent::TabletDevice device)
{
    switch (device) {
    case QTabletEvent::Airbrush:
        return 0x0902;
    case QTabletEvent::FourDMouse:
        return 0x0004;
    case QTabletEvent::Puck:
        return 0x0006;
    case QTabletEvent::RotationStylus:
        return 0x0804;
    default:
        return 0x0802;
    }
}

// Qt numbers the right button 2 and the middle button 4, the reverse of the bits here, so the
// value cannot be passed through as it is. Left and right together give 0x5.
std::uint32_t buttonBitsOf(Qt::MouseButtons buttons)
{
    std::uint32_t bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= 0x1;
    if (buttons & Qt::MiddleButton)
        bits |= 0x2;
    if (buttons & Qt::RightButton)
        bits |= 0x4;
    return bits;
}

std::uint32_t rawOf(qreal value)
{
    // The bound comes before the scaling, so a negative tangential pressure becomes 0 rather than
    // a huge unsigned number. A value of 0.5 gives 511.5, rounded to 512.
    return std::uint32_t(qRound(qBound<qreal>(0, value, 1) * kPressureMaximum));
}

} // namespace

TabletDriver &TabletDriver::instance()
{
    static TabletDriver driver;
    return driver;
}

TabletDriver::Context *TabletDriver::find(HCTX context) const
{
    // The handle is only compared, not dereferenced, so an unknown or null one simply finds
    // nothing.
    for (const auto &open : m_contexts)
        if (open.get() == context)
            return open.get();
    return nullptr;
}

HCTX TabletDriver::open(HWND window, const LOGCONTEXTW &context, bool enabled)
{
    if (!window || !qApp)
        return nullptr;
    auto open = std::make_unique<Context>();
    open->window = window;
    open->record = context;
    open->enabled = enabled;
    // Only the step from no context to one installs the filter; close() undoes it on the way back
    // to none.
    if (m_contexts.empty())
        qApp->installEventFilter(this);
    m_contexts.push_back(std::move(open));
    return m_contexts.back().get();
}

bool TabletDriver::close(HCTX context)
{
    auto it = std::find_if(m_contexts.begin(), m_contexts.end(), [context](const auto &c) { return c.get() == context; });
    if (it == m_contexts.end())
        return false;
    m_contexts.erase(it);
    if (m_contexts.empty() && qApp)
        qApp->removeEventFilter(this);
    return true;
}

bool TabletDriver::enable(HCTX context, bool enabled)
{
    Context *open = find(context);
    if (open)
        open->enabled = enabled;
    return open;
}

bool TabletDriver::contextOf(HCTX context, LOGCONTEXTW *out) const
{
    const Context *open = find(context);
    // With a null out this is a plain test for whether the context is open.
    if (open && out)
        *out = open->record;
    return open;
}

int TabletDriver::queueSize(HCTX context) const
{
    const Context *open = find(context);
    return open ? open->queueSize : 0;
}

bool TabletDriver::setQueueSize(HCTX context, int size)
{
    Context *open = find(context);
    if (!open || size < 1 || size > 1024)
        return false;
    open->queueSize = size;
    // Shrinking drops the oldest packets: with five queued and a new size of 3, the first two go.
    while (int(open->queue.size()) > size)
        open->queue.pop_front();
    return true;
}

int TabletDriver::takePackets(HCTX context, int maximum, TabletPacket *out)
{
    Context *open = find(context);
    if (!open || !out)
        return 0;
    int count = 0;
    // Packets leave the queue as they are copied, oldest first; a maximum of 0 or less takes none.
    while (count < maximum && !open->queue.empty()) {
        out[count++] = open->queue.front();
        open->queue.pop_front();
    }
    return count;
}

QRect TabletDriver::desktop() const
{
    QRect area;
    for (QScreen *screen : QGuiApplication::screens())
        area |= screen->geometry();
    // One ratio scales the whole union of screens, and packetOf() uses the same one, so positions
    // and reported extents agree. A single 1920x1080 area at ratio 2 becomes 3840x2160.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    return QRect((area.topLeft() * ratio), area.size() * ratio);
}

LOGCONTEXTW TabletDriver::defaultContext() const
{
    LOGCONTEXTW context;
    const char16_t name[] = u"Qt tablet context";
    std::copy(std::begin(name), std::end(name), context.lcName);
    const QRect area = desktop();
    context.lcPktData = TABLET_PACKET_DATA;
    context.lcMoveMask = TABLET_PACKET_DATA;
    // A desktop 1920 device pixels wide is reported as 19200 units. Output extents equal input
    // extents, and packetOf() produces positions on this same scale.
    context.lcInExtX = area.width() * kUnitsPerPixel;
    context.lcInExtY = area.height() * kUnitsPerPixel;
    context.lcInExtZ = kPressureMaximum + 1;
    context.lcOutExtX = context.lcInExtX;
    context.lcOutExtY = context.lcInExtY;
    context.lcOutExtZ = context.lcInExtZ;
    context.lcSysOrgX = area.x();
    context.lcSysOrgY = area.y();
    context.lcSysExtX = area.width();
    context.lcSysExtY = area.height();
    return context;
}

UINT TabletDriver::info(UINT category, UINT index, void *out) const
{
    if ((category == WTI_DEFSYSCTX || category == WTI_DEFCONTEXT) && index == 0) {
        const LOGCONTEXTW context = defaultContext();
        return copyOut(out, &context, sizeof context);
    }
    if (category == WTI_DEVICES) {
        const AXIS pressure{0, kPressureMaximum, 0, 0};
        switch (index) {
        case DVC_NAME:
            return copyOut(out, kDeviceName, sizeof kDeviceName);
        case DVC_NPRESSURE:
        case DVC_TPRESSURE:
            return copyOut(out, &pressure, sizeof pressure);
        case DVC_ORIENTATION: {
            // Azimuth, altitude and twist in tenths of a degree, resolution 3600 per turn (fixed point).
            const AXIS axes[3] = {{0, 3599, 2, 3600 << 16}, {-900, 900, 2, 3600 << 16}, {0, 3599, 2, 3600 << 16}};
            return copyOut(out, axes, sizeof axes);
        }
        default:
            return 0;
        }
    }
    // The three cursor categories map to m_tools by the index that toolOf() returns: 0 cursor, 1
    // pen or other, 2 eraser. A tool not yet seen reports the defaults of Tool.
    if (category >= WTI_CURSORS && category < WTI_CURSORS + 3) {
        const Tool &tool = m_tools[category - WTI_CURSORS];
        switch (index) {
        case CSR_SYSBTNMAP: {
            std::uint8_t map[32] = {1, 2, 4};
            return copyOut(out, map, sizeof map);
        }
        case CSR_PHYSID:
            return copyOut(out, &tool.physicalId, sizeof tool.physicalId);
        case CSR_TYPE:
            return copyOut(out, &tool.type, sizeof tool.type);
        default:
            return 0;
        }
    }
    return 0;
}

// Besides choosing the index, this stores the type and id of the tool, so info() describes the one
// last seen in that slot.
int TabletDriver::toolOf(const QTabletEvent *event)
{
    int cursor = 1;
    if (event->pointerType() == QTabletEvent::Eraser)
        cursor = 2;
    else if (event->pointerType() == QTabletEvent::Cursor)
        cursor = 0;
    m_tools[cursor].type = cursorTypeOf(event->deviceType());
    m_tools[cursor].physicalId = UINT(event->uniqueId() & 0xFFFFFFFF);
    return cursor;
}

TabletPacket TabletDriver::packetOf(const QTabletEvent *event, int cursor) const
{
    TabletPacket packet;
    packet.time = std::uint32_t(event->timestamp());
    packet.cursor = std::uint32_t(cursor);
    const QRect area = desktop();
    const qreal ratio = qApp->devicePixelRatio();
    // The floating-point position keeps fractions of a pixel: x 100.5 at ratio 2 on a desktop
    // starting at 0 gives 2010. Subtracting the corner makes positions count from the desktop's
    // left edge, even when that is negative.
    packet.x = qRound((event->globalPosF().x() * ratio - area.x()) * kUnitsPerPixel);
    packet.y = qRound((event->globalPosF().y() * ratio - area.y()) * kUnitsPerPixel);
    // Proximity packets carry only time, cursor and position.
    if (event->type() == QEvent::TabletEnterProximity || event->type() == QEvent::TabletLeaveProximity)
        return packet;
    packet.buttons = buttonBitsOf(event->buttons());
    packet.z = event->z();
    packet.normalPressure = rawOf(event->pressure());
    packet.tangentPressure = rawOf(event->tangentialPressure());
    // Orientation from the tilts: tan(x tilt) = sin(azimuth) / tan(altitude) and
    // tan(y tilt) = -cos(azimuth) / tan(altitude).
    const qreal tx = qTan(qDegreesToRadians(qreal(event->xTilt())));
    const qreal ty = qTan(qDegreesToRadians(qreal(event->yTilt())));
    const qreal lean = qSqrt(tx * tx + ty * ty);
    if (lean > 0) {
        // An x tilt of 45 degrees with no y tilt gives tx 1 and ty 0, so azimuth 900 and altitude
        // 450 in tenths of a degree. The arc tangent runs from -180 to 180, hence the shift of
        // negative results.
        qreal azimuth = qRadiansToDegrees(qAtan2(tx, -ty));
        if (azimuth < 0)
            azimuth += 360;
        // The remainder catches rounding up to a full turn: 359.97 degrees rounds to 3600 and must
        // become 0.
        packet.azimuth = qRound(azimuth * 10) % 3600;
        packet.altitude = qRound(qRadiansToDegrees(qAtan(1 / lean)) * 10);
    } else {
        // An upright tool has no lean to divide by; its altitude is 90 degrees and its azimuth
        // stays unset.
        packet.altitude = 900;
    }
    // Twist counts the opposite way to Qt's rotation: 30 degrees gives 690, then 330, stored as
    // 3300. Starting from 720 keeps the result positive for negative rotations and for those up to
    // two turns.
    packet.twist = qRound(std::fmod(720.0 - event->rotation(), 360.0) * 10) % 3600;
    return packet;
}

void TabletDriver::sendToContexts(UINT message, const TabletPacket *packet, LPARAM proximity)
{
    // A window can close its context while it handles a message: walk a copy of the handles.
    std::vector<HCTX> handles;
    for (const auto &open : m_contexts)
        if (open->enabled)
            handles.push_back(open.get());
    for (HCTX handle : handles) {
        // Looked up afresh for each handle, since a window served earlier in this loop may have
        // closed this context.
        Context *open = find(handle);
        if (!open)
            continue;
        // A context opened while the tool was near learns of it before the tool's first packet.
        if (message == WT_PACKET && !open->toolNear && packet) {
            open->toolNear = true;
            // This copy belongs to the proximity message; the one for WT_PACKET is queued
            // separately below.
            open->queue.push_back(*packet);
            SendMessageW(open->window, WT_PROXIMITY, WPARAM(handle), LPARAM(0x00010001));
            // The window may have closed the context while it handled the message, so the old
            // pointer must not be used again.
            if (!(open = find(handle)))
                continue;
        }
        // A leave clears the flag, so a later motion packet that comes without an entry announces
        // the tool again.
        if (message == WT_PROXIMITY)
            open->toolNear = proximity != 0;
        // A full queue keeps its old packets and drops the new one, but the message is still sent.
        if (packet && int(open->queue.size()) < open->queueSize)
            open->queue.push_back(*packet);
        // The two messages place the handle differently: WT_PACKET has it in the last argument
        // after the serial, WT_PROXIMITY in the one before.
        if (message == WT_PACKET)
            SendMessageW(open->window, WT_PACKET, WPARAM(m_serial), LPARAM(handle));
        else
            SendMessageW(open->window, WT_PROXIMITY, WPARAM(handle), proximity);
    }
}

void TabletDriver::takeProximity(QTabletEvent *event, bool entering)
{
    if (entering) {
        // The window reads the tool's first packet to learn which cursor came near.
        const TabletPacket packet = packetOf(event, toolOf(event));
        sendToContexts(WT_PROXIMITY, &packet, LPARAM(0x00010001));
    } else {
        sendToContexts(WT_PROXIMITY, nullptr, 0);
    }
}

bool TabletDriver::takeMotion(QObject *, QTabletEvent *event)
{
    const TabletPacket packet = packetOf(event, toolOf(event));
    ++m_serial;
    ++m_depth;
    // Handling a packet can run nested event processing that brings another motion event. Saving
    // the outer result keeps the inner event from overwriting it, and m_depth is a counter for the
    // same reason.
    const bool outerAccepted = m_accepted;
    m_accepted = false;
    sendToContexts(WT_PACKET, &packet, 0);
    // What no widget took goes on as mouse input, as Qt does for an ignored tablet event.
    event->setAccepted(m_accepted);
    m_accepted = outerAccepted;
    --m_depth;
    // The event stops here whether accepted or not; the acceptance set above carries the outcome
    // back to Qt.
    return true;
}

bool TabletDriver::trackConverted(QWidget *receiver, QTabletEvent *event)
{
    // The sendEvent() below passes through this filter again; returning false lets that delivery
    // reach the widget.
    if (m_delivering)
        return false;
    // Qt hands an ignored event on to the parents; the delivery below already did.
    if (m_pPropagating && receiver == m_pPropagating->parentWidget()) {
        // The walk up the parents ends at a window or at a widget that blocks mouse propagation,
        // so nothing is left to expect after it.
        m_pPropagating = receiver->isWindow() || receiver->testAttribute(Qt::WA_NoMousePropagation) ? nullptr
                                                                                                       : receiver;
        // Left ignored so that Qt goes on to the next parent, which is swallowed here in turn.
        event->setAccepted(false);
        return true;
    }
    m_pPropagating = nullptr;
    m_delivering = true;
    QCoreApplication::sendEvent(receiver, event);
    m_delivering = false;
    const bool accepted = event->isAccepted();
    // One packet can lead to several deliveries, and a single accepted one is enough.
    m_accepted = m_accepted || accepted;
    if (!accepted && !receiver->isWindow() && !receiver->testAttribute(Qt::WA_NoMousePropagation))
        m_pPropagating = receiver;
    return true;
}

bool TabletDriver::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease: {
        auto *tablet = static_cast<QTabletEvent *>(event);
        // System events are taken at the QWindow; a spontaneous event at any other object passes
        // through untouched.
        if (event->spontaneous())
            return watched->isWindowType() ? takeMotion(watched, tablet) : false;
        // Events sent by the program count only while a packet is being handled; at other times
        // they take their normal way.
        if (m_depth > 0 && watched->isWidgetType())
            return trackConverted(static_cast<QWidget *>(watched), tablet);
        return false;
    }
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
        if (!event->spontaneous() || watched != qApp)
            return false;
        takeProximity(static_cast<QTabletEvent *>(event), event->type() == QEvent::TabletEnterProximity);
        return true;
    default:
        return false;
    }
}
