// Key, modifier, button and cursor tables between the engine's Windows-style codes and Qt.
#include "input_events.h"

#include <QHash>

namespace cefimpl {

int qtKeyForWindowsKeyCode(int vk)
{
    if (vk >= 0x30 && vk <= 0x39)
        return Qt::Key_0 + (vk - 0x30);
    if (vk >= 0x41 && vk <= 0x5A)
        return Qt::Key_A + (vk - 0x41);
    if (vk >= 0x60 && vk <= 0x69) // numeric pad digits
        return Qt::Key_0 + (vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    static const QHash<int, int> keys = {
        {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},       {0x0C, Qt::Key_Clear},
        {0x0D, Qt::Key_Return},    {0x10, Qt::Key_Shift},     {0x11, Qt::Key_Control},
        {0x12, Qt::Key_Alt},       {0x13, Qt::Key_Pause},     {0x14, Qt::Key_CapsLock},
        {0x1B, Qt::Key_Escape},    {0x20, Qt::Key_Space},     {0x21, Qt::Key_PageUp},
        {0x22, Qt::Key_PageDown},  {0x23, Qt::Key_End},       {0x24, Qt::Key_Home},
        {0x25, Qt::Key_Left},      {0x26, Qt::Key_Up},        {0x27, Qt::Key_Right},
        {0x28, Qt::Key_Down},      {0x2C, Qt::Key_Print},     {0x2D, Qt::Key_Insert},
        {0x2E, Qt::Key_Delete},    {0x5B, Qt::Key_Meta},      {0x5C, Qt::Key_Meta},
        {0x5D, Qt::Key_Menu},      {0x6A, Qt::Key_Asterisk},  {0x6B, Qt::Key_Plus},
        {0x6D, Qt::Key_Minus},     {0x6E, Qt::Key_Period},    {0x6F, Qt::Key_Slash},
        {0x90, Qt::Key_NumLock},   {0x91, Qt::Key_ScrollLock}, {0xBA, Qt::Key_Semicolon},
        {0xBB, Qt::Key_Equal},     {0xBC, Qt::Key_Comma},     {0xBD, Qt::Key_Minus},
        {0xBE, Qt::Key_Period},    {0xBF, Qt::Key_Slash},     {0xC0, Qt::Key_QuoteLeft},
        {0xDB, Qt::Key_BracketLeft}, {0xDC, Qt::Key_Backslash}, {0xDD, Qt::Key_BracketRight},
        {0xDE, Qt::Key_Apostrophe},
    };
    return keys.value(vk, 0);
}

Qt::KeyboardModifiers keyboardModifiers(uint32 flags)
{
    Qt::KeyboardModifiers m;
    if (flags & EVENTFLAG_SHIFT_DOWN)
        m |= Qt::ShiftModifier;
    if (flags & EVENTFLAG_CONTROL_DOWN)
        m |= Qt::ControlModifier;
    if (flags & EVENTFLAG_ALT_DOWN)
        m |= Qt::AltModifier;
    if (flags & EVENTFLAG_COMMAND_DOWN)
        m |= Qt::MetaModifier;
    if (flags & EVENTFLAG_IS_KEY_PAD)
        m |= Qt::KeypadModifier;
    return m;
}

Qt::MouseButtons mouseButtons(uint32 flags)
{
    Qt::MouseButtons b;
    if (flags & EVENTFLAG_LEFT_MOUSE_BUTTON)
        b |= Qt::LeftButton;
    if (flags & EVENTFLAG_MIDDLE_MOUSE_BUTTON)
        b |= Qt::MiddleButton;
    if (flags & EVENTFLAG_RIGHT_MOUSE_BUTTON)
        b |= Qt::RightButton;
    return b;
}

Qt::MouseButton mouseButton(cef_mouse_button_type_t type)
{
    switch (type) {
    case MBT_LEFT: return Qt::LeftButton;
    case MBT_RIGHT: return Qt::RightButton;
    default: return Qt::MiddleButton;
    }
}

QString characterText(const CefKeyEvent &event)
{
    char16_t c = char16_t(event.windows_key_code);
    const bool control = (event.modifiers & EVENTFLAG_CONTROL_DOWN) && !(event.modifiers & EVENTFLAG_ALT_DOWN);
    if (control && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
        c = char16_t(c & 0x1F);
    return QString(QChar(c));
}

cef_cursor_type_t cursorTypeForShape(Qt::CursorShape shape)
{
    switch (shape) {
    case Qt::ArrowCursor: return CT_POINTER;
    case Qt::UpArrowCursor: return CT_NORTHRESIZE;
    case Qt::CrossCursor: return CT_CROSS;
    case Qt::WaitCursor: return CT_WAIT;
    case Qt::IBeamCursor: return CT_IBEAM;
    case Qt::SizeVerCursor: return CT_NORTHSOUTHRESIZE;
    case Qt::SizeHorCursor: return CT_EASTWESTRESIZE;
    case Qt::SizeBDiagCursor: return CT_NORTHEASTSOUTHWESTRESIZE;
    case Qt::SizeFDiagCursor: return CT_NORTHWESTSOUTHEASTRESIZE;
    case Qt::SizeAllCursor: return CT_MOVE;
    case Qt::BlankCursor: return CT_NONE;
    case Qt::SplitVCursor: return CT_ROWRESIZE;
    case Qt::SplitHCursor: return CT_COLUMNRESIZE;
    case Qt::PointingHandCursor: return CT_HAND;
    case Qt::ForbiddenCursor: return CT_NOTALLOWED;
    case Qt::WhatsThisCursor: return CT_HELP;
    case Qt::BusyCursor: return CT_PROGRESS;
    case Qt::OpenHandCursor: return CT_GRAB;
    case Qt::ClosedHandCursor: return CT_GRABBING;
    case Qt::DragCopyCursor: return CT_COPY;
    case Qt::DragMoveCursor: return CT_MOVE;
    case Qt::DragLinkCursor: return CT_ALIAS;
    case Qt::BitmapCursor: return CT_CUSTOM;
    default: return CT_POINTER;
    }
}

} // namespace cefimpl
