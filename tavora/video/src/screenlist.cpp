// The desktop's screens.
#include "screenlist.h"

#include <QGuiApplication>
#include <QScreen>

ScreenList ScreenList::desktop()
{
    ScreenList list;
    const QScreen *primary = QGuiApplication::primaryScreen();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        list.geometries.append(screens.at(i)->geometry());
        // Indexes match the geometries just appended. With no primary screen nothing matches and
        // the index stays -1.
        if (screens.at(i) == primary)
            list.primary = i;
    }
    return list;
}
