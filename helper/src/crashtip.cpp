// The crash message dialog.
#include <helper/crashtip.h>

#include <corekit/kxconfirmdialog.h>

#include <QCoreApplication>

namespace helper {

// Returns while the dialog is still open, so that the caller can connect to its destroyed()
// signal. The dialog has no parent and deletes itself, so the caller must not delete it.
KXConfirmDialog *showCrashTip(bool autoClose, const QString &text)
{
    auto *dialog = new KXConfirmDialog(nullptr, QCoreApplication::translate("CrashTip", "Tips"), text,
                                       KXConfirmDialog::OkButton, true, KXConfirmDialog::tr("confirm"),
                                       KXConfirmDialog::tr("cancel"), true, nullptr);
    if (autoClose)
        dialog->showWithAutoClose(CrashTipAutoCloseMs);
    else
        dialog->show(true);
    return dialog;
}

} // namespace helper
