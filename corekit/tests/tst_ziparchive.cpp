// Zip archives: round trip, entry names, refusal of archives that would write outside, folder sizes.
#include <corekit/systemutils.h>

#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

namespace {

// Tests packing, unpacking and folder sizes on real files in a temporary folder that each test
// gets for itself. readArchive and makeArchive use libzip directly, so archives written by
// doCompress are read without doUncompress, and archives that doCompress would not write can be
// built by hand. The refusal tests compare folder listings or file contents around a doUncompress
// call, since a false result alone does not prove that nothing was written. Most refused archives
// therefore begin with a harmless entry, which must not appear either.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing with an empty array does not prove
    // that it exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file and folder below the folder, as relative paths.
QStringList listing(const QString &folder)
{
    QStringList paths;
    // Hidden and System bring in dot files and broken links too. Linked folders are listed but not
    // entered, so a link cannot lead the listing elsewhere.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order; sorting makes two listings comparable.
    paths.sort();
    return paths;
}

struct ZipEntry
{
    QByteArray rawName;
    zip_uint16_t method = 0;
    QByteArray bytes;
};

// An archive that cannot be opened gives an empty map, which the callers notice by the number of
// entries. The key is the decoded name, so entries of the same name would count once.
std::map<QString, ZipEntry> readArchive(const QString &path)
{
    std::map<QString, ZipEntry> entries;
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, zip_uint64_t(i), 0, &st);
        ZipEntry entry;
        // The name's bytes as stored, without libzip's conversion, to check the encoding itself.
        entry.rawName = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        entry.method = st.comp_method;
        if (zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0)) {
            // The size is the uncompressed one, so a single read fetches the whole content.
            entry.bytes.resize(int(st.size));
            zip_fread(file, entry.bytes.data(), st.size);
            zip_fclose(file);
        }
        entries[QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0))] = entry;
    }
    // Closes the archive without writing, as nothing was changed.
    zip_discard(zip);
    return entries;
}

// An archive made entry by entry, the way a hostile package could be.
struct RawEntry
{
    QByteArray name;
    QByteArray bytes;
    // When set, the entry is marked as a symbolic link and its bytes are the link's target.
    bool symlink = false;
};

bool makeArchive(const QString &path, const QList<RawEntry> &entries)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    for (const RawEntry &e : entries) {
        zip_int64_t index;
        // A name ending in a slash becomes a folder entry, and its bytes are ignored.
        if (e.name.endsWith('/')) {
            index = zip_dir_add(zip, e.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // At least one byte is requested, because malloc(0) may return null. The last argument
            // of zip_source_buffer passes the buffer to libzip, which releases it with free(), so
            // it has to come from malloc.
            void *copy = std::malloc(size_t(qMax(1, e.bytes.size())));
            std::memcpy(copy, e.bytes.constData(), size_t(e.bytes.size()));
            zip_source_t *source = zip_source_buffer(zip, copy, zip_uint64_t(e.bytes.size()), 1);
            index = zip_file_add(zip, e.name.constData(), source, ZIP_FL_ENC_UTF_8);
        }
        if (index < 0) {
            zip_discard(zip);
            return false;
        }
        // For entries marked as Unix, the upper 16 bits of the attributes hold the file mode, and
        // the file type in it is what makes the entry a link.
        if (e.symlink)
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    }
    // libzip writes the archive only here, so this result tells whether the file exists on disk.
    return zip_close(zip) == 0;
}

class ZipArchiveTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works on an invalid
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString &relative) const { return dir.path() + QLatin1Char('/') + relative; }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ZipArchiveTest, RoundTripWithNameOnlyEntries)
{
    QByteArray binary;
    // Computed in 64 bits because the product passes the 32-bit range: 299999 * 7919 is
    // 2375692081. The remainder is below 251, so every value fits one byte.
    for (int i = 0; i < 300000; ++i)
        binary.append(char((qint64(i) * 7919) % 251));
    const QByteArray text = QByteArray("line of a log file\n").repeated(5000);
    ASSERT_TRUE(writeFile(path(QStringLiteral("in/deep/data.bin")), binary));
    ASSERT_TRUE(writeFile(path(QStringLiteral("in/a\\log.txt")), text)); // "\" is a separator too
    ASSERT_TRUE(writeFile(path(QStringLiteral("in/\u65e5\u5fd7.txt")), "utf-8 name"));
    ASSERT_TRUE(writeFile(path(QStringLiteral("in/run.sh")), "#!/bin/sh\necho run\n"));
    ASSERT_TRUE(writeFile(path(QStringLiteral("in/empty.log")), QByteArray()));
    // Only this file becomes executable, so the check after unpacking can tell a preserved
    // permission from one given to every file.
    QFile::setPermissions(path(QStringLiteral("in/run.sh")),
                          QFile::permissions(path(QStringLiteral("in/run.sh"))) | QFileDevice::ExeOwner);

    const QString archive = path(QStringLiteral("out.zip"));
    // Seven paths go in, among them a missing file and a folder; neither stops the others from
    // being packed.
    totalcommon::doCompress({path(QStringLiteral("in/deep/data.bin")), path(QStringLiteral("in/a\\log.txt")),
                             path(QStringLiteral("in/\u65e5\u5fd7.txt")), path(QStringLiteral("in/run.sh")),
                             path(QStringLiteral("in/empty.log")), path(QStringLiteral("in/missing.log")),
                             path(QStringLiteral("in/deep"))},
                            archive);

    const std::map<QString, ZipEntry> entries = readArchive(archive);
    ASSERT_EQ(entries.size(), 5u); // the missing file and the folder are left out
    EXPECT_EQ(entries.at(QStringLiteral("data.bin")).bytes, binary);
    EXPECT_EQ(entries.at(QStringLiteral("log.txt")).bytes, text);
    EXPECT_EQ(entries.at(QStringLiteral("log.txt")).method, ZIP_CM_DEFLATE);
    EXPECT_EQ(entries.at(QStringLiteral("\u65e5\u5fd7.txt")).rawName, QByteArray("\xe6\x97\xa5\xe5\xbf\x97.txt"));
    EXPECT_TRUE(entries.at(QStringLiteral("empty.log")).bytes.isEmpty());
    // The inputs are 300000 and 95000 bytes, so the archive must stay below 395000.
    EXPECT_LT(QFileInfo(archive).size(), binary.size() + text.size()); // compressed

    const QString out = path(QStringLiteral("unpacked"));
    ASSERT_TRUE(totalcommon::doUncompress(archive, out));
    // The files came from different folders but land side by side, because entries carry no folder
    // part.
    EXPECT_EQ(listing(out), (QStringList{QStringLiteral("data.bin"), QStringLiteral("empty.log"),
                                         QStringLiteral("log.txt"), QStringLiteral("run.sh"),
                                         QStringLiteral("\u65e5\u5fd7.txt")}));
    EXPECT_EQ(readFile(out + QStringLiteral("/data.bin")), binary);
    EXPECT_EQ(readFile(out + QStringLiteral("/log.txt")), text);
    EXPECT_EQ(readFile(out + QStringLiteral("/\u65e5\u5fd7.txt")), QByteArray("utf-8 name"));
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/run.sh")).isExecutable());
    EXPECT_FALSE(QFileInfo(out + QStringLiteral("/log.txt")).isExecutable());

    // Unpacking again replaces what is there.
    ASSERT_TRUE(writeFile(out + QStringLiteral("/log.txt"), "changed"));
    ASSERT_TRUE(totalcommon::doUncompress(archive, out));
    EXPECT_EQ(readFile(out + QStringLiteral("/log.txt")), text);
}

TEST_F(ZipArchiveTest, WindowsPathsGiveTheFileNameAlone)
{
    // The paths C:\a\log.txt and C:/b/x.log: on Linux the first is one file name with
    // backslashes, the second a path; both entries are named by their last component.
    ASSERT_TRUE(writeFile(path(QStringLiteral("C:\\a\\log.txt")), "a"));
    // writeFile creates the folders "C:" and "b" on the way, as both are ordinary names on Linux.
    ASSERT_TRUE(writeFile(path(QStringLiteral("C:/b/x.log")), "b"));
    const QString archive = path(QStringLiteral("names.zip"));
    totalcommon::doCompress({path(QStringLiteral("C:\\a\\log.txt")), path(QStringLiteral("C:/b/x.log"))}, archive);
    const std::map<QString, ZipEntry> entries = readArchive(archive);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.count(QStringLiteral("log.txt")), 1u);
    EXPECT_EQ(entries.count(QStringLiteral("x.log")), 1u);
}

