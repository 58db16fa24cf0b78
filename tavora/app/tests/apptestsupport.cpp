/*
 * Gives the start-up tests two ways to run the program: an application object inside the test
 * process, and a private installation started as a child process. The object is created by a
 * global googletest environment before the first test and dropped after the last. An installation
 * lays out its folders when constructed, can be given settings and old logs, and once started is
 * observed through what it leaves on disk: log names, daemon starts and the rows of log.db.
 */
#include "apptestsupport.h"

#include "qdefapplication.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/resourcefiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <testsupport/programrun.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <gtest/gtest.h>

#include <csignal>

namespace apptest {

namespace {

// The fallback is relative to the test executable, whose folder Qt knows once an application
// object exists, so the environment asks after making one.
QString binFolder()
{
    return qEnvironmentVariable("TAVORA_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
}

// The application object for all tests of the process, with its own per-user folders.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Set before the application object is made, so that paths resolved from them land in the
        // temporary home and not in the user's own folders.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CACHE_HOME", m_home.filePath(QStringLiteral("cache")).toUtf8());
        // Qt keeps the argument count by reference and the vector by pointer, so both are static
        // and outlive the application object.
        static char name[] = "tavora_app_tests";
        static char *argv[] = {name, nullptr};
        application() = std::make_unique<QDefApplication>(arguments(), argv);
        const QStringList failed = ResourceFiles::registerFiles(
            binFolder(), {QStringLiteral("appres.rcc"), QStringLiteral("ppt.rcc"), QStringLiteral("qipao.rcc"),
                          QStringLiteral("reward.rcc"), QStringLiteral("shuicao.rcc"), QStringLiteral("tavora.rcc")});
        ASSERT_TRUE(failed.isEmpty()) << "not registered from " << qPrintable(binFolder());
    }
    // Destroyed here while main still runs, not during static destruction, when things Qt relies
    // on may already be gone.
    void TearDown() override { application().reset(); }

private:
    QTemporaryDir m_home;
};

::testing::Environment *const g_application = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// The id goes in last and so replaces an id inside the content. Content that is not a JSON object
// gives a record with the id alone.
QJsonObject recordOf(const reportlog::Row &row)
{
    QJsonObject record = QJsonDocument::fromJson(row.content.toUtf8()).object();
    record.insert(QStringLiteral("id"), row.id);
    return record;
}

} // namespace

std::unique_ptr<QDefApplication> &application()
{
    static std::unique_ptr<QDefApplication> app;
    return app;
}

int &arguments()
{
    static int argc = 1;
    return argc;
}

void whenShown(const char *className, std::function<void(QWidget *)> action, int timeoutMs)
{
    widgetprobe::whenShown(className, std::move(action), timeoutMs);
}

ClickableLabel *button(QWidget *dialog, const QString &caption)
{
    for (ClickableLabel *label : dialog->findChildren<ClickableLabel *>()) {
        if (label->getNormalText() == caption)
            return label;
    }
    return nullptr;
}

// The events are delivered before this returns, so directly connected handlers have run by then.
// The button must not be null, since its centre is read.
void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

