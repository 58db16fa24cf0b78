/*
 * Hangs itself as an event filter on its parent and turns focus events into one signal, returning
 * false so that each event still reaches its target.
 */
#include "focuswatcher.h"

#include <QEvent>

FocusWatcher::FocusWatcher(QObject *watched)
    : QObject(watched)
{
    if (watched)
        watched->installEventFilter(this);
}

bool FocusWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::FocusIn)
            emit focusChanged(true);
        else if (event->type() == QEvent::FocusOut)
            emit focusChanged(false);
    }
    return false;
}
