// The page cache's folder, its keys and the files of its pages.
#include <whiteboard/pagecache.h>

#include "pagecacheline.h"

#include <corekit/totalcommon.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pagecache {

namespace {

const char kFolderName[] = "pptImageCache";

// The file name a key stands for: the key without its leading "/", when that is one plain
// name; empty otherwise.
QString fileNameOf(const QString &key)
{
    const QString name = key.startsWith(QLatin1Char('/')) ? key.mid(1) : key;
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String(".."))
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return QString();
    return name;
}

} // namespace

QString cacheFolder()
{
    return totalcommon::applicationFolder() + QLatin1Char('/') + QLatin1String(kFolderName);
}

QString coursewarePageKey(const QString &liveId, const QString &coursewareId, int page, int innerIndex)
{
    return QStringLiteral("pptImage-%1-%2-%3-%4").arg(liveId, coursewareId).arg(page).arg(innerIndex);
}

QString whiteboardPageKey(const QString &liveId, int boardId)
{
    return QStringLiteral("pptImage-%1-%2").arg(liveId).arg(boardId);
}

QString cacheFilePath(const QString &key)
{
    const QString name = fileNameOf(key);
    return name.isEmpty() ? QString() : cacheFolder() + QLatin1Char('/') + name;
}

bool ensureCacheFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkdir(path);
}

bool appendPenToPageCache(const board_struct *element, const QString &key)
{
    if (key.isEmpty() || !element)
        return false;
    const QString path = cacheFilePath(key);
    if (path.isEmpty() || !ensureCacheFolder(cacheFolder()))
        return false;
    if (element->type == ElementClear) {
        deletePageCache(key);
        return true; // the page is clear whether or not it had a file
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = penToCacheLine(element).toLatin1() + '\n';
    // A short write (a full disk) is reported, not taken for success.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written;
}

bool deletePageCache(const QString &key)
{
    if (key.isEmpty())
        return false;
    const QString path = cacheFilePath(key);
    if (path.isEmpty() || !ensureCacheFolder(cacheFolder()))
        return false;
    return QFile::remove(path);
}

} // namespace pagecache
