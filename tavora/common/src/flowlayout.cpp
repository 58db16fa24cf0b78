/*
 * Lays out items from left to right and starts a new line when the next one does not fit.
 * arrange() does the work in two modes: heightForWidth() uses it to measure, setGeometry() to
 * place the items. Both modes share one calculation, so the height that is asked for matches the
 * lines that are later made. Spacing comes from the constructor, else from the parent, else from
 * the style of the item's widget.
 */
#include <common/flowlayout.h>

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_nHSpacing(hSpacing)
    , m_nVSpacing(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing)
    : m_nHSpacing(hSpacing)
    , m_nVSpacing(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items, but deleting a widget's item leaves the widget itself to its
    // parent.
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::horizontalSpacing() const
{
    // A negative value means "not given", and the parent is asked.
    return m_nHSpacing >= 0 ? m_nHSpacing : parentSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return m_nVSpacing >= 0 ? m_nVSpacing : parentSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::parentSpacing(QStyle::PixelMetric metric) const
{
    QObject *owner = parent();
    if (!owner)
        return -1;
    // A layout's parent is either a widget or another layout, which is why the cast below needs no
    // further check.
    if (owner->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout *>(owner)->spacing();
}

int FlowLayout::itemSpacing(const QLayoutItem *item, Qt::Orientation orientation) const
{
    const int own = orientation == Qt::Horizontal ? horizontalSpacing() : verticalSpacing();
    // -1 means that neither the constructor nor the parent gave a spacing; 0 is a valid answer and
    // is kept.
    if (own != -1)
        return own;
    QWidget *widget = const_cast<QLayoutItem *>(item)->widget();
    if (!widget)
        return 0;
    return widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    // Extra room is not asked for in either direction.
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

int FlowLayout::count() const
{
    return m_items.size();
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return m_items.value(index, nullptr);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    // The caller becomes the owner of the item taken; an index out of range gives null.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // The widest and the highest minimum are combined, so even the largest item fits on a line of
    // its own.
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Returns the height used, margins included. With width 100, no margins, spacing 5 and three items
// of 40 x 20, x runs 0, 45, 90; the third would end at 129, beyond 99, so it moves to y = 25 and
// the height is 45.
int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        const int spaceX = itemSpacing(item, Qt::Horizontal);
        const int spaceY = itemSpacing(item, Qt::Vertical);
        // A new line, unless the item is the first of its line.
        if (x > area.x() && x + hint.width() - 1 > area.right()) {
            x = area.x();
            y += lineHeight + spaceY;
            lineHeight = 0;
        }
        // Measuring must not move anything, as it may be asked for widths that are never used.
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        // The spacing after an item does not count for the fit: the test above looks at the item's
        // own right edge.
        x += hint.width() + spaceX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + margins.bottom();
}
