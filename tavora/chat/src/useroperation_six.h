// The per-user menu of the six-seat class: forbid (or cancel it), forbid for 2 or 5 minutes.
#pragma once

#include "cbaseuseroperation.h"

class ClickableLabel;

class UserOperation_Six : public CBaseUserOperation
{
    Q_OBJECT

public:
    explicit UserOperation_Six(QWidget *parent);

    void setUserInfo(room_user info) override;

private:
    ClickableLabel *m_pForbid;
    ClickableLabel *m_pForbid2;
    ClickableLabel *m_pForbid5;
};
