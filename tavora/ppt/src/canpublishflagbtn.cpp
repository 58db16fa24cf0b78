/*
 * Defines a ClickableLabel subclass whose constructor and destructor add no behaviour.
 */
#include <ppt/canpublishflagbtn.h>

CanPublishFlagBtn::CanPublishFlagBtn(QWidget *parent)
    : ClickableLabel(parent, false)
{
}

CanPublishFlagBtn::~CanPublishFlagBtn() = default;
