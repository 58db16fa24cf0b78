// What the main window shares with its layouts: the module views by id and the window's size.
#pragma once

#include <QMultiMap>

namespace kxmoduleview {
class IModuleView;
}

// Several views may stand under one id: value(id) is the one added last and values(id) runs
// from the last added to the first. The table does not own the views.
using ModuleViewTable = QMultiMap<int, kxmoduleview::IModuleView *>;

// Process-wide, GUI thread only: filled by the main window, read by its layouts.
namespace mainwindowstate {

ModuleViewTable &moduleViews();
// The main window's width W and height H, as its last setWindowRect gave them.
int &width();
int &height();

} // namespace mainwindowstate
