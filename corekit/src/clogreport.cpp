// The report writer: JSON records stamped with time, level and identifiers, stored by a worker thread.
#include "clogreport.h"

#include <corekit/corekit.h>
#include <corekit/logdbmanager.h>
#include <corekit/reportconstants.h>
#include <corekit/secretredactor.h>
#include <corekit/totalcommon.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

namespace {

QString levelText(int level)
{
    switch (level) {
    case 1: return QStringLiteral("error");
    case 2: return QStringLiteral("warn");
    case 3: return QStringLiteral("info");
    case 4: return QStringLiteral("debug");
    default: return QString();
    }
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// URLs, bodies and answers of HTTP records may carry passwords, codes and tickets.
QVariant redactHttpValue(const QVariant &value)
{
    if (value.userType() == QMetaType::QString)
        return SecretRedactor::redact(value.toString());
    if (value.userType() == QMetaType::QVariantMap || value.userType() == QMetaType::QVariantHash
        || value.userType() == QMetaType::QVariantList || value.userType() == QMetaType::QJsonObject
        || value.userType() == QMetaType::QJsonArray) {
        return SecretRedactor::redactJson(QJsonValue::fromVariant(value)).toVariant();
    }
    return value;
}

} // namespace

void CLogReport::drainAtExit()
{
    instance()->stopWorker();
}

CLogReport *CLogReport::instance()
{
    static CLogReport *report = new CLogReport;
    return report;
}

CLogReport::CLogReport()
    : m_mutex(new QMutex)
{
    {
        QSettings settings(totalcommon::applicationFolder() + QStringLiteral("/tavora.ini"),
                           QSettings::IniFormat);
        m_localLog = settings.value(QStringLiteral("/logreport/locallog"), false).toBool();
    }

    m_dbManager = new logDBManager;
    connect(this, &CLogReport::sendlog, m_dbManager, &logDBManager::receiveLog);
    m_dbManager->moveToThread(&m_dbThread);
    connect(&m_dbThread, &QThread::started, m_dbManager, &logDBManager::createDBSlot);
    connect(&m_dbThread, &QThread::finished, m_dbManager, &QObject::deleteLater);
    m_dbThread.start(QThread::InheritPriority);

    // The singleton is never destroyed; without this the records still queued for the
    // worker when the application object goes away would be lost.
    qAddPostRoutine(drainAtExit);
}

CLogReport::~CLogReport()
{
    stopWorker();
    delete m_mutex;
}

void CLogReport::stopWorker()
{
    if (!m_dbThread.isRunning() || QThread::currentThread() == &m_dbThread)
        return;
    // Queued events run in order: once this call returns, every record emitted before it
    // has been inserted.
    QMetaObject::invokeMethod(m_dbManager, [] {}, Qt::BlockingQueuedConnection);
    m_dbThread.quit();
    m_dbThread.wait();
    m_dbManager = nullptr;
}

void CLogReport::reportFixedKeys(const QStringList &keys, const QList<QVariant> &values,
                                 const QString &category)
{
    const int n = values.size();
    if (n == 0 || n > keys.size())
        return;
    QJsonObject content;
    for (int i = 0; i < n; ++i)
        content.insert(keys.at(i), QJsonValue::fromVariant(values.at(i)));
    writeRecord(category, content, 4);
}

void CLogReport::logReport(const QStringList &keys, const QList<QVariant> &values,
                           const QString &category)
{
    const int n = qMin(keys.size(), values.size());
    if (n == 0)
        return;
    QJsonObject content;
    for (int i = 0; i < n; ++i)
        content.insert(keys.at(i), QJsonValue::fromVariant(values.at(i)));
    writeRecord(category, content, 4);
}

void CLogReport::logReport_ACTION(const QList<QVariant> &values)
{
    reportFixedKeys({ReportKey::Function, ReportKey::ActionName, ReportKey::ActionArgv}, values,
                    ReportCategory::Action);
}

void CLogReport::logReport_MSG(const QList<QVariant> &values)
{
    reportFixedKeys({ReportKey::MsgName, ReportKey::MsgType, ReportKey::MsgArgv}, values,
                    ReportCategory::Msg);
}

void CLogReport::logReport_NOTICE(const QList<QVariant> &values)
{
    reportFixedKeys({ReportKey::Function, ReportKey::NoticeName, ReportKey::NoticeArgv}, values,
                    ReportCategory::Notify);
}

void CLogReport::logReport_STATUS(const QList<QVariant> &values)
{
    reportFixedKeys({ReportKey::Function, ReportKey::Status}, values, ReportCategory::Status);
}

void CLogReport::logReport_CMD(const QList<QVariant> &values)
{
    reportFixedKeys({ReportKey::Function, ReportKey::CmdArgv}, values, ReportCategory::Cmd);
}

void CLogReport::logReport_SDK(const QList<QVariant> &values)
{
    reportFixedKeys({ReportKey::Function, ReportKey::SdkName, ReportKey::SdkArgv}, values,
                    ReportCategory::Sdk);
}

void CLogReport::logReport_JSCPP(const QList<QVariant> &values)
{
    reportFixedKeys({ReportKey::Function, ReportKey::Argv}, values, ReportCategory::JsCpp);
}

void CLogReport::logReport_HTTP(const QList<QVariant> &values, bool isRequest)
{
    QStringList keys{ReportKey::Function, ReportKey::ExecutableName, ReportKey::HttpUrl,
                     ReportKey::HttpType, ReportKey::HttpSign};
    if (isRequest)
        keys << ReportKey::HttpContent;
    else
        keys << ReportKey::ErrorCode << ReportKey::StatusCode << ReportKey::Response
             << ReportKey::ResDuration;

    QList<QVariant> masked = values;
    for (int i = 0; i < masked.size() && i < keys.size(); ++i) {
        const QString &key = keys.at(i);
        if (key == ReportKey::HttpUrl || key == ReportKey::HttpContent || key == ReportKey::Response)
            masked[i] = redactHttpValue(masked.at(i));
    }
    reportFixedKeys(keys, masked, ReportCategory::Http);
}

void CLogReport::log_Report_CPUMEM(const QList<SysStatus> &samples)
{
    QJsonObject content;
    for (const SysStatus &sample : samples) {
        content.insert(sample.name + QStringLiteral("_cpu"), sample.cpu);
        content.insert(sample.name + QStringLiteral("_mem"), sample.memory);
    }
    writeRecord(ReportCategory::CpuMem, content, 4);
}

void CLogReport::setCurrentUserType(int userType)
{
    QMutexLocker lock(m_mutex);
    m_userType = userType;
}

void CLogReport::setCurrentClassType(int classType)
{
    QMutexLocker lock(m_mutex);
    m_classType = classType;
}

void CLogReport::setCurrentLiveID(const QString &liveId)
{
    QMutexLocker lock(m_mutex);
    m_liveId = liveId;
}

void CLogReport::setCurrentUserID(const QString &userId)
{
    QMutexLocker lock(m_mutex);
    m_userId = userId;
}

void CLogReport::writeRecord(const QString &category, const QJsonObject &content, int level)
{
    QMutexLocker lock(m_mutex);

    if (m_localLog) {
        const QString line = compact(content) + QStringLiteral("------") + category
                             + QStringLiteral("---liveid:") + m_liveId
                             + QStringLiteral("---classType:") + QString::number(m_classType)
                             + QStringLiteral("---userID:") + m_userId
                             + QStringLiteral("---userType:") + QString::number(m_userType)
                             + QStringLiteral("---version:") + totalcommon::getProductVersion();
        CoreKit::Instance()->logMsg(line, category);
    }

    const QString logTime = QString::number(QDateTime::currentMSecsSinceEpoch());

    QJsonObject record;
    record.insert(ReportKey::Content, content);
    record.insert(ReportKey::Category, category);
    record.insert(ReportKey::LogTime, logTime);
    if (!m_liveId.isEmpty())
        record.insert(ReportKey::LiveId, m_liveId);
    if (!m_userId.isEmpty())
        record.insert(ReportKey::UserId, m_userId);
    if (m_classType >= 1 && m_classType <= 3)
        record.insert(ReportKey::ClassType, m_classType);
    if (m_userType >= 1 && m_userType <= 4)
        record.insert(ReportKey::UserType, m_userType);
    const QString levelName = levelText(level);
    if (!levelName.isEmpty())
        record.insert(ReportKey::Level, levelName);

    emit sendlog(compact(record));
}
