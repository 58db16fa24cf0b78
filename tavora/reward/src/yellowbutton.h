// The small yellow button of the reward forms: 94 x 35, its caption centred in the upper 94 x 31.
#pragma once

#include <QString>

class ClickableLabel;
class QWidget;

namespace yellowbutton {

// A new button of the parent with the caption on its normal, hover and pressed pictures.
ClickableLabel *make(QWidget *parent, const QString &caption);
// Writes another caption on the three pictures and shows it.
void setCaption(ClickableLabel *button, const QString &caption);

} // namespace yellowbutton
