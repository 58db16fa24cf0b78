// The program's drop-down box for long lists: a picture with the current text, and a menu
// holding one list of fixed height with its own thin scroll bar.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class BGLabel;
class ListWidgetAction;
class QMenu;

// The box takes the size of its picture; the first entry shows until one is chosen. Choosing
// an entry closes the menu, shows the entry and emits currentItemChanged. The menu also opens
// on an empty list.
class KXComboBoxEx : public QWidget
{
    Q_OBJECT

public:
    KXComboBoxEx(QWidget *parent, const QStringList &items, int menuHeight, Qt::Alignment alignment,
                 const QRect &textRect, const QString &backgroundPicture);

    // Replaces the entries and shows the one at the index (the first for an index outside the
    // list); an empty list shows no text.
    void setItems(const QStringList &items, int index);
    void setText(const QString &text);
    QString text() const;
    // An empty path keeps the picture.
    void setIcon(const QString &picture);

signals:
    void currentItemChanged(QString strText, QVariant oData);

public slots:
    void showMenu();

private:
    BGLabel *m_pLabel = nullptr;
    QMenu *m_pMenu = nullptr;
    ListWidgetAction *m_pListAction = nullptr;
};
