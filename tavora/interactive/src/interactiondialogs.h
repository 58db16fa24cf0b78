// What the interaction controller does to the dialogs it owns: hiding, dropping and placing them.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace interactiondialogs {

// Hiding is QWidget::hide and nothing else: the dialog keeps its state for the next show.
void hide(QWidget *dialog);

// Dropping: hidden, every connection from it and every one of the owner's to it undone, deleted
// once control is back in the event loop (it may be in one of its own signals), the member nulled.
template <class Dialog>
void drop(QPointer<Dialog> &dialog, QObject *owner)
{
    if (!dialog)
        return;
    Dialog *going = dialog;
    dialog = nullptr;
    going->hide();
    going->disconnect();
    if (owner)
        owner->disconnect(going);
    going->deleteLater();
}

// Moves the dialog so that its top-left corner stands at that point of the main window
// (DataSingleton's top widget): a top-level dialog through the main window's mapping to the
// screen, a child through its parent's. Without a main window the point is taken as it is.
void moveInMainWindow(QWidget *dialog, QPoint mainWindowPoint);

// The placement rules (interactionplacement.h) applied to the dialog's size now, with the
// courseware area, the main window and the partner recording of this moment.
void placeAtCoursewareCentre(QWidget *dialog);
void placeBySettingRule(QWidget *dialog);
void placeAtBottomRight(QWidget *dialog);

} // namespace interactiondialogs
