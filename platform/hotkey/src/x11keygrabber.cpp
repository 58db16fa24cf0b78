// X11 key grabs on the root window and the native event filter that turns their key presses into ids.
#include "x11keygrabber.h"

#include <QCoreApplication>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {

// Modifiers a hotkey may carry; any other state bit (buttons, Lock, Num Lock) is ignored.
constexpr quint16 kRelevantModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

quint16 toX11Modifiers(Qt::KeyboardModifiers modifiers)
{
    quint16 mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// The key symbols a Qt key stands for. Enter and Return both mean either Enter key, as a
// hotkey on the Enter key fires for both on other systems.
QVector<KeySym> keySymbols(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return {KeySym(XK_a + (key - Qt::Key_A))};
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return {KeySym(XK_F1 + (key - Qt::Key_F1))};
    if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis)
        return {KeySym(key)}; // Latin-1 keys have their code as key symbol
    switch (key) {
    case Qt::Key_Escape: return {XK_Escape};
    case Qt::Key_Tab: return {XK_Tab};
    case Qt::Key_Backtab: return {XK_ISO_Left_Tab};
    case Qt::Key_Backspace: return {XK_BackSpace};
    case Qt::Key_Return:
    case Qt::Key_Enter: return {XK_Return, XK_KP_Enter};
    case Qt::Key_Insert: return {XK_Insert};
    case Qt::Key_Delete: return {XK_Delete};
    case Qt::Key_Pause: return {XK_Pause};
    case Qt::Key_Print: return {XK_Print};
    case Qt::Key_SysReq: return {XK_Sys_Req};
    case Qt::Key_Home: return {XK_Home};
    case Qt::Key_End: return {XK_End};
    case Qt::Key_Left: return {XK_Left};
    case Qt::Key_Up: return {XK_Up};
    case Qt::Key_Right: return {XK_Right};
    case Qt::Key_Down: return {XK_Down};
    case Qt::Key_PageUp: return {XK_Prior};
    case Qt::Key_PageDown: return {XK_Next};
    case Qt::Key_CapsLock: return {XK_Caps_Lock};
    case Qt::Key_NumLock: return {XK_Num_Lock};
    case Qt::Key_ScrollLock: return {XK_Scroll_Lock};
    case Qt::Key_Menu: return {XK_Menu};
    case Qt::Key_Help: return {XK_Help};
    default: return {};
    }
}

} // namespace

X11KeyGrabber::X11KeyGrabber(std::function<void(unsigned int)> onActivated)
    : m_onActivated(std::move(onActivated))
{
    if (!QX11Info::isPlatformX11())
        return;
    m_display = QX11Info::display();
    m_connection = QX11Info::connection();
    m_root = quint32(QX11Info::appRootWindow());
    if (!m_display || !m_connection)
        return;

    // Num Lock sits on whichever modifier the keyboard map gives it.
    m_numLockMask = XCB_MOD_MASK_2;
    const KeyCode numLock = XKeysymToKeycode(m_display, XK_Num_Lock);
    if (XModifierKeymap *map = XGetModifierMapping(m_display)) {
        for (int modifier = 0; numLock && modifier < 8; ++modifier) {
            for (int i = 0; i < map->max_keypermod; ++i) {
                if (map->modifiermap[modifier * map->max_keypermod + i] == numLock)
                    m_numLockMask = quint16(1u << modifier);
            }
        }
        XFreeModifiermap(map);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeyGrabber::~X11KeyGrabber()
{
    releaseAll();
    if (m_connection && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

QVector<quint16> X11KeyGrabber::lockVariants() const
{
    return {0, quint16(XCB_MOD_MASK_LOCK), m_numLockMask, quint16(XCB_MOD_MASK_LOCK | m_numLockMask)};
}

bool X11KeyGrabber::isHeld(const Combo &combo) const
{
    for (const QVector<Combo> &combos : m_bindings) {
        if (combos.contains(combo))
            return true;
    }
    return false;
}

bool X11KeyGrabber::grab(unsigned int id, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!m_connection)
        return false;
    QVector<Combo> combos;
    for (const KeySym symbol : keySymbols(key)) {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        const Combo combo{quint8(code), toX11Modifiers(modifiers)};
        if (code != 0 && !combos.contains(combo))
            combos.append(combo);
    }
    if (combos.isEmpty())
        return false;
    for (const Combo &combo : qAsConst(combos)) {
        if (isHeld(combo))
            return false;
    }
    for (int i = 0; i < combos.size(); ++i) {
        if (!grabCombo(combos.at(i))) {
            for (int j = 0; j < i; ++j)
                ungrabCombo(combos.at(j));
            return false;
        }
    }
    m_bindings.insert(id, combos);
    return true;
}

bool X11KeyGrabber::grabCombo(const Combo &combo)
{
    const QVector<quint16> variants = lockVariants();
    for (int i = 0; i < variants.size(); ++i) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, 1, m_root, quint16(combo.modifiers | variants.at(i)), combo.keycode,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // Another program holding the combination answers with BadAccess.
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            free(error);
            for (int j = 0; j < i; ++j)
                xcb_ungrab_key(m_connection, combo.keycode, m_root, quint16(combo.modifiers | variants.at(j)));
            xcb_flush(m_connection);
            return false;
        }
    }
    return true;
}

void X11KeyGrabber::ungrabCombo(const Combo &combo)
{
    xcb_void_cookie_t last{};
    for (const quint16 variant : lockVariants())
        last = xcb_ungrab_key_checked(m_connection, combo.keycode, m_root, quint16(combo.modifiers | variant));
    // Waiting for the last answer means the server has let go of every variant when this returns:
    // a key pressed right after an unregistration reaches the focused window, not us.
    if (xcb_generic_error_t *error = xcb_request_check(m_connection, last))
        free(error);
}

void X11KeyGrabber::release(unsigned int id)
{
    const auto it = m_bindings.find(id);
    if (it == m_bindings.end())
        return;
    for (const Combo &combo : qAsConst(it.value()))
        ungrabCombo(combo);
    m_bindings.erase(it);
}

void X11KeyGrabber::releaseAll()
{
    const QList<unsigned int> ids = m_bindings.keys();
    for (const unsigned int id : ids)
        release(id);
}

bool X11KeyGrabber::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    Q_UNUSED(result)
    if (m_bindings.isEmpty() || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto *key = static_cast<const xcb_key_press_event_t *>(message);
    const Combo pressed{key->detail, quint16(key->state & kRelevantModifiers)};
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it) {
        if (!it.value().contains(pressed))
            continue;
        // Presses fire; releases are swallowed too, so no window sees half a hotkey.
        if (type == XCB_KEY_PRESS)
            m_onActivated(it.key());
        return true;
    }
    return false;
}
