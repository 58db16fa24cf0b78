// The eraser pop-up of the tool bar: three eraser sizes as grey dots.
#pragma once

#include <QVector>
#include <QWidget>

class CPenToolButton;

// The size is not stored: it shows as the selected dot, which stays selected while the pop-up
// is hidden. Choosing a size hides the pop-up.
class CEraserSelectWidget : public QWidget
{
    Q_OBJECT

public:
    // arrowAtLeft: the look whose arrow points left. Fixed at 146 x 70; the large size is
    // selected at first.
    CEraserSelectWidget(QWidget *parent, bool arrowAtLeft);

signals:
    // 1 small, 2 middle, 3 large.
    void sig_sendEraserSize(int size);
    void sig_focusIn();
    void sig_focusOut();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void choose(CPenToolButton *button, int size);

    QVector<CPenToolButton *> m_buttons; // small, middle, large
};
