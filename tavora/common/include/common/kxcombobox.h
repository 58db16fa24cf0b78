// The program's drop-down box for short lists: a picture with the current text, a menu below it.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class BGLabel;
class QAction;
class QMenu;

// The box takes the size of its picture and its menu the picture's width. The first entry
// added to a box that shows no text is shown; an entry chosen from the menu (or by selectText)
// is shown and reported by select(). Entries are plain texts ("&" is no shortcut mark); one
// wider than the box less 30 pixels shows whole as a tool tip while the mouse is on it.
class KXComboBox : public QWidget
{
    Q_OBJECT

public:
    KXComboBox(QWidget *parent, Qt::Alignment alignment, const QRect &textRect, const QString &backgroundPicture);

    // Null, and nothing added, for an empty text.
    QAction *addItem(const QString &text, const QVariant &data = QVariant());
    void addItems(const QStringList &texts);
    // Chooses the first entry of that text as the user would; false when there is none.
    bool selectText(const QString &text);
    void setText(const QString &text);
    QString text() const;
    // Kept for the callers; the menu's margins stay the style sheet's.
    void setMenuHMargin(int margin);

signals:
    void select(QString text, QVariant data);

public slots:
    // Runs the menu right below the box; a box without entries opens nothing.
    void showMenu();
    void triggered(QAction *action);

private:
    void onHovered(QAction *action);

    BGLabel *m_pLabel = nullptr;
    QMenu *m_pMenu = nullptr;
    QRect m_textRect;
    QAction *m_pCurrentAction = nullptr;
};
