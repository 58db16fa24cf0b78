// One run of the helper: the task its argument names, ended by the task or by the time limit.
#pragma once

#include <QObject>
#include <QString>

class DownloadFiles;
namespace helper {
struct Task;
}
class QTimer;
class uploadFiles;

// Lives on the main thread. start() dispatches the argument; ended() is the end step, emitted
// once, when the task's end signal comes or the limit passes (the limit timer starts first, so
// it also covers the user's time in the save dialog).
class HelperRun : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultLimitMs = 300000;

    explicit HelperRun(const QString &argument, int limitMs = DefaultLimitMs, QObject *parent = nullptr);
    ~HelperRun() override;

    // True when work started and the event loop is to run until ended(); false when the run is
    // over already (nothing to do, a refused or cancelled choice, a failed preparation).
    bool start();

    // The uploader or downloader that start() made, for a test to look at; null otherwise.
    uploadFiles *uploader() const { return m_pUploader; }
    DownloadFiles *downloader() const { return m_pDownloader; }

signals:
    void ended();

private:
    void end();
    bool startUpload(const helper::Task &task);

    QString m_argument;
    QTimer *m_pLimitTimer;
    uploadFiles *m_pUploader = nullptr;
    DownloadFiles *m_pDownloader = nullptr;
    bool m_ended = false;
};
