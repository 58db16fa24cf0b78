// The daily log file writer over log4cxx, shared by all processes of the installation.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <log4cxx/logger.h>

class CrossProcessLock;

class Logger : public QObject
{
public:
    static Logger *instance();

    Logger(QObject *parent, const QString &lockKey);
    ~Logger() override;

    // One line through the log4cxx logger named after the module.
    void logMsg(const QString &text, const QString &module);

private:
    void configure(const QString &appFolder);

    QMap<QString, log4cxx::LoggerPtr> m_loggers;
    CrossProcessLock *m_lock = nullptr; // owned
};
