// The eraser, kind 2: clears to transparent whatever lies along its path, own and received drawing
// alike. Replayed in its place in a page's element order, it erases exactly what came before it.
#pragma once

#include "abstractinstrument.h"

class EraserInstrument : public AbstractInstrument
{
    Q_OBJECT

public:
    explicit EraserInstrument(QObject *parent = nullptr);

    using AbstractInstrument::drawElement;
    using AbstractInstrument::drawLowerElement;

    // Any button erases; the width given with the press is the eraser size.
    void mousePressEvent(QMouseEvent *event, ImageArea &surface, QColor color, double width) override;
    void mouseMoveEvent(QMouseEvent *event, ImageArea &surface) override;
    void mouseReleaseEvent(QMouseEvent *event, ImageArea &surface) override;

    // A revoked element, or one without points or with a single point, erases nothing; two equal
    // points erase a round spot.
    void drawElement(const board_struct *element, QPainter &painter) override;
    void paintElement(const board_struct *element, ImageArea &surface) override;
    // The same on the lower layer, while the instruments flag is on.
    void drawLowerElement(const board_struct *element, QPainter &painter) override;

protected:
    // Erases from drag start to drag end (a spot when they are equal); the bool is not used.
    void paint(ImageArea &surface, bool flag) override;

private:
    void erase(QPainter &painter, const QPointF &from, const QPointF &to, double width) const;
};
