// The page cache on disk: its folder and keys, appending, clearing and deleting a page's file.
#include <whiteboard/pagecache.h>

#include "pagecacheline.h"

#include <corekit/totalcommon.h>
#include <wirelink/device_struct.h>
#include <wirelink/text_struct.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace pagecache;

namespace {

// Each test in an application folder of its own, whose cache folder does not exist yet.
class PageCache : public ::testing::Test
{
protected:
    // The application folder is a process-wide setting, so it is set anew for each test, which
    // also undoes a change made by the test before. It lies one level below the temporary root, so
    // that a file written outside it still lands where everything() looks.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_appFolder = m_root.path() + QStringLiteral("/app");
        ASSERT_TRUE(QDir().mkdir(m_appFolder));
        totalcommon::setApplicationFolder(m_appFolder);
    }

    // Builds the expected path by hand and not with cacheFilePath(), so that function can be
    // compared with it.
    QString cacheFile(const QString &name) const { return m_appFolder + QStringLiteral("/pptImageCache/") + name; }

    // A file that cannot be opened gives empty bytes, the same as an empty file. Where the
    // difference matters, the tests ask QFileInfo::exists().
    QByteArray contents(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every file and folder under the temporary root, the application folder's parent.
    QStringList everything() const
    {
        QStringList found;
        QDirIterator it(m_root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        // QDirIterator promises no order, so the list is sorted to let two of them be compared.
        found.sort();
        return found;
    }

    // Removes its folder and what is in it when the fixture is destroyed, so nothing is left
    // between tests.
    QTemporaryDir m_root;
    QString m_appFolder;
};

// A pencil element with fixed values and an id of the caller's choice. The id is what tells
// elements apart after they are read back.
std::unique_ptr<device_struct> stroke(int pencilId)
{
    auto element = std::make_unique<device_struct>();
    element->type = ElementPencil;
    element->ppt_id = QStringLiteral("c91f");
    element->color = QColor(238, 43, 35);
    element->line_width = 3;
    element->width = 748;
    element->height = 420;
    element->pencil_id = pencilId;
    element->points = {{10.5, 20, 0.5f, 1234}, {11, 21, 0.75f, 1250}};
    return element;
}

// A text element next to the strokes, so that a page file can hold lines of two kinds. The
// rectangle is given by two corners that both belong to it, which makes it 60 wide and 30 high.
std::unique_ptr<text_struct> text(int pencilId)
{
    auto element = std::make_unique<text_struct>();
    element->type = ElementText;
    element->ppt_id = QStringLiteral("c91f");
    element->color = QColor(0, 0, 0);
    element->font.setPointSize(12);
    element->content = QStringLiteral("Hi");
    element->width = 748;
    element->height = 420;
    element->pencil_id = pencilId;
    element->rect = QRect(QPoint(100, 50), QPoint(159, 79));
    return element;
}

// Only the type is set, as a clear is recognised by that alone and nothing else of it reaches the
// disk.
device_struct clearElement()
{
    device_struct clear;
    clear.type = ElementClear;
    return clear;
}

} // namespace

// A page's key is "pptImage" and its parts joined by "-", and the key is also the file name. A
// courseware page has four parts and a whiteboard page two.
TEST_F(PageCache, KeysNameOneFileInTheCacheFolder)
{
    EXPECT_EQ(cacheFolder(), m_appFolder + QStringLiteral("/pptImageCache"));
    const QString page = coursewarePageKey(QStringLiteral("20117"), QStringLiteral("c91f"), 3, 0);
    EXPECT_EQ(page, QStringLiteral("pptImage-20117-c91f-3-0"));
    EXPECT_EQ(whiteboardPageKey(QStringLiteral("20117"), 7), QStringLiteral("pptImage-20117-7"));

    // The drawing surface's key has a "/" in front; both name the same file.
    EXPECT_EQ(cacheFilePath(page), cacheFile(QStringLiteral("pptImage-20117-c91f-3-0")));
    EXPECT_EQ(cacheFilePath(QLatin1Char('/') + page), cacheFilePath(page));
}

// Appending creates the cache folder when it is missing, keeps the lines already there and ends
// each new one with a single line feed. The order in the file is the order of drawing, which the
// reader needs to rebuild the page.
TEST_F(PageCache, LinesAreAppendedInOrderEachWithOneLineFeed)
{
    const QString key = coursewarePageKey(QStringLiteral("20117"), QStringLiteral("c91f"), 3, 0);
    const std::unique_ptr<device_struct> first = stroke(4);
    const std::unique_ptr<text_struct> second = text(9);
    const std::unique_ptr<device_struct> third = stroke(12);
    EXPECT_FALSE(QFileInfo::exists(cacheFolder()));
    ASSERT_TRUE(appendPenToPageCache(first.get(), key));
    EXPECT_TRUE(QFileInfo(cacheFolder()).isDir()) << "made on first use";
    ASSERT_TRUE(appendPenToPageCache(second.get(), key));
    ASSERT_TRUE(appendPenToPageCache(third.get(), key));

    const QByteArray expected = penToCacheLine(first.get()).toLatin1() + '\n' + penToCacheLine(second.get()).toLatin1()
                              + '\n' + penToCacheLine(third.get()).toLatin1() + '\n';
    EXPECT_EQ(contents(cacheFile(key)), expected);

    // Read back line by line, line feeds and all, at another size.
    QFile file(cacheFilePath(QLatin1Char('/') + key));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<int> ids;
    // readLine() keeps the line feed, so only the end of the file gives an empty array and even a
    // blank line would not stop the loop. penFromCacheLine() thus has to accept the trailing line
    // feed. It is given 1496 by 840, twice the size at which the elements were made.
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        const std::unique_ptr<board_struct> element = penFromCacheLine(line, 1496, 840);
        ASSERT_NE(element, nullptr) << line.constData();
        ids << element->pencil_id;
    }
    EXPECT_EQ(ids, (QList<int>{4, 9, 12}));
}

