// The services start-up prepares: the log daemon, the tablet input, the browser engine's caches
// and settings.
#include "startupsteps.h"

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/systemutils.h>
#include <corekit/totalcommon.h>

#include <whiteboard/kistabletsupportwin8.h>
#include <whiteboard/wintabsupport.h>

#include <cef/cef_types.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QDebug>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

namespace startup {

void startDaemonAndReport()
{
    startDaemon(programsFolder());
    CoreKit::Instance()->logReport({QStringLiteral("version"), QStringLiteral("appType")},
                                   {totalcommon::getProductVersion(), DataSingleton::Instance()->clientType()},
                                   QStringLiteral("STARTING"));
}

void startDaemon(const QString &folder)
{
    const QString path = folder + QLatin1Char('/') + totalcommon::programFileName(ProgramName::WatchkeeperExe);
    if (folder.isEmpty() || !QFileInfo::exists(path))
        return;
    // Only this installation's daemon: another installation's programs keep theirs.
    totalcommon::killProcessByName(ProgramName::WatchkeeperExe, folder, 2000);
    QProcess::startDetached(path, {});
}

void disableDesktopComposition(int)
{
    // Recording once needed the desktop's composition turned off ("/recoder/enable"); an X11
    // desktop composes or not by its own compositor, which no program switches.
}

TabletInput setupTabletInput(QApplication *app)
{
    // Per-user native settings under the program's own name.
    const bool windowsInk = QSettings().value(QStringLiteral("settings/input/windowsink"), true).toBool();
    if (windowsInk) {
        auto *filter = new KisTabletSupportWin8;
        if (filter->tabletSupportActive()) {
            app->installNativeEventFilter(filter); // for the rest of the program, never deleted
            qDebug() << "Using Win8 Pointer Input for tablet support";
            return TabletInput::PointerInput;
        }
        qWarning() << "No Win8 Pointer Input available";
        delete filter;
    } else {
        qDebug() << "Win8 Pointer Input disabled";
    }
    qDebug() << "Enabling custom Wintab support";
    WintabSupport::init();
    return TabletInput::CustomTablet;
}

bool removeDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    QDir folder(path);
    return folder.exists() && folder.removeRecursively();
}

void removeCacheIfTooLarge(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    const double megabytes = double(totalcommon::getDirSize(path)) / 1024 / 1024;
    if (megabytes > 1024)
        QDir(path).removeRecursively();
}

CefSettings browserSettings()
{
    CefSettings settings;
    // The engine starts its own helper (QtWebEngineProcess, which "cefclient.exe" names) and
    // keeps the renderer sandbox on (it is off only for root, as the engine layer decides).
    settings.browser_subprocess_path = ProgramName::CefClientExe.toStdString();
    settings.multi_threaded_message_loop = 1;
    settings.windowless_rendering_enabled = 1;
    // The engine's whole cache lives here, so the removal of the other engine's cache folder
    // at start never reaches it.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QStringLiteral("/cache/Cef/Cache");
    removeCacheIfTooLarge(cache);
    settings.cache_path = cache.toUtf8().toStdString();
    settings.user_agent = QStringList{QSysInfo::kernelType(), QSysInfo::currentCpuArchitecture(), QSysInfo::kernelVersion(),
                                      QStringLiteral("tavora"), totalcommon::getProductVersion()}
                              .join(QLatin1Char(' '))
                              .toStdString();
    settings.locale = "zh-CN";
    settings.accept_language_list = "zh-CN";
    // Off unless the ini file names a port; the engine then listens on 127.0.0.1 only.
    settings.remote_debugging_port = CoreKit::Instance()->globalSettings()->value(QStringLiteral("/debug/remote-debugging-port"), 0).toInt();
    return settings;
}

} // namespace startup
