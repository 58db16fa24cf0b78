// Both tablet paths rest on Qt's X11 tablet events; they differ only in what the start-up logs.
#include <tablet/kistabletsupportwin8.h>
#include <tablet/wintabsupport.h>

#include <QDebug>
#include <QGuiApplication>

namespace {

bool platformHasTabletInput()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

bool KisTabletSupportWin8::init()
{
    return platformHasTabletInput();
}

bool KisTabletSupportWin8::nativeEventFilter(const QByteArray &, void *, long *)
{
    return false;
}

bool WintabSupport::init()
{
    if (platformHasTabletInput())
        return true;
    qWarning() << "Failed to initialize Wintab";
    return false;
}
