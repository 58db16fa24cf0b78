// The size of a folder with all its sub-folders.
#include <corekit/systemutils.h>

#include <QDir>
#include <QFileInfo>

namespace totalcommon {

quint64 getDirSize(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    quint64 size = 0;
    // Links are not followed: a link to a parent folder would never end.
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Unsorted))
        size += quint64(file.size());
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                             QDir::Unsorted))
        size += getDirSize(folder + QDir::separator() + sub);
    return size;
}

} // namespace totalcommon
