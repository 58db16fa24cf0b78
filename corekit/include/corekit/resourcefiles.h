// Registers the binary resource files (".rcc") that hold the programs' images.
#pragma once

#include <corekit/corekit_global.h>

#include <QString>
#include <QStringList>

class COREKIT_EXPORT ResourceFiles
{
public:
    // Registers folder + "/" + name at the resource root for each name, in order, and returns
    // the names that failed (missing or unreadable files); the others stay registered.
    static QStringList registerFiles(const QString &folder, const QStringList &names);
};
