// Tool tips of texts that come from outside (names, entries): shown as they are, never as markup.
#pragma once

#include <QString>
#include <QTextDocument>

namespace corekit {

inline QString plainToolTip(const QString &text)
{
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace corekit
