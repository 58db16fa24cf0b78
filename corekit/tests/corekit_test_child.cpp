// Child process of the corekit tests: writes log lines or report records into TAVORA_APP_DIR,
// and answers from a fresh process what a process-wide singleton only answers once.
//   lines <tag> <count> <go-file>   waits for the go-file, then writes <count> lines
//   report <count>                  writes <count> ACTION records and exits normally
//   reports <hex>                   the reports of a JSON array given in hexadecimal, each
//                                   {"entry": ACTION|MSG|NOTICE|STATUS|CMD|SDK|JSCPP|HTTP-request|
//                                   HTTP-reply|free|keyed, "category", "keys", "values"}
//   steady <tag> <count> <burst>    ACTION records <tag>:0, 1, ... in bursts of <burst> a
//                                   millisecond apart (<count> 0: until killed); after each
//                                   burst it prints "seen:<n>", the highest of its numbers that
//                                   a connection of its own finds stored
//   modules                         one line of the module "file", one of "CLogHelper"
//   text <hex>                      one line of the UTF-8 text given in hexadecimal
//   day-change                      a line, then once the date has changed another one
//   lock <lock-file> <trace> <tag> <count> <go-file>
//                                   <count> times: take the writer lock, append "<tag>+" and,
//                                   a moment later, "<tag>-" to the trace in two writes
// The modes below print one line "result:<JSON object>".
//   state-defaults                  the live-class state before any setter
//   domains                         the download domains for the system locale's region
//   first-run <op>...               ops on the first-run flag: read, set-true, set-false
//   screens                         primary and second screen (a GUI application)
//   live-status-read <path>         the live-status file as a second process reads it
//   live-status-write <path> <id> <status> <timestamp>
//                                   the live-status file as another process writes it
//   module-report                   marks module 1 before and after the name table is filled
// Processes, the computer sign and crash handling: childsystemmodes.h.
#include "childsystemmodes.h"
#include "crossprocesslock.h"

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/livestatusfilehelper.h>
#include <corekit/totalcommon.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool waitForFile(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path)) {
        if (timer.elapsed() > 30000)
            return false;
        QThread::msleep(2);
    }
    return true;
}

void appendLine(int fd, const QByteArray &line)
{
    if (::write(fd, line.constData(), size_t(line.size())) != line.size())
        ::_exit(4);
}

int printResult(const QJsonObject &result)
{
    std::printf("result:%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    return 0;
}

QJsonObject stateDefaults()
{
    DataSingleton *state = DataSingleton::Instance();
    return QJsonObject{
        {"classType", state->getClassType()},
        {"clientType", state->clientType()},
        {"startType", state->getAppStartType()},
        {"partner", state->getPartner()},
        {"liveStatus", state->getLiveStatus()},
        {"boardStatus", state->getBoardStatus()},
        {"recordingMode", state->getClassRecordingMode()},
        {"localIp", state->getLocalIp()},
        {"topWidgetNull", state->m_pTopWidget == nullptr},
        {"pptWidgetNull", state->m_pPptWidget == nullptr},
        {"smallVideoSize", QStringLiteral("%1x%2").arg(state->getSmallVideoSize().width())
                               .arg(state->getSmallVideoSize().height())},
        {"bigVideoSize", QStringLiteral("%1x%2").arg(state->getBigVideoSize().width())
                             .arg(state->getBigVideoSize().height())},
        {"pptSize", QStringLiteral("%1x%2").arg(state->getPptSize().width()).arg(state->getPptSize().height())},
        {"pptPosition", QStringLiteral("%1,%2").arg(state->getPptPosition().x()).arg(state->getPptPosition().y())},
        {"titleRectNull", state->getClassTitleRect().isNull()},
        {"recordingRectNull", state->getRectScreenRecording().isNull()},
        {"times", QStringLiteral("%1,%2,%3").arg(state->getStartTime()).arg(state->getEndTime())
                      .arg(state->getDiffTimeWithMSNServer())},
        {"counts", QStringLiteral("%1,%2").arg(state->getCurUserCount()).arg(state->getOnLineUserCount())},
        {"flags", QStringLiteral("%1%2%3%4").arg(state->getForbidChat()).arg(state->getForbidRoomChat())
                      .arg(state->getPPtAreaCanClick()).arg(state->getPPtPageStepChangeByBtnClicked())},
        {"texts", state->getDefaultFontFamily() + state->getAwakeFromWebUrl() + state->getClassBeginPage()
                      + state->getClassOverPage() + state->getGrantUser()},
        {"containersEmpty", state->getStageStu().isEmpty() && state->getPptNameInfo().isEmpty()
                                && state->getShieldToSpeakSet().isEmpty() && state->getForbidChatSet().isEmpty()
                                && state->getForbidChatMap().isEmpty() && state->getStuRankInfo().isEmpty()},
        {"modulesIdle", state->getFuncModulesStatus().isAllNotInOpring()},
    };
}

int runReports(const QJsonArray &reports)
{
    CoreKit *kit = CoreKit::Instance();
    for (const QJsonValue &item : reports) {
        const QJsonObject report = item.toObject();
        const QString entry = report.value(QStringLiteral("entry")).toString();
        const QList<QVariant> values = report.value(QStringLiteral("values")).toArray().toVariantList();
        QStringList keys;
        for (const QJsonValue &key : report.value(QStringLiteral("keys")).toArray())
            keys << key.toString();
        const QString category = report.value(QStringLiteral("category")).toString();
        if (entry == QLatin1String("ACTION"))
            kit->logReport_ACTION(values);
        else if (entry == QLatin1String("MSG"))
            kit->logReport_MSG(values);
        else if (entry == QLatin1String("NOTICE"))
            kit->logReport_NOTICE(values);
        else if (entry == QLatin1String("STATUS"))
            kit->logReport_STATUS(values);
        else if (entry == QLatin1String("CMD"))
            kit->logReport_CMD(values);
        else if (entry == QLatin1String("SDK"))
            kit->logReport_SDK(values);
        else if (entry == QLatin1String("JSCPP"))
            kit->logReport_JSCPP(values);
        else if (entry == QLatin1String("HTTP-request") || entry == QLatin1String("HTTP-reply"))
            kit->logReport_HTTP(values, entry == QLatin1String("HTTP-request"));
        else if (entry == QLatin1String("free"))
            kit->logReport(keys, values, category);
        else if (entry == QLatin1String("keyed") && keys.size() == 2 && values.size() == 2)
            kit->report(category, {{keys.at(0), values.at(0)}, {keys.at(1), values.at(1)}});
        else
            return 2;
    }
    return 0; // stored when the application object goes
}

// The highest number of the tag's records that a connection of this process finds stored.
qint64 seenStored(QSqlDatabase &db, const QString &tag)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT content FROM log_table WHERE content LIKE ? ORDER BY id DESC LIMIT 1"));
    query.addBindValue(QStringLiteral("%\"actionname\":\"%1\"%").arg(tag));
    if (!query.exec() || !query.next())
        return -1;
    const QJsonObject record = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object();
    const QJsonObject content = record.value(QStringLiteral("content")).toObject();
    return content.value(QStringLiteral("actionargv")).toVariant().toLongLong();
}

