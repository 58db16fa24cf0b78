// The dialog in which the teacher sets the answering time of an interactive courseware question
// before it is published.
#pragma once

#include <corekit/smallpopbaseform.h>

class ClickableLabel;
class QComboBox;

// Window-modal, above the program's other windows, with a title-bar close button. exec() gives
// 0 after "sure", 1 after "Cancel" and 2 after the close button; only "sure" emits. It lives for
// one run: it deletes itself once closed.
class CInterPptTimeSetDlg : public SmallPopBaseForm
{
    Q_OBJECT

public:
    explicit CInterPptTimeSetDlg(QWidget *parent);
    ~CInterPptTimeSetDlg() override;

signals:
    // Minutes (0 to 9) times 60 plus seconds (0 to 50 in tens): 0 to 590, 0 meaning no countdown.
    void sig_InterQuesTimeset(int itime);

private slots:
    void slot_confirmClicked();
    void slot_cancelClicked();

private:
    QComboBox *m_pMinuteBox = nullptr;
    QComboBox *m_pSecondBox = nullptr;
    ClickableLabel *m_pCancelBtn = nullptr;
    ClickableLabel *m_pConfirmBtn = nullptr;
};
