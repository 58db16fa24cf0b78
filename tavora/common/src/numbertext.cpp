/*
 * Pads a number with leading zeros: width 3 turns 7 into "007", while 1234 gives an empty string.
 */
#include <common/numbertext.h>

namespace corekit {

QString zeroPadNumber(int width, int value)
{
    const QString text = QString::number(value);
    if (text.size() > width)
        return QString();
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

} // namespace corekit
