// The text box of the board: a transparent layer over the drawing area in which the text box floats
// while the teacher types a text item.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>

class QPlainTextEdit;
class QToolButton;

// The text instrument makes one without a parent; the courseware window places it over the
// surface, so its coordinates are the surface's pixels. A press on the layer outside the box
// finishes the text; the cancel button cancels it at its press.
class TextTool : public QWidget
{
    Q_OBJECT

public:
    TextTool();
    ~TextTool() override;

    // Moves the box to pos and sizes it min(450, max(area width - pos x, 100)) x 100; focuses and
    // empties the editor and gives it the text's colour and font.
    void beginEdit(QPoint pos, QFont font, QColor color, QSize area);
    QString text() const;
    void setText(const QString &text);
    // The editor's rectangle in the layer's coordinates (its corners mapped through the box).
    QRect textRect() const;

signals:
    void sig_finish(QFont font, QColor color);
    void sig_cancle();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QToolButton *m_pCancelBtn = nullptr;
    QPlainTextEdit *m_pEdit = nullptr;
    QWidget *m_pTextBox = nullptr;
};
