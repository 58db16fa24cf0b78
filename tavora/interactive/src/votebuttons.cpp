/*
 * Builds the vote dialogs' two kinds of button from resource pictures and a text. Each public
 * function makes one ButtonIcon for each state it supports and hands them to a ClickableLabel in
 * one setIcons call. The order there counts: normal, hover and press, the same three reversed,
 * then disabled, with nullptr where a kind has no such face.
 */
#include "votebuttons.h"

#include "voterules.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>

#include <QColor>

namespace votebuttons {

namespace {

constexpr int ButtonWidth = 146;
constexpr int ButtonHeight = 46;
constexpr int OptionSide = 72;

ButtonIcon *captioned(const char *picture, const QString &caption, const QColor &ink)
{
    // The caption's box leaves out the pictures' 4-pixel lip under the face.
    return ButtonIcon::makeIcon(QString::fromLatin1(picture), ButtonWidth, ButtonHeight, QPoint(0, 0), caption,
                                QPoint(0, 0), 11, ButtonWidth, ButtonHeight - 4, ink, true, false);
}

// The mini pictures are 62 pixels wide, so an inset of (72 - 62) / 2 = 5 centres them in the
// 72-pixel button. Full-size pictures start at 0, and the letter's box is the whole button in both
// cases.
ButtonIcon *lettered(const QString &picture, bool mini, const QString &letter)
{
    const int inset = mini ? (OptionSide - 62) / 2 : 0;
    return ButtonIcon::makeIcon(picture, OptionSide, OptionSide, QPoint(inset, inset), letter, QPoint(0, 0), 20,
                                OptionSide, OptionSide, Qt::white, true, false);
}

} // namespace

ClickableLabel *blueButton(QWidget *parent, const QString &caption, const QString &objectName)
{
    const QColor ink(207, 98, 0);
    auto *button = new ClickableLabel(parent, false);
    button->setObjectName(objectName);
    // The blue button has no reversed faces, only a grey caption on its disabled picture.
    button->setIcons(captioned(":/res/pop_blue_btn_normal.png", caption, ink),
                     captioned(":/res/pop_blue_btn_hover.png", caption, ink),
                     captioned(":/res/pop_blue_btn_press.png", caption, ink), nullptr, nullptr, nullptr,
                     captioned(":/res/pop_blue_btn_disable.png", caption, QColor(153, 153, 153)));
    return button;
}

ClickableLabel *optionButton(QWidget *parent, int index, bool mini)
{
    const QString letter = voterules::optionLetter(index);
    const QString suffix = mini ? QStringLiteral("_mini.png") : QStringLiteral(".png");
    // Puts the picture's path together from state and size: "hover" with mini gives
    // :/res/abcd_option_hover_mini.png.
    const auto face = [&](const char *state) {
        return lettered(QStringLiteral(":/res/abcd_option_") + QLatin1String(state) + suffix, mini, letter);
    };
    auto *button = new ClickableLabel(parent, true);
    // The name ends in the option's letter, as in optionA for index 0, and the tests find the
    // button by it.
    button->setObjectName(QStringLiteral("option") + letter);
    button->setIcons(face("normal"), face("hover"), face("press"), face("reverse_normal"), face("reverse_hover"),
                     face("reverse_press"), nullptr);
    return button;
}

} // namespace votebuttons
