/*
 * Starts tablet support when the driver's functions can be loaded, and rebuilds it when the
 * primary screen's geometry changes.
 */
#include <whiteboard/wintabsupport.h>

#include "qwindowstabletsupport.h"
#include "wintabfunctions.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

namespace {

void rebuildTabletSupport()
{
    // The old support goes before the new one is created, so the two do not exist side by side.
    delete QWindowsTabletSupport::current();
    QWindowsTabletSupport::setCurrent(QWindowsTabletSupport::create());
}

} // namespace

void WintabSupport::init()
{
    if (!WintabFunctions::load()) {
        qWarning() << "Failed to initialize Wintab";
        return;
    }
    if (QWindowsTabletSupport::current())
        return; // already running
    QWindowsTabletSupport::setCurrent(QWindowsTabletSupport::create());
    // Keeps repeated calls of init from connecting again, which would rebuild several times per
    // change.
    static bool watching = false;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (!watching && primary) {
        QObject::connect(primary, &QScreen::geometryChanged, qApp, [] { rebuildTabletSupport(); });
        watching = true;
    }
}
