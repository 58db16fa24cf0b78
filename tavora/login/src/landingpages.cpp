// What the two landing pages share.
#include "landingpages.h"

#include <player/kxwebengineview.h>

#include <corekit/corekit.h>

namespace landingpages {

void reportUrl(const QString &function, const QString &url)
{
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("url")}, {function, url},
                                   QStringLiteral("FLAG"));
}

// The pointer is taken by reference, so the caller's own variable becomes null: a second call
// returns at once, and a new view can be stored straight away.
void dropWebView(KxWebEngineView *&view)
{
    if (!view)
        return;
    view->hide();
    view->disconnect();
    view->deleteLater();
    view = nullptr;
}

} // namespace landingpages
