// The local RTMP server as a test's peer.
#include <testsupport/rtmpserver.h>

#include "serverports.h"

#include <QDir>
#include <QJsonObject>

RtmpServer::~RtmpServer()
{
    stop();
}

// Returns true once the server has reported its port. After a failure the process may still be
// running; stop or the destructor ends it.
bool RtmpServer::start(QString *error, const QString &recordDir)
{
    m_recordDir = recordDir;
    m_process.setProgram(QStringLiteral(TAVORA_RTMP_SERVER));
    m_process.setArguments({QStringLiteral("--record-dir"), recordDir, QStringLiteral("--stdin-quits")});
    const QJsonObject ports = testsupport::startAndReadPorts(m_process, QStringLiteral("the RTMP server"), 30000, error);
    if (ports.isEmpty())
        return false;
    // A missing or unreadable port becomes 0, which the check below rejects.
    m_port = quint16(ports.value(QStringLiteral("rtmp_port")).toInt());
    if (m_port == 0) {
        *error = QStringLiteral("the RTMP server's first line holds no port");
        return false;
    }
    return true;
}

void RtmpServer::stop()
{
    // Lets stop be called twice, as the destructor calls it again.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Because of --stdin-quits, closing its input tells the server to quit by itself; it is killed
    // only after 10 seconds.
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

// Only builds the path, so the file need not exist yet: the stream "a" gives "a.flv" in the record
// folder.
QString RtmpServer::recording(const QString &stream) const
{
    return QDir(m_recordDir).filePath(stream + QStringLiteral(".flv"));
}
