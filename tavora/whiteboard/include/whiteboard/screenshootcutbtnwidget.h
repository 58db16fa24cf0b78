// The "shoot screen" button over the courseware.
#pragma once

#include <corekit/imoduleview.h>

#include <QWidget>

// 76 x 30; sends sig_takeShoot at every release of a mouse button over it. Placed as a module
// view, it only moves.
class ScreenShootCutBtnWidget : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit ScreenShootCutBtnWidget(QWidget *parent = nullptr);

    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void sig_takeShoot();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
