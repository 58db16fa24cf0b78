// The common library's entry points; logging forwards to the report writer and the log file writer.
#include <corekit/corekit.h>

#include "clogreport.h"
#include "logger.h"

#include <corekit/totalcommon.h>

#include <QSettings>

// Gives the program one CoreKit object that owns the shared settings and is the way in for
// logging. The settings open on first use, in the application folder known at that moment, and the
// same object is returned from then on, so the folder has to be set before anything reads a
// setting. Reports and the current user, class and live ids go to the CLogReport singleton, plain
// messages to Logger, with their arguments unchanged.
CoreKit *CoreKit::m_pInstance = nullptr;

CoreKit *CoreKit::Instance()
{
    // Made on the first call; later calls return the same object.
    if (!m_pInstance)
        m_pInstance = new CoreKit;
    return m_pInstance;
}

QSettings *CoreKit::globalSettings()
{
    if (m_settings)
        return m_settings;
    m_settings = new QSettings(totalcommon::applicationFolder() + QStringLiteral("/tavora.ini"),
                               QSettings::IniFormat);
    return m_settings;
}

void CoreKit::setAppPath(QString folder)
{
    // Once the settings object exists its file path is fixed, so a later folder is ignored rather
    // than leaving the settings and the application folder pointing at different places.
    if (!m_settings)
        totalcommon::setApplicationFolder(folder);
}

CoreKit::RunEnvironment CoreKit::getRunEnvironment()
{
    // Goes through globalSettings(), so asking for the environment also fixes the settings path
    // and ends the time in which setAppPath() has an effect.
    const QString env = globalSettings()->value(QStringLiteral("/appInfo/environment"), QString()).toString();
    // The comparison is exact: "d" gives RunEnvD, while "D", an unknown value or a missing key
    // falls through to RunEnvNone.
    if (env == QLatin1String("d"))
        return RunEnvD;
    if (env == QLatin1String("t"))
        return RunEnvT;
    if (env == QLatin1String("s"))
        return RunEnvS;
    return RunEnvNone;
}

void CoreKit::logReport(QStringList keys, QList<QVariant> values, QString category)
{
    CLogReport::instance()->logReport(keys, values, category);
}

void CoreKit::report(const QString &category, std::initializer_list<ReportField> fields)
{
    CLogReport::instance()->report(category, fields);
}

void CoreKit::logReport_ACTION(QList<QVariant> values)
{
    CLogReport::instance()->logReport_ACTION(values);
}

void CoreKit::logReport_MSG(QList<QVariant> values)
{
    CLogReport::instance()->logReport_MSG(values);
}

void CoreKit::logReport_NOTICE(QList<QVariant> values)
{
    CLogReport::instance()->logReport_NOTICE(values);
}

void CoreKit::logReport_STATUS(QList<QVariant> values)
{
    CLogReport::instance()->logReport_STATUS(values);
}

void CoreKit::logReport_CMD(QList<QVariant> values)
{
    CLogReport::instance()->logReport_CMD(values);
}

void CoreKit::logReport_SDK(QList<QVariant> values)
{
    CLogReport::instance()->logReport_SDK(values);
}

void CoreKit::logReport_JSCPP(QList<QVariant> values)
{
    CLogReport::instance()->logReport_JSCPP(values);
}

void CoreKit::logReport_HTTP(QList<QVariant> values, bool isRequest)
{
    CLogReport::instance()->logReport_HTTP(values, isRequest);
}

void CoreKit::log_Report_CPUMEM(QList<SysStatus> samples)
{
    CLogReport::instance()->log_Report_CPUMEM(samples);
}

void CoreKit::setCurrentUserType(int userType)
{
    CLogReport::instance()->setCurrentUserType(userType);
}

void CoreKit::setCurrentClassType(int classType)
{
    CLogReport::instance()->setCurrentClassType(classType);
}

void CoreKit::setCurrentLiveID(QString liveId)
{
    CLogReport::instance()->setCurrentLiveID(liveId);
}

void CoreKit::setCurrentUserID(QString userId)
{
    CLogReport::instance()->setCurrentUserID(userId);
}

void CoreKit::storeReportsBeforeExit()
{
    CLogReport::instance()->storeAndStop();
}

void CoreKit::logMsg(QString text, QString module)
{
    Logger::instance()->logMsg(text, module);
}
