/*
 * Turns the Windows pointer messages of a pen into Qt tablet events and, where a widget accepts
 * the press, into mouse input as well. The native event filter passes each message to
 * handlePointerMessage, which fetches the pen data and calls the handler for entering, leaving,
 * pressing, releasing or moving. The handlers share two tables, the coordinate mapping of each
 * device and the state of the pointer in range, both filled when a pen enters, so later messages
 * depend on that one. A handler's true result means mouse input was made here and the message is
 * consumed; otherwise Windows goes on with it. The pointer functions must be loaded through
 * tabletSupportActive beforehand.
 */
#include <whiteboard/kistabletsupportwin8.h>

#include "pendevicemapping.h"
#include "penpointerstate.h"
#include "pointerinputfunctions.h"

#include <QApplication>
#include <QDebug>
#include <QHash>
#include <QTabletEvent>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

// Travels as the extra information of the mouse input sent from here, by which a receiver can tell
// it from other mouse input.
constexpr std::uintptr_t kPenMouseMarker = 0xFF515701;

// Built on first use and keyed by device handle. Entries outlive the pen's leaving, so
// registerPenDevice can compare a returning device with its earlier mapping.
QHash<HANDLE, PenDeviceMapping> &devices()
{
    static QHash<HANDLE, PenDeviceMapping> table;
    return table;
}

// Keyed by pointer id. onPenEnter empties it before adding its pointer, so it holds one entry at
// most.
QHash<UINT32, PenPointerState> &pointers()
{
    static QHash<UINT32, PenPointerState> table;
    return table;
}

