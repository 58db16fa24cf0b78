// Helpers of the HTTP tests.
#include "httptestsupport.h"

#include "testsupport.h"

#include <QJsonValue>

namespace httptest {

QList<Result> results(const QSignalSpy &spy)
{
    QList<Result> out;
    for (const QList<QVariant> &args : spy) {
        // The signal carries tag, code pair and body in that order. value() yields a default
        // instead of asserting when an argument is missing, so such an emission gives codes 0 and
        // 0, not the -1 of a fresh Result.
        const QPair<int, int> codes = args.value(1).value<QPair<int, int>>();
        out.append({args.value(0).toString(), codes.first, codes.second, args.value(2).toString()});
    }
    return out;
}

bool waitCount(const QSignalSpy &spy, int n, int timeoutMs)
{
    // The spy counts from its creation, so emissions caught before this call count towards n.
    return testsupport::waitUntil([&] { return spy.count() >= n; }, timeoutMs);
}

QList<QJsonObject> httpContents(const QStringList &records, const QString &tag)
{
    QList<QJsonObject> out;
    for (const QString &text : records) {
        const QJsonObject record = testsupport::parseObject(text);
        if (record.value(QStringLiteral("category")).toString() != QLatin1String("HTTP"))
            continue;
        const QJsonObject content = record.value(QStringLiteral("content")).toObject();
        // Only a null tag turns the filter off. An empty but non-null one keeps just the records
        // whose httpSign is empty or absent.
        if (!tag.isNull() && content.value(QStringLiteral("httpSign")).toString() != tag)
            continue;
        out.append(content);
    }
    return out;
}

} // namespace httptest
