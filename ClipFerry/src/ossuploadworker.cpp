// One recording's multipart upload through the object-storage kit: initiate, the parts with
// their progress and retries, the paged listing, the completion; and the abort of a stopped one.
#include "ossuploadworker.h"

#include "clipferryrules.h"

#include <corekit/corekit.h>

#include <oss/oss_api.h>

#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>

#include <cstring>

namespace {

// The kit objects and the local 8-bit strings of one run (or of one abort), freed together.
class KitRun
{
public:
    KitRun(const ClipFerry::OssInfo &info, const ClipFerry::ScreenRecordFileInfo &file)
        : m_endPoint(info.endPoint.toLocal8Bit())
        , m_accessKeyId(info.accessKeyId.toLocal8Bit())
        , m_accessKeySecret(info.accessKeySecret.toLocal8Bit())
        , m_securityToken(info.securityToken.toLocal8Bit())
        , m_bucketName(info.bucketName.toLocal8Bit())
        , m_fileName(file.fileName.toLocal8Bit())
        , m_filePath(file.filePath.toLocal8Bit())
        , m_objectKey(file.liveId.toLocal8Bit() + '/' + m_fileName)
        , m_utf8Path(file.filePath.toUtf8())
    {
        if (apr_pool_create_ex(&pool, nullptr, nullptr, nullptr) != APR_SUCCESS) {
            pool = nullptr;
            return;
        }
        options = oss_request_options_create(pool);
        options->config = oss_config_create(pool);
        aos_str_set(&options->config->endpoint, m_endPoint.constData());
        aos_str_set(&options->config->access_key_id, m_accessKeyId.constData());
        aos_str_set(&options->config->access_key_secret, m_accessKeySecret.constData());
        aos_str_set(&options->config->sts_token, m_securityToken.constData());
        options->config->is_cname = 0;
        options->ctl = aos_http_controller_create(pool, 0);
        aos_str_set(&bucket, m_bucketName.constData());
        aos_str_set(&object, m_objectKey.constData());
    }
    ~KitRun()
    {
        if (pool)
            apr_pool_destroy(pool);
    }
    KitRun(const KitRun &) = delete;
    KitRun &operator=(const KitRun &) = delete;

    const char *utf8Path() const { return m_utf8Path.constData(); }
    const QByteArray &localPath() const { return m_filePath; }

    aos_pool_t *pool = nullptr;
    oss_request_options_t *options = nullptr;
    aos_string_t bucket{};
    aos_string_t object{};

private:
    QByteArray m_endPoint, m_accessKeyId, m_accessKeySecret, m_securityToken, m_bucketName;
    QByteArray m_fileName, m_filePath, m_objectKey, m_utf8Path;
};

// A call's failure as the debug lines write it: the store's error code and message.
QString failureText(const aos_status_t *status, const char *between)
{
    return QString::fromUtf8(status->error_code) + QLatin1String(between) + QString::fromUtf8(status->error_msg);
}

} // namespace

OssUploadWorker::OssUploadWorker()
    : QThread(nullptr)
{
    qRegisterMetaType<ClipFerry::ScreenRecordFileInfo>("ClipFerry::ScreenRecordFileInfo");
    std::memset(m_uploadId, 0, sizeof m_uploadId);
    connect(this, &OssUploadWorker::sigRunEnded, this, &OssUploadWorker::onRunEnded, Qt::QueuedConnection);
}

void OssUploadWorker::setOssInfo(const ClipFerry::OssInfo &info)
{
    m_ossInfo = info;
}

void OssUploadWorker::startUpload(const ClipFerry::ScreenRecordFileInfo &fileInfo)
{
    if (isRunning()) {
        // The run of this very file goes on: it is not started again. Another file waits
        // until the run has ended, so that no start is lost.
        if (!fileInfo.sameFile(m_file)) {
            m_pending = fileInfo;
            m_hasPending = true;
        }
        return;
    }
    begin(fileInfo);
}

void OssUploadWorker::begin(const ClipFerry::ScreenRecordFileInfo &fileInfo)
{
    m_running = true;
    m_file = fileInfo;
    ++m_run;
    start(QThread::InheritPriority);
}

void OssUploadWorker::onRunEnded(quint64 run)
{
    // An end of an older run arrives after a newer one started: that newer run's end counts.
    if (run != m_run || !m_hasPending)
        return;
    wait(); // the run has returned; its thread is only finishing
    m_hasPending = false;
    begin(m_pending);
}

void OssUploadWorker::stop()
{
    m_hasPending = false;
    m_running = false;
    abortUpload();
}

void OssUploadWorker::run()
{
    uploadFile();
    emit sigRunEnded(m_run);
}

QByteArray OssUploadWorker::uploadId() const
{
    QMutexLocker locker(&m_uploadIdLock);
    return QByteArray(m_uploadId);
}

void OssUploadWorker::setUploadId(const char *id, int length)
{
    QMutexLocker locker(&m_uploadIdLock);
    std::memset(m_uploadId, 0, sizeof m_uploadId);
    std::memcpy(m_uploadId, id, static_cast<size_t>(length));
}

