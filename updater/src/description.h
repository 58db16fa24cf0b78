// The update package's "description.txt": the files to delete, and the modified and added ones.
#pragma once

#include <QString>
#include <QStringList>

inline const QString DescriptionFileName = QStringLiteral("description.txt");

// Reads the update folder's description, in the system's 8-bit encoding, line by line: empty
// lines are skipped, a line holding a section marker starts that section, any other line is an
// entry of the current section (none before the first marker). False when the file is missing or
// cannot be opened.
bool readDescriptionFile(const QString &updateFolder, QStringList &deleteList, QStringList &modifyList,
                         QStringList &addList);