TEST_F(ZipArchiveTest, ArchiveThatCannotBeCreatedIsReported)
{
    ASSERT_TRUE(writeFile(path(QStringLiteral("f.txt")), "x"));
    const QString archive = path(QStringLiteral("no/such/folder/out.zip"));
    // doCompress is called without looking at a result, so its failure is looked for in the log
    // records written during the call.
    const QStringList records = testsupport::recordsWrittenBy(
        [&] { totalcommon::doCompress({path(QStringLiteral("f.txt"))}, archive); });
    EXPECT_FALSE(QFile::exists(archive));
    bool reported = false;
    for (const QString &record : records) {
        const QJsonObject object = testsupport::parseObject(record);
        const QJsonObject content = object.value(QStringLiteral("content")).toObject();
        // Function and target path must match in the same record, so an unrelated record of this
        // category does not count.
        if (object.value(QStringLiteral("category")).toString() == QStringLiteral("FLAG")
            && content.value(QStringLiteral("function")).toString() == QStringLiteral("totalcommon::doCompress")
            && content.value(QStringLiteral("des_file")).toString() == archive)
            reported = true;
    }
    EXPECT_TRUE(reported) << records.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ZipArchiveTest, DamagedOrMissingArchiveGivesFalse)
{
    EXPECT_FALSE(totalcommon::doUncompress(path(QStringLiteral("missing.zip")), path(QStringLiteral("out"))));
    // The first four bytes are those of a zip entry header, so a look at the signature alone would
    // accept this file.
    ASSERT_TRUE(writeFile(path(QStringLiteral("junk.zip")), "PK\x03\x04 this is not an archive"));
    EXPECT_FALSE(totalcommon::doUncompress(path(QStringLiteral("junk.zip")), path(QStringLiteral("out"))));

    // A good archive whose data was damaged after the headers: the checksum fails.
    ASSERT_TRUE(makeArchive(path(QStringLiteral("good.zip")), {{"a.txt", QByteArray(4000, 'a')}}));
    QByteArray bytes = readFile(path(QStringLiteral("good.zip")));
    // The first match is the name in the entry's own header, ahead of the data; five is the length
    // of "a.txt". Without a match indexOf gives -1 and data becomes 4, which the next line
    // rejects.
    const int data = bytes.indexOf("a.txt") + 5;
    ASSERT_GT(data, 5);
    // XOR with a non-zero value changes the byte whatever it was.
    bytes[data + 2] = char(bytes[data + 2] ^ 0x55);
    ASSERT_TRUE(writeFile(path(QStringLiteral("damaged.zip")), bytes));
    EXPECT_FALSE(totalcommon::doUncompress(path(QStringLiteral("damaged.zip")), path(QStringLiteral("out2"))));
}

TEST_F(ZipArchiveTest, ArchivesThatWouldWriteOutsideAreRefusedWhole)
{
    // The absolute target lies inside the temporary folder, so the listing would show it if it
    // were written.
    const QByteArray absolute = QFile::encodeName(path(QStringLiteral("abs-evil.txt")));
    struct Case
    {
        const char *what;
        QList<RawEntry> entries;
    };
    // Each archive starts with good.txt, so unpacking entry by entry until the bad one would leave
    // a trace. All entries have to be checked before the first is written.
    const Case cases[] = {
        {"parent entry", {{"good.txt", "g"}, {"../evil.txt", "e"}}},
        {"parent inside the path", {{"good.txt", "g"}, {"sub/../../evil.txt", "e"}}},
        {"backslash parent", {{"good.txt", "g"}, {"..\\evil.txt", "e"}}},
        {"absolute entry", {{"good.txt", "g"}, {absolute, "e"}}},
        {"drive entry", {{"good.txt", "g"}, {"C:/evil.txt", "e"}}},
        {"link entry", {{"good.txt", "g"}, {"link", QFile::encodeName(dir.path()), true}, {"link/evil.txt", "e"}}},
        {"parent folder entry", {{"good.txt", "g"}, {"../evil/", QByteArray()}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = path(QStringLiteral("bad.zip"));
        ASSERT_TRUE(makeArchive(archive, c.entries));
        // Two levels deep, so that "../evil.txt" would land in dest, still within the listed
        // folder. Neither level exists yet, so a refusal must not create them either.
        const QString destination = path(QStringLiteral("dest/inner"));
        // Taken after the archive is made, so bad.zip is in both listings.
        const QStringList before = listing(dir.path());
        EXPECT_FALSE(totalcommon::doUncompress(archive, destination));
        // Nothing at all was written, outside or inside.
        EXPECT_EQ(listing(dir.path()), before);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("dest/evil.txt"))));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("abs-evil.txt"))));
        QFile::remove(archive);
    }
}

