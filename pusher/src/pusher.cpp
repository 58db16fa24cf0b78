// The pusher's main object: its construction in order, the parent check and its destruction.
#include <pusher/pusher.h>

#include <pusher/floatwidget.h>
#include <pusher/pushingdeamonthread.h>
#include <pusher/screenrecordmanager.h>

#include <castcore/ndbroadcast.h>
#include <corekit/corekit.h>
#include <corekit/httpdnsutil.h>
#include <corekit/logsystemsrcstatus.h>
#include <corekit/networkstatusquery.h>
#include <corekit/reportconstants.h>
#include <corekit/systemutils.h>
#include <corekit/totalcommon.h>

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QIcon>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// Sets up the pusher's windows, tray entry and helpers around the event loop, and takes them down
// in a fixed order. The constructor hooks the stream library's log callback first, then builds the
// float window, the menu and the timer that polls the parent process. The loop ends with code 0 in
// two ways, the Quit action or a vanished parent, and both leave the real cleanup to the
// destructor. The tray icon and some helpers exist only under conditions, so the code tests their
// pointers before using them.
const QString kStopIcon = QStringLiteral(":/pusher/stop.png");

void report(std::initializer_list<ReportField> fields)
{
    CoreKit::Instance()->report(ReportCategory::Pusher, fields);
}

} // namespace

// The watchdog thread and the recorder are only created here, not set going. The pid is kept for
// processOneThing, which asks about it on each tick of the parent timer.
pusher::pusher(int parentPid, QWidget *parent)
    : QMainWindow(parent)
    , m_pDeamonThread(std::make_unique<PushingDeamonThread>())
    , m_parentPid(parentPid)
    , m_pRecorder(std::make_unique<ScreenRecordManager>())
{
    // winId() makes Qt create the native window now, so the library gets a real handle although
    // the window has not been shown.
    NDBroadcast::getInstance()->init(NDWindowHandle(winId()), &pusher::OnStreamLogHandler, this, false);

    // Qt can carry this type through a queued signal only once it is registered; emitStreamStatus
    // may be called on a thread other than the receiver's.
    qRegisterMetaType<NDStreamStatus>("NDStreamStatus");

    m_pFloatWidget = new FloatWidget(this, false);
    m_pFloatWidget->setPushing(false);
    m_pFloatWidget->show();
    keepWindowsOnTop();

    // The desktop widget is the menu's parent, not this object, so the destructor has to delete
    // the menu itself.
    m_pTrayMenu = new QMenu(QApplication::desktop());
    report({{ReportKey::Function, QStringLiteral("pusher::pusher")}, {QStringLiteral("result"), QStringLiteral("start init sdk!")}});

    m_pQuitAction = new QAction(tr("&Quit"), this);
    connect(m_pQuitAction, &QAction::triggered, this, &pusher::quitPusher);
    m_pTrayMenu->addAction(m_pQuitAction);

    // Without a tray m_pTrayIcon is not set here, which is why the destructor and processOneThing
    // test it.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        createTrayIcon();

    m_pParentTimer = new QTimer(this);
    connect(m_pParentTimer, &QTimer::timeout, this, &pusher::processOneThing);
    m_pParentTimer->start(kParentCheckMs);

    m_pAddressTimer = new QTimer(this);

    m_pIni = new QSettings(totalcommon::applicationFolder() + QStringLiteral("/tavora.ini"), QSettings::IniFormat, this);

    m_pHttpDns = new HttpDnsUtil(this);
    connect(m_pHttpDns, &HttpDnsUtil::getLocalIp, this, [](const QString &ip) {
        report({{ReportKey::Function, QStringLiteral("HttpDnsUtil:: emit getLocalIp")}, {QStringLiteral("localIP"), ip}});
    });

    if (CoreKit::Instance()->getRunEnvironment() != CoreKit::RunEnvNone) {
        m_pResourceMonitor = new LogSystemSrcStatus(
            QVector<QString>{QStringLiteral("tavora.exe"), QStringLiteral("pusher.exe"), QStringLiteral("cefclient.exe")},
            3000, false);
        // The samples come on the monitor's thread; this object's thread shows them.
        connect(m_pResourceMonitor, &LogSystemSrcStatus::updateStatus, this,
                [this](QList<SysStatus> statuses, double totalCpu) {
                    if (!m_pFloatWidget)
                        return;
                    m_pFloatWidget->setSysStatus(statuses, totalCpu);
                    m_pFloatWidget->setShowDetails(true);
                });
    }
}

