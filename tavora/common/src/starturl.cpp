/*
 * Removes the scheme prefix where the text has it, then decodes the rest as percent-encoding if it
 * contains "ticket" and as Base64 otherwise.
 */
#include <common/starturl.h>

#include <corekit/commonconstants.h>
#include <corekit/digests.h>

#include <QByteArray>

namespace corekit {

QString decodeStartUrl(const QString &text)
{
    const QString data = text.startsWith(HttpConst::StartUrlScheme) ? text.mid(HttpConst::StartUrlScheme.size()) : text;
    if (data.contains(QLatin1String("ticket")))
        return QString::fromUtf8(QByteArray::fromPercentEncoding(data.toUtf8()));
    return QString::fromUtf8(fromBase64(data));
}

} // namespace corekit
