/*
 * Turns Wintab driver messages into Qt tablet events. create() opens a context on a message-only
 * window, and setCurrent() names the object to which tabletWindowProc hands messages. A proximity
 * notice picks the tool through switchCursor, which finds or adds its device record. Packet
 * notices are then read in batches, converted to position, pressure and tilt, and sent on by
 * deliverTabletEvent; until a tool has been picked, packets are dropped. Button state, press
 * target and packet buffer live in one static state shared by successive support objects.
 */
#include "qwindowstabletsupport.h"
#include "wintabfunctions.h"

#include <QApplication>
#include <QDebug>
#include <QPointer>
#include <QScreen>
#include <QTabletEvent>
#include <QWidget>
#include <QtMath>

#include <vector>

namespace {

const char16_t kWindowName[] = u"TabletDummyWindow";

// Shared by the support objects that are created in turn.
struct TabletState
{
    QWindowsTabletSupport *current = nullptr;
    std::uint32_t oldButtons = 0;
    std::uint32_t currentButtons = 0;
    // Pixel ratio of the last active window, kept for packets that arrive while no window of the
    // application is active.
    qreal lastRatio = 1.0;
    // Both targets are set by a press and hold the stroke to one window and widget even when the
    // pen leaves them. As QPointers they turn null if the widget is destroyed meanwhile.
    QPointer<QWidget> targetWindow;
    QPointer<QWidget> targetWidget;
    // Receives one batch at a time; the next call of onPackets overwrites it.
    TabletPacket packets[TABLET_QUEUE_SIZE];
    TabletButtonMapper mapper;
};

TabletState &state()
{
    static TabletState s;
    return s;
}

HWND createTabletMessageWindow()
{
    WNDCLASSEXW windowClass;
    windowClass.cbSize = 48;
    windowClass.lpfnWndProc = tabletWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = kWindowName;
    // Failure only warns and creation is still tried, since a class registered by an earlier call
    // can be used again.
    if (!RegisterClassExW(&windowClass))
        qWarning().noquote() << "Registering tablet fake window class failed." << "error" << GetLastError();
    return CreateWindowExW(0, kWindowName, kWindowName, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// An open popup, then a modal widget, takes the pen wherever it is on the screen. Otherwise it is
// the top-level window under the point, or null when none of the application's windows is there.
QWidget *widgetAt(const QPointF &globalPosF)
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *top = QApplication::topLevelAt(globalPosF.toPoint());
    return top ? top->window() : nullptr;
}

// Sends one event and keeps the press targets up to date. A press locks window and widget, the
// following moves go to that widget, and a release or an event without buttons unlocks them.
void deliverTabletEvent(QWidget *w, const QPointF &localPosF, const QPointF &globalPosF, int device, int pointer,
                        Qt::MouseButton button, Qt::MouseButtons buttons, qreal pressure, int xTilt, int yTilt,
                        qreal tangentialPressure, qreal rotation, int z, qint64 uniqueId,
                        Qt::KeyboardModifiers modifiers, QEvent::Type type, ulong time)
{
    TabletState &s = state();
    // Handled before the null check on w, so that a lock ends even when there is no window to
    // deliver to.
    if (type == QEvent::TabletPress) {
        s.targetWindow = w;
        qDebug() << "Locking target window" << w;
    } else if ((type == QEvent::TabletRelease || buttons == Qt::NoButton) && s.targetWindow) {
        qDebug() << "Releasing target window" << s.targetWindow.data();
        s.targetWindow = nullptr;
    }
    if (!w)
        return;
    const QPoint localPos = localPosF.toPoint();
    const QPoint globalPos = globalPosF.toPoint();
    if (type == QEvent::TabletPress) {
        QWidget *child = w->childAt(localPos);
        // A press on a bare part of the window targets the window itself, whereas hovering there
        // finds no child and sends nothing.
        s.targetWidget = child ? child : w;
    }
    // Read before the target is cleared below, so that the release still reaches the widget that
    // got the press.
    QWidget *receiver = s.targetWidget ? s.targetWidget.data() : w->childAt(localPos);
    if ((type == QEvent::TabletRelease || buttons == Qt::NoButton) && s.targetWidget) {
        qDebug() << "releasing tablet target" << s.targetWidget.data();
        s.targetWidget = nullptr;
    }
    if (!receiver) {
        s.targetWidget = nullptr;
        s.targetWindow = nullptr;
        return;
    }
    // mapFromGlobal works on whole pixels here, so the fraction lost by rounding is added back:
    // for a global x of 100.4, 100 is mapped and 0.4 added.
    const QPointF position = QPointF(receiver->mapFromGlobal(globalPos)) + (globalPosF - globalPos);
    QTabletEvent event(type, position, globalPosF, device, pointer, pressure, xTilt, yTilt, tangentialPressure,
                       rotation, z, modifiers, uniqueId, button, buttons);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(receiver, &event);
    // A widget that ignores the event loses its hold, and later moves go to whichever child is
    // under the pen. The window stays locked.
    if (!event.isAccepted())
        s.targetWidget = nullptr;
}

} // namespace

QWindowsTabletSupport::QWindowsTabletSupport(HWND window, HCTX context)
    : m_window(window)
    , m_context(context)
{
    AXIS orientation[3];
    WintabFunctions::table().wTInfo(WTI_DEVICES, DVC_ORIENTATION, orientation);
    // The first two orientation axes are azimuth and altitude. Tilt is computed from both, so both
    // need a resolution other than zero.
    m_tiltSupport = orientation[0].axResolution && orientation[1].axResolution;
}

QWindowsTabletSupport::~QWindowsTabletSupport()
{
    // The context goes before the window it sends its messages to.
    WintabFunctions::table().wTClose(m_context);
    DestroyWindow(m_window);
    // Only this object's own entry is cleared, so destroying an old support after a new one was
    // made current leaves the new one in place.
    if (state().current == this)
        state().current = nullptr;
}

QWindowsTabletSupport *QWindowsTabletSupport::current()
{
    return state().current;
}

void QWindowsTabletSupport::setCurrent(QWindowsTabletSupport *support)
{
    state().current = support;
}

// The result is not made current here. Until the caller passes it to setCurrent, its messages get
// default handling and no events are sent.
QWindowsTabletSupport *QWindowsTabletSupport::create()
{
    const WintabFunctions &f = WintabFunctions::table();
    HWND window = createTabletMessageWindow();
    LOGCONTEXTW context;
    // Starts from the driver's default system context, so only the fields changed below differ
    // from the user's settings.
    f.wTInfo(WTI_DEFSYSCTX, 0, &context);
    context.lcOptions |= CXO_MESSAGES | CXO_CSRMESSAGES;
    // The chosen fields decide the layout of each packet the driver writes, so this mask and
    // TabletPacket must change together.
    context.lcPktData = context.lcMoveMask = TABLET_PACKET_DATA;
    // Zero asks for absolute values in all fields, not changes since the last packet.
    context.lcPktMode = 0;
    context.lcOutOrgX = context.lcOutOrgY = 0;
    context.lcOutExtX = context.lcInExtX;
    // The opposite sign flips the y axis: Wintab counts upwards from the bottom, the screen
    // downwards from the top.
    context.lcOutExtY = -context.lcInExtY;
    HCTX handle = f.wTOpen(window, &context, 1);
    if (!handle) {
        qDebug() << "QWindowsTabletSupport::create" << "Unable to open tablet.";
        DestroyWindow(window);
        return nullptr;
    }
    const int currentQueueSize = f.wTQueueSizeGet(handle);
    // A refused size can leave the context without any queue, so the former size is asked for
    // again. Only when that fails too is the tablet given up; if the size already fits, nothing is
    // set.
    if (currentQueueSize != TABLET_QUEUE_SIZE && !f.wTQueueSizeSet(handle, TABLET_QUEUE_SIZE)
        && !f.wTQueueSizeSet(handle, currentQueueSize)) {
        qWarning() << "Unable to set queue size on tablet. The tablet will not work.";
        f.wTClose(handle);
        DestroyWindow(window);
        return nullptr;
    }
    qDebug().nospace() << "Opened tablet context " << handle << " on window " << window << "changed packet queue size "
                       << currentQueueSize << "->" << TABLET_QUEUE_SIZE;
    return new QWindowsTabletSupport(window, handle);
}

// Gives the index in m_devices, or -1 for a tool not met before.
int QWindowsTabletSupport::findTabletDevice(qint64 uniqueId) const
{
    for (int i = 0; i < m_devices.size(); ++i)
        if (m_devices.at(i).uniqueId == uniqueId)
            return i;
    return -1;
}

// Collects the ranges needed to scale this tool's packets: pressure limits from the device of the
// open context, axis extents and screen area from the default context.
TabletDeviceRecord QWindowsTabletSupport::makeTabletDeviceRecord(qint64 uniqueId, std::uint32_t cursorType) const
{
    const WintabFunctions &f = WintabFunctions::table();
    TabletDeviceRecord record;
    record.uniqueId = uniqueId;
    // Without WTGetW the first device's axes stand in for the context's own.
    LOGCONTEXTW open;
    if (f.wTGet)
        f.wTGet(m_context, &open);
    AXIS pressure, tangent;
    f.wTInfo(WTI_DEVICES + open.lcDevice, DVC_NPRESSURE, &pressure);
    record.minPressure = pressure.axMin;
    record.maxPressure = pressure.axMax;
    f.wTInfo(WTI_DEVICES + open.lcDevice, DVC_TPRESSURE, &tangent);
    record.minTanPressure = tangent.axMin;
    record.maxTanPressure = tangent.axMax;
    LOGCONTEXTW defaults;
    f.wTInfo(WTI_DEFCONTEXT, 0, &defaults);
    record.maxX = defaults.lcInExtX - defaults.lcInOrgX;
    record.maxY = defaults.lcInExtY - defaults.lcInOrgY;
    record.maxZ = defaults.lcInExtZ - defaults.lcInOrgZ;
    record.currentDevice = tabletDeviceKind(cursorType);
    QRect desktop;
    // The union of Qt's screens is only logged for comparison; positions are mapped to the
    // driver's own system rectangle.
    for (QScreen *screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    record.desktopArea = QRect(defaults.lcSysOrgX, defaults.lcSysOrgY, defaults.lcSysExtX, defaults.lcSysExtY);
    qDebug() << "qtDesktopRect" << "=" << desktop;
    qDebug() << "wintabDesktopRect" << "=" << record.desktopArea;
    return record;
}

// Makes the tool with this cursor number current. A tool seen for the first time gets a record
// with its ranges and button map; a known one reuses its record, so the driver is not asked for
// these again.
void QWindowsTabletSupport::switchCursor(std::uint32_t cursor)
{
    const WintabFunctions &f = WintabFunctions::table();
    std::uint32_t physicalId = 0;
    std::uint32_t cursorType = 0;
    f.wTInfo(WTI_CURSORS + cursor, CSR_PHYSID, &physicalId);
    f.wTInfo(WTI_CURSORS + cursor, CSR_TYPE, &cursorType);
    // The type goes into the high half and the physical id into the low half. The mask drops bits
    // 0 and 3 of the type: type 0x823 with id 0x1234 gives 0x82200001234, and type 0x822 with the
    // same id gives the same device.
    const qint64 uniqueId = (qint64(cursorType & 0xFF6) << 32) | physicalId;
    m_currentDevice = findTabletDevice(uniqueId);
    if (m_currentDevice < 0) {
        // The size before the append is the index of the new record.
        m_currentDevice = m_devices.size();
        m_devices.push_back(makeTabletDeviceRecord(uniqueId, cursorType));
        std::uint8_t buttonMap[32] = {};
        f.wTInfo(WTI_CURSORS + cursor, CSR_SYSBTNMAP, buttonMap);
        TabletDeviceRecord &record = m_devices.last();
        // The keys are button bits, not button numbers: 1, 2 and 4 stand for the first three
        // entries of the driver's map.
        record.buttonsMap[1] = buttonMap[0];
        record.buttonsMap[2] = buttonMap[1];
        record.buttonsMap[4] = buttonMap[2];
    }
    // Set on each switch, also for a known device, because cursors that share one device id can
    // differ in pointer type.
    m_devices[m_currentDevice].currentPointerType = tabletPointerKind(cursor);
    // The mapper is shared, so it must get this device's map before further packets are read.
    state().mapper.setButtonMap(m_devices.at(m_currentDevice).buttonsMap);
    m_currentCursor = cursor;

    // Once turned on the workaround stays on, and the name is no longer asked for.
    if (m_eraserWorkaround)
        return;
    // The name buffer holds at least 1025 characters, more when the driver says its name is
    // longer, so that no name writes past it.
    const UINT needed = f.wTInfo(WTI_DEVICES, DVC_NAME, nullptr);
    std::vector<WCHAR> name(qMax<std::size_t>(1025, needed / sizeof(WCHAR) + 1), 0);
    const UINT written = f.wTInfo(WTI_DEVICES, DVC_NAME, name.data());
    // The driver counts bytes: 2048 bytes are 1024 wide characters. A longer name is cut to 1023
    // characters, enough for the comparison below.
    if (written > 2048) {
        qWarning() << "WINTAB WARNING: tablet name is too long!" << written;
        name[1023] = 0;
    }
    const QString deviceName = QString::fromUtf16(name.data());
    qDebug() << "DVC_NAME =" << deviceName;
    if (deviceName == QLatin1String("N-trig DuoSense device") || deviceName == QLatin1String("Microsoft device")) {
        qDebug() << "This looks like a Surface Pro 3. Enabling eraser workaround.";
        m_eraserWorkaround = true;
    }
}

// Goes to the application object, as entering or leaving range concerns no single widget. With no
// tool known the event carries an unknown pointer and id 0.
void QWindowsTabletSupport::sendProximityEvent(QEvent::Type type)
{
    const bool known = m_currentDevice >= 0 && m_currentDevice < m_devices.size();
    const int pointer = known ? m_devices.at(m_currentDevice).currentPointerType : int(QTabletEvent::UnknownPointer);
    const qint64 uniqueId = known ? m_devices.at(m_currentDevice).uniqueId : 0;
    QTabletEvent event(type, QPointF(), QPointF(), QTabletEvent::NoDevice, pointer, 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                       uniqueId, Qt::NoButton, Qt::NoButton);
    QCoreApplication::sendEvent(qApp, &event);
}

bool QWindowsTabletSupport::onProximity(WPARAM, LPARAM lParam)
{
    // The low word is non-zero when the tool enters the context and zero when it leaves.
    if (lParam & 0xFFFF) {
        TabletPacket packet;
        // Takes one packet off the queue just to learn which cursor came near; its position and
        // pressure are not delivered. Without a packet the tool stays unknown and the message is
        // left to default handling.
        if (!WintabFunctions::table().wTPacketsGet(m_context, 1, &packet))
            return false;
        switchCursor(packet.cursor);
        sendProximityEvent(QEvent::TabletEnterProximity);
    } else {
        // A leave notice can come before any tool was seen: then it names no device.
        sendProximityEvent(QEvent::TabletLeaveProximity);
    }
    return true;
}

// Reads the waiting packets and sends an event for each that finds a window. False means nothing
// was handled, either because the queue was empty or because no tool is known; in the second case
// the packets are already gone from the queue.
bool QWindowsTabletSupport::onPackets()
{
    TabletState &s = state();
    const int count = WintabFunctions::table().wTPacketsGet(m_context, TABLET_QUEUE_SIZE, s.packets);
    if (!count || m_currentDevice < 0)
        return false;

    // A copy, not a reference: switchCursor below may append to m_devices and move its elements.
    TabletDeviceRecord record = m_devices.at(m_currentDevice);
    int device = record.currentDevice;
    int pointer = record.currentPointerType;
    if (QWidget *active = QApplication::activeWindow())
        s.lastRatio = active->devicePixelRatio();
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();

    for (int i = 0; i < count; ++i) {
        const TabletPacket &packet = s.packets[i];
        // Updated before any packet is skipped, so that the next one is compared with its true
        // predecessor.
        s.oldButtons = s.currentButtons;
        s.currentButtons = packet.buttons;
        const bool changed = s.oldButtons != s.currentButtons;
        // The masks are compared as numbers: going from 1 to 3 adds a button and is a press, from
        // 3 back to 1 a release.
        const bool pressed = changed && s.currentButtons > s.oldButtons;
        const bool released = changed && s.currentButtons < s.oldButtons;
        Qt::MouseButton button = Qt::NoButton;
        Qt::MouseButtons buttons = Qt::NoButton;
        s.mapper.map(s.oldButtons, s.currentButtons, modifiers, &button, &buttons);
        QEvent::Type type = QEvent::TabletMove;
        // A change that maps to no Qt button stays a move, so no press or release goes out without
        // a button.
        if (pressed && button != Qt::NoButton)
            type = QEvent::TabletPress;
        else if (released && button != Qt::NoButton)
            type = QEvent::TabletRelease;

        const int z = device == QTabletEvent::FourDMouse ? packet.z : 0;
        // Each event carries the previous packet's position.
        const QPointF globalPosF = m_oldGlobalPosF / s.lastRatio;
        m_oldGlobalPosF = record.mapToArea(packet.x, packet.y, record.desktopArea);
        const QPoint globalPos = globalPosF.toPoint();

        // During a stroke the window locked by the press wins over the one now under the pen.
        QWidget *w = s.targetWindow ? s.targetWindow.data() : widgetAt(globalPosF);
        if (!w)
            continue;
        const QPoint localPos = w->mapFromGlobal(globalPos);
        const QPointF delta = globalPosF - globalPos;
        const QPointF localPosF = globalPosF + QPointF(localPos - globalPos) + delta;

        // Pressure counts only while a button is down, the tip included, so a hovering pen reports
        // 0 whatever the driver sends.
        const qreal pressure = packet.buttons && (pointer == QTabletEvent::Pen || pointer == QTabletEvent::Eraser)
            ? record.normalPressure(packet.normalPressure)
            : 0;
        const qreal tangential = device == QTabletEvent::Airbrush ? record.tangentialPressure(packet.tangentPressure) : 0;
        int xTilt = 0;
        int yTilt = 0;
        qreal rotation = 0;
        if (m_tiltSupport) {
            // Angles come in tenths of a degree: azimuth 900 and altitude 595 are 90 and 59.5
            // degrees. That gives an xTilt of 30, cut from 30.5, and a yTilt of 0. The altitude's
            // sign is dropped, so an inverted tool tilts like an upright one.
            const double azimuth = packet.azimuth / 10.0 * 0.017453292519943295;
            const double tanAltitude = std::tan(std::abs(packet.altitude / 10.0) * 0.017453292519943295);
            xTilt = int(std::atan(std::sin(azimuth) / tanAltitude) * 57.29577951308232);
            yTilt = int(-std::atan(std::cos(azimuth) / tanAltitude) * 57.29577951308232);
            // Turns the twist round and brings it to at most 180: a twist of 900 gives 270 and
            // then -90, a twist of 2700 gives 90.
            rotation = 360.0 - packet.twist / 10.0;
            if (rotation > 180.0)
                rotation -= 360.0;
        }

        // On these devices the tool can change between packets without a proximity notice. The old
        // tool is released and the new one pressed, so that a widget sees two separate strokes;
        // the packet's ordinary event then follows as a third.
        if (m_eraserWorkaround && packet.cursor != m_currentCursor) {
            qDebug() << "Got an inline tool switch.";
            deliverTabletEvent(w, localPosF, globalPosF, device, pointer, button, buttons, pressure, xTilt, yTilt,
                               tangential, rotation, z, record.uniqueId, modifiers, QEvent::TabletRelease,
                               packet.time);
            // Also updates m_currentCursor, so the next packet of the same tool does not count as
            // another switch. The local copies must be read again after it.
            switchCursor(packet.cursor);
            record = m_devices.at(m_currentDevice);
            device = record.currentDevice;
            pointer = tabletPointerKind(packet.cursor);
            deliverTabletEvent(w, localPosF, globalPosF, device, pointer, button, buttons, pressure, xTilt, yTilt,
                               tangential, rotation, z, record.uniqueId, modifiers, QEvent::TabletPress, packet.time);
        }
        deliverTabletEvent(w, localPosF, globalPosF, device, pointer, button, buttons, pressure, xTilt, yTilt,
                           tangential, rotation, z, record.uniqueId, modifiers, type, packet.time);
    }
    // True once a batch was read for a known tool, even if no widget received an event.
    return true;
}

// Messages that come while no support is current, or that the support does not handle, go on to
// the default procedure.
LRESULT tabletWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    QWindowsTabletSupport *support = QWindowsTabletSupport::current();
    if (support) {
        if (message == WT_PACKET && support->onPackets())
            return 0;
        if (message == WT_PROXIMITY && support->onProximity(wParam, lParam))
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
