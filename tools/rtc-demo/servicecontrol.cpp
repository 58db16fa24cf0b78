// The control port client of the demo.
#include "servicecontrol.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

// Talks to the service over one TCP socket, in blocking calls. The address can come from
// addressFromLog, open connects to it, and call then writes one line of JSON and waits for one
// line back.
bool ServiceControl::open(const QString &address, QString *error)
{
    const int colon = address.lastIndexOf(QLatin1Char(':'));
    bool numeric = false;
    const quint16 port = address.mid(colon + 1).toUShort(&numeric);
    if (colon <= 0 || !numeric || port == 0) {
        *error = QStringLiteral("not a host:port: %1").arg(address);
        return false;
    }
    m_socket.connectToHost(address.left(colon), port);
    if (!m_socket.waitForConnected(5000)) {
        *error = QStringLiteral("no service at %1: %2").arg(address, m_socket.errorString());
        return false;
    }
    return true;
}

QJsonObject ServiceControl::call(const QString &cmd, QJsonObject args, int timeoutMs)
{
    args.insert(QStringLiteral("cmd"), cmd);
    m_socket.write(QJsonDocument(args).toJson(QJsonDocument::Compact) + '\n');
    m_socket.flush();
    QElapsedTimer waited;
    waited.start();
    // A wake-up may bring only part of a line, hence the loop. The wait is at least 1 ms, because
    // Qt takes -1 as no time limit.
    while (!m_socket.canReadLine() && m_socket.state() == QAbstractSocket::ConnectedState && waited.elapsed() < timeoutMs)
        m_socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, timeoutMs - waited.elapsed())));
    if (!m_socket.canReadLine())
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("no answer to ") + cmd}};
    return QJsonDocument::fromJson(m_socket.readLine()).object();
}

QString ServiceControl::addressFromLog(const QString &logFile)
{
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        // A line that is not a JSON object parses to an empty one and is passed over.
        const QJsonObject ports = QJsonDocument::fromJson(file.readLine().trimmed()).object();
        if (ports.contains(QStringLiteral("control_port")))
            return QStringLiteral("%1:%2")
                .arg(ports.value(QStringLiteral("host")).toString(QStringLiteral("127.0.0.1")))
                .arg(ports.value(QStringLiteral("control_port")).toInt());
    }
    return {};
}
