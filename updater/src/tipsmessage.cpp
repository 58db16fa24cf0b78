// The updater's message box.
#include "tipsmessage.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>

namespace {
const QSize TipsSize(300, 200);
}

TipsMessage::TipsMessage(const QString &text)
    : QMessageBox(QMessageBox::Warning, tr("Tips"), text, QMessageBox::Ok)
{
    setDefaultButton(QMessageBox::Ok);
    // The modality first: setting it recomputes the window flags.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFixedSize(TipsSize);
}

// A message box fits itself to its text when it is shown and whenever its layout changes; this
// one keeps its fixed size and wraps the text inside it instead.
bool TipsMessage::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        return QDialog::event(event);
    return QMessageBox::event(event);
}

void TipsMessage::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    if (auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        label->setWordWrap(true);
    setFixedSize(TipsSize);
}

void showTipsMessage(const QString &text)
{
    // One line a message: its line breaks written as "\n".
    qDebug().noquote() << "updater: tips:" << QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    TipsMessage box(text);
    box.exec();
}
