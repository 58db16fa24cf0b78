// The login with phone number and SMS code, with the code button's resend countdown.
#pragma once

#include "kxbaselogindialog.h"

class KXVerificationCodeLoginDialog : public KXBaseLoginDialog
{
    Q_OBJECT

public:
    explicit KXVerificationCodeLoginDialog(bool unused = false, QWidget *parent = nullptr);

    // Trims both fields; when neither is empty, hides the dialog and emits loginByVerifiCode.
    void doLogin() override;

    QString getPassword() const; // the code
    void clearInputs();
    // 89 seconds to go, counted every second on the disabled button, which shows "send code" again
    // one second after 0.
    void startResendCountdown();
    void resetSendCodeButton();
    // What the send-code button shows now.
    QString sendCodeText() const;
    bool isSendCodeEnabled() const;

signals:
    void loginByVerifiCode(QString account, QString code);
    void clickSecndMessageButton(QString account);
    void clickUsePasswordButton();

private:
    void onCountdownTick();
    void setSendCodeText(const QString &text);

    KXLineEdit *m_pCode = nullptr;
    ClickableLabel *m_pSendVerificationCode = nullptr;
    ClickableLabel *m_pPasswordLogin = nullptr;
    QTimer *m_pCountdown = nullptr;
    int m_remainingSecs = 89;
    QString m_sendCodeText;
};
