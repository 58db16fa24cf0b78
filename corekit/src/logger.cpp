// The daily log file writer: log4cxx configured in code, one writer at a time across processes.
#include "logger.h"

#include "crossprocesslock.h"

#include <corekit/totalcommon.h>

#include <QDir>

#include <log4cxx/helpers/properties.h>
#include <log4cxx/propertyconfigurator.h>

#include <mutex>
#include <string>

static_assert(LOG4CXX_LOGCHAR_IS_UTF8, "log4cxx's own text type is expected to be UTF-8");

namespace {

std::string toStd(const QString &text)
{
    return text.toUtf8().toStdString();
}

} // namespace

Logger *Logger::instance()
{
    static std::once_flag once;
    static Logger *logger = nullptr;
    std::call_once(once, [] { logger = new Logger(nullptr, QStringLiteral("ForAllProcessLocker")); });
    return logger;
}

Logger::Logger(QObject *parent, const QString &lockKey)
    : QObject(parent)
{
    const QString appFolder = totalcommon::applicationFolder();
    const QString logFolder = appFolder + QStringLiteral("/log");
    QDir().mkpath(logFolder);
    // The lock file lives beside the daily files, so every process of the installation meets it.
    m_lock = new CrossProcessLock(logFolder + QLatin1Char('/') + lockKey + QStringLiteral(".lock"));
    configure(appFolder);
}

Logger::~Logger()
{
    delete m_lock;
}

void Logger::configure(const QString &appFolder)
{
    const std::string folder = toStd(QDir::fromNativeSeparators(appFolder));
    const std::string pattern = "[%-5p][%d] : %m%n";

    log4cxx::helpers::Properties props;
    props.setProperty("log4j.rootLogger", "DEBUG,fa,ca");
    props.setProperty("log4j.logger.console", "DEBUG,ca");
    props.setProperty("log4j.logger.file", "DEBUG,fa");
    props.setProperty("log4j.additivity.file", "false");
    props.setProperty("log4j.appender.ca", "org.apache.log4j.ConsoleAppender");
    props.setProperty("log4j.appender.ca.layout", "org.apache.log4j.PatternLayout");
    props.setProperty("log4j.appender.ca.layout.ConversionPattern", pattern);
    // log4cxx 1.0 has no daily appender class; the time-based policy names each day's file
    // from the pattern alone (no "File" property), so all processes write the same file and
    // none renames it. "DatePattern", "MaxFileSize" and "MaxBackupIndex" are left out: this
    // appender knows them and would trade the daily policy for size-based rolling (with the
    // backup index set it writes no file at all).
    props.setProperty("log4j.appender.fa", "org.apache.log4j.rolling.RollingFileAppender");
    props.setProperty("log4j.appender.fa.rollingPolicy",
                      "org.apache.log4j.rolling.TimeBasedRollingPolicy");
    props.setProperty("log4j.appender.fa.rollingPolicy.FileNamePattern",
                      folder + "/log/tavora-%d{yyyy-MM-dd}.log");
    props.setProperty("log4j.appender.fa.Append", "true");
    props.setProperty("log4j.appender.fa.layout", "org.apache.log4j.PatternLayout");
    props.setProperty("log4j.appender.fa.layout.ConversionPattern", pattern);
    // Without it log4cxx writes the file in the process locale's encoding, and under the "C"
    // locale (a program started with no LANG) every non-ASCII character would become '?'.
    props.setProperty("log4j.appender.fa.Encoding", "UTF-8");
    log4cxx::PropertyConfigurator::configure(props);
}

void Logger::logMsg(const QString &text, const QString &module)
{
    m_lock->acquire(); // the line is written even when the file lock failed
    auto it = m_loggers.find(module);
    if (it == m_loggers.end())
        it = m_loggers.insert(module, log4cxx::Logger::getLogger(toStd(module)));
    const log4cxx::LoggerPtr &logger = it.value();
    // Handed over as log4cxx's own UTF-8 text: the narrow-string overload would decode it
    // with the process locale first.
    if (logger->isDebugEnabled())
        logger->forcedLogLS(log4cxx::Level::getDebug(), toStd(text), LOG4CXX_LOCATION);
    m_lock->release();
}
