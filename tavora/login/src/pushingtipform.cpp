/*
 * Shows a fixed 330 by 250 dialog whose number label counts down and reports through a signal when
 * it reaches the end. startCountDown resets the count, shows the dialog and takes the first step
 * by hand; the timer then calls the same step once a second. The step that finds the count at zero
 * stops the timer, emits the signal and hides the dialog, which stays ready for another start.
 */
#include "pushingtipform.h"

#include <corekit/totalcommon.h>

#include <QLabel>
#include <QPainter>

PushingTipForm::PushingTipForm(QWidget *parent)
    : PopupDialog(false, false, nullptr, parent, false)
{
    setFixedSize(330, 250);
    setModel();
    m_background = QPixmap(QStringLiteral(":/res/reward/reward_back_ground.png"))
                       .scaled(330, 250, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    setTitle(tr("Tips"));

    auto *caption = new QLabel(tr("count down for pushing..."), this);
    caption->setFixedSize(200, 30);
    caption->setFont(totalcommon::getFont(13, 50));
    caption->setAlignment(Qt::AlignCenter);
    caption->move((330 - 200) / 2, 110);

    m_pSecondsLabel = new QLabel(this);
    m_pSecondsLabel->setFixedSize(80, 30);
    m_pSecondsLabel->setAlignment(Qt::AlignCenter);
    m_pSecondsLabel->setFont(totalcommon::getFont(13, 50));
    m_pSecondsLabel->setPalette(totalcommon::getPalette(QColor(QStringLiteral("#CD600B"))));
    m_pSecondsLabel->setText(secondsOf(32));
    m_pSecondsLabel->move((330 - 80) / 2, caption->y() + caption->height() + 30);

    connect(&m_timer, &QTimer::timeout, this, &PushingTipForm::onTimerOut);
}

PushingTipForm::~PushingTipForm() = default;

QString PushingTipForm::secondsOf(int seconds) const
{
    return QString::number(seconds) + tr("second");
}

QString PushingTipForm::secondsText() const
{
    return m_pSecondsLabel->text();
}

void PushingTipForm::startCountDown()
{
    m_countdown = 32;
    show(true);
    activateWindow();
    // Taking a step here puts 31 on the label at once. The tick after 31 seconds shows 0, and the
    // one after 32 seconds finishes.
    onTimerOut();
    m_timer.start(1000);
}

void PushingTipForm::onTimerOut()
{
    if (m_countdown > 0) {
        m_pSecondsLabel->setText(secondsOf(m_countdown - 1));
        --m_countdown;
        return;
    }
    // The timer stops before the signal, so a slot that runs an event loop gets no second finish.
    // The form is still used after the emit, so a slot must leave it alive until this returns.
    m_timer.stop();
    emit pushingCountDownFinished();
    hide();
    m_pSecondsLabel->setText(secondsOf(32));
}

void PushingTipForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(0, 0, m_background);
    if (m_title.isEmpty())
        return;
    painter.setPen(Qt::white);
    painter.setFont(m_titleFont);
    painter.drawText((width() - painter.fontMetrics().horizontalAdvance(m_title)) / 2, 45, m_title);
}
