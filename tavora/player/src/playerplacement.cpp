// The player windows' placement rule.
#include <player/playerplacement.h>

#include <corekit/basemovedialog.h>
#include <corekit/datasingleton.h>

#include <QGuiApplication>
#include <QRect>

namespace playerplacement {

void apply(BaseMoveDialog *window, bool operable)
{
    window->setCanMove(operable);
    if (!operable)
        return;
    DataSingleton *state = DataSingleton::Instance();
    const bool secondScreenOpenClass = state->getClassType() == GlobalEnum::ClassTypeOpen &&
                                       state->getClassRecordingMode() == GlobalEnum::RecordingFull;
    if (secondScreenOpenClass && QGuiApplication::screens().size() > 1) {
        window->setParent(nullptr);
        window->setWindowFlags(window->windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
        return;
    }
    if (const QWidget *main = state->m_pTopWidget)
        window->setRectOfCanMove(QRect(0, 0, main->width(), main->height()));
}

} // namespace playerplacement
