// The shape pop-up of the tool bar: five shape buttons above the colour swatches.
#pragma once

#include <whiteboard/cbasecolorselectwidget.h>

#include <QVector>

class CShapeToolButton;

class CShapeSelectWidget : public CBaseColorSelectWidget
{
    Q_OBJECT

public:
    CShapeSelectWidget(QWidget *parent, bool arrowAtLeft);

    // The pop-up's colour, then every shape button's.
    void setColor(const QColor &color) override;
    // Unselects the five buttons; the current shape stays.
    void clearSelect();
    // The element kind of the last chosen shape (WhiteboardElementKind): a solid line at first.
    int shape() const;

signals:
    void sig_sendShapeSelect(int elementKind);

protected:
    void onColorPicked(const QColor &color) override;

private:
    void choose(CShapeToolButton *button, int elementKind);

    QVector<CShapeToolButton *> m_buttons; // left to right
    int m_nShape;
};
