// What both pieces of the recording frame share: their size, flags and the red 4-pixel line.
#pragma once

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace recordingframe {

constexpr int kLength = 100;
constexpr int kThickness = 4;

inline void initPiece(QWidget *piece, int width, int height)
{
    piece->resize(width, height);
    piece->setWindowFlags(piece->windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
}

inline void drawLine(QWidget *piece, QPoint from, QPoint to)
{
    QPainter painter(piece);
    painter.setPen(QPen(QColor(255, 0, 0), kThickness));
    painter.drawLine(from, to);
}

} // namespace recordingframe
