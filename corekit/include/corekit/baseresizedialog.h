// A movable window resized by a corner grip, keeping the aspect ratio of its base size.
#pragma once

#include <corekit/corekit_global.h>
#include <corekit/basemovedialog.h>

#include <QSize>

class ResizeWidget;

// The base computes each new size and hands it to resizeView(); it never resizes itself. The
// width stays between the minimum and maximum multiples of the base width: a step outside them
// is dropped, so the window keeps its last accepted size.
class COREKIT_EXPORT BaseResizeDialog : public BaseMoveDialog
{
    Q_OBJECT

public:
    // The base width must be positive; the grip is placed at the first resize event.
    BaseResizeDialog(QWidget *parent, QSize baseSize, bool resizeEnabled, bool canMove);
    ~BaseResizeDialog() override;

protected:
    void setMinMax(double minScale, double maxScale);
    // Shows, raises and enables the grip, or hides, lowers and disables it.
    void enableResizeCtrl(bool enable);

    // Asked before each step with the cursor's global position; false refuses the step.
    virtual bool checkResizeViewValid(QPoint globalPos);
    // The new size of an accepted step: the subclass resizes and lays out its content.
    virtual void resizeView(QSize size) = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ResizeWidget *m_pGrip;
    bool m_resizing = false;
    QSize m_baseSize;
    bool m_resizeEnabled;
    double m_minScale = 0.5;
    double m_maxScale = 2.0;
};
