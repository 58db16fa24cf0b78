/*
 * Paints one student's row from a stored user record and a copy of the shared states, and fetches
 * the avatar in the background. setUserInfo() puts up the default picture and starts the download,
 * and loadedImage() swaps in the round picture when bytes arrive. The mark rectangles are worked
 * out afresh from the name's width and the states at every paint, so a setter only has to store
 * its value and ask for an update.
 */
#include "userlistitem.h"

#include "roundavatar.h"

#include <common/downloadurl.h>
#include <common/filedownloader.h>

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/commonconstants.h>
#include <corekit/corekit.h>

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kNameX = 40;
constexpr int kNameWidth = 75;
constexpr int kMarkGap = 50; // from the name's left edge to the mark right of it

QFont rowFont()
{
    QFont font(UiStyle::DefaultFontFamily);
    font.setPixelSize(12);
    return font;
}

ButtonIcon *operationIcon(const QString &text, const QColor &colour)
{
    auto *icon = new ButtonIcon(30, 20);
    icon->setText(text, QPoint(0, 0), 9, 30, 20, colour, true, false);
    icon->paint();
    return icon;
}

} // namespace

UserListItem::UserListItem(int localUserType)
    : m_localUserType(localUserType)
{
    setMinimumSize(275, 30);
    // For a student m_pOperation stays null, so code that touches the button has to test it first,
    // as setBackgroundColor() does.
    if (m_localUserType == 3 || m_localUserType == 2) {
        m_pOperation = new ClickableLabel(this, false);
        m_pOperation->setObjectName(QStringLiteral("m_pOperation"));
        setOperationIcons();
        m_pOperation->move(200, 5);
        connect(m_pOperation, &ClickableLabel::click, this, [this] {
            CoreKit::Instance()->logReport_ACTION(
                {QStringLiteral("UserListItem::userOper"), QStringLiteral("UserListItem::m_pOperation BtnClicked ")});
            emit userOper(m_user);
        });
    }
}

UserListItem::~UserListItem()
{
    delete m_pAvatarDownloader; // ends a download still running
}

// Needs an existing button; both callers make sure of that.
void UserListItem::setOperationIcons()
{
    const QString text = tr("oper");
    m_pOperation->setIcons(operationIcon(text, QColor(0, 205, 240)), operationIcon(text, QColor(102, 102, 102)),
                           nullptr, nullptr, nullptr, nullptr, nullptr);
    m_pOperation->setAccessibleName(text);
}

void UserListItem::setUserInfo(room_user info)
{
    m_user = std::move(info);
    // Ends the previous user's download first, so a late answer cannot put the old picture into a
    // row that now shows someone else.
    delete m_pAvatarDownloader;
    m_pAvatarDownloader = nullptr;
    // The default picture stays square; only a downloaded one is cut round.
    m_avatar = QPixmap(QStringLiteral(":/res/default_avatar.png"))
                   .scaled(chatavatar::kAvatarSize, chatavatar::kAvatarSize, Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
    m_avatarRound = false;
    // Only web addresses are fetched: a peer's file: or qrc: address keeps the default picture.
    if (corekit::isFetchableUrl(m_user.avatar_url)) {
        m_pAvatarDownloader = new FileDownloader(m_user.avatar_url, this);
        connect(m_pAvatarDownloader, &FileDownloader::downloaded, this, &UserListItem::loadedImage);
    }
    update();
}

room_user UserListItem::userInfo() const
{
    return m_user;
}

void UserListItem::setUserStates(const UserStates &states)
{
    m_states = states;
    update();
}

void UserListItem::setBackgroundColor(QColor color)
{
    m_backgroundColor = color;
    if (m_pOperation)
        setOperationIcons();
    update();
}

QColor UserListItem::backgroundColor() const
{
    return m_backgroundColor;
}

ClickableLabel *UserListItem::operationButton() const
{
    return m_pOperation;
}

const QPixmap &UserListItem::avatar() const
{
    return m_avatar;
}

bool UserListItem::avatarIsRound() const
{
    return m_avatarRound;
}

void UserListItem::loadedImage()
{
    // This is a public slot, so it may be called while no download exists.
    if (!m_pAvatarDownloader)
        return;
    const QByteArray bytes = m_pAvatarDownloader->downloadedData();
    if (bytes.isEmpty())
        return; // a failed or empty download keeps the default picture
    QPixmap picture;
    picture.loadFromData(bytes);
    // Bytes that do not decode leave the picture null, and roundAvatar() then returns a
    // transparent circle, so such an avatar shows as blank rather than as the default. The
    // returned pixmap is the row's to delete once it has been copied.
    QPixmap *round = chatavatar::roundAvatar(picture);
    m_avatar = *round;
    delete round;
    m_avatarRound = true;
    repaint();
}

QString UserListItem::shownName() const
{
    return QFontMetrics(rowFont()).elidedText(m_user.nickname, Qt::ElideRight, kNameWidth, Qt::TextShowMnemonic);
}

// Measures the name after eliding, in the font it is painted with, so the marks sit next to the
// visible text and not where the full nickname would have ended.
int UserListItem::nameWidth() const
{
    return QFontMetrics(rowFont()).boundingRect(QRect(), Qt::TextShowMnemonic, shownName()).width();
}

QRect UserListItem::forbidMarkRect() const
{
    // Lies in the avatar's lower right corner: the avatar covers x 6 to 30 and y 1 to 25, and 19 +
    // 11 = 30 and 14 + 11 = 25 end on the same edges.
    return m_states.isForbidden(m_user.user_id) ? QRect(19, 14, 11, 11) : QRect();
}

QRect UserListItem::phoneMarkRect() const
{
    // Device types 1 and 2 both count as a phone. A name 60 pixels wide puts the mark at x 110,
    // which is 10 pixels past the text that starts at 40.
    if (m_user.device_type == 1 || m_user.device_type == 2)
        return QRect(nameWidth() + kMarkGap, 10, 7, 11);
    return QRect();
}

QRect UserListItem::grantMarkRect() const
{
    // A phone user never shows it, and only a teacher sees it.
    if (!phoneMarkRect().isNull() || m_localUserType != 3 || m_states.grantType(m_user.user_id) != 2)
        return QRect();
    // Uses the same x as the phone mark, which works because the two never appear together.
    return QRect(nameWidth() + kMarkGap, 8, 16, 16);
}

void UserListItem::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(rowFont());
    painter.fillRect(rect(), m_backgroundColor);
    painter.setPen(QColor(QStringLiteral("#64686d")));
    if (!m_avatar.isNull())
        painter.drawPixmap(QRect(6, 1, chatavatar::kAvatarSize, chatavatar::kAvatarSize), m_avatar);
    // Drawn after the avatar, since it overlaps it and would otherwise be covered.
    const QRect forbid = forbidMarkRect();
    if (!forbid.isNull())
        painter.drawPixmap(forbid, QPixmap(QStringLiteral(":/res/chat/forbid_chat.png")));
    // Names come from peers: plain text, drawn, never markup.
    painter.drawText(QRect(kNameX, 0, nameWidth() + 20, 30), Qt::AlignLeft | Qt::AlignVCenter, shownName());
    const QRect phone = phoneMarkRect();
    const QRect grant = grantMarkRect();
    if (!phone.isNull())
        painter.drawPixmap(phone, QPixmap(QStringLiteral(":/res/chat/phone.png")));
    else if (!grant.isNull())
        painter.drawPixmap(grant, QPixmap(QStringLiteral(":/res/chat/grant.png")));
}
