/*
 * Puts a list widget into a menu by way of a widget action and reports its entries as text and
 * data. Items go in through fill(), which selects one of them; changes of the current entry and
 * clicks are passed on as signals.
 */
#include <common/listwidgetaction.h>

#include "dropdownstyle.h"

#include <corekit/commonconstants.h>

#include <QListWidget>
#include <QScrollBar>

namespace {

void fill(QListWidget *list, const QStringList &items, int index)
{
    // An empty list has no entry to select, and item(0) would be null.
    if (items.isEmpty())
        return;
    list->addItems(items);
    // An index out of range falls back to the first entry.
    list->item(index >= 0 && index < items.size() ? index : 0)->setSelected(true);
}

} // namespace

ListWidgetAction::ListWidgetAction(const QFont &font, const QStringList &items, const QSize &size, QObject *parent)
    : QWidgetAction(parent)
    , m_pList(new QListWidget(qobject_cast<QWidget *>(parent)))
{
    m_pList->setFixedSize(size);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setFont(font);
    m_pList->setFocusPolicy(Qt::NoFocus);
    connect(m_pList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *current, QListWidgetItem *) {
        // The current entry is null when the list has none left, for example after it was cleared.
        if (current)
            emit currentItemChanged(current->text(), current->data(Qt::UserRole));
    });
    connect(m_pList, &QListWidget::itemClicked, this, &ListWidgetAction::itemClicked);
    m_pList->setStyleSheet(dropdownstyle::listStyleSheet());
    m_pList->verticalScrollBar()->setStyleSheet(UiStyle::ThinScrollBarStyle);
    fill(m_pList, items, 0);
    setDefaultWidget(m_pList);
}

void ListWidgetAction::setItems(const QStringList &items, int index)
{
    // fill() appends, so the old entries must go first.
    m_pList->clear();
    fill(m_pList, items, index);
}

void ListWidgetAction::setCurrentIndex(int index, bool selected)
{
    QListWidgetItem *item = m_pList->item(index);
    if (index < 0 || !item)
        return;
    // This changes the selection but not the list's current entry, so the signal is emitted by
    // hand. It is sent for both values of "selected".
    item->setSelected(selected);
    emit currentItemChanged(item->text(), item->data(Qt::UserRole));
}
