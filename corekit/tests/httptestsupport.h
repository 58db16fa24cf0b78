// Helpers of the HTTP tests: results of postRequestFinished and the HTTP records written meanwhile.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <testsupport/waituntil.h>

namespace httptest {

struct Result
{
    QString tag;
    int error = -1;
    int status = -1;
    QString body;
};

// The postRequestFinished emissions caught by the spy, in order.
QList<Result> results(const QSignalSpy &spy);
// Waits until the spy holds at least n emissions.
bool waitCount(const QSignalSpy &spy, int n, int timeoutMs = 10000);
// The contents of the "HTTP" records among the record texts, optionally only those whose
// "httpSign" (where requests put their tag) is the given tag.
QList<QJsonObject> httpContents(const QStringList &records, const QString &tag = QString());

} // namespace httptest
