// A program of the test's that crashes with uploads on, as a program of the installation that set
// up crash handling would: crasher <service address>. It writes a line of today's log first.
#include <corekit/corekit.h>
#include <corekit/dealcrash.h>
#include <corekit/totalcommon.h>

#include <QCoreApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    CoreKit::Instance()->logMsg(QStringLiteral("crasher: about to crash"), QStringLiteral("tavora"));
    DealCrash::instance()->setUploadArgs(true, QString::fromLocal8Bit(argv[1]), 2, QStringLiteral("1001"),
                                         totalcommon::applicationFolder());
    if (!installApplicationCrashHandler())
        return 3;
    std::raise(SIGSEGV);
    return 4;
}
