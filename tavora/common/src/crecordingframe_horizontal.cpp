/*
 * Draws a horizontal line piece of a recording frame, halfway down its thickness, using setup and
 * drawing helpers shared with the vertical piece.
 */
#include <common/crecordingframe_horizontal.h>

#include "recordingframepiece.h"

using namespace recordingframe;

CRecordingFrame_Horizontal::CRecordingFrame_Horizontal(QWidget *parent)
    : QWidget(parent)
{
    initPiece(this, kLength, kThickness);
}

void CRecordingFrame_Horizontal::setViewGeometry(int x, int y, int width, int height)
{
    // Changes the widget's area only; the painted line keeps its kLength.
    setGeometry(x, y, width, height);
}

void CRecordingFrame_Horizontal::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    drawLine(this, QPoint(0, kThickness / 2), QPoint(kLength, kThickness / 2));
}