pusher::~pusher()
{
    if (m_pTrayIcon)
        m_pTrayIcon->hide();
    if (m_pParentTimer)
        m_pParentTimer->stop();
    // Waits until the watchdog has ended. A running one could take the silent stream for a stall
    // and end the process in the middle of the steps below. If the thread was not started, the
    // wait returns at once.
    m_pDeamonThread->stop();
    // Deleted at once rather than later: the event loop has ended, a deferred deletion would
    // never come, and their threads would outlive the application object.
    if (m_pResourceMonitor) {
        // Cut before the deletion, so that nothing the monitor emits while it ends reaches a
        // half-destroyed pusher.
        m_pResourceMonitor->disconnect(this);
        delete m_pResourceMonitor;
        m_pResourceMonitor = nullptr;
    }
    if (m_pNetworkQuery) {
        m_pNetworkQuery->stopQuery();
        m_pNetworkQuery->disconnect(this);
        delete m_pNetworkQuery;
        m_pNetworkQuery = nullptr;
    }
    if (m_pClientSocket) {
        // Closing a connected socket emits signals of its own; with the connections cut first,
        // they no longer call into this object. The client also goes before the server, because
        // QLocalServer is the parent of the sockets it hands out and deletes them with itself.
        m_pClientSocket->disconnect(this);
        m_pClientSocket->close();
        delete m_pClientSocket;
        m_pClientSocket = nullptr;
    }
    if (m_pLocalServer) {
        m_pLocalServer->disconnect(this);
        m_pLocalServer->close();
        delete m_pLocalServer;
        m_pLocalServer = nullptr;
    }
    // The library holds this object's window handle and address since the constructor, so it is
    // shut down while both still exist.
    NDBroadcast::getInstance()->uninit();
    delete m_pTrayMenu;
    delete m_pFloatWidget;
}

void pusher::createTrayIcon()
{
    m_pTrayIcon = new QSystemTrayIcon(QIcon(kStopIcon), this);
    m_pTrayIcon->setToolTip(tr("suspend!"));
    m_pTrayIcon->setContextMenu(m_pTrayMenu);
    m_pTrayIcon->show();
}

void pusher::keepWindowsOnTop()
{
    for (QWidget *window : {static_cast<QWidget *>(m_pFloatWidget), static_cast<QWidget *>(this)}) {
        window->raise();
        if (!window->testAttribute(Qt::WA_AlwaysStackOnTop))
            window->setAttribute(Qt::WA_AlwaysStackOnTop);
        if (!(window->windowFlags() & Qt::WindowStaysOnTopHint))
            window->setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    }
}

void pusher::emitStreamStatus(NDStreamStatus status)
{
    emit updateStatusUISignal(status);
}

// The user pointer is only tested, not followed, so the callback touches no state of the object.
// The text is copied into a QString, so it need only live for the call.
void pusher::OnStreamLogHandler(const char *text, void *user)
{
    if (!text || !user)
        return;
    CoreKit::Instance()->report(ReportCategory::StreamLibrary, {{ReportKey::Function, QStringLiteral("pusher::OnStreamLogHandler")},
                                                                 {ReportKey::Argv, QString::fromUtf8(text)}});
}

void pusher::quitPusher()
{
    // Only makes the event loop return; the cleanup follows when the object is destroyed.
    QCoreApplication::exit(0);
}

void pusher::processOneThing()
{
    if (totalcommon::isProcessRunning(m_parentPid))
        return;
    // Hidden at once, so that no dead icon stays in the tray while the loop winds down; the
    // destructor's second hide does no harm.
    if (m_pTrayIcon)
        m_pTrayIcon->hide();
    report({{ReportKey::Function, QStringLiteral("pusher::processOneThing")}, {QStringLiteral("result"), QStringLiteral("pusher exit!")}});
    // Stopped so that a further tick cannot report the same exit again.
    m_pParentTimer->stop();
    QCoreApplication::exit(0);
}
