// The pen pop-up's size dots.
#include <whiteboard/cpenselectwidget.h>

#include <whiteboard/cpentoolbutton.h>

#include <QRect>

// Adds four pen-size dots to the inherited colour swatches. The dots take on the current colour,
// whether it comes through setColor() or from a swatch by way of onColorPicked(), and choosing a
// size raises the same flag as picking a colour.
CPenSelectWidget::CPenSelectWidget(QWidget *parent, bool arrowAtLeft)
    : CBaseColorSelectWidget(parent, arrowAtLeft)
{
    struct Dot
    {
        QRect geometry;
        int level;
    };
    // Smallest first; the second is chosen at construction.
    const Dot dots[] = {
        {arrowAtLeft ? QRect(12, 25, 8, 8) : QRect(15, 25, 8, 8), 2},
        {QRect(35, 23, 12, 12), 3},
        {QRect(62, 19, 20, 20), 4},
        {QRect(97, 14, 30, 30), 5},
    };
    for (const Dot &dot : dots) {
        auto *button = new CPenToolButton(this);
        button->setGeometry(dot.geometry);
        const int level = dot.level;
        connect(button, &CPenToolButton::clicked, this, [this, button, level] { choose(button, level); });
        m_buttons.append(button);
    }
    // This dot stands for level 3. choose() is not run, so m_nPenLevel must start out with the
    // matching value.
    m_buttons.at(1)->setSelected(true);
}

void CPenSelectWidget::choose(CPenToolButton *button, int level)
{
    for (CPenToolButton *other : qAsConst(m_buttons))
        other->setSelected(other == button);
    // Flag and level are set before the signal, so a directly connected receiver reads the new
    // penLevel(). The pop-up stays open.
    setFlag();
    m_nPenLevel = level;
    emit sig_sendPenSize(level);
}

void CPenSelectWidget::setColor(const QColor &color)
{
    CBaseColorSelectWidget::setColor(color);
    for (CPenToolButton *button : qAsConst(m_buttons))
        button->setColor(color);
}

int CPenSelectWidget::penLevel() const
{
    return m_nPenLevel;
}

void CPenSelectWidget::onColorPicked(const QColor &color)
{
    // setColor() emits nothing, so following a pick this way cannot start another one.
    setColor(color);
}
