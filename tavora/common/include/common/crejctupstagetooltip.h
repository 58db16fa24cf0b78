// The large dark tip centred on the courseware area that tells the teacher a stage request was refused.
#pragma once

#include <common/cchattooltip.h>

// 340 x 120, placed once at construction in the middle of the courseware area.
class CRejctUpStageToolTip : public CChatToolTip
{
    Q_OBJECT

public:
    explicit CRejctUpStageToolTip(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