int runSteady(const QString &tag, qint64 count, int burst)
{
    CoreKit *kit = CoreKit::Instance();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("child_reader"));
    db.setDatabaseName(totalcommon::applicationFolder() + QStringLiteral("/log.db"));
    for (qint64 i = 0; count == 0 || i < count;) {
        for (int b = 0; b < burst && (count == 0 || i < count); ++b, ++i)
            kit->logReport_ACTION({QStringLiteral("Child::steady"), tag, i});
        if (db.isOpen() || db.open())
            std::printf("seen:%lld\n", static_cast<long long>(seenStored(db, tag)));
        std::fflush(stdout);
        QThread::msleep(1);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (childmodes::runAsHelper(argc, argv))
        return 0;
    // Screens exist only for a GUI application.
    std::unique_ptr<QCoreApplication> application;
    if (argc > 1 && std::strcmp(argv[1], "screens") == 0)
        application = std::make_unique<QGuiApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;
    const QStringList args = app.arguments().mid(1);
    CoreKit *kit = CoreKit::Instance();

    if (args.size() == 4 && args.at(0) == QLatin1String("lines")) {
        const QString tag = args.at(1);
        const int count = args.at(2).toInt();
        if (!waitForFile(args.at(3)))
            return 3;
        // Long lines make torn writes likely if the writers were not serialised.
        const QString padding(300, QLatin1Char('x'));
        for (int i = 0; i < count; ++i)
            kit->logMsg(QStringLiteral("%1-%2-%3").arg(tag).arg(i).arg(padding), QStringLiteral("X"));
        return 0;
    }
    if (args.size() == 2 && args.at(0) == QLatin1String("report")) {
        const int count = args.at(1).toInt();
        for (int i = 0; i < count; ++i)
            kit->logReport_ACTION({QStringLiteral("Child::main"), QStringLiteral("click"), i});
        // Said once all are handed over, so that a test can time the leaving alone.
        std::puts("leaving");
        std::fflush(stdout);
        return 0; // the records still queued are stored when the application object goes
    }
    if (args.size() == 2 && args.at(0) == QLatin1String("reports"))
        return runReports(QJsonDocument::fromJson(QByteArray::fromHex(args.at(1).toLatin1())).array());
    if (args.size() == 4 && args.at(0) == QLatin1String("steady"))
        return runSteady(args.at(1), args.at(2).toLongLong(), args.at(3).toInt());
    if (args.size() == 1 && args.at(0) == QLatin1String("modules")) {
        kit->logMsg(QStringLiteral("only-in-file"), QStringLiteral("file"));
        kit->logMsg(QStringLiteral("in-file-and-console"), QStringLiteral("CLogHelper"));
        return 0;
    }
    if (args.size() == 2 && args.at(0) == QLatin1String("text")) {
        // Hexadecimal, so that the locale under test does not touch the argument itself.
        kit->logMsg(QString::fromUtf8(QByteArray::fromHex(args.at(1).toLatin1())), QStringLiteral("X"));
        return 0;
    }
    if (args.size() == 1 && args.at(0) == QLatin1String("day-change")) {
        const QDate firstDay = QDate::currentDate();
        kit->logMsg(QStringLiteral("before-midnight"), QStringLiteral("X"));
        QElapsedTimer timer; // monotonic, so a moved wall clock does not bend the deadline
        timer.start();
        while (QDate::currentDate() == firstDay) {
            if (timer.elapsed() > 30000)
                return 3;
            QThread::msleep(10);
        }
        kit->logMsg(QStringLiteral("after-midnight"), QStringLiteral("X"));
        return 0;
    }
    if (args.size() == 6 && args.at(0) == QLatin1String("lock")) {
        CrossProcessLock lock(args.at(1));
        const int fd = ::open(QFile::encodeName(args.at(2)).constData(), O_WRONLY | O_APPEND | O_CREAT, 0600);
        const QByteArray tag = args.at(3).toUtf8();
        const int count = args.at(4).toInt();
        if (fd < 0 || !waitForFile(args.at(5)))
            return 3;
        for (int i = 0; i < count; ++i) {
            if (!lock.acquire())
                return 5;
            appendLine(fd, tag + "+\n");
            ::usleep(200);
            appendLine(fd, tag + "-\n");
            lock.release();
        }
        ::close(fd);
        return 0;
    }
    if (args.size() == 1 && args.at(0) == QLatin1String("state-defaults"))
        return printResult(stateDefaults());
    if (args.size() == 1 && args.at(0) == QLatin1String("domains")) {
        DataSingleton *state = DataSingleton::Instance();
        return printResult({
            {"country", QLocale::countryToString(QLocale::system().country())},
            {"pptOwn", state->getPptDomain(false)},
            {"pptOther", state->getPptDomain(true)},
            {"videoOwn", state->getVideoDomain(false)},
            {"videoOther", state->getVideoDomain(true)},
        });
    }
    if (args.size() >= 1 && args.at(0) == QLatin1String("first-run")) {
        DataSingleton *state = DataSingleton::Instance();
        QString reads;
        for (const QString &op : args.mid(1)) {
            if (op == QLatin1String("read"))
                reads += state->isFirstTimeOpenApp() ? QLatin1Char('1') : QLatin1Char('0');
            else if (op == QLatin1String("set-true"))
                state->setFirstTimeOpenApp(true);
            else if (op == QLatin1String("set-false"))
                state->setFirstTimeOpenApp(false);
            else
                return 2;
        }
        return printResult({{"reads", reads}});
    }
    if (args.size() == 1 && args.at(0) == QLatin1String("screens")) {
        DataSingleton *state = DataSingleton::Instance();
        return printResult({
            {"screens", QGuiApplication::screens().size()},
            {"primary", state->getPrimaryScreen() == QGuiApplication::primaryScreen()
                            && state->getPrimaryScreen() != nullptr},
            {"secondNull", state->getSecondScreen() == nullptr},
        });
    }
    if (args.size() == 2 && args.at(0) == QLatin1String("live-status-read")) {
        LiveStatusFileHelper helper(args.at(1));
        QString liveId;
        int status = -1;
        qint64 timestamp = -1;
        const bool ok = helper.getLiveStatus(liveId, status, timestamp);
        return printResult({{"ok", ok}, {"liveId", liveId}, {"status", status},
                            {"timestamp", QString::number(timestamp)}});
    }
    if (args.size() == 5 && args.at(0) == QLatin1String("live-status-write")) {
        LiveStatusFileHelper helper(args.at(1));
        helper.setLiveStatus(args.at(2), args.at(3).toInt(), args.at(4).toLongLong());
        return printResult({{"ok", helper.getStatus() == QSettings::NoError}});
    }
    if (args.size() == 1 && args.at(0) == QLatin1String("module-report")) {
        FunctionModuleStatus &modules = DataSingleton::Instance()->getFuncModulesStatus();
        modules.updateStatus(FunctionModuleStatus::Timer, true);
        const QStringList busy = modules.getAllInOperatingModules();
        modules.updateStatus(FunctionModuleStatus::Timer, false);
        return printResult({{"busy", busy.join(QLatin1Char(','))}});
    }
    const int code = childmodes::run(args);
    return code >= 0 ? code : 2;
}
