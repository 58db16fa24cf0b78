// The order of the start-up, the application object and the ini check.
#include "startupsteps.h"

#include <app/appnotifications.h>
#include <app/applicationfacade.h>
#include <app/notify.h>
#include <app/startup.h>

#include "qdefapplication.h"
#include "taskbar.h"

#include <common/housekeeping.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/dealcrash.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/logsystemsrcstatus.h>
#include <corekit/resourcefiles.h>
#include <corekit/systemutils.h>
#include <corekit/totalcommon.h>
#include <corekit/translators.h>

#include <mirrow/mirrow.h>
#include <webhost/cefclient_app.h>
#include <wirelink/wirelink.h>

#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QSettings>
#include <QStandardPaths>
#include <QVector>

int tavoraMain(int &argc, char **argv)
{
    std::unique_ptr<QDefApplication> app;
    return startup::runStartup(argc, argv, app, Taskbar::system());
}

namespace startup {

namespace {

const int ExitRefused = -1;
const int ExitTaskbarQuit = -2;

} // namespace

QString programsFolder()
{
    return QCoreApplication::applicationDirPath();
}

void setupApplication(QApplication *app)
{
    installTranslators(app, QStringLiteral("tavora"));
    ResourceFiles::registerFiles(programsFolder(),
                                 {QStringLiteral("appres.rcc"), QStringLiteral("ppt.rcc"), QStringLiteral("qipao.rcc"),
                                  QStringLiteral("reward.rcc"), QStringLiteral("shuicao.rcc"),
                                  QStringLiteral("tavora.rcc")});
    const QFont font(UiStyle::DefaultFontFamily);
    QApplication::setFont(font);
    DataSingleton::Instance()->setDefaultFontFamily(font.family());
    QApplication::setWindowIcon(QIcon(programsFolder() + QStringLiteral("/logo.ico")));
}

void ensureApplication(int &argc, char **argv, std::unique_ptr<QDefApplication> &app)
{
    if (app)
        return;
    // Both only count before the application object exists: the browser engine needs the
    // shared OpenGL contexts, and whichever step makes the object first decides the scaling.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    app = std::make_unique<QDefApplication>(argc, argv);
    setupApplication(app.get());
}

void showStartupWarning(const QString &title, const QString &content)
{
    // Deletes itself once closed.
    auto *dialog = new KXConfirmDialog(nullptr, title, content, KXConfirmDialog::OkButton, true,
                                       KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), true, nullptr);
    dialog->setWindowFlags(dialog->windowFlags() | Qt::WindowStaysOnTopHint);
    dialog->exec();
}

bool checkIniFile(const QString &appFolder, int &argc, char **argv, std::unique_ptr<QDefApplication> &app)
{
    const QString path = appFolder + QLatin1Char('/') + FileName::Ini;
    const bool usable = QFileInfo::exists(path)
                        && !QSettings(path, QSettings::IniFormat).value(QStringLiteral("/msn/domain")).toString().isEmpty();
    if (!usable) {
        ensureApplication(argc, argv, app);
        showStartupWarning(QDefApplication::tr("warning"),
                           QDefApplication::tr("can't found the file tavora.ini or the contents of tavora.ini is wrong."));
        return false;
    }
    const int clientType = QSettings(path, QSettings::IniFormat).value(QStringLiteral("/appInfo/client-type"), 0).toInt();
    DataSingleton::Instance()->setClientType(clientType);
    return true;
}

int runStartup(int &argc, char **argv, std::unique_ptr<QDefApplication> &app, Taskbar &taskbar)
{
    // 1-2. Crash dumps of this program, and the folder of the ini file, the logs and "log.db",
    // named for this process and the programs it starts.
    totalcommon::enableSystemGenerateDump(ProgramName::MainExe);
    const QString appFolder = totalcommon::applicationFolder();
    totalcommon::setApplicationFolder(appFolder);

    // 3-6. Nothing else runs without a usable ini file.
    if (!checkIniFile(appFolder, argc, argv, app))
        return ExitRefused;
    const int clientType = DataSingleton::Instance()->clientType();
    corekit::cleanLogFolder(appFolder + QStringLiteral("/log"));
    disableDesktopComposition(0);
    if (!promptTaskbarAutoHide(clientType == 3, argc, argv, app, taskbar))
        return ExitTaskbarQuit;

    // 7. The application object, set up also when the taskbar prompt made it.
    const bool made = !app;
    ensureApplication(argc, argv, app);
    if (!made)
        setupApplication(app.get());

    // 8-9. The start arguments and the single instance; the daemon forwards the records.
    QStringList keys;
    QList<QVariant> values;
    if (!analysisArguments(argc, argv, keys, values)) {
        if (!totalcommon::isProcessRunning(ProgramName::WatchkeeperExe))
            startDaemonAndReport();
        CoreKit::Instance()->logReport(keys, values, QStringLiteral("FLAG"));
        return ExitRefused;
    }
    startDaemonAndReport();

    // 10-13.
    setupTabletInput(app.get());
    removeDirectory(QStandardPaths::writableLocation(QStandardPaths::DataLocation)
                    + QStringLiteral("/cache/QtWebEngine/Default/Cache"));
    logArguments(argc, argv);
    // A stray pusher of this installation only: another installation's class goes on.
    totalcommon::killProcessByName(ProgramName::PusherExe, programsFolder(), 2000);

    // 14-15. The browser engine; this program is never one of its sub-processes here.
    CefEnableHighDPISupport();
    const CefMainArgs mainArgs(argc, argv);
    CefRefPtr<cefclient_app> browserApp = new cefclient_app;
    const int subprocessResult = CefExecuteProcess(mainArgs, browserApp, nullptr);
    if (subprocessResult >= 0)
        return subprocessResult;
    if (!CefInitialize(mainArgs, browserSettings(), browserApp, nullptr))
        CoreKit::Instance()->logMsg(QStringLiteral("startup: the browser engine did not start"), QStringLiteral("tavora"));

    // 16-18. The resource monitor, every feature, "app_init", the crash handler.
    auto monitor = std::make_unique<LogSystemSrcStatus>(
        QVector<QString>{ProgramName::MainExe, ProgramName::PusherExe, ProgramName::CefClientExe}, 3000, true);
    ApplicationFacade *facade = ApplicationFacade::instance();
    facade->sendNotification(notify::nameOf<notify::AppInit>(), nullptr);
    DealCrash::instance()->setUploadArgs(true, WireLink::client_serverIp, clientType,
                                         Mirrow::getInstance()->m_pJoinRoomInfo->user_id, appFolder);
    DealCrash::instance()->setMessageBoxTipArg(false, false, QDefApplication::tr("error,please restart the application."),
                                               DataSingleton::Instance()->m_pTopWidget);
    installApplicationCrashHandler();

    // 19.
    const int exitCode = QApplication::exec();
    CefShutdown();
    monitor.reset();
    return exitCode;
}

} // namespace startup