QStringList labelTexts(QWidget *dialog)
{
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

namespace {

QString galleryFolder()
{
    const QString folder = qEnvironmentVariable("TAVORA_GALLERY_DIR", QDir::current().filePath(QStringLiteral("gallery")));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

bool saveToGallery(const QString &name, QWidget *widget)
{
    const QString folder = galleryFolder();
    const QPixmap shot = widget->grab();
    // The image has no alpha channel, so translucent parts of the widget blend with the grey
    // instead of being saved as transparent.
    QImage picture(shot.size(), QImage::Format_RGB32);
    picture.fill(QColor(0x6b, 0x7b, 0x8c));
    {
        // The painter must be finished before the picture is saved, hence the inner scope.
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, shot);
    }
    return picture.save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

bool saveScreenToGallery(const QString &name)
{
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    return !shot.isNull() && shot.save(QDir(galleryFolder()).filePath(name + QStringLiteral(".png")), "PNG");
}

Installation::Installation()
    : m_name(QStringLiteral("tavora-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12)))
{
    const QDir bin(binFolder());
    for (const QString &entry : bin.entryList(QDir::Files)) {
        // The program is copied because a symbolic link would resolve to the shared build file and
        // its name; the rest can be links. A name looks like tavora-3f9a0c1b2d4e, with twelve hex
        // digits of a fresh UUID.
        if (entry == QLatin1String("tavora"))
            QFile::copy(bin.filePath(entry), QDir(programs()).filePath(m_name));
        else
            QFile::link(bin.filePath(entry), QDir(programs()).filePath(entry));
    }
    QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A script: processes are found by their executable's name, and this one's is the shell's.
    QFile daemon(QDir(programs()).filePath(QStringLiteral("watchkeeper")));
    if (daemon.open(QIODevice::WriteOnly)) {
        // Each start appends one line with its arguments joined by spaces: run with -a 5 it adds
        // "started -a 5".
        daemon.write(QStringLiteral("#!/bin/sh\necho \"started $*\" >> '%1/daemon-starts.txt'\n").arg(appFolder()).toUtf8());
        daemon.close();
        daemon.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

QString Installation::program() const
{
    return QDir(programs()).filePath(m_name);
}

void Installation::writeIni(const QString &text)
{
    QFile ini(QDir(appFolder()).filePath(QStringLiteral("tavora.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text.toUtf8());
}

void Installation::writeOldLogs(int count)
{
    QDir(appFolder()).mkpath(QStringLiteral("log"));
    for (int i = 0; i < count; ++i) {
        // One file per day of January 2020, i = 0 giving tavora-2020-01-01.log, so count may go up
        // to 31.
        QFile log(QDir(appFolder()).filePath(QStringLiteral("log/tavora-2020-01-%1.log").arg(i + 1, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("old\n");
        // Flushed first, because a later write to disk would set the modification time back to
        // now.
        log.flush();
        log.setFileTime(QDateTime(QDate(2020, 1, i + 1), QTime(12, 0)), QFileDevice::FileModificationTime);
    }
}

QStringList Installation::logNames() const
{
    return QDir(appFolder() + QStringLiteral("/log")).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
}

QStringList Installation::daemonStarts() const
{
    QFile file(QDir(appFolder()).filePath(QStringLiteral("daemon-starts.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Settings, data and cache go under the application folder, apart from the test process's own. A
// failed start is recorded as a non-fatal failure and the process is still returned; the caller
// owns it and can end it with stop().
std::unique_ptr<QProcess> Installation::start(const QStringList &arguments) const
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVORA_APP_DIR"), appFolder());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), appFolder() + QStringLiteral("/user/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), appFolder() + QStringLiteral("/user/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), appFolder() + QStringLiteral("/user/cache"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(program(), arguments);
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
}

QList<QJsonObject> Installation::records() const
{
    QList<QJsonObject> records;
    const QString db = QDir(appFolder()).filePath(QStringLiteral("log.db"));
    if (!QFile::exists(db))
        return records;
    for (const reportlog::Row &row : reportlog::readRows(db))
        records.append(recordOf(row));
    return records;
}

QList<QJsonObject> Installation::records(const QString &category) const
{
    QList<QJsonObject> found;
    for (const QJsonObject &record : records()) {
        if (record.value(QStringLiteral("category")).toString() == category)
            found.append(record);
    }
    return found;
}

// The database is read afresh on each poll, so a matching record written before the call satisfies
// it at once.
QJsonObject Installation::waitForRecord(const QString &category, const std::function<bool(const QJsonObject &)> &test,
                                        int timeoutMs) const
{
    QJsonObject found;
    testsupport::waitUntil(
        [&] {
            for (const QJsonObject &record : records(category)) {
                if (test(record)) {
                    found = record;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

int Installation::appInitCount() const
{
    int count = 0;
    for (const QJsonObject &record : records(QStringLiteral("NOTIFY"))) {
        if (record.value(QStringLiteral("content")).toObject().value(QStringLiteral("noticename")).toString()
            == QLatin1String("app_init"))
            ++count;
    }
    return count;
}

bool closeDialogOf(qint64 pid, int timeoutMs)
{
    return testsupport::waitUntil([pid] { return !programrun::closeWindowsOf(pid).isEmpty(); }, timeoutMs);
}

void stop(QProcess &process)
{
    // Besides saving the wait, this keeps kill() from getting process id 0, which would signal the
    // test's whole process group.
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace apptest
