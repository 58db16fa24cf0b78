// The pusher's one main object: it owns the streaming library's session, the status window, the
// recorder, the watchdog and the timers, and ends the process when the main program is gone.
#pragma once

#include <castcore/ndparams.h>
#include <castcore/ndstreamstatus.h>

#include <QMainWindow>
#include <QMetaType>
#include <QMutex>
#include <QRect>
#include <QString>

#include <memory>

class FloatWidget;
class HttpDnsUtil;
class LogSystemSrcStatus;
class NetworkStatusQuery;
class PushingDeamonThread;
class QAction;
class QLocalServer;
class QLocalSocket;
class QMenu;
class QSettings;
class QSystemTrayIcon;
class QTimer;
class ScreenRecordManager;

Q_DECLARE_METATYPE(NDStreamStatus)

// One a process, made by the entry with the main program's process id and destroyed when the event
// loop has returned. The window is never shown: it owns the objects, gives the streaming library a
// native window handle and parents the tray's objects. Where the desktop offers no system tray only
// the icon is missing: the timers, the ini file, the HTTP-DNS resolver and the resource monitor are
// made all the same. GUI thread only; the streaming library calls back on threads of its own.
class pusher : public QMainWindow
{
    Q_OBJECT

public:
    // How often the main program's process is looked for.
    static constexpr int kParentCheckMs = 1300;

    explicit pusher(int parentPid, QWidget *parent = nullptr);
    ~pusher() override;

    // Emits updateStatusUISignal with the status (the status callback's way to the GUI thread).
    virtual void emitStreamStatus(NDStreamStatus status);

    // The streaming library's log callback: a "castcore" record of each line.
    static void OnStreamLogHandler(const char *text, void *user);

signals:
    void updateStatusUISignal(NDStreamStatus status);

public slots:
    // Ends the event loop with 0.
    void quitPusher();
    // Ends the event loop with 0 once the main program's process is gone.
    void processOneThing();

private:
    // Raises the float widget and this window and keeps both on top.
    void keepWindowsOnTop();
    void createTrayIcon();

    QLocalServer *m_pLocalServer = nullptr;  // the command server; child
    QLocalSocket *m_pClientSocket = nullptr; // the main program's connection; child
    std::unique_ptr<PushingDeamonThread> m_pDeamonThread;
    NDParams m_streamParams;                 // the defaults until a push fills them
    QMutex m_streamMutex;                    // held for the whole of a start or stop of the push
    FloatWidget *m_pFloatWidget = nullptr;   // a window of the desktop, deleted with this object
    QString m_liveId;
    bool m_secondScreen = false;
    QRect m_captureRect;                     // device pixels
    bool m_pushing = false;
    QString m_pushUrl;
    QSettings *m_pIni = nullptr;             // "tavora.ini" of the application folder; child
    HttpDnsUtil *m_pHttpDns = nullptr;       // child
    QMenu *m_pTrayMenu = nullptr;            // a popup of the desktop, deleted with this object
    QAction *m_pQuitAction = nullptr;        // child
    QSystemTrayIcon *m_pTrayIcon = nullptr;  // child; only where there is a tray
    QTimer *m_pAddressTimer = nullptr;       // child
    QString m_lastCommand;
    QString m_probeServer;
    qint32 m_probePort = 11935;
    NetworkStatusQuery *m_pNetworkQuery = nullptr;
    qint32 m_parentPid;
    QTimer *m_pParentTimer = nullptr;        // child
    bool m_pushRequested = false;
    QString m_userId;
    QString m_logLiveId;
    qint32 m_userType = 0;
    qint32 m_classType = 0;
    std::unique_ptr<ScreenRecordManager> m_pRecorder;
    LogSystemSrcStatus *m_pResourceMonitor = nullptr; // owned
};
