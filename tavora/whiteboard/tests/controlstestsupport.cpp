// The floating controls' test helpers.
#include "controlstestsupport.h"

#include <corekit/clickablelabel.h>

#include <testsupport/widgetprobe.h>

#include <algorithm>

namespace controlstest {

// Searches all levels below the widget and returns the first match, so a caption used twice yields
// just one of the buttons.
ClickableLabel *captioned(QWidget *widget, const QString &caption)
{
    for (ClickableLabel *button : widget->findChildren<ClickableLabel *>()) {
        if (button->getNormalText() == caption)
            return button;
    }
    return nullptr;
}

void click(QWidget *widget)
{
    // The centre is taken in the widget's own coordinates.
    widgetprobe::click(widget, widget->rect().center());
}

QStringList visibleButtons(QWidget *bar)
{
    return widgetprobe::shownTopToBottom<ClickableLabel>(bar);
}

} // namespace controlstest
