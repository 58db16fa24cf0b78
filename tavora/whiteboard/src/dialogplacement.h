// How the floating controls run their dialogs: modally, and in the open class in the top
// widget's bottom-right corner.
#pragma once

class PopupDialog;
class QWidget;

namespace dialogplacement {

// In class type 3 the dialog's bottom-right corner meets the top widget's (execWithPos), else
// exec() places it. Returns exec's result.
int run(PopupDialog *dialog, QWidget *topWidget, int classType);

} // namespace dialogplacement