QString rectText(const RECT &r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

// Null when the window handle does not belong to a Qt widget, so callers must test the result.
QWidget *widgetOf(HWND window)
{
    return QWidget::find(WId(reinterpret_cast<quintptr>(window)));
}

// A pop-up, else a modal widget, that is active and is neither the widget nor holds it.
bool blockedByOtherWidget(QWidget *widget)
{
    QWidget *other = QApplication::activePopupWidget();
    if (!other)
        other = QApplication::activeModalWidget();
    // A widget inside the active dialog is not blocked, because the dialog is its ancestor; a
    // widget behind that dialog is.
    return other && other != widget && !other->isAncestorOf(widget);
}

// Factor from physical to device independent pixels, for example 0.5 at a ratio of 2. A widget
// without a window handle of its own uses the application's ratio.
double oneOverRatioOf(QWidget *widget)
{
    QWindow *window = widget->windowHandle();
    return 1.0 / (window ? window->devicePixelRatio() : qApp->devicePixelRatio());
}

// Finds the innermost child at the pen's position. Physical pixels are scaled and cut to whole
// ones first: 301 at a factor of 0.5 becomes 150. With no child there the widget itself is the
// target, so the result is not null.
QWidget *childUnderPen(QWidget *widget, const POINTER_PEN_INFO &info, double oneOverDpr, bool logMissing)
{
    const QPoint point(int(info.pointerInfo.ptPixelLocationRaw.x * oneOverDpr),
                       int(info.pointerInfo.ptPixelLocationRaw.y * oneOverDpr));
    QWidget *child = widget->childAt(widget->mapFromGlobal(point));
    if (child)
        return child;
    if (logMissing)
        qDebug() << "No childQWidget at cursor position";
    return widget;
}

// Works out the linear map from the device's own coordinates to screen pixels. If either query
// fails, a mapping stored earlier stays as it was.
bool registerPenDevice(HANDLE device)
{
    const PointerInputFunctions &f = PointerInputFunctions::table();
    RECT deviceRect, displayRect;
    if (!f.getPointerDeviceRects(device, &deviceRect, &displayRect)) {
        qDebug() << "GetPointerDeviceRects failed";
        return false;
    }
    POINTER_DEVICE_INFO deviceInfo;
    if (!f.getPointerDevice(device, &deviceInfo)) {
        qDebug() << "GetPointerDevice failed";
        return false;
    }
    // Must be read before the next line, since operator[] inserts a missing entry.
    const bool known = devices().contains(device);
    PenDeviceMapping &mapping = devices()[device];
    const PenDeviceMapping old = mapping;
    // With a device rectangle 0 to 20000 wide and a display from 1920 to 3840, the scale is 0.096
    // and the offset 1920, so device x 10000 falls on pixel 2880.
    mapping.xScale = double(displayRect.right - displayRect.left) / double(deviceRect.right - deviceRect.left);
    mapping.yScale = double(displayRect.bottom - displayRect.top) / double(deviceRect.bottom - deviceRect.top);
    mapping.xOffset = displayRect.left - mapping.xScale * deviceRect.left;
    mapping.yOffset = displayRect.top - mapping.yScale * deviceRect.top;
    mapping.orientation = int(deviceInfo.displayOrientation);
    const bool changed = old.xScale != mapping.xScale || old.yScale != mapping.yScale
        || old.xOffset != mapping.xOffset || old.yOffset != mapping.yOffset || old.orientation != mapping.orientation;
    // The pen registers each time it comes into range, so the log is limited to new or changed
    // mappings.
    if (!known || changed)
        qDebug().noquote() << (known ? "Updated pen device" : "Registered pen device") << device << "with displayRect"
                           << rectText(displayRect) << "and deviceRect" << rectText(deviceRect) << "scale"
                           << mapping.xScale << mapping.yScale << "offset" << mapping.xOffset << mapping.yOffset
                           << "orientation" << mapping.orientation;
    return true;
}

// Translates one pen sample into a Qt event for the target. Values that the pen does not report,
// according to penMask, are given as 0.
QTabletEvent makePenTabletEvent(QWidget *target, QEvent::Type type, const POINTER_PEN_INFO &info,
                                const PenDeviceMapping &mapping, const PenPointerState &state)
{
    const POINTER_INFO &p = info.pointerInfo;
    // Uses the finer device coordinates instead of whole pixels, so the position keeps its
    // fraction for smooth strokes.
    const QPointF globalPosF((p.ptHimetricLocationRaw.x * mapping.xScale + mapping.xOffset) * state.oneOverDpr,
                             (p.ptHimetricLocationRaw.y * mapping.yScale + mapping.yOffset) * state.oneOverDpr);
    const QPoint globalPos = globalPosF.toPoint();
    // mapFromGlobal takes whole pixels, so the rounding difference is added back: 100.6 is mapped
    // as 101 and then corrected by -0.4.
    const QPointF localPosF = QPointF(target->mapFromGlobal(globalPos)) + (globalPosF - globalPos);
    const int pointer = (info.penFlags & PEN_FLAG_INVERTED) ? QTabletEvent::Eraser : QTabletEvent::Pen;

    // The button that changed, filled in for a press or release alone; a move keeps NoButton. An
    // unknown change is logged and counted as the left button.
    Qt::MouseButton button = Qt::NoButton;
    if (type == QEvent::TabletPress) {
        button = p.ButtonChangeType == POINTER_CHANGE_SECONDBUTTON_DOWN ? Qt::RightButton : Qt::LeftButton;
        if (p.ButtonChangeType != POINTER_CHANGE_FIRSTBUTTON_DOWN && p.ButtonChangeType != POINTER_CHANGE_SECONDBUTTON_DOWN)
            qWarning() << "WM_POINTER* sent unknown ButtonChangeType" << p.ButtonChangeType;
    } else if (type == QEvent::TabletRelease) {
        button = p.ButtonChangeType == POINTER_CHANGE_SECONDBUTTON_UP ? Qt::RightButton : Qt::LeftButton;
        if (p.ButtonChangeType != POINTER_CHANGE_FIRSTBUTTON_UP && p.ButtonChangeType != POINTER_CHANGE_SECONDBUTTON_UP)
            qWarning() << "WM_POINTER* sent unknown ButtonChangeType" << p.ButtonChangeType;
    }
    // The buttons held at this moment, independent of the one that changed. sendPenTabletEvent
    // tells a drag from a hover by them.
    Qt::MouseButtons buttons = Qt::NoButton;
    if (p.pointerFlags & POINTER_FLAG_FIRSTBUTTON)
        buttons |= Qt::LeftButton;
    if (p.pointerFlags & POINTER_FLAG_SECONDBUTTON)
        buttons |= Qt::RightButton;

    const int xTilt = (info.penMask & PEN_MASK_TILT_X) ? qBound(-60, int(info.tiltX), 60) : 0;
    const int yTilt = (info.penMask & PEN_MASK_TILT_Y) ? qBound(-60, int(info.tiltY), 60) : 0;
    qreal rotation = 0;
    if (info.penMask & PEN_MASK_ROTATION) {
        // Reverses the direction and brings the angle into -180 to 180: 90 becomes 270 and then
        // -90, while 270 becomes 90.
        rotation = 360.0 - info.rotation;
        if (rotation > 180.0)
            rotation -= 360.0;
    }
    // Scales to the 0 to 1 range of Qt: 512 gives 0.5.
    const qreal pressure = (info.penMask & PEN_MASK_PRESSURE) ? info.pressure / 1024.0 : 0;
    // Derived from the device handle in the same way as for proximity events, so a receiver can
    // match the two.
    const qint64 uniqueId = qint64(reinterpret_cast<std::intptr_t>(p.sourceDevice));
    return QTabletEvent(type, localPosF, globalPosF, QTabletEvent::Stylus, pointer, pressure, xTilt, yTilt, 0, rotation,
                        0, QGuiApplication::queryKeyboardModifiers(), uniqueId, button, buttons);
}

void synthesizeMouseButton(QEvent::Type type, Qt::MouseButton button, const POINTER_PEN_INFO &info)
{
    // The cursor goes first, because the button input carries no position and acts where the
    // cursor is. If moving it fails, no button is sent, so no click lands elsewhere.
    if (!SetCursorPos(info.pointerInfo.ptPixelLocationRaw.x, info.pointerInfo.ptPixelLocationRaw.y)) {
        qDebug() << "SetCursorPos failed, err" << GetLastError();
        return;
    }
    DWORD flag = 0;
    // A move matches none of the cases and returns: setting the cursor position was all it needed.
    if (type == QEvent::TabletPress && button == Qt::LeftButton)
        flag = MOUSEEVENTF_LEFTDOWN;
    else if (type == QEvent::TabletPress && button == Qt::RightButton)
        flag = MOUSEEVENTF_RIGHTDOWN;
    else if (type == QEvent::TabletRelease && button == Qt::LeftButton)
        flag = MOUSEEVENTF_LEFTUP;
    else if (type == QEvent::TabletRelease && button == Qt::RightButton)
        flag = MOUSEEVENTF_RIGHTUP;
    else
        return;
    INPUT input;
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    input.mi.dwExtraInfo = kPenMouseMarker;
    if (SendInput(1, &input, int(sizeof input)) != 1)
        qDebug() << "SendInput failed, err" << GetLastError();
}

// Delivers the event and decides whether mouse input follows. The result is true only when that
// step was taken, and it tells the filter to consume the message.
bool sendPenTabletEvent(QWidget *target, QEvent::Type type, const POINTER_PEN_INFO &info,
                        const PenDeviceMapping &mapping, const PenPointerState &state, bool synthesize)
{
    if (type != QEvent::TabletMove && type != QEvent::TabletPress && type != QEvent::TabletRelease)
        return false;
    QTabletEvent event = makePenTabletEvent(target, type, info, mapping, state);
    // Cleared so that acceptance has to come from a receiver and is not just the default of a new
    // event.
    event.setAccepted(false);
    event.setTimestamp(info.pointerInfo.dwTime);
    QCoreApplication::sendEvent(target, &event);
    // Used for older samples of a history: the widget gets them, but the cursor stays put.
    if (!synthesize)
        return false;
    // A hovering pen is left to Windows, which moves the cursor itself.
    if (type == QEvent::TabletMove && event.buttons() == Qt::NoButton)
        return false;
    // Nobody took the press, so the message goes on and Windows can make its own mouse press from
    // it.
    if (type == QEvent::TabletPress && !event.isAccepted())
        return false;
    // Moves and releases follow the outcome of the press and not their own accept flag. A mouse
    // press sent from here thus gets its release even when the widget ignores the release event.
    if (type == QEvent::TabletPress || state.widgetAcceptsPenEvent) {
        synthesizeMouseButton(type, event.button(), info);
        return true;
    }
    return false;
}

void sendPenProximityEvent(QEvent::Type type, const POINTER_PEN_INFO &info)
{
    const int pointer = (info.penFlags & PEN_FLAG_INVERTED) ? QTabletEvent::Eraser : QTabletEvent::Pen;
    const qint64 uniqueId = qint64(reinterpret_cast<std::intptr_t>(info.pointerInfo.sourceDevice));
    QTabletEvent event(type, QPointF(), QPointF(), QTabletEvent::Stylus, pointer, 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                       uniqueId, Qt::NoButton, Qt::NoButton);
    event.setAccepted(false);
    event.setTimestamp(info.pointerInfo.dwTime);
    // Proximity concerns the application and no single widget, so it is sent to qApp and carries
    // no position.
    QCoreApplication::sendEvent(qApp, &event);
}

// Starts tracking a pen. A pointer that is not primary is not entered in the table, so its later
// messages find no state and are dropped.
bool onPenEnter(const POINTER_PEN_INFO &info)
{
    const POINTER_INFO &p = info.pointerInfo;
    if (!(p.pointerFlags & POINTER_FLAG_PRIMARY)) {
        qDebug() << "Pointer" << p.pointerId << "of device" << p.sourceDevice << "is not flagged PRIMARY";
        return false;
    }
    // Repeated on each entry, so a changed display layout is picked up before the next stroke.
    registerPenDevice(p.sourceDevice);
    // Also discards a pointer whose leave message did not arrive, along with any capture it still
    // held.
    pointers().clear();
    PenPointerState state;
    state.hwnd = p.hwndTarget;
    state.deviceHandle = p.sourceDevice;
    pointers().insert(p.pointerId, state);
    sendPenProximityEvent(QEvent::TabletEnterProximity, info);
    return false;
}

bool onPenLeave(const POINTER_PEN_INFO &info)
{
    const UINT32 id = info.pointerInfo.pointerId;
    if (!pointers().contains(id)) {
        qDebug() << "Pointer" << id << "wasn't being handled";
        return false;
    }
    if (!devices().contains(info.pointerInfo.sourceDevice)) {
        qDebug() << "Device is gone from the registration???";
        // Removed even without a proximity event, so no stale state remains for this id.
        pointers().remove(id);
        return false;
    }
    sendPenProximityEvent(QEvent::TabletLeaveProximity, info);
    pointers().remove(id);
    return false;
}

// Begins a stroke: fixes its target widget and scale, sends the press and remembers whether mouse
// input was made. Moves and the release are handled according to what is stored here.
bool onPenDown(const POINTER_PEN_INFO &info)
{
    const UINT32 id = info.pointerInfo.pointerId;
    auto it = pointers().find(id);
    if (it == pointers().end()) {
        qDebug() << "Pointer" << id << "wasn't being handled";
        return false;
    }
    PenPointerState &state = it.value();
    state.hwnd = info.pointerInfo.hwndTarget;
    QWidget *widget = widgetOf(state.hwnd);
    if (!widget) {
        qDebug() << "HWND cannot be mapped to QWidget (what?)";
        return false;
    }
    // Kept for the whole stroke; deliverPenSample recomputes it only while nothing is captured.
    state.oneOverDpr = oneOverRatioOf(widget);
    QWidget *target = childUnderPen(widget, info, state.oneOverDpr, true);
    state.activeWidget = target;
    // Set before the blocking test, so a press outside an active dialog is still tracked and its
    // moves and release can be dropped up to the pen's lifting.
    state.isCaptured = true;
    if (blockedByOtherWidget(widget)) {
        state.isIgnoringCapture = true;
        qDebug() << "Pointer" << id << "is being captured but will be ignored";
        return false;
    }
    auto device = devices().constFind(info.pointerInfo.sourceDevice);
    if (device == devices().constEnd()) {
        qDebug() << "Device not registered???";
        return false;
    }
    const bool handled = sendPenTabletEvent(target, QEvent::TabletPress, info, device.value(), state, true);
    // False when the widget refused the press; the rest of the stroke is then left to Windows too.
    state.widgetAcceptsPenEvent = handled;
    return handled;
}

bool onPenUp(const POINTER_PEN_INFO &info)
{
    const UINT32 id = info.pointerInfo.pointerId;
    auto it = pointers().find(id);
    if (it == pointers().end()) {
        qDebug() << "Pointer" << id << "wasn't being handled";
        return false;
    }
    PenPointerState &state = it.value();
    if (!state.isCaptured) {
        qDebug() << "Pointer wasn't captured";
        return false;
    }
    // The press was not delivered to the widget, so its release is not either; the capture just
    // ends.
    if (state.isIgnoringCapture) {
        state.isCaptured = false;
        state.isIgnoringCapture = false;
        return false;
    }
    if (!state.activeWidget) {
        qDebug() << "Previously captured target has been deleted";
        state.isCaptured = false;
        return false;
    }
    auto device = devices().constFind(info.pointerInfo.sourceDevice);
    if (device == devices().constEnd()) {
        qDebug() << "Device not registered???";
        return false;
    }
    // Goes to the widget that got the press, wherever the pen is now. It reads
    // widgetAcceptsPenEvent, so that flag may be reset only afterwards.
    const bool handled = sendPenTabletEvent(state.activeWidget, QEvent::TabletRelease, info, device.value(), state, true);
    state.isCaptured = false;
    state.widgetAcceptsPenEvent = false;
    return handled;
}

// Sends one move sample. During a stroke it goes to the widget that got the press, even outside
// its bounds; a hovering pen goes to whatever lies under it, unless a pop-up or modal widget
// blocks that window.
bool deliverPenSample(const POINTER_PEN_INFO &info, const PenDeviceMapping &mapping, PenPointerState &state,
                      bool synthesize)
{
    QWidget *target = nullptr;
    if (state.isCaptured) {
        if (state.isIgnoringCapture || !state.activeWidget)
            return false;
        target = state.activeWidget;
    } else {
        QWidget *widget = widgetOf(info.pointerInfo.hwndTarget);
        if (!widget) {
            qDebug() << "HWND cannot be mapped to QWidget (what?)";
            return false;
        }
        if (blockedByOtherWidget(widget))
            return false;
        state.oneOverDpr = oneOverRatioOf(widget);
        target = childUnderPen(widget, info, state.oneOverDpr, false);
    }
    return sendPenTabletEvent(target, QEvent::TabletMove, info, mapping, state, synthesize);
}

// Windows can merge several moves into one message; each merged sample is delivered, so fast
// strokes keep their shape.
bool onPenUpdate(const POINTER_PEN_INFO &info)
{
    const UINT32 id = info.pointerInfo.pointerId;
    auto it = pointers().find(id);
    if (it == pointers().end())
        return false;
    auto device = devices().constFind(info.pointerInfo.sourceDevice);
    if (device == devices().constEnd()) {
        qDebug() << "Device not registered???";
        return false;
    }
    const UINT32 count = info.pointerInfo.historyCount;
    // The count includes the current sample, so 1 means there is no older one to fetch.
    if (count <= 1)
        return deliverPenSample(info, device.value(), it.value(), true);
    std::vector<POINTER_PEN_INFO> history(count);
    // Passed in as the capacity and set by the call to the number available, hence the smaller of
    // the two in the loop.
    UINT32 filled = count;
    if (!PointerInputFunctions::table().getPointerPenInfoHistory(id, &filled, history.data())) {
        qDebug() << "GetPointerPenInfoHistory failed";
        return false;
    }
    // Newest first: deliver from the oldest; only the newest may move the cursor.
    bool handled = false;
    // Three samples run as 2, 1, 0, with synthesize true for 0 alone. The delivery stands left of
    // the || so that it is not skipped once handled is true.
    for (int i = int(qMin(filled, count)) - 1; i >= 0; --i)
        handled = deliverPenSample(history[std::size_t(i)], device.value(), it.value(), i == 0) || handled;
    return handled;
}

bool handlePointerMessage(const MSG &msg)
{
    const PointerInputFunctions &f = PointerInputFunctions::table();
    if (!f.loaded) {
        qWarning() << "Windows 8 Pointer Input API functions not loaded";
        return false;
    }
    // The low word of wParam holds the pointer id in the pointer messages.
    const UINT32 id = UINT32(msg.wParam & 0xFFFF);
    POINTER_INPUT_TYPE type = PT_POINTER;
    if (!f.getPointerType(id, &type)) {
        qDebug() << "GetPointerType failed";
        return false;
    }
    // Touch and mouse pointers are left to the normal handling.
    if (type != PT_PEN)
        return false;
    POINTER_PEN_INFO info;
    if (!f.getPointerPenInfo(id, &info)) {
        qDebug() << "GetPointerPenInfo failed";
        return false;
    }
    switch (msg.message) {
    case WM_POINTERENTER:
        return onPenEnter(info);
    case WM_POINTERLEAVE:
        return onPenLeave(info);
    case WM_POINTERDOWN:
        return onPenDown(info);
    case WM_POINTERUP:
        return onPenUp(info);
    case WM_POINTERUPDATE:
        return onPenUpdate(info);
    case WM_POINTERCAPTURECHANGED:
        qDebug() << "FIXME: WM_POINTERCAPTURECHANGED isn't handled";
        return false;
    default:
        qDebug() << "I missed this message: " << msg.message;
        return false;
    }
}

} // namespace

// Loads the pointer functions and reports whether they are available. Until that has succeeded,
// handlePointerMessage turns each message down.
bool KisTabletSupportWin8::tabletSupportActive()
{
    return PointerInputFunctions::table().load();
}

bool KisTabletSupportWin8::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    // Qt names the message type, and the pointer can be read as an MSG for this kind.
    if (!result || !message || eventType != "windows_generic_MSG")
        return false;
    const MSG &msg = *static_cast<const MSG *>(message);
    switch (msg.message) {
    case WM_POINTERUPDATE:
    case WM_POINTERDOWN:
    case WM_POINTERUP:
    case WM_POINTERENTER:
    case WM_POINTERLEAVE:
    case WM_POINTERCAPTURECHANGED:
        // Consumed only when mouse input was made here; otherwise Windows would add its own for
        // the same action. In the other cases its processing must go on, or the pen would not act
        // as a mouse at all.
        if (handlePointerMessage(msg)) {
            *result = 0;
            return true;
        }
        return false;
    // Answered here with 0 for any window, so the query does not reach the window's own handling.
    case WM_TABLET_QUERYSYSTEMGESTURESTATUS:
        *result = 0;
        return true;
    default:
        return false;
    }
}
