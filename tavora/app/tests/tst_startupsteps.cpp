// Start-up in this process: the ini check and the taskbar prompt end it early with their exit
// codes; the browser caches, the engine's settings and the tablet input.
#include "startupsteps.h"

#include "apptestsupport.h"
#include "qdefapplication.h"
#include "taskbar.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/totalcommon.h>

#include <cef/cef_types.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <testsupport/messagelog.h>
#include <testsupport/reportlog.h>

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString appFolder()
{
    return reportlog::appFolder();
}

// A failed ASSERT leaves only this helper, not the test that called it. The file is closed on
// return, so the text is on disk before the start-up reads it.
void writeIni(const QString &text)
{
    QFile ini(appFolder() + QStringLiteral("/tavora.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text.toUtf8());
}

int runInProcess(std::initializer_list<const char *> args, Taskbar &taskbar)
{
    // The storage is static because a QApplication made from argc and argv keeps referring to them
    // for as long as it lives, which may be longer than this call.
    static std::vector<QByteArray> texts;
    static std::vector<char *> argv;
    texts.assign(args.begin(), args.end());
    argv.clear();
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    static int argc = 0;
    argc = int(texts.size());
    return runStartup(argc, argv.data(), apptest::application(), taskbar);
}

// A taskbar in the state the test gives it, noting what start-up asks and sets.
class TestTaskbar : public Taskbar
{
public:
    TestTaskbar(bool exists, int state) : m_exists(exists), m_state(state) {}
    bool exists() const override
    {
        // exists() and state() share one counter, so asked == 0 proves that neither was called. It
        // is mutable because both are const.
        ++asked;
        return m_exists;
    }
    int state() const override
    {
        ++asked;
        return m_state;
    }
    void setState(int state) override
    {
        m_state = state;
        // Each call is noted, even one that sets the state it already had, so a test can tell an
        // untouched taskbar from one set to the same value.
        set.append(state);
    }
    mutable int asked = 0;
    QList<int> set;
    int current() const { return m_state; }

private:
    bool m_exists;
    int m_state;
};

// "Quit" asks the event loop to end before it runs; every nested loop (a dialog's exec) then
// returns at once until the application's own loop has run. The program ends there; a test
// process goes on, so it lets the application's loop run once.
void runTheQuitOff()
{
    // The timer can fire only once exec() is running, so the loop is sure to start and then to
    // end.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

// Answers the taskbar prompt: a button by its caption, or closing it without one.
void answerTaskbarPrompt(const QString &caption, const QString &picture = QString())
{
    // The lambda runs when the dialog appears, after this function has returned, so it holds
    // copies of both texts.
    apptest::whenShown("DealTaskBarHiddenWidget", [caption, picture](QWidget *dialog) {
        if (!picture.isEmpty()) {
            EXPECT_TRUE(apptest::saveToGallery(picture, dialog));
        }
        if (caption.isEmpty()) {
            dialog->close();
            return;
        }
        QWidget *button = apptest::button(dialog, caption);
        ASSERT_NE(button, nullptr) << qPrintable(caption);
        apptest::click(button);
    });
}

} // namespace

// In a process of its own: nothing may have run before.
TEST(IniCheck, ABadIniFileEndsTheStartBeforeAnythingElse)
{
    QDir(appFolder()).mkpath(QStringLiteral("log"));
    // Opening for writing creates the empty files. The count of 9 is compared at the end, so a
    // clean-up or a new log file would show.
    for (int i = 0; i < 9; ++i)
        QFile(appFolder() + QStringLiteral("/log/tavora-old-%1.log").arg(i)).open(QIODevice::WriteOnly);
    // An auto-hiding taskbar together with client type 3 is what brings up the prompt, so a start
    // that got past the ini check would be noticed.
    TestTaskbar taskbar(true, Taskbar::AutoHide);

    struct Case
    {
        const char *what;
        const char *ini; // null: no file
    };
    // The last two files carry a client type, so it is the domain alone that makes them fail.
    const Case cases[] = {
        {"no ini file", nullptr},
        {"no /msn/domain", "[appInfo]\nclient-type=3\n"},
        {"an empty /msn/domain", "[msn]\ndomain=\n[appInfo]\nclient-type=3\n"},
    };
    bool pictured = false;
    for (const Case &c : cases) {
        QFile::remove(appFolder() + QStringLiteral("/tavora.ini"));
        if (c.ini)
            writeIni(QString::fromLatin1(c.ini));
        // Declared inside the loop, so that the warning of one case can't pass for that of the
        // next. Capturing it by reference is fine because the dialog is answered before
        // runInProcess returns.
        QStringList texts;
        apptest::whenShown("KXConfirmDialog", [&texts, &pictured](QWidget *dialog) {
            texts = apptest::labelTexts(dialog);
            // One picture is enough: after the first that was saved the other cases skip it.
            if (!pictured)
                pictured = apptest::saveToGallery(QStringLiteral("tavora-ini-warning"), dialog);
            apptest::click(apptest::button(dialog, QStringLiteral("confirm")));
        });
        // A bad ini file ends with -1, while "Quit" in the taskbar prompt ends with -2.
        EXPECT_EQ(runInProcess({"tavora"}, taskbar), -1) << c.what;
        EXPECT_TRUE(texts.contains(QStringLiteral("can't found the file tavora.ini or the contents of tavora.ini is wrong.")))
            << c.what;
    }
    EXPECT_TRUE(pictured);
    EXPECT_EQ(QDir(appFolder() + QStringLiteral("/log")).entryList({QStringLiteral("*.log")}, QDir::Files).size(), 9)
        << "the log folder was cleaned";
    EXPECT_EQ(taskbar.asked, 0) << "the taskbar was looked at";
    // The single-instance check of the argument analysis makes this file, so its absence shows
    // that the analysis wasn't reached.
    EXPECT_FALSE(QFile::exists(appFolder() + QStringLiteral("/tavora.exe.lock"))) << "the arguments were analysed";
    EXPECT_FALSE(QFile::exists(appFolder() + QStringLiteral("/log.db"))) << "something was reported";
}

class TaskbarPrompt : public ::testing::Test
{
protected:
    int argc = 1;
    // Six letters and the closing zero make 7. It is an array and not a literal because argv needs
    // writable char pointers.
    char name[7] = "tavora";
    char *argv[2] = {name, nullptr};
};

TEST_F(TaskbarPrompt, OnlyTheRecordingClientWithAHidingTaskbarIsAsked)
{
    struct Case
    {
        const char *what;
        bool clientTypeThree;
        bool exists;
        int state;
        bool looks;
    };
    // No row leads to a prompt, so no answer is prepared. In the first two rows the state is
    // AutoHide, which leaves the client type or the missing taskbar as the sole reason not to ask.
    const Case cases[] = {
        {"another client type never looks", false, true, Taskbar::AutoHide, false},
        {"no taskbar", true, false, Taskbar::AutoHide, true},
        {"a taskbar that stays", true, true, 0, true},
    };
    for (const Case &c : cases) {
        TestTaskbar taskbar(c.exists, c.state);
        // The pointer is handed over empty to show that no application object is made when there
        // is no prompt to display.
        std::unique_ptr<QDefApplication> none;
        EXPECT_TRUE(promptTaskbarAutoHide(c.clientTypeThree, argc, argv, none, taskbar)) << c.what;
        EXPECT_EQ(taskbar.asked > 0, c.looks) << c.what;
        EXPECT_TRUE(taskbar.set.isEmpty()) << c.what;
        EXPECT_FALSE(none) << c.what << ": an application object was made";
    }
}

TEST_F(TaskbarPrompt, EachAnswer)
{
    struct Case
    {
        const char *what;
        QString caption; // empty: closed without a button
        bool goesOn;
        QList<int> set;
        const char *action; // the click's record, none without a button
    };
    // Closing the prompt without a button lets the start go on with the taskbar unchanged; only
    // "Quit" stops it. The trailing space is part of the recorded action name.
    const Case cases[] = {
        {"auto-hide off", QStringLiteral("Auto-hide off"), true, {Taskbar::AlwaysOnTop},
         "DealTaskBarHiddenWidget::pCancleHideBtn BtnClicked "},
        {"quit", QStringLiteral("Quit"), false, {}, "DealTaskBarHiddenWidget::pQuitBtn BtnClicked "},
        {"closed without a button", QString(), true, {}, nullptr},
    };
    bool first = true;
    for (const Case &c : cases) {
        TestTaskbar taskbar(true, Taskbar::AutoHide);
        answerTaskbarPrompt(c.caption, first ? QStringLiteral("tavora-taskbar-prompt") : QString());
        first = false;
        // Set before the prompt opens, so that the click's record falls after it.
        const qint64 mark = reportlog::mark();
        EXPECT_EQ(promptTaskbarAutoHide(true, argc, argv, apptest::application(), taskbar), c.goesOn) << c.what;
        EXPECT_EQ(taskbar.set, c.set) << c.what;
        // A quit asked for makes every event loop return at once until one has run it off, and
        // reading the records waits in one.
        if (!c.goesOn)
            runTheQuitOff();
        QStringList actions;
        for (const QJsonObject &record : reportlog::since(mark, QStringLiteral("ACTION")))
            actions.append(record.value(QStringLiteral("content")).toObject().value(QStringLiteral("actionname")).toString());
        // The whole list is compared, so a click has to leave exactly one record and a plain close
        // none.
        EXPECT_EQ(actions, c.action ? QStringList{QString::fromLatin1(c.action)} : QStringList()) << c.what;
    }
}

TEST_F(TaskbarPrompt, QuitEndsTheStartWithMinusTwo)
{
    // The domain gets the start past the ini check and client type 3 takes it to the prompt.
    writeIni(QStringLiteral("[msn]\ndomain=127.0.0.1\n[appInfo]\nclient-type=3\n"));
    TestTaskbar taskbar(true, Taskbar::AutoHide);
    answerTaskbarPrompt(QStringLiteral("Quit"));
    EXPECT_EQ(runInProcess({"tavora"}, taskbar), -2);
    // The prompt comes before the argument analysis, so quitting there leaves no lock file behind.
    EXPECT_FALSE(QFile::exists(appFolder() + QStringLiteral("/tavora.exe.lock"))) << "the single instance was checked";
    EXPECT_EQ(taskbar.current(), Taskbar::AutoHide);
    // Without this the pending quit would make the event loops of later tests return at once.
    runTheQuitOff();
}

TEST(BrowserCaches, RemovingAFolder)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Cache"));
    // The folder holds a subfolder with a file, so the removal has to go down the tree; a plain
    // rmdir takes empty folders only.
    QDir().mkpath(folder + QStringLiteral("/nested"));
    QFile(folder + QStringLiteral("/nested/data_1")).open(QIODevice::WriteOnly);
    // QDir takes an empty path for the working directory, so the refusal matters here.
    EXPECT_FALSE(removeDirectory(QString()));
    EXPECT_FALSE(removeDirectory(root.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(removeDirectory(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(BrowserCaches, AboveOneGigabyteTheCacheGoes)
{
    auto sparse = [](const QString &path, qint64 size) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size)); // sparse: the size without the disk space
    };
    QTemporaryDir root;
    const QString exact = root.filePath(QStringLiteral("exact"));
    QDir().mkpath(exact + QStringLiteral("/a"));
    // 512 << 20 is 536,870,912 bytes, and two such files make 1,073,741,824, exactly 1024 MB. One
    // lies in a subfolder, so the sum has to include nested files.
    sparse(exact + QStringLiteral("/a/one"), 512LL << 20);
    sparse(exact + QStringLiteral("/two"), 512LL << 20);
    removeCacheIfTooLarge(exact);
    EXPECT_TRUE(QFileInfo::exists(exact)) << "exactly 1024 MB stays";

    // The total is now 1,073,741,825 bytes. Rounded down to whole megabytes it would still be
    // 1024, so this shows that single bytes count.
    sparse(exact + QStringLiteral("/byte"), 1);
    removeCacheIfTooLarge(exact);
    EXPECT_FALSE(QFileInfo::exists(exact)) << "one byte more is removed";

    // There is nothing to compare afterwards; these two calls just have to return.
    removeCacheIfTooLarge(QString());
    removeCacheIfTooLarge(root.filePath(QStringLiteral("missing")));
}

TEST(BrowserCaches, TheEnginesSettings)
{
    const CefSettings settings = browserSettings();
    EXPECT_EQ(QString::fromStdString(settings.cache_path.ToString()),
              QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QStringLiteral("/cache/Cef/Cache"));
    // The expected text is put together from the running system, so the check doesn't depend on
    // the machine.
    EXPECT_EQ(QString::fromStdString(settings.user_agent.ToString()),
              QStringList({QSysInfo::kernelType(), QSysInfo::currentCpuArchitecture(), QSysInfo::kernelVersion(),
                           QStringLiteral("tavora"), totalcommon::getProductVersion()})
                  .join(QLatin1Char(' ')));
    EXPECT_EQ(settings.locale.ToString(), "zh-CN");
    EXPECT_EQ(settings.accept_language_list.ToString(), "zh-CN");
    EXPECT_EQ(settings.windowless_rendering_enabled, 1);
    EXPECT_EQ(settings.multi_threaded_message_loop, 1);
    EXPECT_EQ(settings.no_sandbox, 0) << "the renderer sandbox stays on";
    EXPECT_EQ(settings.remote_debugging_port, 0) << "debugging is off unless the ini file asks";

    QSettings *ini = CoreKit::Instance()->globalSettings();
    // The port is changed between two calls, which shows that browserSettings() reads the ini
    // settings afresh each time. The key is removed again so that later tests find the default.
    ini->setValue(QStringLiteral("/debug/remote-debugging-port"), 9333);
    EXPECT_EQ(browserSettings().remote_debugging_port, 9333);
    ini->remove(QStringLiteral("/debug/remote-debugging-port"));
}

// Linux has no pointer input for pens: with the setting on (the default) the start-up tries it and
// falls back to the driver library beside the programs; with it off it goes there at once.
TEST(TabletInput, TheWindowsInkSettingChoosesThePath)
{
    // Native settings outlast the process, so a value left by an earlier run has to go before the
    // default can be tested.
    QSettings native;
    native.remove(QStringLiteral("settings/input/windowsink"));
    {
        // Each block has a log of its own, so messages of the first path can't satisfy the checks
        // of the second.
        testsupport::MessageLog log;
        EXPECT_EQ(setupTabletInput(apptest::application().get()), TabletInput::CustomTablet) << "on by default";
        // The order matters: pointer input has to be tried and fail before the driver library is
        // opened.
        EXPECT_TRUE(log.inOrder({QStringLiteral("Failed to load user32.dll! This really should not happen."),
                                 QStringLiteral("No Win8 Pointer Input available"),
                                 QStringLiteral("Enabling custom Wintab support"),
                                 QStringLiteral("Opened tablet context")}))
            << log.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(log.has(QStringLiteral("Using Win8 Pointer Input for tablet support")));
        EXPECT_FALSE(log.has(QStringLiteral("Failed to initialize Wintab")));
    }
    native.setValue(QStringLiteral("settings/input/windowsink"), false);
    // Writes the value out before setupTabletInput() reads the setting.
    native.sync();
    {
        testsupport::MessageLog log;
        EXPECT_EQ(setupTabletInput(apptest::application().get()), TabletInput::CustomTablet);
        EXPECT_TRUE(log.inOrder({QStringLiteral("Win8 Pointer Input disabled"),
                                 QStringLiteral("Enabling custom Wintab support")}))
            << log.lines().join(QLatin1Char('\n')).toStdString();
        // No mention of user32 means that pointer input wasn't even tried.
        EXPECT_FALSE(log.has(QStringLiteral("user32")));
    }
    native.remove(QStringLiteral("settings/input/windowsink"));
}

TEST(SetupApplication, TheProgramsFontIsTheDefaultFamily)
{
    setupApplication(apptest::application().get());
    // The family is kept in two places, the application's font and DataSingleton, and both have to
    // agree.
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Microsoft YaHei"));
    EXPECT_EQ(DataSingleton::Instance()->getDefaultFontFamily(), QStringLiteral("Microsoft YaHei"));
}
