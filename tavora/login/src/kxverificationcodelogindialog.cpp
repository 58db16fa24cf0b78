/*
 * Builds the phone-and-code form on the base dialog's panel and runs the wait between two code
 * requests. A click on the send button only emits a signal with the account; the wait starts when
 * startResendCountdown is called, which disables the button and starts a one-second timer. Each
 * tick rewrites the button's text until the count runs out and resetSendCodeButton restores it.
 * The login follows the same path as in the password dialog: check, hide, emit.
 */
#include "kxverificationcodelogindialog.h"

#include <common/kxlineedit.h>

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>

namespace {

// The first number shown. It appears on the first tick, one second after the start, so the button
// is enabled again after 91 seconds: 90 ticks show 89 down to 0 and the next one resets.
constexpr int CountdownStartSecs = 89;
const QColor SendCodeColor(0, 128, 118);

} // namespace

KXVerificationCodeLoginDialog::KXVerificationCodeLoginDialog(bool unused, QWidget *parent)
    : KXBaseLoginDialog(unused, parent)
    , m_pCountdown(new QTimer(this))
{
    m_pAccount->setPlaceholderText(tr("please input phone number"));

    m_pCode = makeField(QStringLiteral(":/res/login/input_normal_small.png"), 7, 60);
    m_pCode->setObjectName(QStringLiteral("code"));
    m_pCode->setPlaceholderText(tr("please input verification code"));
    m_pCode->setAttribute(Qt::WA_InputMethodEnabled, false);

    m_pSendVerificationCode = new ClickableLabel(m_pContent, false);
    m_pSendVerificationCode->setObjectName(QStringLiteral("m_pSendVerificationCode"));
    ClickableLabel::IconPaths paths;
    paths.normal = QStringLiteral(":/res/login/verification_code_button_normal.png");
    paths.hover = QStringLiteral(":/res/login/verification_code_button_hover.png");
    paths.pressed = QStringLiteral(":/res/login/verification_code_button_press.png");
    m_sendCodeText = tr("send code");
    m_pSendVerificationCode->setTextIconsAndBackGround(
        paths, {0, 0, 106, 46}, {m_sendCodeText, QPoint(0, 0), 10, 106, 40, SendCodeColor}, QString(), nullptr,
        Qt::AlignHCenter);
    m_pSendVerificationCode->setGeometry(187, 60, 106, 46);
    // The button and the code field are both on the panel and start at y 60; raising the button
    // keeps it on top, where it gets the clicks.
    m_pSendVerificationCode->raise();
    connect(m_pSendVerificationCode, &ClickableLabel::click, this, [this] {
        CoreKit::Instance()->logReport_ACTION(
            {QStringLiteral("KXVerificationCodeLoginDialog::m_pSendVerificationCode"),
             QStringLiteral("KXVerificationCodeLoginDialog::m_pSendVerificationCode BtnClicked ")});
        // The button stays enabled after the click until startResendCountdown is called.
        emit clickSecndMessageButton(m_pAccount->text());
    });

    m_pPasswordLogin = makeTextLabel(tr("login by password"), QRect(26, 185, 250, 40), Qt::AlignCenter, true);
    m_pPasswordLogin->setObjectName(QStringLiteral("m_pPasswordLogin"));
    connect(m_pPasswordLogin, &ClickableLabel::click, this, [this] {
        CoreKit::Instance()->logReport_ACTION({QStringLiteral("KXVerificationCodeLoginDialog::m_pPasswordLogin"),
                                               QStringLiteral("KXVerificationCodeLoginDialog::m_pPasswordLogin BtnClicked ")});
        emit clickUsePasswordButton();
    });

    m_pCountdown->setInterval(1000);
    connect(m_pCountdown, &QTimer::timeout, this, &KXVerificationCodeLoginDialog::onCountdownTick);
}

// Text of spaces only is trimmed to nothing and counts as empty, which shows the tip and keeps the
// dialog open.
void KXVerificationCodeLoginDialog::doLogin()
{
    const QString account = m_pAccount->text().trimmed();
    const QString code = m_pCode->text().trimmed();
    if (account.isEmpty() || code.isEmpty()) {
        showTip(tr("phone number or verification code can't be empty!"));
        return;
    }
    hide();
    emit loginByVerifiCode(account, code);
}

QString KXVerificationCodeLoginDialog::getPassword() const
{
    return m_pCode->text();
}

void KXVerificationCodeLoginDialog::clearInputs()
{
    m_pAccount->setText(QString());
    m_pCode->setText(QString());
}

// A call during a running countdown begins again at 89, because starting an active QTimer restarts
// it.
void KXVerificationCodeLoginDialog::startResendCountdown()
{
    m_remainingSecs = CountdownStartSecs;
    m_pCountdown->start();
    m_pSendVerificationCode->setEnabled(false);
}

// Also ends a countdown early, for it stops the timer whatever number is left.
void KXVerificationCodeLoginDialog::resetSendCodeButton()
{
    m_pCountdown->stop();
    m_pSendVerificationCode->setEnabled(true);
    setSendCodeText(tr("send code"));
    repaint();
}

QString KXVerificationCodeLoginDialog::sendCodeText() const
{
    return m_sendCodeText;
}

bool KXVerificationCodeLoginDialog::isSendCodeEnabled() const
{
    return m_pSendVerificationCode->isEnabled();
}

void KXVerificationCodeLoginDialog::onCountdownTick()
{
    // The value -1, not 0, ends the count, so "0s" stays on the button for a full second.
    if (m_remainingSecs == -1) {
        resetSendCodeButton();
        return;
    }
    setSendCodeText(tr("resend") + QStringLiteral("(") + QString::number(m_remainingSecs) + QStringLiteral("s)"));
    repaint();
    --m_remainingSecs;
}

// The text is set for the normal, hover and pressed pictures alike, so it does not change with the
// mouse. The copy in m_sendCodeText is what sendCodeText() returns.
void KXVerificationCodeLoginDialog::setSendCodeText(const QString &text)
{
    m_sendCodeText = text;
    const ClickableLabel::TextInfo info{text, QPoint(0, 0), 10, 106, 40, SendCodeColor};
    for (ClickableLabel::IconType state :
         {ClickableLabel::NormalIcon, ClickableLabel::HoverIcon, ClickableLabel::PressedIcon})
        m_pSendVerificationCode->setText(info, state, true, Qt::AlignCenter);
}
