// Hiding, dropping and placing the interaction dialogs.
#include "interactiondialogs.h"

#include "interactionplacement.h"

#include <common/classmode.h>
#include <corekit/datasingleton.h>

namespace interactiondialogs {

namespace {

QWidget *mainWindow()
{
    // Looked up at each call rather than kept, since it may be null.
    return DataSingleton::Instance()->m_pTopWidget;
}

QRect mainWindowRect()
{
    const QWidget *main = mainWindow();
    // The null rectangle has width 0 and its bottomRight() at (-1, -1); the rules still compute a
    // point from it.
    return main ? main->rect() : QRect();
}

} // namespace

void hide(QWidget *dialog)
{
    if (dialog)
        dialog->hide();
}

void moveInMainWindow(QWidget *dialog, QPoint mainWindowPoint)
{
    if (!dialog)
        return;
    const QWidget *main = mainWindow();
    if (!main) {
        dialog->move(mainWindowPoint);
        return;
    }
    // With the main window's origin at screen (100, 50), the point (20, 30) becomes (120, 80).
    const QPoint global = main->mapToGlobal(mainWindowPoint);
    if (dialog->isWindow()) {
        dialog->move(global);
        return;
    }
    // Not null here, as a widget without a parent is a window and was handled above.
    QWidget *parent = dialog->parentWidget();
    dialog->move(parent == main ? mainWindowPoint : parent->mapFromGlobal(global));
}

void placeAtCoursewareCentre(QWidget *dialog)
{
    if (!dialog)
        return;
    const DataSingleton *state = DataSingleton::Instance();
    // The courseware position is taken as main-window coordinates, and the dialog's size is read
    // now, so a later resize needs another call.
    moveInMainWindow(dialog, interactionplacement::coursewareCentre(state->getPptPosition(), state->getPptSize(),
                                                                     dialog->size()));
}

void placeBySettingRule(QWidget *dialog)
{
    if (!dialog)
        return;
    moveInMainWindow(dialog, interactionplacement::settingDialog(mainWindowRect(), dialog->size(),
                                                                 corekit::isRecordingWithPartner()));
}

void placeAtBottomRight(QWidget *dialog)
{
    if (!dialog)
        return;
    moveInMainWindow(dialog, interactionplacement::bottomRight(mainWindowRect(), dialog->size()));
}

} // namespace interactiondialogs
