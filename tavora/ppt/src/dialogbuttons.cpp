// The yellow and blue buttons of the courseware's small dialogs.
#include "dialogbuttons.h"

#include <corekit/clickablelabel.h>

#include <QColor>

namespace dialogbuttons {

namespace {

// Builds fixed-size picture buttons for dialogs. Both public makers pass their own picture stem
// and caption colour to one shared helper, so size and layout stay the same for the two.
ClickableLabel *make(QWidget *parent, const QString &text, const QString &stem, const QColor &color)
{
    ClickableLabel::IconPaths paths;
    // The stem is a resource path without its ending: a stem ending in "blue_btn" needs
    // "blue_btn_normal.png", "blue_btn_hover.png" and "blue_btn_press.png" in the resources.
    paths.normal = stem + QStringLiteral("_normal.png");
    paths.hover = stem + QStringLiteral("_hover.png");
    paths.pressed = stem + QStringLiteral("_press.png");
    const ClickableLabel::IconInfo icon{0, 0, 120, 50};
    const ClickableLabel::TextInfo caption{text, QPoint(0, 0), 14, 120, 40, color};
    auto *button = new ClickableLabel(parent, false);
    button->setTextIconsAndBackGround(paths, icon, caption, QString(), nullptr, Qt::AlignHCenter);
    return button;
}

} // namespace

ClickableLabel *makeYellow(QWidget *parent, const QString &text)
{
    return make(parent, text, QStringLiteral(":/res/small_pop_yellow_btn"), QColor(207, 114, 20));
}

ClickableLabel *makeBlue(QWidget *parent, const QString &text)
{
    return make(parent, text, QStringLiteral(":/res/small_pop_blue_btn"), QColor(14, 135, 125));
}

} // namespace dialogbuttons
