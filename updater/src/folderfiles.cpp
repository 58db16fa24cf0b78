// The file list of a folder.
#include "folderfiles.h"

#include <QDir>

namespace {

// The first character in upper case, so that drive letters match in either case.
QString upperFirst(QString path)
{
    if (!path.isEmpty())
        path[0] = path.at(0).toUpper();
    return path;
}

void listInto(const QString &top, const QString &folder, QVector<FolderFile> &files)
{
    const QDir dir(folder);
    const QString relative = upperFirst(dir.absolutePath()).mid(upperFirst(QDir(top).absolutePath()).size());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted))
        files.append({relative, name});
    const QStringList folders =
        dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : folders)
        listInto(top, dir.filePath(name), files);
}

} // namespace

QVector<FolderFile> folderFiles(const QString &folder)
{
    QVector<FolderFile> files;
    if (QDir(folder).exists())
        listInto(folder, folder, files);
    return files;
}
