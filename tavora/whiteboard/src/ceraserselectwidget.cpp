// The eraser pop-up's size dots.
#include <whiteboard/ceraserselectwidget.h>

#include <whiteboard/cpentoolbutton.h>

#include <QPalette>
#include <QPixmap>
#include <QRect>

// Offers three grey dots as a single choice: picking one marks it, emits its size from 1 to 3 and
// hides the pop-up. The pointer entering and leaving is passed on through signals.
CEraserSelectWidget::CEraserSelectWidget(QWidget *parent, bool arrowAtLeft)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setFixedSize(146, 70);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window,
                     QBrush(QPixmap(arrowAtLeft ? QStringLiteral(":/res/ppt/instruments-icons/erasepopbackground_left.png")
                                                : QStringLiteral(":/res/ppt/instruments-icons/erasepopbackground.png"))));
    setPalette(palette);

    // The dots grow but share one centre line: 22 + 13, 17 + 18 and 12 + 23 are all 35, half the
    // height of 70.
    const QRect geometries[] = {QRect(14, 22, 26, 26), QRect(48, 17, 36, 36), QRect(92, 12, 46, 46)};
    int size = 1;
    for (const QRect &geometry : geometries) {
        auto *button = new CPenToolButton(this);
        button->setColor(QColor(168, 168, 168));
        button->setGeometry(geometry);
        // The size is captured by value, so each button keeps its own number while the loop counts
        // on.
        connect(button, &CPenToolButton::clicked, this, [this, button, size] { choose(button, size); });
        m_buttons.append(button);
        ++size;
    }
    // The largest dot starts out marked without a signal, so a receiver has to begin with size 3
    // by itself.
    m_buttons.last()->setSelected(true);
}

void CEraserSelectWidget::choose(CPenToolButton *button, int size)
{
    for (CPenToolButton *other : qAsConst(m_buttons))
        other->setSelected(other == button);
    emit sig_sendEraserSize(size);
    hide();
}

void CEraserSelectWidget::enterEvent(QEvent *)
{
    emit sig_focusIn();
}

void CEraserSelectWidget::leaveEvent(QEvent *)
{
    emit sig_focusOut();
}
