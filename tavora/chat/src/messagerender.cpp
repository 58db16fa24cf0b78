/*
 * Builds one chat row from a message: avatar, name, shield mark and bubble, with the local user's
 * rows mirrored to the right. The local user and the shielded ids are read while the row is built,
 * so they must be set beforehand. The avatar starts as a default picture and is replaced when its
 * download succeeds; the running reply is the shared state that filling, clearing and destroying
 * the row all have to drop. A click on the avatar hands the stored sender data to the owner.
 */
#include "messagerender.h"

#include "chatrules.h"
#include "clabel.h"
#include "roundavatar.h"

#include <common/downloadurl.h>
#include <common/filedownloader2.h>

#include <corekit/clickablelabel.h>
#include <corekit/commonconstants.h>
#include <corekit/corekit.h>

#include <QFontMetrics>
#include <QLabel>
#include <QNetworkReply>
#include <QPixmap>

namespace {

QFont chatFont()
{
    QFont font(UiStyle::DefaultFontFamily);
    font.setPixelSize(14);
    return font;
}

} // namespace

MessageRender::MessageRender() = default;

MessageRender::~MessageRender()
{
    // A download still running must not call back into a row that is being destroyed.
    dropAvatarReply();
}

void MessageRender::setLocalUser(QString avatarUrl, int userType)
{
    m_localAvatarUrl = std::move(avatarUrl);
    m_localUserType = userType;
}

void MessageRender::setShieldedUsers(QSet<QString> userIds)
{
    // Read only while a row is filled: a change made later does not alter the mark of a row
    // already built.
    m_shieldedUsers = std::move(userIds);
}

// Fills the row with new child widgets and does not delete earlier ones, so a row used again needs
// clear() first. An empty nickname marks the message as the local user's own, which decides the
// avatar address, the name, the side and the shield mark.
void MessageRender::updateInformation(QString userId, QString nickname, QString content, QString avatarUrl,
                                      int userType, int deviceType)
{
    const bool own = nickname.isEmpty();
    if (own)
        avatarUrl = m_localAvatarUrl;

    m_pUserPic = new ClickableLabel(this, false);
    m_pUserPic->setObjectName(QStringLiteral("m_pUserPic"));
    m_pUserPic->resize(chatavatar::kAvatarSize, chatavatar::kAvatarSize);
    m_pUserPic->raise();
    m_userId = userId;
    m_deviceType = deviceType;
    m_nickname = nickname;
    m_avatarUrl = avatarUrl;
    m_userType = userType;
    connect(m_pUserPic, &ClickableLabel::click, this, &MessageRender::onAvatarClicked);

    // Set before any download starts, so the row has a picture while it waits and keeps it if the
    // download fails.
    setAvatarPicture(QPixmap(QStringLiteral(":/res/default_avatar.png")));
    // Dropped before a new request, so that a late answer for the previous sender cannot put the
    // wrong face on this row.
    dropAvatarReply();
    delete m_pAvatarDownloader;
    m_pAvatarDownloader = nullptr;
    // Only web addresses are fetched: a peer's file: or qrc: address keeps the default picture.
    if (corekit::isFetchableUrl(avatarUrl)) {
        m_pAvatarDownloader = new FileDownloader2(this);
        m_pAvatarReply = m_pAvatarDownloader->download(avatarUrl);
        connect(m_pAvatarReply, &QNetworkReply::finished, this, &MessageRender::loadedImage);
    }

    // Names come from peers: plain text, never markup.
    m_pName = new QLabel(this);
    m_pName->setObjectName(QStringLiteral("m_pName"));
    m_pName->setTextFormat(Qt::PlainText);
    m_pName->setStyleSheet(chatrules::nameStyleSheet(own, userType));
    m_pName->setWordWrap(true);
    m_pName->setFont(chatFont());
    if (own) {
        m_pName->setText(tr("me"));
    } else {
        // The name starts at x = 28 and is cut to 75 pixels, so it ends by 103, just short of the
        // shield mark at 105.
        m_pName->setText(QFontMetrics(m_pName->font()).elidedText(nickname, Qt::ElideRight, 75, Qt::TextShowMnemonic));
    }

    m_pShieldMark = new QLabel(this);
    m_pShieldMark->setObjectName(QStringLiteral("m_pShieldMark"));
    m_pShieldMark->setTextFormat(Qt::PlainText);
    m_pShieldMark->setStyleSheet(QStringLiteral("color:#ff0000"));
    m_pShieldMark->hide();
    if (!own) {
        m_pShieldMark->setFont(m_pName->font());
        m_pShieldMark->setText(tr("shielded"));
    }

    if (own) {
        m_pUserPic->move(233, 0);
        m_pName->move(210, 2);
    } else {
        m_pUserPic->move(0, 0);
        m_pName->move(28, 2);
        m_pShieldMark->move(105, 2);
        m_pShieldMark->setVisible(m_shieldedUsers.contains(userId));
    }

    m_pBubble = new CLabel(this, !own);
    m_pBubble->setObjectName(QStringLiteral("m_pBubble"));
    m_pBubble->adjustSize();
    // Either a picture or a text is set, not both: the bubble paints its text only while its image
    // path is empty.
    if (chatrules::isEmoticon(content)) {
        m_pBubble->setGeometry(chatrules::emoticonBubbleGeometry());
        m_pBubble->setImagePath(chatrules::emoticonPath(content));
    } else {
        // Has to use the bubble's font, or the measured size would not fit what is painted. Lines
        // wrap at 205 pixels; the height of 100 is no limit, since longer text returns its full
        // height.
        const QRect measured =
            QFontMetrics(chatFont()).boundingRect(QRect(0, 0, 205, 100), Qt::TextWrapAnywhere, content);
        m_pBubble->setGeometry(chatrules::textBubbleGeometry(measured.size(), own));
        m_pBubble->setText(content);
    }

    // The name label keeps the height of a new child (30), so a text row is 50 higher than its text.
    setFixedSize(260, m_pName->height() + m_pBubble->height() - 10);
    // The labels and the bubble were created after the avatar and so lie above it; raising it
    // again keeps it on top for painting and clicks.
    m_pUserPic->raise();
    m_pName->show();
    m_pUserPic->show();
    m_pBubble->show();
}

