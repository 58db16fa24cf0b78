// The main program's arguments kept in the ini file for the launcher.
#pragma once

#include <QString>
#include <QStringList>

// The value of "/startup/parameter" in the ini file, read directly (a missing key is an empty
// text), split at every "&&": an empty part still counts, so that a missing key gives one empty
// argument.
QStringList storedArguments(const QString &iniFile);
