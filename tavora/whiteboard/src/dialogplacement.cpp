// Running the floating controls' dialogs.
#include "dialogplacement.h"

#include <corekit/popupdialog.h>

#include <QWidget>

namespace dialogplacement {

// Runs a dialog modally, at a computed corner position in class type 3 and through plain exec()
// otherwise or without a top widget.
int run(PopupDialog *dialog, QWidget *topWidget, int classType)
{
    if (classType != 3 || !topWidget)
        return dialog->exec();
    const QRect top = topWidget->rect();
    // QRect::right() is left + width - 1, hence the + 1.
    QPoint pos = topWidget->mapToGlobal(QPoint(top.right() + 1 - dialog->width(), top.bottom() + 1 - dialog->height()));
    return dialog->execWithPos(pos);
}

} // namespace dialogplacement
