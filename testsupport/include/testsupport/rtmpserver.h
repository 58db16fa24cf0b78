// The local RTMP server (tools/rtmp-server: nginx with its RTMP module) as a test's peer: started
// as a child process on a free port of 127.0.0.1, recording every stream it gets.
#pragma once

#include <QProcess>
#include <QString>

class RtmpServer
{
public:
    RtmpServer() = default;
    ~RtmpServer();
    RtmpServer(const RtmpServer &) = delete;
    RtmpServer &operator=(const RtmpServer &) = delete;

    // Starts the server, its recordings in recordDir; false with a reason.
    bool start(QString *error, const QString &recordDir);
    // Ends the server; the recordings are whole then.
    void stop();

    quint16 port() const { return m_port; }
    // The application's address, "rtmp://127.0.0.1:<port>/halvex", and a stream's.
    QString url() const;
    QString streamUrl(const QString &stream) const { return url() + QLatin1Char('/') + stream; }
    // The file the server records a stream into.
    QString recording(const QString &stream) const;

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_recordDir;
};
