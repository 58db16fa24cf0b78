// The classroom's user badge.
#include "usericon.h"

#include <common/filedownloader.h>

#include <reward/roundpixmap.h>

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/totalcommon.h>

#include <mirrow/mirrow.h>

#include <wirelink/joinroominfo.h>
#include <wirelink/wirelink.h>

#include <QBitmap>
#include <QDebug>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

#include <memory>

namespace {

QPointer<UserIcon> &theBadge()
{
    // The QPointer turns null when the badge is destroyed, for example with its parent, so the
    // next getInstance makes a new one instead of returning a dangling pointer.
    static QPointer<UserIcon> badge;
    return badge;
}

const JoinRoomInfo &room()
{
    // The room record must exist before the badge is made. It is looked up on each call, so
    // setUserType sees the data of the current room.
    return *Mirrow::getInstance()->m_pJoinRoomInfo;
}

} // namespace

UserIcon *UserIcon::getInstance(QWidget *parent)
{
    if (!theBadge())
        theBadge() = new UserIcon(parent);
    return theBadge();
}

UserIcon::UserIcon(QWidget *parent)
    : QWidget(parent)
{
    resize(200, 70);
    loadAvatar(room().avatar_url);

    m_pNameLabel = new ClickableLabel(this);
    m_pNameLabel->setFont(totalcommon::getFont(11, 50));
    m_pNameLabel->setPalette(totalcommon::getPalette(QColor(QStringLiteral("#ffffff"))));
    m_nickname = room().nickname;

    m_pPevra = new ClickableLabel(this);
    m_pPevra->setIcons(ButtonIcon::makeIcon(QStringLiteral(":/res/usericon/haixing.png"), 52, 20, QPoint(0, 0),
                                            QString(), QPoint(0, 0), 10, 0, 0, QColor(), false, false),
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    connect(m_pPevra, &ClickableLabel::click, this, &UserIcon::onPevraClicked);

    m_pRankText = new ClickableLabel(this);
    m_pRankText->setFont(totalcommon::getFont(10, 50));
    m_pRankText->setPalette(totalcommon::getPalette(QColor(QStringLiteral("#ffffff"))));
    m_pRankText->setText(tr("Rank"));
    m_pRankText->adjustSize();
    connect(m_pRankText, &ClickableLabel::click, this, &UserIcon::onRankTextClicked);

    if (DataSingleton::Instance()->isStudent()) {
        // Only a student's badge asks for the reward rank and starts with a count; for others the
        // count text keeps its initial value until setCount is called.
        WireLink::getInstance()->queryRewardRank();
        setCount(DataSingleton::Instance()->getCurUserCount());
    }
    // This comes last because it moves and shows the three labels made above.
    setUserType(room().user_type);
}

UserIcon::~UserIcon()
{
    // The avatar is a plain pixmap without a parent, so it is deleted by hand; the labels and the
    // downloader go as children.
    delete m_pAvatar;
}

// Refreshes the name from the room record and lays out the badge for the type. Type 3 in class
// type 2 gets the name at y 10 with the rank link below at y 39; in another class type the name
// sits alone at y 23. A type other than 1, 2 or 3 changes only the name's text and size and leaves
// positions and visibility as they were.
void UserIcon::setUserType(int type)
{
    m_nickname = room().nickname;
    // Only the label is shortened, to 90 pixels; m_nickname keeps the full name.
    m_pNameLabel->setText(QFontMetrics(m_pNameLabel->font()).elidedText(m_nickname, Qt::ElideRight, 90));
    m_pNameLabel->adjustSize();
    const int classType = int(DataSingleton::Instance()->getClassType());
    const bool rank = type == 2 || (type == 3 && classType == 2);
    switch (type) {
    case 1:
        m_pNameLabel->move(100, 10);
        m_pPevra->move(100, 40);
        m_pPevra->show();
        m_pRankText->hide();
        break;
    case 2:
    case 3:
        m_pNameLabel->move(100, rank ? 10 : 23);
        m_pPevra->hide();
        m_pRankText->move(100, 39);
        m_pRankText->setVisible(rank);
        break;
    default:
        break;
    }
}

void UserIcon::setCount(int count)
{
    m_countText = QString::number(count);
    update();
}

void UserIcon::loadAvatar(const QString &address)
{
    if (address.isEmpty())
        return;
    // One downloader serves later addresses too, so the signal is connected once and one finished
    // download runs the slot once.
    if (!m_pDownloader) {
        m_pDownloader = new FileDownloader(this);
        connect(m_pDownloader, &FileDownloader::downloaded, this, &UserIcon::onAvatarDownloaded);
    }
    m_pDownloader->download(address);
}

void UserIcon::onAvatarDownloaded()
{
    const QByteArray bytes = m_pDownloader->downloadedData();
    QPixmap picture;
    // Empty or undecodable data keep the picture shown so far, be it an earlier avatar or the
    // default.
    if (bytes.isEmpty() || !picture.loadFromData(bytes))
        return;
    delete m_pAvatar;
    m_pAvatar = getRoundPixmap(30, picture);
    qDebug() << "UserIcon: avatar of width" << m_pAvatar->width();
    update();
}

void UserIcon::onPevraClicked()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("UserIcon::onPevraClicked"), QStringLiteral("UserIcon::m_pPevra BtnClicked ")});
    emit shellIconClicked();
}

void UserIcon::onRankTextClicked()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("UserIcon::onRankTextClicked"), QStringLiteral("UserIcon::m_pRankText BtnClicked ")});
    emit rankTextClicked();
}

void UserIcon::setViewGeometry(int x, int y, int, int)
{
    // The size is ignored because the drawing uses fixed coordinates for 200 by 70.
    move(x, y);
}

void UserIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing order makes the layers: the background pieces lie under the face, while the ring
    // and the last picture go over it.
    painter.drawPixmap(50, 0, QPixmap(QStringLiteral(":/res/usericon/name_bg.png")));
    painter.drawPixmap(0, 33, QPixmap(QStringLiteral(":/res/usericon/langhua1.png")));
    painter.drawPixmap(13, 0, QPixmap(QStringLiteral(":/res/usericon/bg.png")));

    std::unique_ptr<QPixmap> fallback;
    // The default face lives for this paint only, so m_pAvatar stays null and hasAvatar keeps
    // telling whether a picture was loaded.
    if (!m_pAvatar)
        fallback.reset(getRoundPixmap(30, QPixmap(QStringLiteral(":/res/default_avatar.png"))));
    // Working on a copy keeps the mask below off the stored avatar.
    QPixmap face = m_pAvatar ? *m_pAvatar : *fallback;
    const QPixmap circle(QStringLiteral(":/res/usericon/circle.png"));
    // A mask must have the size of its pixmap, so the circle is scaled to the face first.
    if (!circle.isNull())
        face.setMask(circle.scaled(face.size()).mask());
    painter.drawPixmap(QRect(18, 5, 60, 60), face);

    const QPen pen(Qt::white, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(18, 5, 60, 60));
    painter.drawPixmap(18, 33, QPixmap(QStringLiteral(":/res/usericon/langhua2.png")));

    if (DataSingleton::Instance()->isStudent()) {
        // The count is read anew on each paint and replaces what setCount stored, so the number
        // drawn follows DataSingleton.
        m_countText = QString::number(DataSingleton::Instance()->getCurUserCount());
        QFont font(totalcommon::getDefaultFontFamily());
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(pen);
        painter.drawText(QPoint(125, 55), m_countText);
    }
}
