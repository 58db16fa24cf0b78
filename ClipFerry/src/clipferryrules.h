// The upload program's fixed rules as pure functions: the part plan of a file, progress, the
// freshness of a live-status reading and the expiry of a lesson's recordings.
#pragma once

#include <QVector>
#include <QtGlobal>

namespace ClipFerry {

constexpr qint64 PartSize = 102400;             // bytes a part, whatever the file's size
constexpr int PartFailureLimit = 4;             // failures in a row of one part that end the file
constexpr int ListPartsPageSize = 1000;         // "max-parts" of a listing
constexpr qint64 LiveStatusFreshMs = 4000;      // a reading younger than this is fresh
constexpr qint64 RecordingsExpiryMs = 604800000; // 7 days

struct PartRange
{
    int number = 0;   // from 1
    qint64 first = 0; // first byte
    qint64 end = 0;   // one past the last byte
};

// The parts of a file of that many bytes (64-bit: files of 2 GiB and more are sent whole);
// none for an empty file.
QVector<PartRange> partPlan(qint64 size);

// The percentage of a file sent once its bytes up to end are: end / size * 100, cut toward zero.
int partPercent(qint64 end, qint64 size);

// Whether a live-status reading written at timestamp counts at now. An attended run takes its
// first reading whatever its age (and clears *firstReading); otherwise a reading is fresh when
// it is less than LiveStatusFreshMs old (one from the future is).
bool isFreshReading(bool *firstReading, bool autoStart, qint64 timestamp, qint64 nowMs);

// Whether recordings whose last one was made at lastFileTime are past their keeping at now:
// older than RecordingsExpiryMs (a time of 0 always is, one in the future never).
bool isExpired(qint64 lastFileTime, qint64 nowMs);

} // namespace ClipFerry
