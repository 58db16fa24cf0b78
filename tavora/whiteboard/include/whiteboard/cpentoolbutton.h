// A round dot of one colour, marked with a small white dot while selected: the pen-size and
// eraser-size buttons of the tool pop-ups.
#pragma once

#include <QColor>
#include <QToolButton>

class CPenToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CPenToolButton(QWidget *parent = nullptr);

    // Each setter stores and repaints.
    void setColor(const QColor &color);
    QColor color() const;
    void setSelected(bool selected);
    bool isSelected() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color; // invalid until set
    bool m_bSelected = false;
};
