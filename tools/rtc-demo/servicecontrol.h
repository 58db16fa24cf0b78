// The running classroom service's control port: one JSON request a line, one answer a line.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QTcpSocket>

class ServiceControl
{
public:
    // Connects to host:port; false with a reason.
    bool open(const QString &address, QString *error);
    // The answer, or {"ok": false, "error": ...} when none came within the time.
    QJsonObject call(const QString &cmd, QJsonObject args = {}, int timeoutMs = 10000);

    // The control port's address in the service's start line, in a log file that holds it.
    static QString addressFromLog(const QString &logFile);

private:
    QTcpSocket m_socket;
};