TEST_F(ZipArchiveTest, ExistingLinksInTheDestinationAreNotFollowed)
{
    const QString outside = path(QStringLiteral("outside"));
    const QString destination = path(QStringLiteral("dest"));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(destination));
    ASSERT_TRUE(writeFile(outside + QStringLiteral("/target.txt"), "keep"));
    // The first argument is the existing target, the second the new link, so both links lead out
    // of the destination.
    ASSERT_TRUE(QFile::link(outside, destination + QStringLiteral("/linkdir")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/target.txt"), destination + QStringLiteral("/linkfile")));

    const QString archive = path(QStringLiteral("through.zip"));
    // A file through a linked folder, a new folder below the linked one, and an entry with the
    // name of a linked file.
    for (const QByteArray &name : {QByteArray("linkdir/new.txt"), QByteArray("linkdir/sub/new.txt"),
                                   QByteArray("linkfile")}) {
        SCOPED_TRACE(name.constData());
        ASSERT_TRUE(makeArchive(archive, {{"good.txt", "g"}, {name, "overwritten"}}));
        EXPECT_FALSE(totalcommon::doUncompress(archive, destination));
        EXPECT_EQ(listing(outside), QStringList{QStringLiteral("target.txt")});
        EXPECT_EQ(readFile(outside + QStringLiteral("/target.txt")), QByteArray("keep"));
        // good.txt comes before the bad entry, so links on disk are also checked before anything
        // is written.
        EXPECT_FALSE(QFile::exists(destination + QStringLiteral("/good.txt")));
    }

    // Folders given as entries, "." components and names with dots are fine.
    ASSERT_TRUE(makeArchive(archive, {{"sub/", QByteArray()}, {"./sub/./x..y.txt", "ok"}, {"..dots", "d"}}));
    // The links are still in the destination; they matter only when an entry's path goes through
    // one. "x..y.txt" and "..dots" contain two dots without being a parent component.
    EXPECT_TRUE(totalcommon::doUncompress(archive, destination));
    EXPECT_EQ(readFile(destination + QStringLiteral("/sub/x..y.txt")), QByteArray("ok"));
    EXPECT_EQ(readFile(destination + QStringLiteral("/..dots")), QByteArray("d"));
}

TEST_F(ZipArchiveTest, AHardLinkInTheDestinationIsReplacedNotWrittenThrough)
{
    const QString outside = path(QStringLiteral("outside"));
    const QString destination = path(QStringLiteral("dest"));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(destination + QStringLiteral("/sub")));
    ASSERT_TRUE(writeFile(outside + QStringLiteral("/victim.txt"), "keep"));
    for (const QString &name : {QStringLiteral("/linked.txt"), QStringLiteral("/sub/linked.txt")}) {
        // A hard link is an ordinary name for the same file, so it cannot be refused as a symbolic
        // link is. Opening it to overwrite it would change victim.txt as well.
        ASSERT_EQ(::link(QFile::encodeName(outside + QStringLiteral("/victim.txt")).constData(),
                         QFile::encodeName(destination + name).constData()),
                  0);
    }

    const QString archive = path(QStringLiteral("linked.zip"));
    ASSERT_TRUE(makeArchive(archive, {{"linked.txt", "new"}, {"sub/linked.txt", "new too"}}));
    // Unlike with symbolic links, unpacking succeeds: the name gets a new file and the old content
    // stays with its other name.
    EXPECT_TRUE(totalcommon::doUncompress(archive, destination));
    EXPECT_EQ(readFile(outside + QStringLiteral("/victim.txt")), QByteArray("keep"));
    EXPECT_EQ(readFile(destination + QStringLiteral("/linked.txt")), QByteArray("new"));
    EXPECT_EQ(readFile(destination + QStringLiteral("/sub/linked.txt")), QByteArray("new too"));
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(outside + QStringLiteral("/victim.txt")).constData(), &info), 0);
    // The file had three names, its own and the two links. One left means that both entries were
    // replaced by new files.
    EXPECT_EQ(info.st_nlink, 1u);
}

