// The page-turning bars' common part.
#include <whiteboard/cbasepptoolbar.h>

#include "barpictures.h"

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <QTimer>

namespace {

// Runs the two buttons of a page-turning bar and limits how fast pages turn. Clicks and arrow keys
// both end in turn(), which reports, disables the buttons and emits the signal. Outside hold mode
// a timer enables them again after this delay; in hold mode that is left to the owner. The buttons
// exist only after initializeItems(), which the constructor does not call.
const int ReEnableMs = 500;

} // namespace

CBasePPTToolBar::CBasePPTToolBar(QWidget *parent)
    : QWidget(parent)
{
    barpictures::makeFloating(this);
    resize(175, 105);
    m_pReEnableTimer = new QTimer(this);
    connect(m_pReEnableTimer, &QTimer::timeout, this, &CBasePPTToolBar::reEnable);
}

CBasePPTToolBar::~CBasePPTToolBar() = default;

void CBasePPTToolBar::initializeItems()
{
    m_pPreBtn = new ClickableLabel(this);
    m_pLastBtn = new ClickableLabel(this);
    connect(m_pPreBtn, &ClickableLabel::click, this, &CBasePPTToolBar::slot_leftBtnClicked);
    connect(m_pLastBtn, &ClickableLabel::click, this, &CBasePPTToolBar::slot_rightBtnClicked);
}

void CBasePPTToolBar::slot_leftBtnClicked()
{
    turn("CBasePPTToolBar::m_pPreBtn BtnClicked ", "CBasePPTToolBar::slot_leftBtnClicked",
         &CBasePPTToolBar::sig_leftBtnClicked);
}

void CBasePPTToolBar::slot_rightBtnClicked()
{
    turn("CBasePPTToolBar::m_pLastBtn BtnClicked ", "CBasePPTToolBar::slot_rightBtnClicked",
         &CBasePPTToolBar::sig_rightBtnClicked);
}

void CBasePPTToolBar::turn(const char *button, const char *handler, void (CBasePPTToolBar::*signal)())
{
    barpictures::reportClick(handler, button);
    // Set before the signal goes out, so a directly connected receiver already finds it; turns
    // made with the arrow keys set it too.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(true);
    enableButtons(false);
    emit(this->*signal)();
    // m_hold is read after the signal, so a receiver that switches the mode affects this very
    // turn.
    if (!m_hold)
        m_pReEnableTimer->start(ReEnableMs);
}

void CBasePPTToolBar::reEnable()
{
    // If hold mode was switched on while the timer ran, the buttons stay disabled, but the keys
    // become ready all the same.
    if (!m_hold)
        enableButtons(true);
    m_keyReady = true;
    // A QTimer repeats by default, so it is stopped to fire once per turn.
    m_pReEnableTimer->stop();
}

void CBasePPTToolBar::keyPressed(int key)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return;
    if (!m_hold) {
        if (!m_keyReady)
            return;
        key == Qt::Key_Left ? slot_leftBtnClicked() : slot_rightBtnClicked();
        // reEnable() sets this again, so a key held down turns one page per timer run instead of
        // one per key event.
        m_keyReady = false;
        return;
    }
    if (!m_enabledSinceTurn)
        return;
    // Cleared before the turn, so a receiver that calls setBtnEnabled(true) during the signal
    // leaves it set for the next key.
    m_enabledSinceTurn = false;
    key == Qt::Key_Left ? slot_leftBtnClicked() : slot_rightBtnClicked();
}

void CBasePPTToolBar::setBtnEnabled(bool enabled)
{
    // Only this call lets the next key through in hold mode; setBtnDisabled(false) enables the
    // buttons without doing so.
    if (enabled)
        m_enabledSinceTurn = true;
    enableButtons(enabled);
}

void CBasePPTToolBar::setBtnDisabled(bool disabled)
{
    enableButtons(!disabled);
}

void CBasePPTToolBar::setHoldMode(bool hold)
{
    m_hold = hold;
}

void CBasePPTToolBar::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

void CBasePPTToolBar::enableButtons(bool enabled)
{
    if (m_pPreBtn)
        m_pPreBtn->setEnabled(enabled);
    if (m_pLastBtn)
        m_pLastBtn->setEnabled(enabled);
}