// A clear passes through the same call as an element but removes the page's file and writes
// nothing. It succeeds without a file as well, because the page is empty either way.
TEST_F(PageCache, AClearDeletesThePageFileAndSucceedsWithOrWithoutOne)
{
    const QString key = whiteboardPageKey(QStringLiteral("20117"), 7);
    const QString other = whiteboardPageKey(QStringLiteral("20117"), 8);
    const std::unique_ptr<device_struct> element = stroke(4);
    ASSERT_TRUE(appendPenToPageCache(element.get(), key));
    ASSERT_TRUE(appendPenToPageCache(element.get(), other));

    const device_struct clear = clearElement();
    EXPECT_TRUE(appendPenToPageCache(&clear, key));
    EXPECT_FALSE(QFileInfo::exists(cacheFile(key)));
    EXPECT_TRUE(QFileInfo::exists(cacheFile(other))) << "only the cleared page's file goes";
    EXPECT_TRUE(appendPenToPageCache(&clear, key)) << "no file any more";

    // A clear is never written: the next element starts the file anew.
    ASSERT_TRUE(appendPenToPageCache(element.get(), key));
    EXPECT_EQ(contents(cacheFile(key)), penToCacheLine(element.get()).toLatin1() + '\n');
}

// Unlike a clear, a plain delete reports whether a file was really removed, so the second call for
// the same key gives false.
TEST_F(PageCache, DeletingGivesWhetherAFileWasRemoved)
{
    const QString key = whiteboardPageKey(QStringLiteral("20117"), 7);
    EXPECT_FALSE(deletePageCache(key));
    const std::unique_ptr<device_struct> element = stroke(4);
    ASSERT_TRUE(appendPenToPageCache(element.get(), key));
    EXPECT_TRUE(deletePageCache(key));
    EXPECT_FALSE(QFileInfo::exists(cacheFile(key)));
    EXPECT_FALSE(deletePageCache(key));
    EXPECT_FALSE(deletePageCache(QString()));
}

// An empty id leaves two "-" side by side, and the key is still valid. Inside the line the cleared
// ppt_id likewise leaves its place empty between the two # signs.
TEST_F(PageCache, AnEmptyCoursewareIdStillNamesAFile)
{
    const QString key = coursewarePageKey(QStringLiteral("20117"), QString(), 3, 0);
    EXPECT_EQ(key, QStringLiteral("pptImage-20117--3-0"));
    std::unique_ptr<device_struct> element = stroke(4);
    element->ppt_id.clear();
    ASSERT_TRUE(appendPenToPageCache(element.get(), key));
    EXPECT_TRUE(contents(cacheFile(key)).startsWith("33##323338#"));
}

