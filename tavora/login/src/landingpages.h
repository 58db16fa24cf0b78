// What the two landing pages share: the report of an address and taking a web view away.
#pragma once

#include <QString>

class KxWebEngineView;

namespace landingpages {

// A "FLAG" record with the function and the address; the record's masking keeps the auth token and
// the session id out of the log.
void reportUrl(const QString &function, const QString &url);
// Hides the view, cuts its connections, deletes it later (it may be emitting) and forgets it.
void dropWebView(KxWebEngineView *&view);

} // namespace landingpages
