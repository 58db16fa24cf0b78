// The half-transparent switch of the teacher window's microphone and camera.
#pragma once

#include <corekit/clickablelabel.h>

// Drawn at the opacity effect's default (0.7) over the camera picture; it has no hover face, so
// entering and leaving change nothing.
class MicCameraBtn : public ClickableLabel
{
    Q_OBJECT

public:
    explicit MicCameraBtn(QWidget *parent = nullptr);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
