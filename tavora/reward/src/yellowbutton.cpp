// The small yellow button of the reward forms.
#include "yellowbutton.h"

#include <corekit/clickablelabel.h>

#include <QColor>

namespace yellowbutton {

namespace {

// Shared by make and setCaption, so a rewritten caption keeps the box, size and colour of the
// first one.
ClickableLabel::TextInfo captionInfo(const QString &caption)
{
    return {caption, QPoint(0, 0), 10, 94, 31, QColor(207, 98, 0)};
}

} // namespace

ClickableLabel *make(QWidget *parent, const QString &caption)
{
    ClickableLabel::IconPaths paths;
    paths.normal = QStringLiteral(":/res/popup/small_yellow_btn_normal.png");
    paths.hover = QStringLiteral(":/res/popup/small_yellow_btn_hover.png");
    paths.pressed = QStringLiteral(":/res/popup/small_yellow_btn_press.png");
    auto *button = new ClickableLabel(parent, false);
    button->setTextIconsAndBackGround(paths, {0, 0, 94, 35}, captionInfo(caption), QString(), nullptr, Qt::AlignHCenter);
    return button;
}

void setCaption(ClickableLabel *button, const QString &caption)
{
    // Each state has its own picture with the caption on it. If one were left out, a countdown
    // from 10 to 9 would still read 10 while the mouse hovers or presses.
    for (const ClickableLabel::IconType state :
         {ClickableLabel::NormalIcon, ClickableLabel::HoverIcon, ClickableLabel::PressedIcon})
        button->setText(captionInfo(caption), state, true, Qt::AlignCenter);
}

} // namespace yellowbutton
