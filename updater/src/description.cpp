// The update package's description.
#include "description.h"

#include <QDir>
#include <QFile>

// Sorts the lines of the description into the caller's three lists, with a pointer to the current
// list that each marker line redirects. The lists are appended to and not cleared, so callers pass
// empty ones.
bool readDescriptionFile(const QString &updateFolder, QStringList &deleteList, QStringList &modifyList,
                         QStringList &addList)
{
    QFile file(QDir(updateFolder).filePath(DescriptionFileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringList *section = nullptr;
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        // Both line endings are accepted: "a.so\r\n" and "a.so\n" give the same entry.
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromLocal8Bit(raw);
        if (line.isEmpty())
            continue;
        if (line.contains(QLatin1String("<****>delete_file_list<****>")))
            section = &deleteList;
        else if (line.contains(QLatin1String("<****>modify_file_list<****>")))
            section = &modifyList;
        else if (line.contains(QLatin1String("<****>add_file_list<****>")))
            section = &addList;
        else if (section)
            section->append(line);
    }
    return true;
}
