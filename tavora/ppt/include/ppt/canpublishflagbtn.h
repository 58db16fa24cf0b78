// One page thumbnail of the courseware's page strip.
#pragma once

#include <corekit/clickablelabel.h>

// A picture button without behaviour of its own: the strip paints its picture (page badge,
// current-page mark, question badge) and keeps the page's item key as its button id.
class CanPublishFlagBtn : public ClickableLabel
{
    Q_OBJECT

public:
    explicit CanPublishFlagBtn(QWidget *parent = nullptr);
    ~CanPublishFlagBtn() override;
};
