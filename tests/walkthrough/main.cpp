// The walkthrough's entry: the class prepared as ./scripts/run prepares it, then tavora's own
// start-up, inside whose event loop the road runs once "app_init" has been sent.
#include "preparedclass.h"
#include "roadstack.h"
#include "walkthrough.h"

#include <app/startup.h>

#include <testsupport/notificationrecorder.h>

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <unistd.h>

namespace {

// Once the road is over, tavora has this long to end (it was quit, or is told to).
constexpr int EndSeconds = 90;

int g_roadResult = 1;
std::atomic<bool> g_ended{false};

// The program's own end is a step of the road; a road that stopped before it ends tavora here.
// Should tavora's shut-down hang, the process ends anyway and says so.
void whenTheRoadEnded()
{
    std::thread([] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(EndSeconds);
        while (!g_ended && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!g_ended) {
            std::fprintf(stderr, "walkthrough: tavora did not end within %d s after the road\n", EndSeconds);
            std::fflush(stderr);
            ::_exit(3);
        }
    }).detach();
    if (!walkthrough::tavoraWasQuit())
        QCoreApplication::exit(g_roadResult == 0 ? 0 : 1);
}

void runTheRoad()
{
    roadstack::start([] { g_roadResult = RUN_ALL_TESTS(); }, &whenTheRoadEnded);
}

// Runs in the constructor of tavora's application object: the road waits for "app_init", sent
// when every feature is registered, and starts on the next turn of the event loop after it.
void scheduleTheRoad()
{
    auto *appInit = new testsupport::NotificationRecorder({QStringLiteral("app_init")}); // lives on
    appInit->whenSeen = [](const QString &) { QTimer::singleShot(0, &runTheRoad); };
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleTheRoad)

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QString error;
    walkthrough::Setting setting;
    if (!walkthrough::parseArguments(argc, argv, &setting, &error)) {
        std::fprintf(stderr, "walkthrough: %s\n", qPrintable(error));
        return 2;
    }
    // A fresh run folder and a home of the run's own: no saved account, no page cache of another run.
    QDir(setting.outputFolder).removeRecursively();
    QDir().mkpath(setting.outputFolder + QStringLiteral("/home"));
    const QString home = setting.outputFolder + QStringLiteral("/home/");
    ::setenv("XDG_CONFIG_HOME", qPrintable(home + QStringLiteral("config")), 1);
    ::setenv("XDG_DATA_HOME", qPrintable(home + QStringLiteral("data")), 1);
    ::setenv("XDG_CACHE_HOME", qPrintable(home + QStringLiteral("cache")), 1);

    PreparedClass prepared;
    const QString runFolder = setting.outputFolder + QStringLiteral("/run");
    if (!prepared.start(runFolder, setting.lesson == walkthrough::Lesson::SixSeat, &error)) {
        std::fprintf(stderr, "walkthrough: %s\n", qPrintable(error));
        return 2;
    }
    setting.classInfo = prepared.info();
    walkthrough::setSetting(setting);
    // As ./scripts/run starts tavora: the run folder is its application folder, and the RTC
    // engine finds the service's RTC room through the environment.
    ::setenv("TAVORA_APP_DIR", qPrintable(runFolder), 1);
    ::setenv("TAVORA_RTC_ROOM", qPrintable(setting.classInfo.value(QStringLiteral("rtc_room")).toString()), 1);

    // tavora is started without arguments, as ./scripts/run starts it.
    static int tavoraArgc = 1;
    static char *tavoraArgv[] = {argv[0], nullptr};
    const int exitCode = tavoraMain(tavoraArgc, tavoraArgv);
    g_ended = true;
    prepared.stop();
    if (walkthrough::tavoraWasQuit() && exitCode != 0) {
        std::fprintf(stderr, "walkthrough: step quitTavora: tavora ended with %d, not 0\n", exitCode);
        return 1;
    }
    return g_roadResult;
}
