// A library of the tablet input, found only by its full path in the programs' own folder: a
// library of the same name planted elsewhere on the search path never runs inside the client.
#pragma once

#include <QFunctionPointer>
#include <QHash>
#include <QLibrary>
#include <QString>

class ProgramLibrary
{
public:
    using Functions = QHash<QByteArray, QFunctionPointer>;

    // "wintab32" in folder is folder + "/libwintab32.so".
    explicit ProgramLibrary(const QString &name, const QString &folder = programFolder());

    bool load();
    QFunctionPointer resolve(const char *symbol) const;
    // The loader's error text after a failed load.
    QString errorString() const;

    static QString programFolder();
    static QString pathIn(const QString &folder, const QString &name);

    // Stands in for the library of that name wherever it is loaded (tests play the system with it).
    static void installSubstitute(const QString &name, const Functions &functions);
    static void removeSubstitute(const QString &name);
    static const Functions *substitute(const QString &name);

private:
    QString m_name;
    QString m_path;
    QLibrary m_library;
    const Functions *m_pSubstitute = nullptr;
};
