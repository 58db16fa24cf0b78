// One chat message of the chat panel's list: avatar, name, the shielded mark and the bubble.
#pragma once

#include <wirelink/room_user.h>

#include <QSet>
#include <QString>
#include <QWidget>

class CLabel;
class ClickableLabel;
class FileDownloader2;
class QLabel;
class QNetworkReply;

// 260 pixels wide and as high as its content. An own message (empty nickname) sits on the
// right under "me" with the local user's avatar; another's on the left under its nickname. The
// avatar starts as the round default picture and becomes the round downloaded one (http and
// https addresses only). The chat panel keeps rows in a pool: clear() empties one, and
// updateInformation() fills it again. What the row knows of the local user and of the shielded
// users comes in through the setters, before updateInformation().
class MessageRender : public QWidget
{
    Q_OBJECT

public:
    MessageRender();
    ~MessageRender() override;

    // The local user's avatar address (shown on own messages) and user type (whether an avatar
    // click asks for the per-user menu).
    void setLocalUser(QString avatarUrl, int userType);
    // The users whose chat is shielded: their rows carry the red mark.
    void setShieldedUsers(QSet<QString> userIds);

    void updateInformation(QString userId, QString nickname, QString content, QString avatarUrl, int userType,
                           int deviceType);
    void clear();
    QString userId() const;

signals:
    // A teacher or an assistant clicked a student's avatar.
    void sig_userOper(room_user info);

public slots:
    void loadedImage();

private:
    void onAvatarClicked();
    void setAvatarPicture(const QPixmap &picture);
    void dropAvatarReply();

    QLabel *m_pName = nullptr;
    ClickableLabel *m_pUserPic = nullptr;
    QLabel *m_pShieldMark = nullptr;
    CLabel *m_pBubble = nullptr;
    QNetworkReply *m_pAvatarReply = nullptr;
    FileDownloader2 *m_pAvatarDownloader = nullptr;
    QString m_userId;
    QString m_nickname;
    QString m_avatarUrl;
    int m_userType = 0;
    int m_deviceType = 0;

    QString m_localAvatarUrl;
    int m_localUserType = 0;
    QSet<QString> m_shieldedUsers;
};
