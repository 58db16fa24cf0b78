// The recording upload's throughput on loopback: a 20 MB recording sent part by part (102,400
// bytes a part, through OssManager and its worker, as the program does) to the classroom
// service's object store, against one PUT of the same bytes to the same store in the same run.
// Goal: the part-by-part upload at 10 MB/s or more and at least half the single PUT's rate.
//
//   build/bench/clipferry_bench
#include "ossmanager.h"

#include <corekit/totalcommon.h>

#include <oss/oss_api.h>

#include <testsupport/classroomservice.h>
#include <testsupport/waituntil.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <apr_strings.h>

namespace {

// At 102,400 bytes a part this makes 196 parts: 195 full ones and a last one of 32,000 bytes.
constexpr qint64 RecordingBytes = 20 * 1000 * 1000;

// Both benchmarks share this one object, so they send the same bytes to the same store with the
// same credentials.
struct Setup
{
    QTemporaryDir folder;
    ClassroomService service;
    ClipFerry::OssInfo credentials;
    ClipFerry::ScreenRecordFolder lesson;
    bool ready = false;
};

// The work is done on the first call only. A failure is kept as well: ready stays false, and each
// benchmark then skips with an error instead of trying again.
Setup *setup()
{
    static Setup *s = [] {
        auto *s = new Setup;
        totalcommon::setApplicationFolder(s->folder.path());
        QString error;
        if (!s->service.start(&error, {QStringLiteral("--ca-dir"), s->folder.path() + QStringLiteral("/ca")})) {
            qWarning("the classroom service did not start: %s", qPrintable(error));
            return s;
        }
        const QJsonObject issued = s->service.call(QStringLiteral("oss_issue")).value(QStringLiteral("credentials")).toObject();
        s->credentials.endPoint = issued.value(QStringLiteral("end_point")).toString();
        s->credentials.accessKeyId = issued.value(QStringLiteral("access_key_id")).toString();
        s->credentials.accessKeySecret = issued.value(QStringLiteral("access_key_secret")).toString();
        s->credentials.securityToken = issued.value(QStringLiteral("security_token")).toString();
        s->credentials.bucketName = issued.value(QStringLiteral("bucket_name")).toString();

        QByteArray bytes(int(RecordingBytes), Qt::Uninitialized);
        // fillRange counts 32-bit words, so 5,000,000 of them cover the buffer. The size must stay
        // divisible by 4, or the last bytes would remain uninitialised.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        QFile file(s->folder.path() + QStringLiteral("/1700000000000.flv"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return s;
        // write() may leave data in QFile's buffer. Closing flushes it, so the uploads find the
        // whole recording on disk.
        file.close();
        ClipFerry::ScreenRecordFileInfo recording;
        recording.liveId = QStringLiteral("bench-lesson");
        recording.fileName = QStringLiteral("1700000000000.flv");
        recording.filePath = file.fileName();
        s->lesson.liveId = recording.liveId;
        s->lesson.files = {recording};
        // Set last, so it is true only when the service runs and the recording was written in
        // full.
        s->ready = true;
        return s;
    }();
    return s;
}

void MultipartUploadOfARecording(benchmark::State &state)
{
    Setup *s = setup();
    if (!s->ready) {
        state.SkipWithError("no service or recording");
        return;
    }
    // Made outside the loop, so creating the manager and handing it the credentials are not part
    // of the measured time.
    OssManager manager;
    manager.setOssInfo(s->credentials);
    // The spy is connected before the first upload starts, so even a very quick result is
    // recorded.
    QSignalSpy uploaded(&manager, &OssManager::sigFileUploaded);
    for (auto _ : state) {
        // Without this the wait below would see the previous iteration's signal and end at once.
        uploaded.clear();
        manager.uploadLesson(s->lesson);
        // The signal's first argument tells whether the upload succeeded. It is read only after
        // the wait has found a signal, so at(0) never meets an empty list.
        if (!testsupport::waitUntil([&] { return !uploaded.isEmpty(); }, 120000) || !uploaded.at(0).at(0).toBool()) {
            state.SkipWithError("the upload failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * RecordingBytes);
}

// Each iteration builds its request anew from an APR pool of its own, so setting up and freeing
// the request count towards the time, small beside the 20 MB transfer.
void SinglePutOfTheSameBytes(benchmark::State &state)
{
    Setup *s = setup();
    if (!s->ready) {
        state.SkipWithError("no service or recording");
        return;
    }
    for (auto _ : state) {
        aos_pool_t *pool = nullptr;
        apr_pool_create_ex(&pool, nullptr, nullptr, nullptr);
        oss_request_options_t *options = oss_request_options_create(pool);
        options->config = oss_config_create(pool);
        // aos_str_set keeps only the pointer, and the UTF-8 temporary is gone after the statement.
        // The copy in the pool lives as long as the request does.
        const auto set = [&](aos_string_t *target, const QString &value) {
            aos_str_set(target, apr_pstrdup(pool, value.toUtf8().constData()));
        };
        set(&options->config->endpoint, s->credentials.endPoint);
        set(&options->config->access_key_id, s->credentials.accessKeyId);
        set(&options->config->access_key_secret, s->credentials.accessKeySecret);
        set(&options->config->sts_token, s->credentials.securityToken);
        options->ctl = aos_http_controller_create(pool, 0);
        aos_string_t bucket, object, path;
        set(&bucket, s->credentials.bucketName);
        set(&object, QStringLiteral("bench-lesson/whole.flv"));
        set(&path, s->lesson.files.first().filePath);
        // The result is reduced to a bool before the pool is destroyed, because the status object
        // is allocated from that pool.
        const bool ok = aos_status_is_ok(oss_put_object_from_file(options, &bucket, &object, &path, nullptr, nullptr));
        apr_pool_destroy(pool);
        if (!ok) {
            state.SkipWithError("the PUT failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * RecordingBytes);
}

// Wall time is needed because the transfer runs on a worker and in the service, while this
// thread's own CPU time would hardly show it.
BENCHMARK(MultipartUploadOfARecording)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(SinglePutOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
