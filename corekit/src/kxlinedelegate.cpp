// Cells with a light separator line along their bottom edge.
#include <corekit/kxlinedelegate.h>

#include <QPainter>
#include <QTableView>

// Paints the standard cell, then a light line along its bottom edge, with a pen built once here;
// later changes of the view's grid style are not followed.
KXLineDelegate::KXLineDelegate(QTableView *view)
    : QStyledItemDelegate(nullptr)
    , m_pen(QBrush(QColor(243, 243, 243, 255)), 0, view ? view->gridStyle() : Qt::SolidLine, Qt::SquareCap,
            Qt::BevelJoin)
    , m_pView(view)
{
}

KXLineDelegate::~KXLineDelegate() = default;

void KXLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QPen saved = painter->pen();
    // The painter belongs to the caller, so its pen is put back afterwards.
    painter->setPen(m_pen);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight() + QPoint(30, 0));
    painter->setPen(saved);
}