TEST_F(ZipArchiveTest, LinksSwappedInWhileUnpackingWriteNothingOutside)
{
    // Another process of the user keeps putting links where the entries go, between the
    // checks and the writes: at the file's own name, and in place of the folder on its way.
    const QString outside = path(QStringLiteral("outside"));
    const QString destination = path(QStringLiteral("dest"));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(destination + QStringLiteral("/sub")));
    ASSERT_TRUE(writeFile(outside + QStringLiteral("/victim.txt"), "keep"));
    const QByteArray victim = QFile::encodeName(outside + QStringLiteral("/victim.txt"));
    // The spare names let the racer prepare the next state aside and put it in place with one
    // rename, so the entry's name is never missing in between.
    const QByteArray file = QFile::encodeName(destination + QStringLiteral("/race.txt"));
    const QByteArray fileSpare = QFile::encodeName(destination + QStringLiteral("/race.tmp"));
    const QByteArray folder = QFile::encodeName(destination + QStringLiteral("/sub"));
    const QByteArray folderSpare = QFile::encodeName(destination + QStringLiteral("/spare"));
    // The spare for the folder is a link to outside; exchanging it with sub turns the real folder
    // into a link in one step.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), folderSpare.constData()), 0);

    const QString archive = path(QStringLiteral("race.zip"));
    ASSERT_TRUE(makeArchive(archive, {{"race.txt", "overwritten"}, {"sub/deep.txt", "escaped"}}));

    // Both are atomic because the racer and the test thread use them at the same time.
    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread racer([&] {
        // The names flip between what the checks accept and links out, as fast as they can.
        while (!stop.load()) {
            // The previous round renamed the spare name away, so this creates a new plain file. If
            // the link were still there, O_TRUNC would empty victim.txt and the test itself would
            // do the damage.
            const int plain = ::open(fileSpare.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (plain >= 0)
                ::close(plain);
            ::rename(fileSpare.constData(), file.constData()); // a plain file...
            ::renameat2(AT_FDCWD, folder.constData(), AT_FDCWD, folderSpare.constData(), RENAME_EXCHANGE);
            ::symlink(victim.constData(), fileSpare.constData());
            ::rename(fileSpare.constData(), file.constData()); // ...and then a link in its place
            ::renameat2(AT_FDCWD, folder.constData(), AT_FDCWD, folderSpare.constData(), RENAME_EXCHANGE);
            // Counted after a full round, in which the folder is exchanged twice and so is the
            // real one again at the end.
            swaps.fetch_add(1);
        }
    });
    QElapsedTimer clock;
    clock.start();
    int runs = 0;
    int written = 0;
    // Stops after 3000 runs or 1.5 seconds, whichever comes first.
    while (runs < 3000 && clock.elapsed() < 1500) {
        // Either result is acceptable, depending on what the racer had in place at that moment;
        // only the content of outside is judged.
        written += totalcommon::doUncompress(archive, destination) ? 1 : 0;
        ++runs;
    }
    stop.store(true);
    // Joined before any check, so the names no longer move and the thread does not outlive the
    // variables it captured by reference.
    racer.join();

    EXPECT_GT(swaps.load(), 100); // the race really ran
    // An escape through the swapped folder would show here as deep.txt; one through the swapped
    // file would change victim.txt, checked next.
    EXPECT_EQ(listing(outside), QStringList{QStringLiteral("victim.txt")});
    EXPECT_EQ(readFile(outside + QStringLiteral("/victim.txt")), QByteArray("keep"));
    // The counts go into the test report as information and decide nothing.
    RecordProperty("runs", runs);
    RecordProperty("written", written);
}

TEST_F(ZipArchiveTest, FolderSize)
{
    // A missing folder gives 0, the same as an empty one.
    EXPECT_EQ(totalcommon::getDirSize(path(QStringLiteral("missing"))), 0u);
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("size"))));
    EXPECT_EQ(totalcommon::getDirSize(path(QStringLiteral("size"))), 0u);

    ASSERT_TRUE(writeFile(path(QStringLiteral("size/a.bin")), QByteArray(1000, 'a')));
    ASSERT_TRUE(writeFile(path(QStringLiteral("size/sub/b.bin")), QByteArray(20, 'b')));
    ASSERT_TRUE(writeFile(path(QStringLiteral("size/sub/deeper/c.bin")), QByteArray(3, 'c')));
    ASSERT_TRUE(writeFile(path(QStringLiteral("size/.hidden/d.bin")), QByteArray(400, 'd'))); // a hidden folder counts
    ASSERT_TRUE(writeFile(path(QStringLiteral("size/.hidden-file")), QByteArray(50000, 'h'))); // a hidden file does not
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("size/sub/empty"))));
    // Links are not followed: a link to a parent would never end, one to a file adds nothing.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("size")), path(QStringLiteral("size/sub/loop"))));
    // If followed, this link would count a.bin's 1000 bytes a second time.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("size/a.bin")), path(QStringLiteral("size/alias.bin"))));
    // 1000 + 20 + 3 + 400 = 1423; the hidden file's 50000 bytes are left out.
    EXPECT_EQ(totalcommon::getDirSize(path(QStringLiteral("size"))), 1423u);
    // 20 + 3, with nothing added by the empty folder or by the link back to the parent.
    EXPECT_EQ(totalcommon::getDirSize(path(QStringLiteral("size/sub"))), 23u);
}
