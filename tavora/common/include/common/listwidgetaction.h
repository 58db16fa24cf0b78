// The one entry of a long drop-down box's menu: a list of fixed size with its own thin scroll bar.
#pragma once

#include <QFont>
#include <QListWidgetItem>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <QWidgetAction>

class QListWidget;

// Entries added from texts carry no data; a negative index counts as 0, one beyond the list too.
class ListWidgetAction : public QWidgetAction
{
    Q_OBJECT

public:
    ListWidgetAction(const QFont &font, const QStringList &items, const QSize &size, QObject *parent);

    // Replaces the entries and selects the one at the index.
    void setItems(const QStringList &items, int index);
    // For an index inside the list: selects or deselects its entry and reports it; others are ignored.
    void setCurrentIndex(int index, bool selected);

signals:
    void currentItemChanged(QString strText, QVariant oData);
    void itemClicked(QListWidgetItem *item);

private:
    QListWidget *m_pList = nullptr;
};
