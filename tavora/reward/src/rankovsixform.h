// The rank list of the six-seat class: the table with medals for the first three ranks, and the staff's "send rank".
#pragma once

#include "rankbaseform.h"

class ClickableLabel;

// 429 x 542 for a student; 429 x 602 for the teacher or an assistant, with the button that shows
// the rank to the class: it closes the form, then emits sendRank().
class RankOVSixForm : public RankBaseForm
{
    Q_OBJECT

public:
    RankOVSixForm(const reward_query_res *record, QString title, QWidget *parent, bool showClose, bool modal);
    ~RankOVSixForm() override;

    ClickableLabel *sendRankButton() const { return m_pSendRankBtn; }

signals:
    void sendRank();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onSendRankClicked();

private:
    void initRankMedals();

    ClickableLabel *m_pSendRankBtn = nullptr;
};
