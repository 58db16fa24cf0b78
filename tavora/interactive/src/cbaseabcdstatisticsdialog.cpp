/*
 * Drives a vote's window from one timer: each tick asks for results by signal and then moves the
 * clock on, while the results themselves are handed to the two virtual operations, which are empty
 * here. The end and close buttons share one spot and are shown one after the other. A signal's
 * receiver may delete the dialog, so the slots check a QPointer before they touch a member again.
 */
#include "cbaseabcdstatisticsdialog.h"

#include "votebuttons.h"
#include "voterules.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

QLabel *whiteLabel(QWidget *parent, int pointSize, const QString &text, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(QFont(totalcommon::getDefaultFontFamily(), pointSize));
    label->setPalette(totalcommon::getPalette(Qt::white));
    // Set before the text, so that markup characters in it are shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace

CBaseABCDStatisticsDialog::CBaseABCDStatisticsDialog(int nVoteType, QWidget *parent)
    : CBaseBluePopupDialog(parent)
    , m_pTimeLabel(whiteLabel(this, 14, voterules::elapsedText(0), "m_pTimeLabel"))
    , m_pPersonsLabel(whiteLabel(this, 12, tr("answerpersons") + QStringLiteral(":0"), "m_pPersonsLabel"))
    , m_pEndBtn(votebuttons::blueButton(this, tr("endvote"), QStringLiteral("m_pEndBtn")))
    , m_pCloseVoteBtn(votebuttons::blueButton(this, tr("close"), QStringLiteral("m_pCloseVoteBtn")))
    , m_nVoteType(nVoteType)
    , m_pQueryTimer(new QTimer(this))
{
    m_pTimeLabel->adjustSize();
    m_pTimeLabel->move(110, 50);
    m_pPersonsLabel->setFixedWidth(140);
    m_pPersonsLabel->move(340, 52);
    m_pEndBtn->move(205, 265);
    m_pCloseVoteBtn->move(205, 265);
    m_pCloseVoteBtn->hide();
    connect(m_pEndBtn, &ClickableLabel::click, this, &CBaseABCDStatisticsDialog::slot_endBtnClicked);
    connect(m_pCloseVoteBtn, &ClickableLabel::click, this, &CBaseABCDStatisticsDialog::slot_closeBtnClicked);

    m_pQueryTimer->setObjectName(QStringLiteral("m_pQueryTimer"));
    connect(m_pQueryTimer, &QTimer::timeout, this, &CBaseABCDStatisticsDialog::slot_queryTick);
    // The first query goes out a second after construction, not at once.
    m_pQueryTimer->start(1000);
}

void CBaseABCDStatisticsDialog::updateResult(Context *, bool)
{
}

void CBaseABCDStatisticsDialog::applyResultMap(ResultMap, bool)
{
}

int CBaseABCDStatisticsDialog::voteType() const
{
    return m_nVoteType;
}

bool CBaseABCDStatisticsDialog::isQuerying() const
{
    return m_pQueryTimer->isActive();
}

void CBaseABCDStatisticsDialog::stopQuerying()
{
    m_pQueryTimer->stop();
}

void CBaseABCDStatisticsDialog::slot_queryTick()
{
    QPointer<CBaseABCDStatisticsDialog> self(this);
    emit sig_sendVoteQueryRes();
    if (!self)
        return;
    // Counts ticks, not wall time: three ticks show as 3 seconds, and ticks missed while the event
    // loop is blocked are not made up.
    ++m_nElapsedSeconds;
    m_pTimeLabel->setText(voterules::elapsedText(m_nElapsedSeconds));
    m_pTimeLabel->adjustSize();
}

void CBaseABCDStatisticsDialog::slot_endBtnClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("CBaseABCDStatisticsDialog::slot_endBtnClicked"),
                                           QStringLiteral("CBaseABCDStatisticsDialog::m_pEndBtn BtnClicked ")});
    // Swapped before the signal, so its receivers already find the close button in place.
    m_pEndBtn->hide();
    m_pCloseVoteBtn->show();
    QPointer<CBaseABCDStatisticsDialog> self(this);
    emit sig_sendVoteStopRes(m_nVoteType);
    if (!self)
        return;
    m_pQueryTimer->stop();
    m_pTimeLabel->hide();
}

void CBaseABCDStatisticsDialog::slot_closeBtnClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("CBaseABCDStatisticsDialog::slot_closeBtnClicked"),
                                           QStringLiteral("CBaseABCDStatisticsDialog::m_pCloseVoteBtn BtnClicked ")});
    QPointer<CBaseABCDStatisticsDialog> self(this);
    // Sent while the dialog is still visible; an owner that deletes it here ends the slot at the
    // check below.
    emit sig_sendClose();
    if (!self)
        return;
    m_pQueryTimer->stop();
    hide();
}

// Reporting from the hide event covers the frame's own close button and an owner's hide() as well
// as the close button here. The base handler runs after the signal, so the dialog must outlive
// that signal's receivers.
void CBaseABCDStatisticsDialog::hideEvent(QHideEvent *event)
{
    // A window system's hide (the main window minimised) leaves the vote running.
    if (!event->spontaneous())
        emit sig_moduleInOperation(FunctionModuleStatus::AnswerQuestion, false);
    CBaseBluePopupDialog::hideEvent(event);
}
