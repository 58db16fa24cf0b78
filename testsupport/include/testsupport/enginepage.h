// A browser widget's document read through the engine itself, whatever the page's origin or scripts,
// and the checks that the tests of the program's page for a failed load share.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

class CefViewWidget;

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

} // namespace enginepage
