// The file list of a folder as the updater walks it: files first, then sub-folders, at any depth.
#pragma once

#include <QString>
#include <QVector>

struct FolderFile
{
    QString relativeFolder; // empty at the top, "/sub/dir" deeper down
    QString name;
};

// Every file under the folder, hidden ones included and symbolic links left out; per folder its
// files in the system's listing order, then each sub-folder listed the same way. Empty for a
// missing folder.
QVector<FolderFile> folderFiles(const QString &folder);
