/*
 * Reads what the chat views show and report, and answers their modal dialog from a timer. Resource
 * and button pictures are converted to one format, so a test can compare them directly. The answer
 * comes later, from the event loop: each tick looks for the window with shownWindow() and picks
 * its button by caption().
 */
#include "viewtestsupport.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <testsupport/reportlog.h>
#include <testsupport/widgetprobe.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPixmap>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace viewtest {

QImage picture(const QString &path)
{
    return QPixmap(path).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage shown(const ClickableLabel *button)
{
    return button->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
}

QString caption(const ClickableLabel *button)
{
    const auto *icon = dynamic_cast<const ButtonIcon *>(button->getIcon(ClickableLabel::NormalIcon));
    // A missing icon, or one of another type, gives an empty string, which matches neither button
    // name.
    return icon ? icon->getText() : QString();
}

QList<QString> actions(qint64 mark, const QString &function)
{
    QList<QString> names;
    // A record without the name still adds an empty string, keeping one entry per record.
    for (const QJsonObject &record : reportlog::withFunction(reportlog::since(mark, QStringLiteral("ACTION")), function))
        names << record.value(QStringLiteral("content")).toObject().value(QStringLiteral("actionname")).toString();
    return names;
}

QWidget *shownWindow(const char *className)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->inherits(className))
            return widget;
    }
    return nullptr;
}

void answerConfirmation(bool confirm)
{
    // Timer and clock outlive this call; the handler shares the clock and deletes the timer on
    // either exit.
    auto *poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, confirm] {
        if (QWidget *dialog = shownWindow("KXConfirmDialog")) {
            for (ClickableLabel *button : dialog->findChildren<ClickableLabel *>()) {
                if (caption(button) == (confirm ? QStringLiteral("confirm") : QStringLiteral("cancel"))) {
                    // Stopped before the click, whose handlers may run the event loop: another
                    // tick could click again.
                    poll->stop();
                    poll->deleteLater();
                    widgetprobe::click(button, QPoint(button->width() / 2, button->height() / 2));
                    return;
                }
            }
        }
        if (clock->elapsed() > 20000) {
            ADD_FAILURE() << "no confirmation with that button was shown";
            if (QWidget *dialog = shownWindow("KXConfirmDialog"))
                dialog->hide(); // ends its modal run
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(20);
}

} // namespace viewtest
