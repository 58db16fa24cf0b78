// The teacher's vote setting: single or multiple choice, 2 to 6 options, the correct ones marked.
#pragma once

#include <corekit/basemovedialog.h>
#include <corekit/functionmodulestatus.h>

#include <QList>
#include <QSet>

class ClickableLabel;
class QButtonGroup;
class QRadioButton;

// A movable, non-modal frameless window of 368 x 248. Start and close only hide it; the owner
// reuses it through showAndReset. Every show puts the vote module (AnswerQuestion) in operation
// and the close button takes it out: the dialog says so by sig_moduleInOperation and its owner
// enters it in the table of modules. A started vote leaves the module in operation.
class ABCDOpenClassSettingDialog : public BaseMoveDialog
{
    Q_OBJECT

public:
    explicit ABCDOpenClassSettingDialog(QWidget *parent);

    // Shown with no marks; the option count and the mode stay as they were.
    void showAndReset();

signals:
    // nTime: now, in ms since the epoch.
    void sig_startVote(int nCounts, QSet<int> setCorrect, bool bSingle, qlonglong nTime);
    void sendClose();
    void sig_moduleInOperation(FunctionModuleStatus::FuncModuleName module, bool inOperation);

public slots:
    void slot_seletcBtnClicked();
    // 0: single choice, which clears the marks; 1: multiple choice, which keeps them.
    void slot_buttonClicked(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void slot_startBtnClicked();
    void slot_closeBtnClicked();
    void slot_addBtnClicked();
    void slot_minusBtnClicked();
    void appendOption();
    void layoutOptions();
    void showMarks();
    // Without marks the teacher confirms a poll first; true when it may start.
    bool confirmPoll();

    int m_nCounts = 4;
    bool m_bSingle = true;
    QSet<int> m_setCorrect;
    QList<ClickableLabel *> m_listBtns;
    QRadioButton *m_pSingleRadio;
    QRadioButton *m_pMultiRadio;
    QButtonGroup *m_pModeGroup;
    ClickableLabel *m_pStartBtn;
    ClickableLabel *m_pCloseBtn;
    ClickableLabel *m_pAddBtn;
    ClickableLabel *m_pMinusBtn;
};
