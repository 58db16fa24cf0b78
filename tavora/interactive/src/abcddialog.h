// The student's answer card: the vote's lettered options and the submit button.
#pragma once

#include "cbasebluepopupdialog.h"

#include <QList>
#include <QSet>
#include <QString>

class ClickableLabel;
struct vote_struct;

// Single-choice votes (types 1, 2 and 4) take one pick, the others several. Submitting hides the
// card and only emits: the owner sends the answer. One card serves every vote: setVote re-arms it.
class ABCDDialog : public CBaseBluePopupDialog
{
    Q_OBJECT

public:
    ABCDDialog(const vote_struct *vote, QWidget *parent);

    // The new vote's id, correct options and type; buttons added or taken from the end to its
    // option count; no picks, submit disabled.
    void setVote(const vote_struct *vote);

signals:
    // bRight: the picks are exactly the correct options; bVote: the vote has none (a poll).
    void startVoteSubmit(QString strQustion_id, QSet<int> setSelect, bool bRight, bool bVote);

public slots:
    void slot_seletcBtnClicked();

private:
    void slot_submitBtnClicked();
    void takeVote(const vote_struct *vote);
    void resizeOptions(int count);
    void layoutOptions();
    void showPicks();

    QString m_strQuestionId;
    QSet<int> m_setCorrect;
    int m_nCounts = 0;
    int m_nVoteType = 0;
    QSet<int> m_setSelect;
    QList<ClickableLabel *> m_listBtns;
    ClickableLabel *m_pSubmitBtn;
};
