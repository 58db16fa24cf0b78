// The tip label that deletes itself after a while.
#include <corekit/systemutils.h>

#include <QLabel>
#include <QPoint>
#include <QSize>
#include <QTimer>

namespace totalcommon {

void showAutoClosedTip(const QString &text, QSize size, int msec, QPoint pos, QWidget *parent)
{
    auto *tip = new QLabel(parent);
    tip->setFixedSize(size);
    tip->setAlignment(Qt::AlignCenter);
    tip->setWordWrap(true);
    tip->setStyleSheet(
        QStringLiteral("background-color:rgba(102, 102, 102, 80%);color:#FFFFFF;border-radius:15px; "));
    tip->setTextFormat(Qt::PlainText);
    tip->setText(text);
    tip->move(pos);
    tip->show();
    // The label is the timer's context: a tip deleted with its parent cancels the timer.
    QTimer::singleShot(msec, tip, &QObject::deleteLater);
}

} // namespace totalcommon
