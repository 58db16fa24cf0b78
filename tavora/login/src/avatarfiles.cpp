// The avatar pictures of the account's people.
#include "avatarfiles.h"

#include <corekit/totalcommon.h>

#include <QDir>
#include <QImage>
#include <QSaveFile>

namespace avatarfiles {

QString folder()
{
    const QString path = totalcommon::applicationFolder() + QStringLiteral("/usericon");
    QDir().mkpath(path);
    return path;
}

QString pathOf(int uid)
{
    return folder() + QStringLiteral("/%1.png").arg(uid);
}

bool save(int uid, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        return false;
    // Whole or not at all: a reader never meets half a file.
    QSaveFile file(pathOf(uid));
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}

} // namespace avatarfiles
