// The frame the two login dialogs share: the card, the account field, the login button and a tip.
#pragma once

#include <corekit/popupdialog.h>

#include <QTimer>

class ClickableLabel;
class KXLineEdit;
class QRegularExpressionValidator;

// A frameless top-level popup of 490 x 480 that does no network work: it checks its fields, hides
// itself and emits a signal (in the subclasses); the login mediator feeds results back. Pressing
// Enter in a field or clicking the login button runs doLogin().
class KXBaseLoginDialog : public PopupDialog
{
    Q_OBJECT

public:
    // The flag is not used.
    KXBaseLoginDialog(bool unused, QWidget *parent);
    ~KXBaseLoginDialog() override;

    // PopupDialog::show with the flag, and a "FLAG" record.
    void show(bool center) override;
    // The login button's action; each dialog checks its own fields.
    virtual void doLogin();

    QString getAccount() const;
    // The text in the tip for 3000 ms; a new tip replaces the one shown and restarts the time.
    void showTip(const QString &text);
    QString tipText() const;
    bool isTipVisible() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // A field of the content panel, at the panel's (x, y), with the fields' colours and font.
    KXLineEdit *makeField(const QString &picture, int x, int y);
    // A white text on the panel that answers clicks (the links and "auto login").
    ClickableLabel *makeTextLabel(const QString &text, const QRect &geometry, Qt::Alignment alignment,
                                  bool pointingHand);

    QWidget *m_pContent = nullptr;       // x 80, y 200, 350 x 490
    KXLineEdit *m_pAccount = nullptr;
    ClickableLabel *m_pLoginBtn = nullptr;
    ClickableLabel *m_pTip = nullptr;
    QTimer m_tipTimer;
    QRegularExpressionValidator *m_pDigits = nullptr; // the account's validator

private slots:
    void onLoginClick();
    void onSendClose();

private:
    QString m_version;
};
