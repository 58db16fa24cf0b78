// One person in the list of the account's people.
#include "studenticonwidget.h"

#include "avatarfiles.h"

#include <common/filedownloader.h>

#include <reward/roundpixmap.h>

#include <corekit/buttonicon.h>

#include <QPixmap>

#include <memory>

namespace {

void setRoundPicture(ButtonIcon *icon, const QPixmap &picture)
{
    // The pixmap from getRoundPixmap belongs to the caller; the unique_ptr frees it on return.
    std::unique_ptr<QPixmap> round(getRoundPixmap(10, picture));
    icon->setIcon(*round, QPoint(12, 5));
}

} // namespace

StudentIconWidget::StudentIconWidget(QWidget *parent, const QString &avatarUrl, const QString &name, int uid)
    : ClickableLabel(parent)
    , m_avatarFile(avatarfiles::pathOf(uid))
    , m_name(name)
    , m_uid(uid)
{
    auto *icon = new ButtonIcon(168, 50);
    // The default picture shows at once and stays when there is no address or when the download or
    // the save fails.
    setRoundPicture(icon, QPixmap(QStringLiteral(":/res/default_avatar.png")));
    icon->setText(name, QPoint(42, 4), 11, 130, 20, QColor(QStringLiteral("#25475c")), false, false);
    icon->paint();
    setIcons(icon, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);

    if (!avatarUrl.isEmpty()) {
        m_pDownloader = new FileDownloader(this);
        connect(m_pDownloader, &FileDownloader::downloaded, this, &StudentIconWidget::onDownloaded);
        m_pDownloader->download(avatarUrl);
    }
}

StudentIconWidget::~StudentIconWidget() = default;

void StudentIconWidget::onDownloaded()
{
    // The picture is saved first and then read back from m_avatarFile, the path for the same uid,
    // so the entry shows what the file holds.
    if (!avatarfiles::save(m_uid, m_pDownloader->downloadedData()))
        return;
    // The cast relies on the constructor having set a ButtonIcon as the normal icon; another icon
    // type there would break it.
    auto *icon = static_cast<ButtonIcon *>(getIcon(NormalIcon));
    if (!icon)
        return;
    setRoundPicture(icon, QPixmap(m_avatarFile));
    icon->paint();
    update();
}