void OssUploadWorker::uploadFile()
{
    const ClipFerry::ScreenRecordFileInfo file = m_file;
    KitRun kit(m_ossInfo, file);
    if (!kit.pool) {
        emit sigUploaded(false, file);
        return;
    }
    aos_table_t *initHeaders = apr_table_make(kit.pool, 1);
    aos_table_t *completeHeaders = apr_table_make(kit.pool, 1);
    aos_table_t *respHeaders = nullptr;

    aos_string_t uploadIdText{};
    aos_status_t *status = oss_init_multipart_upload(kit.options, &kit.bucket, &kit.object, &uploadIdText, initHeaders,
                                                     &respHeaders);
    if (!aos_status_is_ok(status)) {
        emit sigUploaded(false, file);
        qDebug().noquote() << failureText(status, "   ");
        return;
    }
    // The id must fit the buffer with its terminating NUL; a longer one fails like the initiation.
    if (uploadIdText.len >= int(sizeof m_uploadId)) {
        emit sigUploaded(false, file);
        qDebug().noquote() << QStringLiteral("Init multipart upload failed: an upload id of %1 bytes does not fit")
                                  .arg(uploadIdText.len);
        return;
    }
    setUploadId(uploadIdText.data, uploadIdText.len);
    const QByteArray id = uploadId();
    qDebug().noquote() << QStringLiteral("Init multipart upload succeeded, upload_id:") + QString::fromUtf8(id);
    aos_string_t uploadIdString;
    aos_str_set(&uploadIdString, id.constData());

    // 64-bit sizes: a recording of 2 GiB and more is sent whole. A file that cannot be read
    // now fails instead of completing an empty object.
    const QFileInfo info(QString::fromLocal8Bit(kit.localPath()));
    if (!info.isFile()) {
        emit sigUploaded(false, file);
        qDebug().noquote() << QStringLiteral("Multipart upload: the file cannot be read");
        return;
    }
    const qint64 size = info.size();
    const QVector<ClipFerry::PartRange> parts = ClipFerry::partPlan(size);
    int failures = 0;
    int next = 0;
    while (next < parts.size() && m_running) {
        const ClipFerry::PartRange &part = parts.at(next);
        // Each part's kit objects live in a pool of their own, so that a long file needs no more
        // memory than a short one.
        aos_pool_t *partPool = nullptr;
        apr_pool_create_ex(&partPool, kit.pool, nullptr, nullptr);
        oss_request_options_t partOptions = *kit.options;
        partOptions.pool = partPool;
        oss_upload_file_t *range = oss_create_upload_file(partPool);
        aos_str_set(&range->filename, kit.utf8Path());
        range->file_pos = part.first;
        range->file_last = part.end;
        status = oss_upload_part_from_file(&partOptions, &kit.bucket, &kit.object, &uploadIdString, part.number, range,
                                           &respHeaders);
        if (aos_status_is_ok(status)) {
            qDebug().noquote() << QStringLiteral("Multipart upload part from file succeeded ********");
            emit sigUploadPercent(ClipFerry::partPercent(part.end, size), part.end - part.first, file);
            failures = 0;
            ++next;
        } else if (++failures < ClipFerry::PartFailureLimit) {
            qDebug().noquote() << failureText(status, "--------");
            qDebug().noquote() << QStringLiteral("Multipart upload part from file failed ********");
        }
        apr_pool_destroy(partPool);
        if (failures >= ClipFerry::PartFailureLimit)
            break;
    }
    if (failures >= ClipFerry::PartFailureLimit || !m_running) {
        emit sigUploaded(false, file);
        return;
    }

    aos_list_t completeParts;
    aos_list_init(&completeParts);
    oss_list_upload_part_params_t *params = oss_create_list_upload_part_params(kit.pool);
    params->max_ret = ClipFerry::ListPartsPageSize;
    for (;;) {
        aos_list_init(&params->part_list);
        status = oss_list_upload_part(kit.options, &kit.bucket, &kit.object, &uploadIdString, params, &respHeaders);
        if (!aos_status_is_ok(status)) {
            emit sigUploaded(false, file);
            return;
        }
        oss_list_part_content_t *listed = nullptr;
        aos_list_for_each_entry(oss_list_part_content_t, listed, &params->part_list, node)
        {
            oss_complete_part_content_t *entry = oss_create_complete_part_content(kit.pool);
            entry->part_number = listed->part_number;
            entry->etag = listed->etag;
            aos_list_add_tail(&entry->node, &completeParts);
        }
        if (!params->truncated)
            break;
        // A truncated page must move the marker on, or the listing would never end.
        const QByteArray marker(params->next_part_number_marker.data, params->next_part_number_marker.len);
        if (marker.isEmpty() || marker == QByteArray(params->part_number_marker.data, params->part_number_marker.len)) {
            emit sigUploaded(false, file);
            return;
        }
        params->part_number_marker = params->next_part_number_marker;
    }

    status = oss_complete_multipart_upload(kit.options, &kit.bucket, &kit.object, &uploadIdString, &completeParts,
                                           completeHeaders, &respHeaders);
    if (aos_status_is_ok(status)) {
        qDebug().noquote() << QStringLiteral("Complete multipart upload from file succeeded upload id:")
                                  + QString::fromUtf8(id);
        emit sigUploaded(true, file);
    } else {
        emit sigUploaded(false, file);
    }
}

void OssUploadWorker::abortUpload()
{
    KitRun kit(m_ossInfo, m_file);
    if (!kit.pool)
        return;
    const QByteArray id = uploadId();
    aos_string_t uploadIdString;
    aos_str_set(&uploadIdString, id.constData());
    aos_table_t *respHeaders = nullptr;
    aos_status_t *status = oss_abort_multipart_upload(kit.options, &kit.bucket, &kit.object, &uploadIdString,
                                                      &respHeaders);
    if (aos_status_is_ok(status)) {
        CoreKit::Instance()->logMsg(QStringLiteral("Abort multipart upload succeeded"), QStringLiteral("OssUploadWorker"));
        qDebug().noquote() << QStringLiteral("Abort multipart upload succeeded, upload id:") + QString::fromUtf8(id);
    } else {
        CoreKit::Instance()->logMsg(QStringLiteral("Abort multipart upload failed"), QStringLiteral("OssUploadWorker"));
    }
}
