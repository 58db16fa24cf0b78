/*
 * Carries an accepted update from the first request to the hand-over. start shows the progress
 * form and picks the whole or the increment package; both go through download and onFinished,
 * which checks the MD5, writes the file, unpacks it, has the folder's signature and digests
 * checked and then shows the finished form. The offer must be set and the progress form created
 * before start. m_bCancelled makes the reply handlers ignore what arrives after the user's cancel,
 * and m_pUpdatingForm turns null once the form is gone, so it is tested before use.
 */
#include "updatedownload.h"

#include "onupdatingform.h"
#include "updatfinishform.h"

#include <packagecheck/packagecheck.h>
#include <packagecheck/updatejournal.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/httpsrequest.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/systemutils.h>
#include <corekit/totalcommon.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QSettings>
#include <QUrl>

namespace {

// The key must match the ini file letter for letter, or the folder falls back to the default name.
const QString UpdateFolderKey = QStringLiteral("/http/update-forder");
const QString ServiceDomainKey = QStringLiteral("/http/domain");
const QString UpdateHostsKey = QStringLiteral("/http/update-hosts");
const QString DefaultUpdateFolder = QStringLiteral("update");
// The reports give UpdateMediator as the class although the work is done here, so a search through
// them has to use these names.
const QString UnCompressFunction = QStringLiteral("UpdateMediator::unCompressPackage");

void reportFlag(const QString &function, const QString &result)
{
    CoreKit::Instance()->report(QStringLiteral("FLAG"),
                                {{QStringLiteral("function"), function}, {QStringLiteral("result"), result}});
}

// Turns a verdict into the report's text; the file is added only when the verdict names one, as in
// "package check failed: wrong digest a.dll". The switch has no default, so a compiler can warn
// when a new failure has no text.
QString checkFailure(const packagecheck::Verdict &verdict)
{
    using packagecheck::Failure;
    QString what;
    switch (verdict.failure) {
    case Failure::None: what = QStringLiteral("none"); break;
    case Failure::PublicKey: what = QStringLiteral("no usable public key"); break;
    case Failure::MissingSignature: what = QStringLiteral("no signature"); break;
    case Failure::MissingManifest: what = QStringLiteral("no manifest"); break;
    case Failure::WrongSignature: what = QStringLiteral("wrong signature"); break;
    case Failure::MalformedManifest: what = QStringLiteral("malformed manifest"); break;
    case Failure::UnlistedFile: what = QStringLiteral("unlisted file"); break;
    case Failure::MissingFile: what = QStringLiteral("missing file"); break;
    case Failure::WrongDigest: what = QStringLiteral("wrong digest"); break;
    }
    return QStringLiteral("package check failed: ") + what
           + (verdict.file.isEmpty() ? QString() : QStringLiteral(" ") + verdict.file);
}

} // namespace

UpdateFolders UpdateFolders::ofThisProgram()
{
    return {totalcommon::applicationFolder(), QCoreApplication::applicationDirPath()};
}

UpdateDownload::UpdateDownload(HTTPSRequest *request, const UpdateFolders &folders, QObject *parent)
    : QObject(parent)
    , m_pRequest(request)
    , m_folders(folders)
    , m_strUpdateFolder(CoreKit::Instance()->globalSettings()->value(UpdateFolderKey).toString())
{
    if (m_strUpdateFolder.isEmpty())
        m_strUpdateFolder = DefaultUpdateFolder;
}

UpdateDownload::~UpdateDownload()
{
    // The form has no parent to delete it. If it has already deleted itself, the QPointer is null
    // and this does nothing.
    delete m_pUpdatingForm;
}

QString UpdateDownload::updateFolder() const
{
    return m_folders.appFolder + QLatin1Char('/') + m_strUpdateFolder;
}

QString UpdateDownload::installedUpdater() const
{
    return m_folders.installFolder + QLatin1Char('/') + totalcommon::programFileName(ProgramName::UpdaterExe);
}

// -- the progress form -----------------------------------------------------------------------

