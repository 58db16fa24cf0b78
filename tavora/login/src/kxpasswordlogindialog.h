// The login with phone number and password, the remembered account and the automatic-login box.
#pragma once

#include "kxbaselogindialog.h"

// The automatic-login box, its "auto login" text and the link to the code dialog exist for the
// student client (client type 1) only.
class KXPasswordLoginDialog : public KXBaseLoginDialog
{
    Q_OBJECT

public:
    explicit KXPasswordLoginDialog(bool unused = false, QWidget *parent = nullptr);

    // Trims both fields; when neither is empty, hides the dialog and emits checkNamePwd.
    void doLogin() override;

    QString getPassword() const;
    void clearInputs();
    bool isAutoLoginChecked() const;
    void setAutoLoginChecked(bool checked);
    // The saved account of the student client: with "isAutoLogin" set, the saved account that
    // sorts first and its password (kept enciphered under key text 2) fill the fields.
    void loadSavedAccount();

signals:
    void checkNamePwd(QString account, QString password);
    void clickUseVerficationButton();

private:
    void onAutoLoginClick();
    void onForgetPassword();

    KXLineEdit *m_pPassword = nullptr;
    ClickableLabel *m_pAutoLogin = nullptr; // student client only
    ClickableLabel *m_pVerificationLogin = nullptr;
    bool m_student;
};
