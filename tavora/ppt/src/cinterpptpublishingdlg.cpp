// The publishing countdown dialog.
#include <ppt/cinterpptpublishingdlg.h>

#include "publishingcountdown.h"

#include <corekit/commonconstants.h>
#include <corekit/totalcommon.h>

#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

namespace {

// In milliseconds. Each tick works out the rest from the clock, so a late tick delays the display
// without adding up.
const int TickInterval = 200;
const int PictureSize = 120;

} // namespace

// With zero or fewer seconds the timer stays idle: the dialog shows the initial text and does not
// time out until restartCountdown gets a positive value.
CInterPptPublishingDlg::CInterPptPublishingDlg(int seconds, QWidget *parent)
    : SmallPopBaseForm(parent, true, false, false, true)
{
    setTitle(tr("publishing"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFont(totalcommon::getFont(15, 60));

    m_nStartTime = QDateTime::currentMSecsSinceEpoch();
    m_nCountdownSeconds = seconds;

    m_pCountdownLabel = new QLabel(this);
    QFont font(UiStyle::DefaultFontFamily);
    font.setPointSize(18);
    m_pCountdownLabel->setFont(font);
    m_pCountdownLabel->setPalette(totalcommon::getPalette(QColor(255, 255, 255)));
    m_pCountdownLabel->setTextFormat(Qt::PlainText);
    m_pCountdownLabel->setText(publishingcountdown::timeText(seconds));
    m_pCountdownLabel->setFixedSize(100, 50);
    m_pCountdownLabel->setAlignment(Qt::AlignCenter);
    m_pCountdownLabel->move((width() - 100) / 2, (height() - 50) / 2);

    m_pTickTimer = new QTimer(this);
    connect(m_pTickTimer, &QTimer::timeout, this, &CInterPptPublishingDlg::slot_tick);
    if (seconds > 0)
        m_pTickTimer->start(TickInterval);
}

CInterPptPublishingDlg::~CInterPptPublishingDlg()
{
    // Gone with its parent without a close: the holder still has to hear of it.
    announceClose();
}

// The label keeps its old text until the next tick; a dialog hidden by a time-out is not shown
// again here.
void CInterPptPublishingDlg::restartCountdown(int seconds)
{
    m_nStartTime = QDateTime::currentMSecsSinceEpoch();
    m_nCountdownSeconds = seconds;
    if (m_pTickTimer && seconds > 0)
        m_pTickTimer->start(TickInterval);
}

void CInterPptPublishingDlg::slot_tick()
{
    const int remaining =
        publishingcountdown::remainingSeconds(m_nCountdownSeconds, m_nStartTime, QDateTime::currentMSecsSinceEpoch());
    if (remaining > 0) {
        m_pCountdownLabel->setText(publishingcountdown::timeText(remaining));
        return;
    }
    // Stopped before the signal, so that a receiver running its own event loop gets no second
    // time-out.
    m_pTickTimer->stop();
    // A receiver may delete the dialog, hence the guard before hide(). Hiding sends no close
    // event, so sendClose does not go out here.
    QPointer<CInterPptPublishingDlg> self(this);
    emit sig_publishtimeout();
    if (self)
        hide();
}

void CInterPptPublishingDlg::onCloseBtnClick()
{
    // Set before close(), whose close event may send sendClose to receivers that read the result.
    m_execResult = Close;
    close();
}

bool CInterPptPublishingDlg::event(QEvent *event)
{
    if (event->type() == QEvent::Show)
        emit sig_moduleInOperation(FunctionModuleStatus::PushingCoursewareQuestionInNormal, true);
    return SmallPopBaseForm::event(event);
}

void CInterPptPublishingDlg::paintEvent(QPaintEvent *event)
{
    // The base paints first, or it would cover the picture; the label, a child widget, lies above
    // both.
    SmallPopBaseForm::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.drawPixmap((width() - PictureSize) / 2, (height() - PictureSize) / 2,
                       QPixmap(QStringLiteral(":/res/countdown_pop.png")));
}

void CInterPptPublishingDlg::closeEvent(QCloseEvent *event)
{
    SmallPopBaseForm::closeEvent(event);
    // If the base refuses the event, the dialog stays open and nothing is announced.
    if (event->isAccepted())
        announceClose();
}

void CInterPptPublishingDlg::announceClose()
{
    if (m_bCloseAnnounced)
        return;
    // Set before the signal: a receiver that closes or deletes the dialog comes back here and must
    // not cause a second sendClose.
    m_bCloseAnnounced = true;
    emit sendClose();
}
