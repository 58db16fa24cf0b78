// Download item snapshots and the save decision (default folder, a given path, or the user's choice).
#include "download.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeType>

namespace cefimpl {

bool DownloadItem::IsInProgress()
{
    return m_item && (m_item->state() == QWebEngineDownloadItem::DownloadInProgress ||
                      m_item->state() == QWebEngineDownloadItem::DownloadRequested);
}

bool DownloadItem::IsComplete()
{
    return m_item && m_item->state() == QWebEngineDownloadItem::DownloadCompleted;
}

bool DownloadItem::IsCanceled()
{
    return m_item && m_item->state() == QWebEngineDownloadItem::DownloadCancelled;
}

int DownloadItem::GetPercentComplete()
{
    if (!m_item || m_item->totalBytes() <= 0)
        return -1;
    return int(m_item->receivedBytes() * 100 / m_item->totalBytes());
}

CefString DownloadItem::GetFullPath()
{
    if (!m_item)
        return CefString();
    return QDir(m_item->downloadDirectory()).filePath(m_item->downloadFileName()).toStdString();
}

CefString DownloadItem::GetURL()
{
    return m_item ? m_item->url().toString().toStdString() : std::string();
}

CefString DownloadItem::GetSuggestedFileName()
{
    return m_item ? m_item->suggestedFileName().toStdString() : std::string();
}

CefString DownloadItem::GetMimeType()
{
    return m_item ? m_item->mimeType().toStdString() : std::string();
}

BeforeDownloadCallback::BeforeDownloadCallback(QWebEngineDownloadItem *item, QWidget *dialogParent)
    : m_item(item), m_dialogParent(dialogParent)
{
}

void BeforeDownloadCallback::Continue(const CefString &downloadPath, bool showDialog)
{
    if (m_expired || m_decided || !m_item)
        return;
    m_decided = true;
    QString target = QString::fromStdString(downloadPath.ToString());
    if (target.isEmpty())
        target = QDir(m_item->downloadDirectory()).filePath(m_item->downloadFileName());
    if (showDialog) {
        // On the heap: the parent view may be destroyed while the dialog runs, and takes the dialog along.
        QPointer<QFileDialog> dialog = new QFileDialog(m_dialogParent, QFileDialog::tr("Save File"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setDirectory(QFileInfo(target).absolutePath());
        dialog->selectFile(QFileInfo(target).fileName());
        const bool accepted = dialog->exec() == QDialog::Accepted;
        if (!dialog)
            return;
        const QStringList chosen = dialog->selectedFiles();
        delete dialog.data();
        if (!accepted || chosen.isEmpty() || !m_item)
            return;
        target = chosen.first();
    }
    const QFileInfo info(target);
    m_item->setDownloadDirectory(info.absolutePath());
    m_item->setDownloadFileName(info.fileName());
    m_item->accept();
    m_accepted = true;
}

} // namespace cefimpl
