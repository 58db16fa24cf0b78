// The pen pop-up of the tool bar: four pen-size dots above the colour swatches.
#pragma once

#include <whiteboard/cbasecolorselectwidget.h>

#include <QVector>

class CPenToolButton;

class CPenSelectWidget : public CBaseColorSelectWidget
{
    Q_OBJECT

public:
    CPenSelectWidget(QWidget *parent, bool arrowAtLeft);

    // The pop-up's colour, then every dot's.
    void setColor(const QColor &color) override;
    // The last chosen pen size level, 2 to 5; 3 at first.
    int penLevel() const;

signals:
    void sig_sendPenSize(int level);

protected:
    void onColorPicked(const QColor &color) override;

private:
    void choose(CPenToolButton *button, int level);

    QVector<CPenToolButton *> m_buttons; // left to right, smallest first
    int m_nPenLevel = 3;
};
