/*
 * Draws a vertical line piece of a recording frame, halfway across its thickness, using setup and
 * drawing helpers shared with the horizontal piece.
 */
#include <common/crecordingframe_verticality.h>

#include "recordingframepiece.h"

using namespace recordingframe;

CRecordingFrame_Verticality::CRecordingFrame_Verticality(QWidget *parent)
    : QWidget(parent)
{
    initPiece(this, kThickness, kLength);
}

void CRecordingFrame_Verticality::setViewGeometry(int x, int y, int width, int height)
{
    // Changes the widget's area only; the painted line keeps its kLength.
    setGeometry(x, y, width, height);
}

void CRecordingFrame_Verticality::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    drawLine(this, QPoint(kThickness / 2, 0), QPoint(kThickness / 2, kLength));
}
