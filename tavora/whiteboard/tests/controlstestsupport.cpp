// The floating controls' test helpers.
#include "controlstestsupport.h"

#include <corekit/clickablelabel.h>

#include <testsupport/widgetprobe.h>

#include <algorithm>

namespace controlstest {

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
    widgetprobe::click(widget, widget->rect().center());
}

QStringList visibleButtons(QWidget *bar)
{
    QList<ClickableLabel *> shown;
    for (ClickableLabel *button : bar->findChildren<ClickableLabel *>()) {
        if (button->isVisibleTo(bar))
            shown.append(button);
    }
    std::sort(shown.begin(), shown.end(), [bar](ClickableLabel *a, ClickableLabel *b) {
        return a->mapTo(bar, QPoint(0, 0)).y() < b->mapTo(bar, QPoint(0, 0)).y();
    });
    QStringList names;
    for (ClickableLabel *button : shown)
        names.append(button->objectName());
    return names;
}

} // namespace controlstest
