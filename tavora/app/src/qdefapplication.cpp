/*
 * Hands construction and event handling straight to QApplication, adding nothing.
 */
#include "qdefapplication.h"

QDefApplication::QDefApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool QDefApplication::event(QEvent *event)
{
    return QApplication::event(event);
}
