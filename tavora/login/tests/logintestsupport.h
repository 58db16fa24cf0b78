// What the login's widget tests share: the resource files, a per-user folder of the test process
// (for the saved-info file), the dialogs' parts by name, typing and clicking, and pictures.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

class ClickableLabel;

namespace logintest {

// The line edit inside the dialog's field of that name ("account", "password", "code").
QLineEdit *field(QWidget *dialog, const QString &name);
// The dialog's label of that name (object names: "login", "tip", "autoLoginBox", ...).
ClickableLabel *label(QWidget *dialog, const QString &name);
// Types the text into the field (key events; the validator sees each key).
void type(QWidget *dialog, const QString &name, const QString &text);
// A press and release of the left button on the widget.
void click(QWidget *widget);
// The saved-info file of the test process, removed.
void forgetSavedInfo();
// The current room record without a user (id, nickname, avatar, token, user type 0).
void forgetUser();
// The widget over a grey backdrop in the gallery folder (build/tests/gallery or TAVORA_GALLERY_DIR).
bool saveToGallery(const QString &name, QWidget *widget);
// The ACTION records since the mark as "function|actionname".
QStringList actionsSince(qint64 mark);

} // namespace logintest
