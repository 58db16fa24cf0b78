// The placement rules of the interaction dialogs.
#include "interactionplacement.h"

namespace interactionplacement {

QPoint coursewareCentre(QPoint pptPosition, QSize pptSize, QSize dialog)
{
    // An area at (10, 20) of 801 x 600 has its centre at (410, 320); a 300 x 200 dialog then
    // starts at (260, 220).
    const QPoint centre(pptPosition.x() + pptSize.width() / 2, pptPosition.y() + pptSize.height() / 2);
    return centre - QPoint(dialog.width() / 2, dialog.height() / 2);
}

QPoint settingDialog(QRect mainWindow, QSize dialog, bool recordingWithPartner)
{
    constexpr int kInset = 100;
    // In a 1280 x 720 window at the origin a 400 x 300 dialog starts at (1279 - 500, 719 - 400) =
    // (779, 319); with the partner recorded, x becomes 779 - 1280 = -501.
    QPoint corner = mainWindow.bottomRight() - QPoint(dialog.width() + kInset, dialog.height() + kInset);
    if (recordingWithPartner)
        corner.rx() -= mainWindow.width();
    return corner;
}

QPoint bottomRight(QRect mainWindow, QSize dialog)
{
    return mainWindow.bottomRight() - QPoint(dialog.width(), dialog.height());
}

} // namespace interactionplacement