void UpdateDownload::createUpdatingForm(bool smart)
{
    if (m_pUpdatingForm) {
        // Cut from its receivers first, so the old form can't start a cancel question while it
        // goes away.
        m_pUpdatingForm->disconnect();
        delete m_pUpdatingForm;
    }
    m_pUpdatingForm = new OnUpdatingForm(smart, nullptr, true);
    connect(m_pUpdatingForm, &OnUpdatingForm::closeBtnClicked, this, &UpdateDownload::askCancel);
}

void UpdateDownload::start(int size)
{
    if (m_pUpdatingForm) {
        // The offer's size serves as the total until onProgress brings the one the network reply
        // reports.
        m_pUpdatingForm->setTotal(size);
        m_pUpdatingForm->setProgress(0);
        m_pUpdatingForm->show(true);
    }
    if (m_offer.smartUpdate)
        downLoadIncrementUpdatePackage();
    else
        downLoadInstallExe();
}

void UpdateDownload::closeUpdatingForm()
{
    // Taken into a local first: whatever the closing sets off finds no form left to close a second
    // time.
    OnUpdatingForm *form = m_pUpdatingForm;
    m_pUpdatingForm = nullptr; // forgotten before it closes (and deletes itself)
    if (form)
        form->close();
}

// -- the downloads ---------------------------------------------------------------------------

void UpdateDownload::downLoadInstallExe()
{
    download(Kind::Whole);
}

void UpdateDownload::downLoadIncrementUpdatePackage()
{
    if (m_pUpdatingForm)
        m_pUpdatingForm->setStatusText(tr("updating files package is downloading..."));
    download(Kind::Increment);
}

// The common path of both packages; kind picks the address here and the checksum in onFinished. An
// empty address, one that is not allowed and a request without a reply each end in sig_failed with
// nothing connected, so onFinished doesn't run for them.
void UpdateDownload::download(Kind kind)
{
    const bool whole = kind == Kind::Whole;
    const QString function = whole ? QStringLiteral("UpdateMediator::downLoadInstallExe")
                                   : QStringLiteral("UpdateMediator::downLoadIncrementUpdatePackage");
    const QString url = whole ? m_offer.installerUrl : m_offer.packageUrl;
    if (url.isEmpty()) {
        reportFlag(function, whole ? QStringLiteral("installing whole exe download url is empty")
                                   : QStringLiteral("increment update package url is empty"));
        emit sig_failed();
        return;
    }
    // Downloaded code comes over https from the service's own hosts only.
    if (!isUpdateAddress(url)) {
        reportFlag(function, whole ? QStringLiteral("installing whole exe download url is not allowed")
                                   : QStringLiteral("increment update package url is not allowed"));
        emit sig_failed();
        return;
    }
    QNetworkReply *reply = m_pRequest->requestUrlByGet(url, true);
    if (!reply) {
        emit sig_failed();
        return;
    }
    // With this object as the context, both connections end when it is destroyed, even if the
    // reply lives on.
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, reply](qint64 received, qint64 total) { onProgress(reply, received, total); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, kind] { onFinished(reply, kind); });
}

void UpdateDownload::onProgress(QNetworkReply *reply, qint64 received, qint64 total)
{
    if (m_bCancelled || !m_pUpdatingForm)
        return; // cancelled, or a failure has closed the form already
    m_pUpdatingForm->setTotal(int(total));
    // The mediator answers sig_failed by closing the progress form, so the next call returns at
    // the top and a failing reply doesn't signal again with each step.
    if (reply->error() != QNetworkReply::NoError)
        emit sig_failed();
    else
        m_pUpdatingForm->setProgress(int(received + m_nDownloadedBytes));
}

