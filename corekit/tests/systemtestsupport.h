// Helpers of the process and crash tests: copies of the test child under names of their own.
#pragma once

#include <QMap>
#include <QString>

namespace systemtest {

// The folder of the programs and libraries (build/bin).
QString binFolder();

// Copies the test child into the folder under the name and returns the copy's path. A copy
// is a program of its own (its /proc name is the copy's), which links against binFolder().
QString copyChild(const QString &folder, const QString &name);

// The environment a copy needs to find its libraries.
QMap<QString, QString> copyEnvironment();

// A name no other process has: the prefix and random digits.
QString uniqueName(const QString &prefix);

} // namespace systemtest
