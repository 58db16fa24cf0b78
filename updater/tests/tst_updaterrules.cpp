// The updater's rules from tables: where delete entries may point, the description's sections,
// and the order of a folder's file list.
#include "description.h"
#include "folderfiles.h"
#include "updaterrules.h"

#include <testsupport/qtprinters.h>
#include <testsupport/testinstallation.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Works on real folders and links, because the answer depends on where a link in the path leads as
// well as on the entry's text. Neither gone.txt nor x.dll is ever created, so a path must also
// come out for a file that is not there.
TEST(UpdaterRules, DeleteEntriesStayInsideTheInstallation)
{
    QTemporaryDir outside;
    QTemporaryDir install;
    ASSERT_TRUE(QDir().mkpath(install.filePath(QStringLiteral("inner"))));
    ASSERT_TRUE(QFile::link(outside.path(), install.filePath(QStringLiteral("out"))));
    // One link leads out of the installation and one stays inside it, so a rule that refused or
    // accepted links wholesale would fail one of the two cases.
    ASSERT_TRUE(QFile::link(install.filePath(QStringLiteral("inner")), install.filePath(QStringLiteral("in"))));
    // "inner/../../gone.txt" goes one level down and two up, so it ends above the installation and
    // is refused. "out/../gone.txt" is accepted: the ".." cancels "out" in the text, before the
    // link counts. "in/x.dll" keeps the link's name in the result instead of becoming
    // "inner/x.dll".
    const struct
    {
        QString entry;
        QString path; // empty: refused
    } cases[] = {
        {QStringLiteral("gone.txt"), install.filePath(QStringLiteral("gone.txt"))},
        {QStringLiteral("inner/../gone.txt"), install.filePath(QStringLiteral("gone.txt"))},
        {QStringLiteral("./inner//x.dll"), install.filePath(QStringLiteral("inner/x.dll"))},
        {QStringLiteral("in/x.dll"), install.filePath(QStringLiteral("in/x.dll"))},
        {QStringLiteral("../gone.txt"), QString()},
        {QStringLiteral("inner/../../gone.txt"), QString()},
        {QStringLiteral("/etc/passwd"), QString()},
        {QStringLiteral("out/x.dll"), QString()},
        {QStringLiteral("out/../gone.txt"), install.filePath(QStringLiteral("gone.txt"))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(updaterrules::deletePath(install.path(), c.entry), c.path) << c.entry.toStdString();
}

TEST(UpdaterRules, TheDescriptionsSections)
{
    QTemporaryDir update;
    QStringList deleteList;
    QStringList modifyList;
    QStringList addList;
    // The folder is still empty here: without a description.txt the read reports failure.
    EXPECT_FALSE(readDescriptionFile(update.path(), deleteList, modifyList, addList));
    // Windows line ends, lines before the first section, empty lines, markers inside longer lines
    // and sections in another order.
    ASSERT_TRUE(testinstallation::writeFile(update.filePath(QStringLiteral("description.txt")),
                                            "before.dll\r\n"
                                            "== <****>add_file_list<****> ==\r\n"
                                            "added.dll\r\n"
                                            "\r\n"
                                            "<****>delete_file_list<****>\r\n"
                                            "sub/old.dll\r\n"
                                            " spaced.dll\n"
                                            "<****>modify_file_list<****>\n"
                                            "changed.dll\n"
                                            "<****>delete_file_list<****>\n"
                                            "last.dll"));
    // Traced through the lines: before.dll belongs to no section and is dropped, added.dll goes to
    // the add list, and the second delete marker continues the delete list instead of starting it
    // anew. The last line counts although no line end follows it.
    ASSERT_TRUE(readDescriptionFile(update.path(), deleteList, modifyList, addList));
    // The carriage return is cut off but the leading space of " spaced.dll" stays, since it may be
    // part of a file name.
    EXPECT_EQ(deleteList, (QStringList{QStringLiteral("sub/old.dll"), QStringLiteral(" spaced.dll"), QStringLiteral("last.dll")}));
    EXPECT_EQ(modifyList, QStringList{QStringLiteral("changed.dll")});
    EXPECT_EQ(addList, QStringList{QStringLiteral("added.dll")});
}

TEST(UpdaterRules, AFoldersFileList)
{
    QTemporaryDir top;
    for (const char *file : {"b.txt", ".hidden", "sub/c.txt", "sub/deeper/d.txt", "other/e.txt"})
        ASSERT_TRUE(testinstallation::writeFile(top.filePath(QString::fromLatin1(file)), "x"));
    // If links were followed, link.txt and the two files seen again through "linked" would make
    // eight entries instead of five.
    ASSERT_TRUE(QFile::link(top.filePath(QStringLiteral("b.txt")), top.filePath(QStringLiteral("link.txt"))));
    ASSERT_TRUE(QFile::link(top.filePath(QStringLiteral("sub")), top.filePath(QStringLiteral("linked"))));

    const QVector<FolderFile> files = folderFiles(top.path());
    QStringList listed;
    // The top folder's relativeFolder is empty and a sub-folder's starts with a slash, so the
    // joined names read "/b.txt" and "/sub/c.txt".
    for (const FolderFile &file : files)
        listed.append(file.relativeFolder + QLatin1Char('/') + file.name);
    // A folder's files before its sub-folders (whose order is the system's), links left out.
    ASSERT_EQ(listed.size(), 5) << listed.join(QLatin1Char(' ')).toStdString();
    // Compared as a set, since the order of the two top files is left open. The size assertion
    // above has to come first, or begin() + 2 could run past the end.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.begin() + 2), (QSet<QString>{QStringLiteral("/b.txt"), QStringLiteral("/.hidden")}));
    EXPECT_LT(listed.indexOf(QStringLiteral("/sub/c.txt")), listed.indexOf(QStringLiteral("/sub/deeper/d.txt")));
    EXPECT_TRUE(listed.contains(QStringLiteral("/other/e.txt")));
    // A folder that does not exist gives an empty list, the same as one without files.
    EXPECT_TRUE(folderFiles(top.filePath(QStringLiteral("missing"))).isEmpty());
}
