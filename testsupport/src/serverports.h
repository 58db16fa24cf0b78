// Starting a local server program of the tests and reading the ports it prints.
#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace testsupport {

// Starts the program prepared in process and reads the one JSON line it prints once it listens.
// Empty, with the reason, when it does not start, ends first or prints nothing within timeoutMs.
QJsonObject startAndReadPorts(QProcess &process, const QString &what, int timeoutMs, QString *error);

} // namespace testsupport