// Takes the reply through its stages in a fixed order: network error, MD5, writing, unpacking with
// the package check, finished form. The first stage that fails ends it with sig_failed, and the
// finished form is reached only when all have passed.
void UpdateDownload::onFinished(QNetworkReply *reply, Kind kind)
{
    // Not deleted at once, because the reply is the sender of the signal being handled. Placed
    // before the cancel test, it covers that return too.
    reply->deleteLater();
    if (m_bCancelled)
        return;
    const bool whole = kind == Kind::Whole;
    const QString handler = whole ? QStringLiteral("UpdateMediator::onInstallExeFinished")
                                  : QStringLiteral("UpdateMediator::onIncrementPackageFinished");
    if (reply->error() != QNetworkReply::NoError) {
        CoreKit::Instance()->report(
            QStringLiteral("FLAG"),
            {{QStringLiteral("function"), handler},
             {QStringLiteral("result"), QStringLiteral("failed")},
             {QStringLiteral("errorcode"), int(reply->error())},
             {QStringLiteral("statuscode"), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()}});
        emit sig_status(2);
        emit sig_failed();
        return;
    }
    const QString name = updaterules::fileNameFromUrl(whole ? m_offer.installerUrl : m_offer.packageUrl);
    const QByteArray bytes = reply->readAll();
    disconnect(reply, nullptr, this, nullptr);
    // Tested on the bytes in memory, so a download with the wrong checksum is never written to the
    // update folder.
    if (!updaterules::checkMd5(bytes, whole ? m_offer.installerMd5 : m_offer.packageMd5)) {
        reportFlag(handler, whole ? QStringLiteral("the md5 of download install whole exe is wrong") : QStringLiteral("wrong"));
        emit sig_status(2);
        emit sig_failed();
        return;
    }
    m_nDownloadedBytes += bytes.size();
    QDir().mkpath(updateFolder());
    const QString package = updateFolder() + QLatin1Char('/') + name;
    QFile file(package);
    // A file that cannot be written shows in the unpacking that follows.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
        file.close();
    }
    // The archive lies in the same folder it is unpacked into.
    if (!unCompressPackage(package, updateFolder())) {
        emit sig_failed();
        return;
    }
    if (m_pUpdatingForm) {
        m_pUpdatingForm->setProgress(int(m_nDownloadedBytes));
        closeUpdatingForm();
    }
    // Status 1 goes out only when the package has been unpacked and has passed its check.
    emit sig_status(1);
    showFinishForm(kind);
}

// -- the package ------------------------------------------------------------------------------

bool UpdateDownload::unCompressPackage(const QString &strPackageName, const QString &strDesFolder)
{
    if (!totalcommon::doUncompress(strPackageName, strDesFolder)) {
        reportFlag(UnCompressFunction, QStringLiteral("error"));
        return false;
    }
    // The archive has to be gone before the package check, which goes through this same folder and
    // has a failure for files that the manifest doesn't list.
    QFile::remove(strPackageName);
    // The default filter: "." and ".." are there unless the folder is missing or unreadable.
    const QStringList entries =
        QDir(strDesFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Unsorted);
    if (entries.isEmpty()) {
        reportFlag(UnCompressFunction, QStringLiteral("updater package is empty"));
        QDir(strDesFolder).removeRecursively();
        return false;
    }
    // Nothing of the package is put in place or started before its signature and digests hold.
    if (!checkPackage(strDesFolder))
        return false;
    const QString updaterName = totalcommon::programFileName(ProgramName::UpdaterExe);
    // Without an updater in the package nothing is swapped: the installed one stays and does the
    // hand-over. The other files wait in the folder.
    if (!entries.contains(updaterName))
        return true;
    const QString installed = installedUpdater();
    const QString backup = installed + FileName::BackupSign;
    // QFile::rename doesn't overwrite, so a backup left by an earlier update would make this fail;
    // restoreUpdaterBackup settles that before each check.
    if (!QFile::rename(installed, backup)) {
        reportFlag(UnCompressFunction, QStringLiteral("rename updater.exe failed"));
        QDir(strDesFolder).removeRecursively();
        return false;
    }
    const QString source = strDesFolder + QLatin1Char('/') + updaterName;
    // QFile::copy doesn't overwrite either; it works because the rename has just freed the
    // installed name.
    if (QFile::copy(source, installed)) {
        // The backup is left in place after a success. If it is still there at the next check,
        // restoreUpdaterBackup puts the old updater back.
        QFile::remove(source);
        return true;
    }
    reportFlag(UnCompressFunction, QStringLiteral("copy updater.exe failed"));
    // Anything standing under the installed name would stop the rename, so it is removed before
    // the backup returns.
    QFile::remove(installed);
    QFile::rename(backup, installed);
    QDir(strDesFolder).removeRecursively();
    return false;
}

