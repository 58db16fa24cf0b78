// Windows key codes and typed characters of Qt key events, for the key events sent to the browser.
#pragma once

class QKeyEvent;

namespace webhost {

// The Windows virtual-key code of the key.
int windowsKeyCode(const QKeyEvent *event);
// The code a character event carries for a key that typed text.
int characterCode(const QKeyEvent *event);

} // namespace webhost
