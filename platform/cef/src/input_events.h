// Translation of the engine's key and mouse records into Qt's input events for the page's view.
#pragma once

#include <cef/cef_export.h>

#include <Qt>
#include <QString>

#include <cef/cef_types.h>

namespace cefimpl {

// The Qt key of a Windows virtual-key code (0 when there is none).
CEF_EXPORT int qtKeyForWindowsKeyCode(int windowsKeyCode);
CEF_EXPORT Qt::KeyboardModifiers keyboardModifiers(uint32 eventFlags);
CEF_EXPORT Qt::MouseButtons mouseButtons(uint32 eventFlags);
CEF_EXPORT Qt::MouseButton mouseButton(cef_mouse_button_type_t type);
// The text a character event types: its Windows key code is the character (as on Windows), turned into
// the control character Qt produces for Control with a letter.
CEF_EXPORT QString characterText(const CefKeyEvent &event);
// The engine's cursor type of a Qt cursor shape.
CEF_EXPORT cef_cursor_type_t cursorTypeForShape(Qt::CursorShape shape);

} // namespace cefimpl
