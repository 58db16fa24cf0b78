// The report records of a test process, read back from "log.db" of its own temporary application folder.
// Linking testsupport_reportlog gives a test program that folder (TAVORA_APP_DIR) before any test runs.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace reportlog {

// The application folder of this test process (TAVORA_APP_DIR, set before any test runs).
QString appFolder();

struct Row
{
    qint64 id = 0;
    QString content;
};

// The rows of log_table in the file with an id above afterId, in order, read through a
// connection of the test's own.
QList<Row> readRows(const QString &dbPath, qint64 afterId = 0);

// The row id up to which records are stored now; what is reported later has higher ids.
qint64 mark();

// Every record of the category stored after the mark, in order, once all reports made
// before this call have landed. Each is the whole record: "content", "log_time"...
QList<QJsonObject> since(qint64 mark, const QString &category = QStringLiteral("SOCKET"));

// The records whose "function" is the given one.
QList<QJsonObject> withFunction(const QList<QJsonObject> &records, const QString &function);

// The "actionname" values of the ACTION records with that function, reported after the mark.
QList<QString> actionNames(qint64 mark, const QString &function);

} // namespace reportlog
