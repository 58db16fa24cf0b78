// The floating bars' pictures and their shared set-up.
#include "barpictures.h"

#include <corekit/buttonicon.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <QFontMetrics>
#include <QWidget>

namespace barpictures {

// Gathers what the floating bars share: painted caption pictures, text measuring, window set-up
// and click reports.
ButtonIcon *caption(const QString &image, int width, int height, QPoint iconPos, const QString &text, QPoint textPos,
                    int fontSize, int textWidth, int textHeight, const QColor &color, int alignment)
{
    ButtonIcon *icon = ButtonIcon::makeIcon(image, width, height, iconPos, text, textPos, fontSize, textWidth,
                                            textHeight, color, true, false);
    // The alignment is not among makeIcon()'s arguments, so it is set on the new icon before
    // paint() is called.
    icon->setTextAlignment(alignment);
    icon->paint();
    return icon;
}

int textWidth(const QString &text, int pointSize, int weight)
{
    return QFontMetrics(totalcommon::getFont(pointSize, weight)).horizontalAdvance(text);
}

void makeFloating(QWidget *widget)
{
    // This replaces all earlier window flags, and Qt hides a widget whose flags change, so call it
    // before the widget is shown. No window type is given, so a widget with a parent stays a child
    // inside it.
    widget->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    widget->setAttribute(Qt::WA_TranslucentBackground);
}

void reportClick(const char *handler, const char *button)
{
    CoreKit::Instance()->logReport_ACTION({QString::fromLatin1(handler), QString::fromLatin1(button)});
}

} // namespace barpictures
