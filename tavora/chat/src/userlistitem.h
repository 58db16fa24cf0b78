// One row of the teacher's user list: avatar, nickname, the forbid, phone and grant marks, "oper".
#pragma once

#include "userstates.h"

#include <wirelink/room_user.h>

#include <QColor>
#include <QPixmap>
#include <QWidget>

class ClickableLabel;
class FileDownloader;

// The marks are read from the states handed in last (setUserStates) at every paint, so a change
// shows at the next repaint the list asks for. Only a teacher or an assistant gets the "oper"
// button, whose click is the row's userOper signal; the list opens the menu.
class UserListItem : public QWidget
{
    Q_OBJECT

public:
    // The local user's type: 1 student, 2 assistant, 3 teacher.
    explicit UserListItem(int localUserType);
    ~UserListItem() override;

    // Stores the student and starts the avatar's download (http and https addresses only).
    void setUserInfo(room_user info);
    room_user userInfo() const;
    void setUserStates(const UserStates &states);
    void setBackgroundColor(QColor color);

    // For the list's placing and for tests.
    QColor backgroundColor() const;
    ClickableLabel *operationButton() const;
    const QPixmap &avatar() const;
    bool avatarIsRound() const;
    // Where the nickname (elided) and the marks are painted, in row coordinates; empty when absent.
    QString shownName() const;
    QRect forbidMarkRect() const;
    QRect phoneMarkRect() const;
    QRect grantMarkRect() const;

signals:
    void userOper(room_user info);

public slots:
    void loadedImage();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setOperationIcons();
    int nameWidth() const;

    FileDownloader *m_pAvatarDownloader = nullptr;
    ClickableLabel *m_pOperation = nullptr;
    QPixmap m_avatar;
    bool m_avatarRound = false;
    QColor m_backgroundColor;
    room_user m_user;
    UserStates m_states;
    int m_localUserType = 1;
};
