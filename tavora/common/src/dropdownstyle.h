// The style sheets of the drop-down boxes' menus and lists.
#pragma once

#include <corekit/commonconstants.h>

#include <QString>

namespace dropdownstyle {

// The white menu with its cyan rim; the second form also styles the entries and their selection.
inline QString menuFrameStyleSheet()
{
    return QStringLiteral("QMenu {\t\t        background-color: white;\t\t\t\tborder: 1px solid #00CDF0;            }");
}

inline QString menuStyleSheet()
{
    return QStringLiteral("QMenu {\t\t        background-color: white;\t\t\t\tborder: 1px solid #00CDF0;            }"
                          "        QMenu::item {                background-color: transparent;"
                          "                padding:0px 32px;                margin:0px 0px;            }"
                          "        QMenu::item:selected {                background-color: %1;            }")
        .arg(UiStyle::LightBlueText);
}

inline QString listStyleSheet()
{
    return QStringLiteral("QListWidget {            background-color: white;        }"
                          "        QListWidget::item {            color: #64686d;"
                          "            background-color: transparent;            padding:0px 20px;"
                          "            margin:0px 0px;        }"
                          "        QListWidget::Item:hover{            background:%1;        }"
                          "        QListWidget::item:selected {            background-color: %2;        }")
        .arg(UiStyle::PaleBlueText, UiStyle::LightBlueText);
}

} // namespace dropdownstyle