// Passes or destroys: a folder that fails is removed whole, so none of its files are left for a
// later step to use.
bool UpdateDownload::checkPackage(const QString &folder)
{
    const QString iniFile = m_folders.appFolder + QLatin1Char('/') + FileName::Ini;
    const packagecheck::Verdict verdict = packagecheck::checkPackage(
        folder, packagecheck::publicKeyFile(iniFile, m_folders.installFolder), m_folders.installFolder);
    if (verdict.passed())
        return true;
    reportFlag(UnCompressFunction, checkFailure(verdict));
    QDir(folder).removeRecursively();
    // Only the status is sent here. sig_failed follows from onFinished once the false has come
    // back through unCompressPackage.
    emit sig_status(2);
    return false;
}

// -- the user's side ----------------------------------------------------------------------------

void UpdateDownload::askCancel()
{
    QPointer<KXConfirmDialog> dialog = new KXConfirmDialog(
        m_pUpdatingForm, tr("Tips"),
        m_offer.smartUpdate ? tr("updating now, confirm to cancel?") : tr("download now, confirm to cancel?"),
        KXConfirmDialog::OkCancelButton, true, KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), true,
        nullptr);
    // exec runs an event loop in which the download goes on, so the form may be gone and the
    // download over by the time it returns. That is why the state is tested again below.
    const int result = dialog->exec();
    // Closed by a button it deletes itself; an exec ended otherwise leaves it to us.
    if (dialog)
        dialog->deleteLater();
    // Only the confirming button cancels: the question also goes when the download ends meanwhile
    // (its progress form, the question's parent, is closed), which is no answer.
    if (result != PopupDialog::Ok || m_bCancelled)
        return;
    if (m_pUpdatingForm)
        m_pUpdatingForm->hide();
    // Set before the folder is removed and the signal sent, so a reply that finishes later returns
    // early in onFinished and doesn't write the package again.
    m_bCancelled = true;
    removeUpdateFolder();
    emit sig_cancelled();
}

// Offers the hand-over; the two kinds differ in what closing the form means.
void UpdateDownload::showFinishForm(Kind kind)
{
    auto *form = new UpdatFinishForm(m_offer.smartUpdate, nullptr);
    if (kind == Kind::Whole) {
        // The whole package is checked and handed to the updater as the increment is: nothing
        // downloaded runs unchecked.
        connect(form, &UpdatFinishForm::oPenAppAfterUpdateSuccess, this, [this, form] {
            form->close();
            emit sig_startUpdater(true);
        });
        // Closing declines the installation: the user gets the folder with the unpacked package
        // opened, and the mediator lets the program go on.
        connect(form, &PopupDialog::sendClose, this, [this] {
            QDesktopServices::openUrl(QUrl::fromLocalFile(updateFolder()));
            emit sig_finishClosed();
        });
    } else {
        connect(form, &UpdatFinishForm::oPenAppAfterUpdateSuccess, this, [this] { emit sig_startUpdater(true); });
        // Closing doesn't decline an increment. The updater is started all the same, only told not
        // to start the program again.
        connect(form, &PopupDialog::sendClose, this, [this] { emit sig_startUpdater(false); });
    }
    form->raise();
    form->show(true);
}

// -- the update folder ----------------------------------------------------------------------------

bool UpdateDownload::isUpdateAddress(const QString &url)
{
    // The hosts are read from the ini at each call. The function is static so that the mediator
    // can hold the browser's address to the same rule as the downloads.
    QSettings *ini = CoreKit::Instance()->globalSettings();
    return updaterules::isAllowedDownload(url, updaterules::downloadHosts(ini->value(ServiceDomainKey).toString(),
                                                                          ini->value(UpdateHostsKey).toStringList()));
}

void UpdateDownload::removeUpdateFolder()
{
    // An empty name would turn the path into the application folder itself, and this would delete
    // all of it.
    if (!m_strUpdateFolder.isEmpty())
        QDir(updateFolder()).removeRecursively();
}

void UpdateDownload::restoreUpdaterBackup()
{
    packagecheck::recoverInterruptedUpdate(m_folders.appFolder);
    const QString installed = installedUpdater();
    const QString backup = installed + FileName::BackupSign;
    if (!QFileInfo::exists(backup))
        return;
    // Removed first because the rename wouldn't overwrite it. The return above makes sure that the
    // installed updater is deleted only when there is a backup to take its place.
    QFile::remove(installed);
    QFile::rename(backup, installed);
}
