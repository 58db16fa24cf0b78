// The switch that shows or hides the courseware's page thumbnails.
#pragma once

#include <corekit/imoduleview.h>

#include <QWidget>

class ClickableLabel;

// 18 x 50; each click turns the switch over and says whether the thumbnails are to show.
class PPTThumbViewBtn : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit PPTThumbViewBtn(QWidget *parent = nullptr);
    ~PPTThumbViewBtn() override;

    void setSelect(bool selected);
    void setBtnEnabled(bool enabled);
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void sig_ThumbViewShow(bool bShow);

private:
    ClickableLabel *m_pThumbBtn = nullptr;
};
