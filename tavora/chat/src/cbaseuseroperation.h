// The base of the per-user operation menus: the chosen student, the painted buttons, the signals.
#pragma once

#include "userstates.h"

#include <wirelink/room_user.h>

#include <QString>
#include <QWidget>

#include <functional>

class ClickableLabel;

// A pop-up child of the program's top widget, sized by its background picture. Each opening
// calls setUserInfo, which lays the buttons out from the student and the states handed in last;
// a click hides the menu before it acts, and so does the keyboard focus leaving it. It sends no
// request: its holder turns the signals into requests.
class CBaseUserOperation : public QWidget
{
    Q_OBJECT

public:
    explicit CBaseUserOperation(QWidget *parent);

    // Stores the student, takes the focus and lays the buttons out (in the kinds).
    virtual void setUserInfo(room_user info);

    // The states the next setUserInfo and the clicks read, and the local user's role.
    void setUserStates(const UserStates &states);
    void setLocalTeacher(bool teacher);

    QString userId() const;
    QString nickname() const;
    QString avatarUrl() const;
    // The background picture of the current layout.
    QString backgroundPath() const;

signals:
    void award();
    void forbid();
    void forbidTime(int nSecond);
    void updown(QString uid, QString nickname, QString avatarUrl, int device_type, bool up);
    void grant(QString uid, bool up);
    void shieldSpeak();

protected:
    // A button (named as its member) of width w x 20 with the text centred, blue at rest and grey under the pointer;
    // its click hides the menu, then runs the action.
    ClickableLabel *makeButton(const char *name, int width, const QString &text, std::function<void()> action);
    // Two new icons with the text for the button, of width w.
    static void relabel(ClickableLabel *button, int width, const QString &text);
    // Stores the student and takes the keyboard focus.
    void takeUser(const room_user &info);
    void setBackground(const QString &path);
    // One ACTION record of a button click: the function's name, then the click's text.
    static void reportClick(const char *function, const char *text);

    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    room_user m_user;
    UserStates m_states;
    bool m_localTeacher = false;

private:
    QString m_backgroundPath;
};
