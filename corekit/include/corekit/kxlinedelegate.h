// A table item delegate that paints each cell normally and a light separator along its bottom.
#pragma once

#include <corekit/corekit_global.h>

#include <QPen>
#include <QStyledItemDelegate>

class QTableView;

// Has no Qt parent: its owner deletes it.
class COREKIT_EXPORT KXLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KXLineDelegate(QTableView *view);
    ~KXLineDelegate() override;

    // The line runs from the cell's bottom-left corner to 30 pixels beyond its bottom-right.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPen m_pen;
    QTableView *m_pView;
};
