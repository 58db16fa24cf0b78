// A browser widget's document read through the engine itself, whatever the page's origin or scripts,
// and the checks that the tests of the program's page for a failed load share.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QVector>

class CefViewWidget;
class LocalHttpServer;

namespace enginepage {

// The script's value, run in the page's main world, as text; empty when no answer came in time.
QString evaluate(CefViewWidget *view, const QString &script, int timeoutMs = 5000);
// The whole document as HTML text.
QString html(CefViewWidget *view);
// Whether the document is the program's page for a failed load.
bool showsLoadFailed(CefViewWidget *view);
// Waits until the view shows that page. Meanwhile every picture of the view is looked at: a pixel of
// the engine's own error page (the blue of its "Reload" button) fails the wait at once.
bool waitForLoadFailed(CefViewWidget *view, int timeoutMs);
// The centre of that page's retry button in the view's coordinates; null when it has none.
QPoint retryButton(CefViewWidget *view);
// Pixels of the picture in the page's teal mark, which only the program's page paints.
int markPixels(const QImage &picture);

// The browser views' load time-out for a scope, restored however the scope ends.
class LoadTimeout
{
public:
    explicit LoadTimeout(int msec);
    ~LoadTimeout();
    LoadTimeout(const LoadTimeout &) = delete;
    LoadTimeout &operator=(const LoadTimeout &) = delete;

private:
    int m_saved;
};

// An address whose page cannot be shown, with a token in its query ("auth_token=tk-<name>").
struct FailingAddress
{
    const char *name;
    QString address;
    const char *reason; // what the program's page says of it, in English
    bool comesBack;     // on the server: a page routed at its path later loads
    QString token() const;
};

// One address of `path` for each way a load fails: a closed port, a name no resolver knows, and on
// `server` a path whose request is taken and never answered, one answered 404 with a page of the
// server's and one answered 500 with no body (the engine's own status page).
QVector<FailingAddress> failingAddresses(LocalHttpServer &server, const QString &path);

} // namespace enginepage
