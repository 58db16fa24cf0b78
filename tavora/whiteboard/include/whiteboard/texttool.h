// The text box of the board: a transparent layer over the drawing area in which the text box floats
// while the teacher types a text item.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QWidget>

class ClickableLabel;
class QPlainTextEdit;
class QToolButton;

// The text instrument makes one without a parent; the courseware window places it over the
// surface, so its coordinates are the surface's pixels. The box is dragged by its move handle and
// sized from its bottom-right corner (never below 100 x 100 while sizing); its height follows the
// text. A press on the layer outside the box and its corner finishes the text; the cancel button
// cancels it at its press.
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

public slots:
    void slot_startMove();
    void slot_endMove();
    void slot_changeBScale();
    void slot_releaseBScale();
    void slot_changeSizeCursor();
    void slot_changeArrowCursor();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Whether the point lies in the box's scale corner; remembers it as the last mouse point.
    bool inScaleCorner(QPoint point);
    void placeScaleHandle();
    void fitHeightToText();

    ClickableLabel *m_pMoveBtn = nullptr;
    QToolButton *m_pCancelBtn = nullptr;
    QPlainTextEdit *m_pEdit = nullptr;
    QWidget *m_pTextBox = nullptr;
    ClickableLabel *m_pScaleBtn = nullptr;
    QPoint m_lastPoint;
    bool m_moving = false;
    bool m_scaling = false;
};
