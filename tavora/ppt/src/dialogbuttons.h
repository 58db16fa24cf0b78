// The two buttons of the courseware's small dialogs: a yellow one that goes ahead and a blue one
// that backs out, each a painted caption over its three state pictures.
#pragma once

#include <QString>

class ClickableLabel;
class QWidget;

namespace dialogbuttons {

ClickableLabel *makeYellow(QWidget *parent, const QString &text);
ClickableLabel *makeBlue(QWidget *parent, const QString &text);

} // namespace dialogbuttons
