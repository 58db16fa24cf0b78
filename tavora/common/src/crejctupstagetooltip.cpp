/*
 * Shows a tip as white text on a dark rounded box, centred in the area given by DataSingleton.
 * Text and timed hiding come from CChatToolTip; size, position and painting are its own.
 */
#include <common/crejctupstagetooltip.h>

#include <corekit/commonconstants.h>
#include <corekit/datasingleton.h>

#include <QPainter>

namespace {

constexpr int kWidth = 340;
constexpr int kHeight = 120;

} // namespace

CRejctUpStageToolTip::CRejctUpStageToolTip(QWidget *parent)
    : CChatToolTip(parent)
{
    // Replaces the 220 by 40 set by the base constructor.
    resize(kWidth, kHeight);
    const DataSingleton *data = DataSingleton::Instance();
    const QSize area = data->getPptSize();
    // Calculated once, at construction: an area of 1000 by 720 gives an offset of 330 and 300.
    move(data->getPptPosition() + QPoint((area.width() - kWidth) / 2, (area.height() - kHeight) / 2));
}

void CRejctUpStageToolTip::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An alpha of 153 out of 255 makes the box 60 percent opaque.
    const QColor shade(0, 0, 0, 153);
    painter.setPen(shade);
    painter.setBrush(shade);
    painter.drawRoundedRect(QRect(0, 0, kWidth, kHeight), 15, 15);
    painter.setPen(Qt::white);
    QFont font(UiStyle::DefaultFontFamily);
    font.setPixelSize(24);
    painter.setFont(font);
    const QRect area = rect();
    painter.drawText(QRect(area.x(), area.y() + 3, area.width(), area.height() - 6), Qt::AlignCenter, text());
}
