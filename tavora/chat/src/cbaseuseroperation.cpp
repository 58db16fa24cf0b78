/*
 * Gives a pop-up menu for one room user its common behaviour: the user it acts on, text buttons, a
 * background picture and closing by itself. takeUser stores the user whom userId(), nickname() and
 * avatarUrl() then answer for; setUserInfo here ignores its argument. The menu takes the keyboard
 * focus when shown and hides as soon as it loses it. Its size follows the background picture.
 */
#include "cbaseuseroperation.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>

#include <QPainter>

namespace {

constexpr int kButtonHeight = 20;
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter; // 132

ButtonIcon *textIcon(int width, const QString &text, const QColor &colour)
{
    auto *icon = new ButtonIcon(width, kButtonHeight);
    icon->setText(text, QPoint(0, 0), 9, width, kButtonHeight, colour, true, false);
    icon->setTextAlignment(kCentred);
    icon->paint();
    return icon;
}

} // namespace

CBaseUserOperation::CBaseUserOperation(QWidget *parent)
    : QWidget(parent)
{
    // The menu must be able to hold the focus, since losing it is what closes the menu.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CBaseUserOperation::setUserInfo(room_user info)
{
    Q_UNUSED(info)
}

void CBaseUserOperation::setUserStates(const UserStates &states)
{
    m_states = states;
}

void CBaseUserOperation::setLocalTeacher(bool teacher)
{
    m_localTeacher = teacher;
}

QString CBaseUserOperation::userId() const
{
    return m_user.user_id;
}

QString CBaseUserOperation::nickname() const
{
    return m_user.nickname;
}

QString CBaseUserOperation::avatarUrl() const
{
    return m_user.avatar_url;
}

QString CBaseUserOperation::backgroundPath() const
{
    return m_backgroundPath;
}

ClickableLabel *CBaseUserOperation::makeButton(const char *name, int width, const QString &text,
                                               std::function<void()> action)
{
    auto *button = new ClickableLabel(this, false);
    button->setObjectName(QString::fromLatin1(name));
    relabel(button, width, text);
    // The menu hides first, so it is already gone if the action opens a window. With this as
    // context the connection ends with the menu.
    connect(button, &ClickableLabel::click, this, [this, action] {
        hide();
        action();
    });
    return button;
}

void CBaseUserOperation::relabel(ClickableLabel *button, int width, const QString &text)
{
    button->setIcons(textIcon(width, text, QColor(0, 205, 240)), textIcon(width, text, QColor(102, 102, 102)),
                     nullptr, nullptr, nullptr, nullptr, nullptr);
    button->setAccessibleName(text); // what a reader (and a test) finds the button by
}

void CBaseUserOperation::takeUser(const room_user &info)
{
    m_user = info;
    // Needed for a menu that is already open, where showEvent doesn't run again.
    setFocus();
}

void CBaseUserOperation::setBackground(const QString &path)
{
    m_backgroundPath = path;
    const QPixmap picture(path);
    // A picture that can't be loaded leaves the size as it was.
    if (!picture.isNull())
        resize(picture.size());
    update();
}

void CBaseUserOperation::reportClick(const char *function, const char *text)
{
    CoreKit::Instance()->logReport_ACTION({QString::fromLatin1(function), QString::fromLatin1(text)});
}

void CBaseUserOperation::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    hide();
}

void CBaseUserOperation::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The focus asked for while hidden is only given once the menu is shown.
    setFocus();
}

void CBaseUserOperation::paintEvent(QPaintEvent *)
{
    const QPixmap picture(m_backgroundPath);
    if (picture.isNull())
        return;
    // Restores the picture's size if the menu was resized since setBackground.
    if (size() != picture.size())
        resize(picture.size());
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}
