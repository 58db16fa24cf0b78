/*
 * A menu of forbids, award and shield whose rows close up when the user is forbidden. The
 * constructor ties each button to a reported click and a signal; setUserInfo then sets texts,
 * widths, positions and visibility for one user. Both of its branches use the forever and award
 * buttons, so each call sets these afresh. m_states must be current before the call, as the
 * changing labels and the award's enabling come from it.
 */
#include "useroperation_open.h"

#include <corekit/clickablelabel.h>

namespace {

constexpr int kCreatedWidth = 83;

} // namespace

UserOperation_Open::UserOperation_Open(QWidget *parent)
    : CBaseUserOperation(parent)
    , m_pForbid2(makeButton("m_pForbid2", kCreatedWidth, tr("Banned two minute"),
                            [this] {
                                reportClick("UserOperation_Open::onForbid2Clicked", "UserOperation_Open::m_pForbid2 BtnClicked ");
                                // The argument is in seconds: 2 * 60 = 120 here, 10 * 60 = 600 for
                                // the next button.
                                emit forbidTime(120);
                            }))
    , m_pForbid10(makeButton("m_pForbid10", kCreatedWidth, tr("Banned ten minute"),
                             [this] {
                                 reportClick("UserOperation_Open::onForbid10Clicked", "UserOperation_Open::m_pForbid10 BtnClicked ");
                                 emit forbidTime(600);
                             }))
    , m_pForbidForever(makeButton("m_pForbidForever", kCreatedWidth, tr("Banned forever"),
                                  [this] {
                                      reportClick("UserOperation_Open::onForbidForeverClicked",
                                                  "UserOperation_Open::m_pForbidForever BtnClicked ");
                                      // The same signal leaves whether the button reads as a
                                      // lasting forbid or as its cancelling, so a receiver has to
                                      // tell the two apart from the user's state.
                                      emit forbid();
                                  }))
    , m_pAward(makeButton("m_pAward", kCreatedWidth, tr("award in open"),
                          [this] {
                              reportClick("UserOperation_Open::onAwardClicked", "UserOperation_Open::m_pAward BtnClicked ");
                              emit award();
                          }))
    , m_pShieldSpeak(makeButton("m_pShieldSpeak", kCreatedWidth, tr("shield to speak"),
                                [this] {
                                    reportClick("UserOperation_Open::onShieldSpeakClicked",
                                                "UserOperation_Open::m_pShieldSpeak BtnClicked ");
                                    // Carries no direction either, though the label switches
                                    // between shielding and cancelling it.
                                    emit shieldSpeak();
                                }))
{
    setBackground(QStringLiteral(":/res/chat/5c5c.png"));
}

void UserOperation_Open::setUserInfo(room_user info)
{
    takeUser(info);
    const bool forbidden = m_states.isForbidden(info.user_id);
    int width;
    if (forbidden) {
        width = 83;
        // Counts the rows above the shield, not the shield itself: 2 here, 4 in the other branch.
        m_rowCount = 2;
        // Pairs with the show() calls of the other branch, since one menu can present a free user
        // after a forbidden one.
        m_pForbid2->hide();
        m_pForbid10->hide();
        relabel(m_pForbidForever, width, tr("cancel forbid"));
        m_pForbidForever->move(15, 7);
        relabel(m_pAward, width, tr("award in open"));
        m_pAward->move(15, 32);
    } else {
        width = 95;
        m_rowCount = 4;
        relabel(m_pForbid2, width, tr("Banned two minute"));
        m_pForbid2->move(15, 7);
        m_pForbid2->show();
        relabel(m_pForbid10, width, tr("Banned ten minute"));
        m_pForbid10->move(15, 32);
        m_pForbid10->show();
        relabel(m_pForbidForever, width, tr("Banned forever"));
        m_pForbidForever->move(15, 57);
        relabel(m_pAward, width, tr("award in open"));
        m_pAward->move(15, 82);
    }
    m_pForbidForever->show();
    m_pAward->show();
    m_pAward->setEnabled(m_states.classBegun);

    relabel(m_pShieldSpeak, width, m_states.isShielded(info.user_id) ? tr("cancel shield speak") : tr("shield to speak"));
    // Rows are 25 apart from y 7, so the shield lands right under the last one: 7 + 2 * 25 = 57 or
    // 7 + 4 * 25 = 107.
    m_pShieldSpeak->move(15, forbidden ? 57 : 107);
    m_pShieldSpeak->show();

    setBackground(m_rowCount == 4 ? QStringLiteral(":/res/chat/5c5c.png") : QStringLiteral(":/res/chat/3c4c.png"));
}
