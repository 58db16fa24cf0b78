// The local RTMP server as a test's peer.
#include <testsupport/rtmpserver.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

RtmpServer::~RtmpServer()
{
    stop();
}

bool RtmpServer::start(QString *error, const QString &recordDir)
{
    m_recordDir = recordDir;
    m_process.setProgram(QStringLiteral(TAVORA_RTMP_SERVER));
    m_process.setArguments({QStringLiteral("--record-dir"), recordDir, QStringLiteral("--stdin-quits")});
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("the RTMP server did not start: ") + m_process.errorString();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (!m_process.canReadLine()) {
        if (m_process.state() != QProcess::Running) {
            *error = QStringLiteral("the RTMP server ended before it printed its port, exit code %1").arg(m_process.exitCode());
            return false;
        }
        if (timer.elapsed() > 30000) {
            *error = QStringLiteral("the RTMP server printed no port within 30 s");
            return false;
        }
        m_process.waitForReadyRead(100);
    }
    m_port = quint16(QJsonDocument::fromJson(m_process.readLine()).object().value(QStringLiteral("rtmp_port")).toInt());
    if (m_port == 0) {
        *error = QStringLiteral("the RTMP server's first line holds no port");
        return false;
    }
    return true;
}

void RtmpServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString RtmpServer::url() const
{
    return QStringLiteral("rtmp://127.0.0.1:%1/halvex").arg(m_port);
}

QString RtmpServer::recording(const QString &stream) const
{
    return QDir(m_recordDir).filePath(stream + QStringLiteral(".flv"));
}
