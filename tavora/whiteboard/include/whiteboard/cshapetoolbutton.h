// A button that draws one shape in its colour: the shape buttons of the shape pop-up.
#pragma once

#include <QColor>
#include <QToolButton>

class CShapeToolButton : public QToolButton
{
    Q_OBJECT

public:
    // The shapes it can draw; 4 and any other value draw nothing.
    enum Shape {
        Rectangle = 0,
        Ellipse = 1,
        Line = 2,
        Arrow = 3,
        DashedLine = 5,
    };

    CShapeToolButton(int shape, QWidget *parent = nullptr);

    // Each setter stores and repaints.
    void setColor(const QColor &color);
    QColor color() const;
    void setSelected(bool selected);
    bool isSelected() const;
    void setShape(int shape);
    int shape() const;

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // A selected button is filled light grey, which also fills its rectangle or ellipse; a
    // hovered one that is not selected gets a grey frame.
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color; // invalid until set
    int m_nShape;
    bool m_bSelected = false;
    bool m_bHover = false;
};
