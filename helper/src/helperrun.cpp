// The helper's dispatch of its argument and its end step.
#include <helper/helperrun.h>

#include <helper/crashtip.h>
#include <helper/downloadfiles.h>
#include <helper/helpertask.h>
#include <helper/uploadfiles.h>

#include <corekit/commonconstants.h>
#include <corekit/kxconfirmdialog.h>

#include <QDebug>
#include <QTimer>

// The limit counts from construction, not from start(). The timer needs a running event loop to
// fire, but the nested loop of a dialog is enough.
HelperRun::HelperRun(const QString &argument, int limitMs, QObject *parent)
    : QObject(parent), m_argument(argument), m_pLimitTimer(new QTimer(this))
{
    m_pLimitTimer->setSingleShot(true);
    connect(m_pLimitTimer, &QTimer::timeout, this, &HelperRun::end);
    m_pLimitTimer->start(limitMs);
}

HelperRun::~HelperRun() = default;

bool HelperRun::start()
{
    const helper::Task task = helper::parseTask(m_argument);
    bool started = false;
    switch (task.kind) {
    case helper::TaskKind::UploadLog:
    case helper::TaskKind::UploadDump:
    case helper::TaskKind::UploadCrash:
    case helper::TaskKind::UploadOther:
        started = startUpload(task);
        break;
    case helper::TaskKind::Download:
        m_pDownloader = new DownloadFiles(this);
        connect(m_pDownloader, &DownloadFiles::downloadFinished, this, &HelperRun::end);
        // parseTask() gives this kind only to exactly three fields, so both indexes exist.
        started = m_pDownloader->download(task.fields.at(1), task.fields.at(2));
        break;
    case helper::TaskKind::CrashTip: {
        // The message itself may hold the separator, which the split has cut out. Joining
        // everything from the third field on restores it: "a" and "b" become "a<****>b" again.
        const QString text = task.fields.mid(2).join(ProcessProtocol::FieldSeparator);
        KXConfirmDialog *dialog = helper::showCrashTip(task.fields.at(1) == QLatin1String("1"), text);
        connect(dialog, &QObject::destroyed, this, &HelperRun::end);
        started = true;
        break;
    }
    case helper::TaskKind::None:
        break;
    }
    // Otherwise the limit could still emit ended() for a run that start() has reported as over.
    if (!started)
        m_pLimitTimer->stop();
    // The limit can pass inside the save dialog's nested loop. ended() has then been emitted
    // already, and a caller entering its event loop now would wait for it in vain.
    return started && !m_ended;
}

bool HelperRun::startUpload(const helper::Task &task)
{
    const QStringList &fields = task.fields;
    m_pUploader = new uploadFiles(fields.at(1), helper::clientTypeOf(fields.at(2)), fields.at(3), fields.at(4), this);
    // Connected before any upload starts, so that even an early response ends the run.
    connect(m_pUploader, &uploadFiles::recevieResponce, this, &HelperRun::end);
    switch (task.kind) {
    case helper::TaskKind::UploadLog:
        qDebug() << "helper -----pUploader->uploadLog()";
        m_pUploader->setLogFolder(fields.at(5));
        // Any value other than "0" selects copy mode.
        m_pUploader->setUseBackupLog(fields.at(6) != QLatin1String("0"));
        return m_pUploader->uploadLog();
    case helper::TaskKind::UploadDump:
        return m_pUploader->uploadDump();
    case helper::TaskKind::UploadCrash:
        return m_pUploader->uploadCrash();
    default:
        // An upload word elsewhere in the argument: nothing starts, the limit ends the run.
        return true;
    }
}

void HelperRun::end()
{
    m_pLimitTimer->stop();
    if (m_ended)
        return;
    // Set before the signal, so that a slot leading back here cannot emit it twice.
    m_ended = true;
    emit ended();
}
