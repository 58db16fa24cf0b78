// Where the class-wide player windows may go, applied when one is built.
#pragma once

class BaseMoveDialog;

namespace playerplacement {

// A window that cannot be operated is not moved by the user. An operable one is dragged within the
// main window, except in the open class recorded on a second screen of a desktop with several:
// there it becomes a frameless top-level window that stays on top, free to go to any screen (the
// caller keeps ownership). Without a main window no bounds are set.
void apply(BaseMoveDialog *window, bool operable);

// Whether the class is such an open class: operable player windows are free of the main window.
bool windowsAreFree();

} // namespace playerplacement
