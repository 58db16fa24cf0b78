// The teacher's dialog that publishes a class notice: a text of at most 40 characters and a link.
#pragma once

#include <corekit/smallpopbaseform.h>

class CRadiusBorderPlainTextEdit;
class ClickableLabel;
class QLabel;

// "finish" is enabled exactly while the text holds more than blanks; it hands the trimmed text
// and the link as typed to the owner and neither hides nor clears the dialog. While the dialog is
// visible the notice module is in operation: the dialog says so by sig_moduleBusy, and its owner
// marks the module.
class CNotificationPub : public SmallPopBaseForm
{
    Q_OBJECT

public:
    explicit CNotificationPub(QWidget *parent);
    ~CNotificationPub() override;

signals:
    void sig_publishNotification(QString strContext, QString strUrl);
    void sig_pubDlgHide();
    // True when the dialog is shown, false when it is hidden.
    void sig_moduleBusy(bool busy);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onFinishClicked();

    QLabel *m_pContextLabel;
    QLabel *m_pUrlLabel;
    CRadiusBorderPlainTextEdit *m_pContextEdit;
    CRadiusBorderPlainTextEdit *m_pUrlEdit;
    ClickableLabel *m_pFinishBtn;
    ClickableLabel *m_pCloseButton;
};
