// The crash message that a crashing program has the helper show, since it shows no dialog itself.
#pragma once

#include <QString>

class KXConfirmDialog;

namespace helper {

// How long a self-closing crash message stays.
constexpr int CrashTipAutoCloseMs = 3000;

// Shows the text in a confirm dialog without parent, on top of other windows, without waiting;
// with autoClose it closes itself after CrashTipAutoCloseMs. The dialog deletes itself once
// closed, which ends its run.
KXConfirmDialog *showCrashTip(bool autoClose, const QString &text);

} // namespace helper
