// The tests' sound server.
#include <testsupport/pulseserver.h>
#include <testsupport/waituntil.h>

#include <QFile>
#include <QFileInfo>

namespace {

// A module argument of properties: the device's description, when there is one.
QString described(const char *key, const QString &description)
{
    // For the key sink_properties and the description Desk this gives
    // sink_properties="device.description='Desk'" with a space in front, ready to be appended to a
    // module line. The description must hold no quotes of its own.
    return description.isEmpty() ? QString() : QStringLiteral(" %1=\"device.description='%2'\"").arg(QLatin1String(key), description);
}

} // namespace

// Writes a start-up script and a client configuration into its folder, starts the server with them
// and waits for its socket. The environment of this process then points at that server, so clients
// must connect after this.
PulseServer::PulseServer(const QList<Sink> &sinks, const QList<Source> &sources, const QString &defaultSource)
{
    const QString socket = m_folder.filePath(QStringLiteral("native"));
    QString commands = QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n").arg(socket);
    // The server runs the script from top to bottom, so a sink is loaded before the tone that
    // names it. A frequency of 0 leaves the sink silent.
    for (const Sink &sink : sinks) {
        commands += QStringLiteral("load-module module-null-sink sink_name=%1%2\n").arg(sink.name, described("sink_properties", sink.description));
        if (sink.sineHz > 0)
            commands += QStringLiteral("load-module module-sine sink=%1 frequency=%2\n").arg(sink.name).arg(sink.sineHz);
    }
    for (const Source &source : sources)
        commands += QStringLiteral("load-module module-sine-source source_name=%1 rate=%2 frequency=%3%4\n")
                        .arg(source.name)
                        .arg(source.rate)
                        .arg(source.sineHz)
                        .arg(described("source_properties", source.description));
    // Comes after the sources, as it names one of them.
    if (!defaultSource.isEmpty())
        commands += QStringLiteral("set-default-source %1\n").arg(defaultSource);
    QFile script(m_folder.filePath(QStringLiteral("server.pa")));
    script.open(QIODevice::WriteOnly);
    script.write(commands.toUtf8());
    script.close();
    QFile client(m_folder.filePath(QStringLiteral("client.conf")));
    client.open(QIODevice::WriteOnly);
    // Keeps the client library from starting a server of its own when this one cannot be reached.
    client.write("autospawn = no\n");
    client.close();

    // Everything the server or a client could look for lies in the folder; no session bus.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_folder.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_folder.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), m_folder.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + m_folder.filePath(QStringLiteral("no-bus")));
    environment.remove(QStringLiteral("DISPLAY"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The default script is skipped with -n and ours is run with -F. Without daemonizing, the
    // server stays the direct child that m_process watches and ends, and an idle time of -1 keeps
    // it up while no client is connected.
    m_process.start(QStringLiteral("pulseaudio"),
                    {QStringLiteral("-n"), QStringLiteral("-F"), script.fileName(), QStringLiteral("--daemonize=no"),
                     QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                     QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-level=error")});
    if (!m_process.waitForStarted(20000))
        return;
    // The wait also ends when the server exits, so a failed start does not take the whole 30
    // seconds. The second check then tells the two cases apart.
    m_running = testsupport::waitUntil([&] { return QFileInfo::exists(socket) || m_process.state() == QProcess::NotRunning; }, 30000)
                && m_process.state() == QProcess::Running;
    // Set even when the server did not come up in time, so that clients fail to connect instead of
    // finding the desktop's server.
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toUtf8());
    qputenv("PULSE_CLIENTCONFIG", client.fileName().toUtf8());
    qputenv("PULSE_COOKIE", m_folder.filePath(QStringLiteral("cookie")).toUtf8());
}

PulseServer::~PulseServer()
{
    // Asks the server to quit and kills it after 10 seconds. The last wait collects the killed
    // process, before the members and the folder go.
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(5000);
}
