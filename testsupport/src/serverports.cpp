// Starting a local server program of the tests.
#include "serverports.h"

#include <QElapsedTimer>
#include <QJsonDocument>

namespace testsupport {

QJsonObject startAndReadPorts(QProcess &process, const QString &what, int timeoutMs, QString *error)
{
    // The program's error output goes on to the test's own, so only standard output is left to
    // search for the line.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(10000)) {
        *error = what + QStringLiteral(" did not start: ") + process.errorString();
        return {};
    }
    QElapsedTimer timer;
    timer.start();
    // Waits in slices of 100 ms, so that a program that ends early is noticed long before
    // timeoutMs is over.
    while (!process.canReadLine()) {
        if (process.state() != QProcess::Running) {
            *error = what + QStringLiteral(" ended before it printed its ports, exit code %1").arg(process.exitCode());
            return {};
        }
        if (timer.elapsed() > timeoutMs) {
            *error = what + QStringLiteral(" printed no ports within %1 s").arg(timeoutMs / 1000);
            return {};
        }
        process.waitForReadyRead(100);
    }
    // A line that is no JSON object gives an empty result too, with error left as it was.
    return QJsonDocument::fromJson(process.readLine()).object();
}

} // namespace testsupport
