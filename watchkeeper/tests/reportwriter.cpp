// A program of the test's that stores report records through corekit's report writer, as every
// process of an installation does: reportwriter <writer tag> <count>.
#include <corekit/corekit.h>

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString tag = QString::fromLocal8Bit(argv[1]);
    const int count = QByteArray(argv[2]).toInt();
    for (int n = 0; n < count; ++n)
        CoreKit::Instance()->report(QStringLiteral("TEST"), {{QStringLiteral("writer"), tag}, {QStringLiteral("n"), n}});
    // Leaving the application stores what is queued.
    return 0;
}
