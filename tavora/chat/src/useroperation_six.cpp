/*
 * A menu of three fixed rows: a lasting forbid that doubles as its cancelling, and two timed ones.
 * setUserInfo reads the forbidden state from m_states, which must be current, and changes one
 * label and the enabling, while positions and picture stay the same. Clicks are reported and then
 * leave as signals.
 */
#include "useroperation_six.h"

#include <corekit/clickablelabel.h>

namespace {

constexpr int kWidth = 83;

} // namespace

UserOperation_Six::UserOperation_Six(QWidget *parent)
    : CBaseUserOperation(parent)
    , m_pForbid(makeButton("m_pForbid", kWidth, tr("jinyan"),
                           [this] {
                               reportClick("UserOperation_Six::onForbidClicked", "UserOperation_Six::m_pForbid BtnClicked ");
                               // Emitted alike for forbidding and for cancelling; the label alone
                               // differs.
                               emit forbid();
                           }))
    , m_pForbid2(makeButton("m_pForbid2", kWidth, tr("jianyan2fenzhong"),
                            [this] {
                                reportClick("UserOperation_Six::onForbid2Clicked", "UserOperation_Six::m_pForbid2 BtnClicked ");
                                // In seconds: 2 * 60 = 120 here, 5 * 60 = 300 below.
                                emit forbidTime(120);
                            }))
    , m_pForbid5(makeButton("m_pForbid5", kWidth, tr("jinyan5fenzhong"),
                            [this] {
                                reportClick("UserOperation_Six::onForbid5Clicked", "UserOperation_Six::m_pForbid5 BtnClicked ");
                                emit forbidTime(300);
                            }))
{
    setBackground(QStringLiteral(":/res/chat/3c4c.png"));
}

void UserOperation_Six::setUserInfo(room_user info)
{
    takeUser(info);
    const bool forbidden = m_states.isForbidden(info.user_id);
    relabel(m_pForbid, kWidth, forbidden ? tr("cancel forbid") : tr("jinyan"));
    m_pForbid->move(15, 7);
    m_pForbid->show();
    m_pForbid2->move(15, 32);
    m_pForbid5->move(15, 57);
    for (ClickableLabel *timed : {m_pForbid2, m_pForbid5}) {
        timed->show();
        // Set at every call, in both directions, because the menu may have presented a forbidden
        // user before.
        timed->setEnabled(!forbidden);
    }
    setBackground(QStringLiteral(":/res/chat/3c4c.png"));
}
