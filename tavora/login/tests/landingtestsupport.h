// What the landing screen's tests share: the picture resources, waiting for a page to show, and
// pages' scripts run through the real engine.
#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace landingtest {

// Whether the widget shows, somewhere, a pixel near the colour (a rendered page's button).
bool showsColour(QWidget *widget, const QColor &colour);
// Waits until it does (a page loaded and painted).
bool waitForColour(QWidget *widget, const QColor &colour, int timeoutMs = 30000);
// The orange of the service pages' "enter" buttons.
inline const QColor EnterOrange = QColor(0xff, 0x8a, 0x1f);
// The widget's picture in the gallery (build/tests/gallery or TAVORA_GALLERY_DIR).
bool saveScreenshot(const QString &name, QWidget *widget);

} // namespace landingtest
