/*
 * Stands in for a real module view: it logs the rectangles it is given, then moves, resizes or
 * stays put according to its placement mode.
 */
#include "placeholderview.h"

#include <QPainter>

PlaceholderView::PlaceholderView(int moduleId, const QString &label, QSize size, Placement placement, QWidget *parent)
    : QWidget(parent)
    , m_moduleId(moduleId)
    , m_label(label)
    , m_placement(placement)
{
    resize(size);
}

void PlaceholderView::setViewGeometry(int x, int y, int width, int height)
{
    given.append(QRect(x, y, width, height));
    if (m_placement == Placement::Record)
        return;
    // An empty rectangle falls through to the move, so the size is kept.
    if (m_placement == Placement::Follow && width > 0 && height > 0)
        setGeometry(x, y, width, height);
    else
        move(x, y);
}

void PlaceholderView::paintEvent(QPaintEvent *)
{
    // One hue per id, so that neighbours stay apart in the pictures.
    const QColor hue = QColor::fromHsv((m_moduleId * 47) % 360, 90, 245);
    QPainter painter(this);
    painter.fillRect(rect(), hue);
    painter.setPen(QPen(hue.darker(160), 1, Qt::DashLine));
    // One pixel less, or the right and bottom lines would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(0x33, 0x3a, 0x40));
    QFont font = painter.font();
    // A 120 by 60 view gives min(15, 30) = 15, held to 14; tiny views stay at 9.
    font.setPixelSize(qBound(9, qMin(width() / 8, height() / 2), 14));
    painter.setFont(font);
    painter.drawText(rect().adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("%1 %2").arg(m_moduleId).arg(m_label));
}
