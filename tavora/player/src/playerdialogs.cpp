// The page-error box and the button records of the player windows.
#include "playerdialogs.h"

#include <corekit/corekit.h>
#include <corekit/kxconfirmdialog.h>

namespace playerdialogs {

void showLoadError(QWidget *window, const QString &title, const QString &content)
{
    auto *box = new KXConfirmDialog(window, title, content, KXConfirmDialog::OkButton, true,
                                    KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), true, nullptr);
    box->show(true);
}

void reportClick(const char *handler, const char *text)
{
    CoreKit::Instance()->logReport_ACTION({QLatin1String(handler), QLatin1String(text)});
}

} // namespace playerdialogs
