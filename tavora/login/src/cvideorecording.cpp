/*
 * Draws a bar with a one-second clock that counts up to the scheduled end of class and then starts
 * again from zero as overtime. startClock turns the end time and the server offset into
 * m_remaining, and onTick compares m_count with it. m_over picks the sentence and travels with
 * sig_sendClassOver. The bar's width is settled in paintEvent, since it depends on the measured
 * text.
 */
#include "cvideorecording.h"

#include "clocktext.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>

#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

ButtonIcon *buttonIcon(const QString &text)
{
    return ButtonIcon::makeIcon(QStringLiteral(":/res/classoverbtn.png"), 45, 24, QPoint(0, 0), text, QPoint(0, 0), 10,
                                45, 22, QColor(207, 98, 0, 255), true, false);
}

} // namespace

CVideoRecording::CVideoRecording(qint64 endTime, qint64 serverOffsetMs, QWidget *parent)
    : QWidget(parent)
    , m_endTime(endTime)
    , m_serverOffsetMs(serverOffsetMs)
{
    m_pBackground = new QPixmap(QStringLiteral(":/res/classover.png"));
    resize(m_pBackground->size());

    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CVideoRecording::onTick);
    // Needs m_pTimer, so it can only follow the timer's creation.
    startClock();

    m_pRecordingIcon = new QLabel(this);
    m_pRecordingIcon->setPixmap(QPixmap(QStringLiteral(":/res/recordingicon.png")));
    m_pRecordingIcon->adjustSize();
    m_pRecordingIcon->move(8, 11);
    m_pRecordingIcon->show();

    m_pButton = new ClickableLabel(this, false);
    const QString text = tr("classover");
    m_pButton->setIcons(buttonIcon(text), buttonIcon(text), buttonIcon(text), nullptr, nullptr, nullptr, nullptr);
    connect(m_pButton, &ClickableLabel::click, this, &CVideoRecording::slot_classOverClicked);
    m_pButton->move(width() - m_pButton->width() - 3, 3);
    m_pButton->show();
}

CVideoRecording::~CVideoRecording()
{
    delete m_pBackground;
}

// Starts the count from zero again, also when called through startAndShow, but leaves m_over as it
// is: a bar that was in overtime counts overtime again.
void CVideoRecording::startClock()
{
    // The offset is local minus server, so subtracting it gives server time. With the local clock
    // at 705 s and an offset of 5000 ms the server is at 700 s; an end at 1000000 ms then leaves
    // 300 s. An end already past is clamped to 0.
    const qint64 serverNow = qint64(QDateTime::currentDateTime().toSecsSinceEpoch()) - m_serverOffsetMs / 1000;
    m_remaining = int(std::max<qint64>(0, m_endTime / 1000 - serverNow));
    m_count = 0;
    update();
    m_pTimer->start(1000);
}

void CVideoRecording::stopAndHide()
{
    m_pTimer->stop();
    hide();
}

void CVideoRecording::startAndShow()
{
    startClock();
    show();
}

void CVideoRecording::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

QString CVideoRecording::text() const
{
    return (m_over ? tr("video recording, already over class for") : tr("video recording, already in class for"))
           + m_timeText;
}

void CVideoRecording::onTick()
{
    // With 300 s remaining, tick 300 shows 00:05:00 and tick 301 switches to overtime and shows
    // 00:00:01. With 0 remaining the first tick switches. Comparing for equality is enough because
    // the count grows by one and is reset together with m_remaining.
    if (m_count == m_remaining && !m_over) {
        m_over = true;
        m_count = 0;
    }
    ++m_count;
    // 3725 seconds gives 01:02:05.
    m_timeText = classclock::part(m_count / 3600) + QLatin1Char(':') + classclock::part((m_count % 3600) / 60)
                 + QLatin1Char(':') + classclock::part(m_count % 60);
    update();
}

void CVideoRecording::slot_classOverClicked()
{
    emit sig_sendClassOver(m_over);
}

void CVideoRecording::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString shown = text();
    const int textWidth = painter.fontMetrics().horizontalAdvance(shown);
    // The bar follows its text: a longer text (or translation) widens it.
    const int newWidth = textWidth + m_pButton->width() + 25;
    // Resizing asks for another paint, so it is done only when the width really differs; otherwise
    // painting would keep triggering itself. The picture is loaded anew before scaling, so
    // repeated changes do not blur it.
    if (newWidth != width()) {
        resize(newWidth, height());
        m_pButton->move(newWidth - m_pButton->width() - 3, 3);
        *m_pBackground = QPixmap(QStringLiteral(":/res/classover.png"))
                             .scaled(newWidth, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    painter.drawPixmap(rect(), *m_pBackground);
    painter.drawText(QRect(20, 0, textWidth, 30), Qt::AlignLeft | Qt::AlignVCenter, shown);
}
