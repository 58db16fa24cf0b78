// The painted buttons of the vote dialogs: the blue caption buttons and the lettered option discs.
#pragma once

#include <QString>

class ClickableLabel;
class QWidget;

namespace votebuttons {

// A 146 x 46 button on the blue pictures with the caption at point size 11, in (207, 98, 0), and
// grey on the disabled picture; named so that tests and reports find it.
ClickableLabel *blueButton(QWidget *parent, const QString &caption, const QString &objectName);

// Option i's disc with its white letter at point size 20: 72 x 72 on the card's pictures, or
// 62 x 62 pictures centred on 72 x 72 buttons in the setting (mini). Marked or picked shows
// through ClickableLabel::setSelect.
ClickableLabel *optionButton(QWidget *parent, int index, bool mini);

} // namespace votebuttons
