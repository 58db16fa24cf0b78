// The teacher window's switches.
#include "miccamerabtn.h"

#include <QGraphicsOpacityEffect>

// Gives the switch an opacity effect it owns and keeps hover events from the base class.
MicCameraBtn::MicCameraBtn(QWidget *parent)
    : ClickableLabel(parent, true)
{
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
}

void MicCameraBtn::enterEvent(QEvent *)
{
}

void MicCameraBtn::leaveEvent(QEvent *)
{
}
