// The local recording of the pushed picture and sound: its folder and file, its start and stop
// through the streaming library, and the notices to the service.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class ScreenRecordProxy;

// Recordings are "<movies folder>/tavora/<live id>/<ms>.flv", ms being the local clock minus the
// clock offset the main program gave (the upload program reads the base name back as that
// number). Two states, idle and recording, changed only by a start or stop that succeeded; a
// begin notice follows a start, an end notice (with the file's size) a stop. Every step is a
// line of the log file (module "pusher"). GUI thread only.
class ScreenRecordManager : public QObject
{
    Q_OBJECT

public:
    ScreenRecordManager();
    ~ScreenRecordManager() override;

    void setLiveId(const QString &liveId);
    // The local clock minus the service's, in milliseconds; the next start uses it.
    void setDiffTimeMsc(qint64 diffTimeMs);
    bool isRecording() const { return m_recording; }

    // False while recording (nothing changes), when the folder cannot be made (or the live id is
    // no plain name) or when the library refuses; the new path and name stay stored then.
    bool startScrrenRecord();
    // False when the library refuses; it stays recording then, so a later stop tries again.
    bool stopScreenRecord();

    // Makes the live id's folder and names the file; false (path and name unchanged) when the
    // live id is no plain name or the folder cannot be made.
    bool createScreenRecordLocation(QString &path, QString &fileName);
    QString generateRecordFileName(const QString &suffix) const;

    // The streaming library's recorder: 0 or less is success.
    int tkStartScreenRecord(const QByteArray &path);
    int tkStopScreenRecord();

    // The current recording's file and path; empty while idle.
    QString fileName() const { return m_fileName; }
    QString filePath() const { return m_filePath; }

    // "<movies folder>/tavora/": the recordings' root, which the upload program scans too.
    static QString recordingsRoot();

private:
    std::unique_ptr<ScreenRecordProxy> m_pRecordProxy;
    bool m_recording = false;
    QString m_liveId;
    QString m_fileName;
    QString m_filePath;
    qint64 m_diffTimeMsc = 0;
};
