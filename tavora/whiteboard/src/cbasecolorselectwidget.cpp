// The colour pop-ups' background, swatch grid, marks and swatch clicks.
#include <whiteboard/cbasecolorselectwidget.h>

#include "swatchgrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

// Shows a pop-up with a swatch picture, where releasing the left button picks the colour of the
// cell under the pointer. The current colour is the state that picking and setColor() share, and
// painting finds the cell to mark from it through swatchgrid. A pick also raises the flag, which
// setColor() leaves alone.
CBaseColorSelectWidget::CBaseColorSelectWidget(QWidget *parent, bool arrowAtLeft)
    : QWidget(parent)
    , m_nSwatchLeft(swatchgrid::leftEdge(arrowAtLeft))
    , m_nSwatchTop(swatchgrid::Top)
    , m_nSwatchWidth(swatchgrid::PictureWidth)
    , m_nSwatchHeight(swatchgrid::PictureHeight)
    , m_nCellSize(swatchgrid::CellSize)
    , m_pSwatchPicture(std::make_unique<QPixmap>(QStringLiteral(":/res/ppt/instruments-icons/colorSelect.png")))
{
    resize(146, 127);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window,
                     QBrush(QPixmap(arrowAtLeft ? QStringLiteral(":/res/ppt/instruments-icons/popbackground_left.png")
                                                : QStringLiteral(":/res/ppt/instruments-icons/popbackground.png"))));
    setPalette(palette);
}

CBaseColorSelectWidget::~CBaseColorSelectWidget() = default;

void CBaseColorSelectWidget::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QColor CBaseColorSelectWidget::color() const
{
    return m_color;
}

bool CBaseColorSelectWidget::flag() const
{
    return m_bFlag;
}

void CBaseColorSelectWidget::clearFlag()
{
    m_bFlag = false;
}

void CBaseColorSelectWidget::setFlag()
{
    m_bFlag = true;
}

// Does nothing here; a derived pop-up overrides it to follow a pick, as CPenSelectWidget does to
// recolour its dots.
void CBaseColorSelectWidget::onColorPicked(const QColor &)
{
}

void CBaseColorSelectWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int cell = swatchgrid::cellAt(event->pos(), m_nSwatchLeft);
    if (cell == swatchgrid::NoCell)
        return;
    m_color = swatchgrid::colorOf(cell);
    m_bFlag = true;
    // Colour and flag are set first, so a directly connected receiver reads the new values. The
    // derived pop-up's onColorPicked() runs after such receivers.
    emit sig_sendColor(m_color);
    onColorPicked(m_color);
    update();
}

void CBaseColorSelectWidget::enterEvent(QEvent *)
{
    emit sig_focusIn();
}

void CBaseColorSelectWidget::leaveEvent(QEvent *)
{
    emit sig_focusOut();
}

void CBaseColorSelectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(QRect(m_nSwatchLeft, m_nSwatchTop, m_nSwatchWidth, m_nSwatchHeight), *m_pSwatchPicture);

    // The current colour need not be one of the swatches; then no cell is marked.
    const int cell = swatchgrid::cellOf(m_color);
    if (cell == swatchgrid::NoCell)
        return;
    const QRect r = swatchgrid::cellRect(cell, m_nSwatchLeft);
    const QString mark = swatchgrid::markPicture(cell);
    if (!mark.isEmpty()) {
        painter.drawPixmap(QRect(r.x(), r.y(), m_nCellSize, m_nCellSize), QPixmap(mark));
        return;
    }
    // Cells without a mark picture get two nested outlines. A rectangle drawn with a one-pixel pen
    // covers one pixel more than its size, so 29 covers 30 pixels and 27, moved in by one, covers
    // the 28 inside.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(swatchgrid::OuterOutline);
    painter.drawRect(r.x(), r.y(), 29, 29);
    painter.setPen(swatchgrid::InnerOutline);
    painter.drawRect(r.x() + 1, r.y() + 1, 27, 27);
}