// Keys that are not one plain file name are refused by all three functions, and the file tree must
// be the same afterwards. One leading "/" is dropped first, so "/" turns into an empty name, and
// "//escaped" still has a separator in it.
TEST_F(PageCache, KeysThatNameNoFileTouchNothing)
{
    // A first page file, so that the cache folder exists and a key could reach beside it.
    const std::unique_ptr<device_struct> element = stroke(4);
    ASSERT_TRUE(appendPenToPageCache(element.get(), whiteboardPageKey(QStringLiteral("1"), 1)));
    const QStringList before = everything();

    const QString keys[] = {
        QString(),
        QStringLiteral("/"),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("../escaped"),
        QStringLiteral("/../escaped"),
        QStringLiteral("//escaped"),
        QStringLiteral("pptImage-1-../../escaped-3-0"),
        QStringLiteral("pptImage-1-a/b-3-0"),
        QStringLiteral("pptImage-1-..-3-0"),
        QStringLiteral("pptImage-1-a\\b-3-0"),
        QStringLiteral("pptImage-1-a") + QChar(0) + QStringLiteral("b-3-0"),
    };
    const device_struct clear = clearElement();
    for (const QString &key : keys) {
        const std::string shown = key.toStdString();
        EXPECT_TRUE(cacheFilePath(key).isEmpty()) << shown;
        EXPECT_FALSE(appendPenToPageCache(element.get(), key)) << shown;
        // A clear normally succeeds even without a file, so false here shows that the key is
        // judged before the element type is looked at.
        EXPECT_FALSE(appendPenToPageCache(&clear, key)) << shown;
        EXPECT_FALSE(deletePageCache(key)) << shown;
    }
    EXPECT_EQ(everything(), before);
}

// Three ways for an append to fail with a valid key: no element, a folder in the file's place, and
// no parent for the cache folder. A null element is refused before the folder is made, so it
// leaves no trace on the disk.
TEST_F(PageCache, AppendingAndDeletingFailWhereNothingCanBeWritten)
{
    const std::unique_ptr<device_struct> element = stroke(4);
    const QString key = whiteboardPageKey(QStringLiteral("20117"), 7);
    EXPECT_FALSE(appendPenToPageCache(nullptr, key));
    EXPECT_FALSE(QFileInfo::exists(cacheFolder())) << "a refused append makes no folder";

    // The page's name taken by a folder: the file cannot be opened.
    ASSERT_TRUE(QDir().mkpath(cacheFile(key)));
    EXPECT_FALSE(appendPenToPageCache(element.get(), key));

    // No application folder to make the cache folder in: only its last level is ever made.
    totalcommon::setApplicationFolder(m_root.path() + QStringLiteral("/missing/app"));
    EXPECT_FALSE(appendPenToPageCache(element.get(), key));
    EXPECT_FALSE(deletePageCache(key));
    EXPECT_FALSE(QFileInfo::exists(m_root.path() + QStringLiteral("/missing")));
}

// Succeeds when the folder exists afterwards, whether it was just made or was there before. With a
// missing parent it fails and makes nothing, so a wrong application folder does not grow a new
// tree on the disk.
TEST_F(PageCache, EnsuringTheFolderMakesItsLastLevelOnly)
{
    const QString folder = m_appFolder + QStringLiteral("/made");
    EXPECT_TRUE(ensureCacheFolder(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(ensureCacheFolder(folder)) << "it exists";
    EXPECT_FALSE(ensureCacheFolder(m_appFolder + QStringLiteral("/a/b")));
    EXPECT_FALSE(QFileInfo::exists(m_appFolder + QStringLiteral("/a")));
    EXPECT_FALSE(ensureCacheFolder(QString()));

    QFile plain(m_appFolder + QStringLiteral("/plain"));
    // Opening for writing creates the file, which then takes the name that a folder would need.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(ensureCacheFolder(plain.fileName())) << "a file is no folder";
}
