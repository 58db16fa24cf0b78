// The page cache on disk: the elements of each courseware page and board already seen, one file a page.
#pragma once

#include <wirelink/board_struct.h>

#include <QString>

// The cache folder is "pptImageCache" in the application folder (totalcommon::applicationFolder),
// where every process of the installation finds it. A page's file lies directly in it, named by
// the page key without its leading "/"; it holds one line per element (pagecacheline.h), each
// ended by a line feed, in the order appended.
//
// The ids in a key come from the server, so a key names a file only when, after its leading
// "/", it holds no further path separator and no parent-folder step; every operation here, and
// whoever reads a page file, asks cacheFilePath, so that no page file lies outside the folder.
namespace pagecache {

QString cacheFolder();

// The keys of a courseware page ("pptImage-<live>-<courseware>-<page>-<inner index>") and of a
// board ("pptImage-<live>-<board>"), without a leading "/"; the drawing surface is given them
// with one in front, and both forms name the same file.
QString coursewarePageKey(const QString &liveId, const QString &coursewareId, int page, int innerIndex);
QString whiteboardPageKey(const QString &liveId, int boardId);

// The path of the key's file in the cache folder, or empty when the key names no file.
QString cacheFilePath(const QString &key);

// True when the folder exists or was made; only its last level is made.
bool ensureCacheFolder(const QString &path);

// Appends the element's line to the page's file (made when missing) and gives true; a clear
// deletes the page's file instead and gives true whether or not there was one. False for an
// empty key or a key that names no file, no element, or a folder or file that cannot be written;
// then no file is touched.
bool appendPenToPageCache(const board_struct *element, const QString &key);

// Removes the page's file; true when it was removed (false when there was none).
bool deletePageCache(const QString &key);

} // namespace pagecache
