// Key tables. On Linux a key event's native virtual key is an X keysym, not a Windows key code, so the code
// comes from the Qt key; the fixed table for editing and cursor keys comes first.
#include "keycodes.h"

#include <QHash>
#include <QKeyEvent>

namespace webhost {

int windowsKeyCode(const QKeyEvent *event)
{
    static const QHash<int, int> fixed = {
        {Qt::Key_Return, 13}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}, {Qt::Key_Home, 36},
        {Qt::Key_End, 35},    {Qt::Key_Left, 37},   {Qt::Key_Up, 38},     {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},   {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
    };
    const int key = event->key();
    const auto it = fixed.constFind(key);
    if (it != fixed.constEnd())
        return it.value();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 0x60 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    static const QHash<int, int> others = {
        {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},        {Qt::Key_Backtab, 0x09},   {Qt::Key_Clear, 0x0C},
        {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},      {Qt::Key_Control, 0x11},   {Qt::Key_Alt, 0x12},
        {Qt::Key_Pause, 0x13},     {Qt::Key_CapsLock, 0x14},   {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},
        {Qt::Key_Print, 0x2C},     {Qt::Key_Meta, 0x5B},       {Qt::Key_Menu, 0x5D},      {Qt::Key_NumLock, 0x90},
        {Qt::Key_ScrollLock, 0x91},
        // the shifted symbols of the digit row share their digit's key
        {Qt::Key_ParenRight, 0x30}, {Qt::Key_Exclam, 0x31}, {Qt::Key_At, 0x32},        {Qt::Key_NumberSign, 0x33},
        {Qt::Key_Dollar, 0x34},     {Qt::Key_Percent, 0x35}, {Qt::Key_AsciiCircum, 0x36}, {Qt::Key_Ampersand, 0x37},
        {Qt::Key_ParenLeft, 0x39},
        {Qt::Key_Semicolon, 0xBA},  {Qt::Key_Colon, 0xBA},   {Qt::Key_Equal, 0xBB},     {Qt::Key_Plus, 0xBB},
        {Qt::Key_Comma, 0xBC},      {Qt::Key_Less, 0xBC},    {Qt::Key_Minus, 0xBD},     {Qt::Key_Underscore, 0xBD},
        {Qt::Key_Period, 0xBE},     {Qt::Key_Greater, 0xBE}, {Qt::Key_Slash, 0xBF},     {Qt::Key_Question, 0xBF},
        {Qt::Key_QuoteLeft, 0xC0},  {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_BraceLeft, 0xDB},
        {Qt::Key_Backslash, 0xDC},  {Qt::Key_Bar, 0xDC},     {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD},
        {Qt::Key_Apostrophe, 0xDE}, {Qt::Key_QuoteDbl, 0xDE},
    };
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return 0x6A;
        case Qt::Key_Plus: return 0x6B;
        case Qt::Key_Minus: return 0x6D;
        case Qt::Key_Period: return 0x6E;
        case Qt::Key_Slash: return 0x6F;
        default: break;
        }
    }
    if (key == Qt::Key_Asterisk)
        return 0x38;
    const auto other = others.constFind(key);
    if (other != others.constEnd())
        return other.value();
    return int(event->nativeVirtualKey() & 0xFF);
}

int characterCode(const QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return 13;
    const QString text = event->text();
    // Qt's key is the upper-case letter and special keys are no characters at all: outside ASCII, and for
    // special keys, the character is the text the key typed.
    if (!text.isEmpty() && (key >= Qt::Key_Escape || text.at(0).unicode() >= 0x80))
        return text.at(0).unicode();
    if (text == text.toLower() && key >= 0x41 && key <= 0x5A)
        return key + 32;
    return key;
}

} // namespace webhost
