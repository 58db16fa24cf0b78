// The player windows' placement rule.
#include <player/playerplacement.h>

#include <corekit/basemovedialog.h>
#include <corekit/datasingleton.h>

#include <QGuiApplication>
#include <QRect>

namespace playerplacement {

bool windowsAreFree()
{
    const DataSingleton *state = DataSingleton::Instance();
    return state->getClassType() == GlobalEnum::ClassTypeOpen &&
           state->getClassRecordingMode() == GlobalEnum::RecordingFull && QGuiApplication::screens().size() > 1;
}

void apply(BaseMoveDialog *window, bool operable)
{
    window->setCanMove(operable);
    if (!operable)
        return;
    if (windowsAreFree()) {
        // Leaving the parent resets the window flags, so they are set afterwards. Both calls hide
        // the window, which must then be shown again, and no parent deletes it any more.
        window->setParent(nullptr);
        window->setWindowFlags(window->windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
        return;
    }
    // Otherwise the window may move only within the top widget's area, in that widget's own
    // coordinates.
    if (const QWidget *main = DataSingleton::Instance()->m_pTopWidget)
        window->setRectOfCanMove(QRect(0, 0, main->width(), main->height()));
}

} // namespace playerplacement
