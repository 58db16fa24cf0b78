// What the upload program's tests share: the classroom service with the process's keys, a movies
// folder of the process's own, recordings in it, and the process's log lines.
#pragma once

#include <testsupport/classroomservice.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace clipferrytest {

QString appId();
QString signKey();

// Started on the first call, with its CA in the process's "ca" folder and the process's keys;
// WireLink's service address points at it. Ends with the test program.
ClassroomService &service();
// One control request that must succeed; its answer.
QJsonObject control(const QString &cmd, const QJsonObject &args = {});

// The recordings root "<movies>/tavora/" of the process's own HOME (made empty by clean()).
QString recordingsRoot();
// The user's movies folder (the root's parent).
QString moviesFolder();
// Removes the recordings root and everything in it.
void cleanRecordings();
// A recording of random bytes in the live folder (made when missing); its path. With sparse, a
// file of that size without written data.
QString makeRecording(const QString &liveId, const QString &fileName, qint64 size, bool sparse = false);

// The lines of the process's daily log files.
QStringList logFileLines();
// The contents of every row of the process's "log.db".
QStringList reportRows();

} // namespace clipferrytest
