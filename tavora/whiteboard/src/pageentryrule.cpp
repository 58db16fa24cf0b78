// The page entries' rule.
#include "pageentryrule.h"

namespace pageentry {

QString corrected(const QString &typed, int pageCount)
{
    if (typed.isEmpty())
        return typed;
    const int value = typed.toInt(); // 0 also when it does not fit an int
    if (value == 0)
        return QStringLiteral("1");
    if (value > pageCount)
        return QString::number(pageCount);
    return typed;
}

} // namespace pageentry
