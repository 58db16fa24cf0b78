// Where the interaction dialogs stand: the placement rules as pure functions, in main-window coordinates.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Each gives a dialog's top-left corner in the coordinates of the main window; the caller maps it
// to the dialog's own parent or, for a top-level dialog, to the screen through the main window,
// so that a dialog follows the window wherever it stands.
namespace interactionplacement {

// The dialog's centre on the courseware area's centre (integer halves), the area given by its
// top-left corner and size as the live-class state keeps them.
QPoint coursewareCentre(QPoint pptPosition, QSize pptSize, QSize dialog);

// The countdown and answer-race settings: 100 pixels in from the main window rectangle's
// bottom-right corner (QRect::bottomRight, its last pixel), and a whole window's width further
// left while the open class is recorded with the partner on the second screen.
QPoint settingDialog(QRect mainWindow, QSize dialog, bool recordingWithPartner);

// The dialog's bottom-right corner on the main window rectangle's (QRect::bottomRight), without
// any shift: the lucky draw, the quick survey, the reading and phonetic dialogs of the open class.
QPoint bottomRight(QRect mainWindow, QSize dialog);

} // namespace interactionplacement
