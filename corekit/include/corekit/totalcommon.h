// Program identity and appearance helpers: program name, product version, client kind, font and palette.
#pragma once

#include <corekit/corekit_global.h>

#include <QString>

class QColor;
class QFont;
class QPalette;

namespace totalcommon {

// The folder of the installation's files: the ini file, the "log" folder, "log.db",
// "live_status.data" and "crash". It is the programs' folder, or the folder named by the
// environment variable TAVORA_APP_DIR when that is set (tests and side-by-side runs). Every
// part of the libraries and programs takes the folder from here.
COREKIT_EXPORT QString applicationFolder();
// Names the application folder of this process and of the programs it starts, which inherit
// it through TAVORA_APP_DIR. Meant for the start of a program, before anything has logged: the
// log file, "log.db" and the ini object stay where they were first opened.
// CoreKit::setAppPath and DataSingleton::setAppPath come here.
COREKIT_EXPORT void setApplicationFolder(const QString &folder);

// Qt's application name of the running program.
COREKIT_EXPORT QString executableName();

// The product version "a.b.c.d", the same text in every program of the installation.
COREKIT_EXPORT QString getProductVersion();

// a*10^8 + b*10^6 + c*10^3 + d; 0 unless the text has exactly four dotted parts.
// A part that is not all digits counts as 0.
COREKIT_EXPORT qint64 productVersionToInt(const QString &version);

// The service's client kind: 2 for the client types 2 and 3, otherwise 1.
COREKIT_EXPORT int clientTypeToClientServerType(int clientType);

COREKIT_EXPORT QString getDefaultFontFamily();
COREKIT_EXPORT QFont getFont(int pointSize, int weight);
// A default palette whose window-text colour is the given one.
COREKIT_EXPORT QPalette getPalette(const QColor &color);

} // namespace totalcommon
