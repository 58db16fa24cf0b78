// The small vertical tab "video" that stands for a minimised video window.
#pragma once

#include <corekit/clickablelabel.h>
#include <corekit/imoduleview.h>

// Its owner connects ClickableLabel::click and places it as a module view: the layout's rectangle
// only moves it, its size stays that of its picture.
class VideoTabWidget : public ClickableLabel, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit VideoTabWidget(QWidget *parent);
    ~VideoTabWidget() override;

    void setViewGeometry(int x, int y, int width, int height) override;
};
