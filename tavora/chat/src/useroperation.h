// The per-user menu of the plain class: forbid, award, stage and grant.
#pragma once

#include "cbaseuseroperation.h"

class ClickableLabel;

// Four buttons for a teacher on a desktop student, three (no grant) for a teacher on a phone
// student, two (forbid, award) for an assistant; the layout widens for "cancel forbid" and
// "cancal grant".
class UserOperation : public CBaseUserOperation
{
    Q_OBJECT

public:
    explicit UserOperation(QWidget *parent);

    void setUserInfo(room_user info) override;

private:
    void onStageClicked();
    void onGrantClicked();

    bool m_wide = false;
    int m_mode = 1; // 3 teacher on a desktop student, 2 teacher on another device, 1 otherwise
    ClickableLabel *m_pGeton;
    ClickableLabel *m_pAward;
    ClickableLabel *m_pForbid;
    ClickableLabel *m_pEmpower;
};