// Takes the row's widgets and download away so that it can be filled again. The pointers are set
// to null, which makes a second call harmless. The sender's data stays, so userId() still answers
// with the last one.
void MessageRender::clear()
{
    delete m_pName;
    m_pName = nullptr;
    delete m_pShieldMark;
    m_pShieldMark = nullptr;
    delete m_pUserPic;
    m_pUserPic = nullptr;
    delete m_pBubble;
    m_pBubble = nullptr;
    dropAvatarReply();
    delete m_pAvatarDownloader;
    m_pAvatarDownloader = nullptr;
}

QString MessageRender::userId() const
{
    return m_userId;
}

void MessageRender::loadedImage()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    // Only the reply of the current sender may change the picture.
    if (reply && reply == m_pAvatarReply) {
        // A failed download brings no picture, whatever its error page holds.
        const bool failed = reply->error() != QNetworkReply::NoError
                            || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400;
        // A status of 404 counts as failed even if the error code does not say so. Where there is
        // no HTTP status the attribute converts to 0, and the error code alone decides.
        const QByteArray body = failed ? QByteArray() : reply->readAll();
        if (!body.isEmpty()) {
            QPixmap picture;
            picture.loadFromData(body);
            setAvatarPicture(picture);
            disconnect(reply, nullptr, this, nullptr);
        }
    }
    delete m_pAvatarDownloader;
    m_pAvatarDownloader = nullptr;
}

void MessageRender::onAvatarClicked()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("MessageRender::onAvatarClicked"), QStringLiteral("MessageRender::m_pUserPic BtnClicked ")});
    // The click is logged in either case; the local user's type and the sender's type together
    // decide whether it goes further.
    if (!chatrules::avatarClickOpensMenu(m_localUserType, m_userType))
        return;
    // Built from the values stored when the row was filled, so it describes the sender as of that
    // message. On an own row the nickname is empty.
    room_user user;
    user.user_id = m_userId;
    user.nickname = m_nickname;
    user.avatar_url = m_avatarUrl;
    user.user_type = quint32(m_userType);
    user.device_type = quint32(m_deviceType);
    emit sig_userOper(user);
}

void MessageRender::setAvatarPicture(const QPixmap &picture)
{
    // After clear() there is no avatar widget, and the picture is dropped.
    if (m_pUserPic)
        m_pUserPic->setIcons(chatavatar::roundAvatar(picture), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void MessageRender::dropAvatarReply()
{
    if (!m_pAvatarReply)
        return;
    // Must come before the delete: ending a running download can still emit finished, and
    // loadedImage would then run in the middle of this.
    disconnect(m_pAvatarReply, nullptr, this, nullptr);
    delete m_pAvatarReply; // ends a running download
    m_pAvatarReply = nullptr;
}
