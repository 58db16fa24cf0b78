// What the player windows share beyond their base: the page-error box and the button records.
#pragma once

#include <QString>

class QWidget;

namespace playerdialogs {

// The box of a medium that cannot be played: over the window, one button, closing itself; shown
// without waiting. The texts come translated in the window's own context.
void showLoadError(QWidget *window, const QString &title, const QString &content);

// The "ACTION" record of a player button's click: the handler and the button's text.
void reportClick(const char *handler, const char *text);

} // namespace playerdialogs
