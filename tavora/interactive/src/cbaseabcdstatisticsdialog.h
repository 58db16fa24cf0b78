// The common part of the vote statistics: the once-a-second query, the clock, the persons label, end and close.
#pragma once

#include "cbasebluepopupdialog.h"

#include <corekit/functionmodulestatus.h>

#include <QMap>
#include <QPair>
#include <QString>

class ClickableLabel;
class QLabel;
class QTimer;
struct Context;

// Running from construction: every second it asks for the results (sig_sendVoteQueryRes) and
// advances the clock. The end button stops both and puts the close button in its place; close
// hides the dialog. Hiding takes the vote module (AnswerQuestion) out of operation: the dialog
// says so by sig_moduleInOperation and its owner enters it in the table of modules.
class CBaseABCDStatisticsDialog : public CBaseBluePopupDialog
{
    Q_OBJECT

public:
    // An option name ("A"...) or a nickname, with a text and a number shown for it.
    using ResultMap = QMap<QString, QPair<QString, int>>;

    CBaseABCDStatisticsDialog(int nVoteType, QWidget *parent);

    // The two operations the variants fill in, in this order; the base does nothing. A record of
    // a type the variant does not show is ignored.
    virtual void updateResult(Context *record, bool repaint);
    virtual void applyResultMap(ResultMap results, bool repaint);

    int voteType() const;
    bool isQuerying() const;

signals:
    void sig_sendVoteQueryRes();
    void sig_sendVoteStopRes(int nVoteType);
    // The close button emits the inherited sig_sendClose.
    void sig_moduleInOperation(FunctionModuleStatus::FuncModuleName module, bool inOperation);

protected:
    void hideEvent(QHideEvent *event) override;
    void stopQuerying();

    QLabel *m_pTimeLabel;
    QLabel *m_pPersonsLabel;
    // The variants connect their part of the end and of the close after the base's.
    ClickableLabel *m_pEndBtn;
    ClickableLabel *m_pCloseVoteBtn;

private:
    void slot_queryTick();
    void slot_endBtnClicked();
    void slot_closeBtnClicked();

    int m_nVoteType;
    int m_nElapsedSeconds = 0;
    QTimer *m_pQueryTimer;
};
