// The per-user menu of the open class: timed and lasting forbids, award and the shield.
#pragma once

#include "cbaseuseroperation.h"

class ClickableLabel;

// Five rows for a free student; a forbidden one gets three: "cancel forbid", award, the shield.
class UserOperation_Open : public CBaseUserOperation
{
    Q_OBJECT

public:
    explicit UserOperation_Open(QWidget *parent);

    void setUserInfo(room_user info) override;

private:
    ClickableLabel *m_pForbid2;
    ClickableLabel *m_pForbid10;
    ClickableLabel *m_pForbidForever;
    ClickableLabel *m_pAward;
    ClickableLabel *m_pShieldSpeak;
    int m_rowCount = 4;
};
