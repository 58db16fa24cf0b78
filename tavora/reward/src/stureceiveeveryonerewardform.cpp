// The student's pop-up of a reward for everyone: the countdown, the receive and the opening.
#include "stureceiveeveryonerewardform.h"

#include "animatedctrl.h"
#include "stureceiveindividualrewardform.h"
#include "yellowbutton.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/kxmaskingctrl.h>

namespace {

// The screen mask of the window the form was opened over (the main window's, which the mask
// widget belongs to); none when there is neither.
KXMaskingCtrl *maskOver(QWidget *form)
{
    QWidget *parent = form->parentWidget();
    return KXMaskingCtrl::getInstance(parent ? parent->window() : nullptr);
}

} // namespace

StuReceiveEveryoneRewardForm::StuReceiveEveryoneRewardForm(QString teacherId, int rewardCount, QWidget *parent)
    : SmallPopBaseForm(parent, false, false, true, true)
    , m_strTeacherId(teacherId)
    , m_nRewardCount(rewardCount)
{
    resize(400, 510);
    // The bottle drops and then waits, looping, inside this form.
    m_pBottle = new StuReceiveIndividualRewardForm(QString(), 0, this, false, true, 1, true);
    m_pBottle->setWindowFlags(Qt::Widget);
    m_pBottle->move(0, 0);
    m_pBottle->startAnimation();
    m_pBottle->QWidget::show();

    m_timer.setTimerType(Qt::PreciseTimer); // a second a tick, not 5 % less
    connect(&m_timer, &QTimer::timeout, this, &StuReceiveEveryoneRewardForm::onTimeout);
    m_timer.start(TickMs);

    m_pReceiveButton = yellowbutton::make(this, tr("receive(10s)"));
    m_pReceiveButton->move(198, 476);
    connect(m_pReceiveButton, &ClickableLabel::click, this, &StuReceiveEveryoneRewardForm::onReceiveClicked);
    if (parent && isWindow())
        move(parent->window()->geometry().center() - rect().center());
}

StuReceiveEveryoneRewardForm::~StuReceiveEveryoneRewardForm()
{
    if (KXMaskingCtrl *mask = KXMaskingCtrl::getInstance(nullptr))
        mask->hideMasking(this);
}

void StuReceiveEveryoneRewardForm::onTimeout()
{
    if (m_nCountdown == -1) {
        finish();
        return;
    }
    if (KXMaskingCtrl *mask = maskOver(this))
        mask->showMasking(this);
    yellowbutton::setCaption(m_pReceiveButton, tr("receive") + QStringLiteral("(") + QString::number(m_nCountdown) + QStringLiteral("s)"));
    m_pReceiveButton->repaint();
    --m_nCountdown;
}

void StuReceiveEveryoneRewardForm::onReceiveClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("StuReceiveEveryoneRewardForm::onReceiveClicked"),
                                           QStringLiteral("StuReceiveEveryoneRewardForm::m_pReceiveButton BtnClicked ")});
    // A second click while the pass runs on waits for the same pass end.
    if (!m_afterPass)
        m_afterPass = connect(m_pBottle, &StuReceiveIndividualRewardForm::curPlayLoopFinished, this,
                              &StuReceiveEveryoneRewardForm::afterReceived);
}

void StuReceiveEveryoneRewardForm::afterReceived()
{
    disconnect(m_afterPass);
    m_afterPass = {};
    const QPoint at = pos();
    KXMaskingCtrl *mask = maskOver(this);
    QWidget *maskWidget = mask ? mask->getMaskWidget() : nullptr;
    finish();
    // The opening with the count; the deletion this close asked for waits for this loop's end.
    AnimatedCtrl opening(new StuReceiveIndividualRewardForm(QString(), m_nRewardCount, maskWidget, true, true, 2, false));
    opening.play(at);
    emit recevieClick(m_strTeacherId, m_nRewardCount);
}

void StuReceiveEveryoneRewardForm::finish()
{
    m_timer.stop();
    m_pBottle->hide();
    close();
    if (KXMaskingCtrl *mask = KXMaskingCtrl::getInstance(nullptr))
        mask->hideMasking(this);
}

void StuReceiveEveryoneRewardForm::paintEvent(QPaintEvent *)
{
    // Nothing but the bottle and the button over the screen mask.
}
