// The report records of this test process, read back from "log.db" of its temporary folder.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace reportlog {

// The application folder of this test process (TAVORA_APP_DIR, set before any test runs).
QString appFolder();

// The row id up to which records are stored now; what is reported later has higher ids.
qint64 mark();

// Every record of the category stored after the mark, in order, once all reports made
// before this call have landed. Each is the whole record: "content", "log_time"...
QList<QJsonObject> since(qint64 mark, const QString &category = QStringLiteral("SOCKET"));

// The records whose "function" is the given one.
QList<QJsonObject> withFunction(const QList<QJsonObject> &records, const QString &function);

// Spins the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000);

} // namespace reportlog
