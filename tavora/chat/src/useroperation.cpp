/*
 * A menu of four buttons about one user, refitted at each setUserInfo call. setUserInfo picks a
 * mode from the local role and the user's device, reads the user's state from m_states, sets
 * labels and enabling, then places the buttons from one Layout. So m_states has to be current
 * before the call. Clicks change nothing here: they leave as signals, and the stage and grant
 * clicks work out the wanted direction from m_states at that moment.
 */
#include "useroperation.h"

#include <corekit/clickablelabel.h>

#include <QPoint>

namespace {

constexpr int kNarrow = 30;
constexpr int kWide = 60;

// One arrangement of the menu: the button positions and the picture that fits them.
// QPoint::isNull() is true at (0, 0), so a button can't be shown exactly there.
struct Layout
{
    QPoint forbid, award, stage, grant; // a null point: hidden
    const char *background;
};

} // namespace

UserOperation::UserOperation(QWidget *parent)
    : CBaseUserOperation(parent)
    , m_pGeton(makeButton("m_pGeton", kNarrow, tr("get up"), [this] { onStageClicked(); }))
    , m_pAward(makeButton("m_pAward", kNarrow, tr("award"), [this] { emit award(); }))
    , m_pForbid(makeButton("m_pForbid", kNarrow, tr("forbid"), [this] { emit forbid(); }))
    , m_pEmpower(makeButton("m_pEmpower", kNarrow, tr("grant"), [this] { onGrantClicked(); }))
{
    resize(166, 77);
}

void UserOperation::setUserInfo(room_user info)
{
    if (m_localTeacher)
        m_mode = info.device_type == 0 ? 3 : 2;
    else
        m_mode = 1;
    takeUser(info);

    const bool forbidden = m_states.isForbidden(info.user_id);
    const bool begun = m_states.classBegun;
    const bool teacherTarget = info.user_type == 3;
    const int grantType = m_states.grantType(info.user_id);

    if (forbidden)
        relabel(m_pForbid, kWide, tr("cancel forbid"));
    else
        relabel(m_pForbid, kNarrow, tr("forbid"));

    if (teacherTarget) {
        relabel(m_pGeton, kNarrow, tr("get up"));
        m_pGeton->setEnabled(false);
    } else {
        relabel(m_pGeton, kNarrow, m_states.isOnStage(info.user_id) ? tr("get down") : tr("get up"));
        m_pGeton->setEnabled(begun);
    }

    const bool grantable = info.device_type == 0 && begun;
    if (grantType == 1) {
        relabel(m_pEmpower, kNarrow, tr("grant"));
        m_pEmpower->setEnabled(grantable);
    } else if (grantType == 2) {
        relabel(m_pEmpower, kWide, tr("cancal grant"));
        m_pEmpower->setEnabled(grantable);
    } else {
        // Somebody else holds the grant: the button keeps the enabling of the last opening.
        relabel(m_pEmpower, kNarrow, tr("grant"));
    }
    // Comes after the branches above so that it overrules them: a teacher's grant button is
    // disabled even with the class begun and the grant free.
    if (teacherTarget)
        m_pEmpower->setEnabled(false);

    m_pAward->setEnabled(begun);

    Layout layout;
    // Only a visible button may force the wide form. The grant label counts in mode 3 alone, since
    // modes 2 and 1 hide that button.
    m_wide = forbidden || (m_mode == 3 && grantType == 2);
    if (m_mode == 3) {
        // Both button widths share a centre line: 60 wide at x 23 and 30 wide at x 38 are both
        // centred on 53. With only a grant to cancel, forbid sits at 38 and grant at 23.
        if (m_wide)
            layout = {forbidden ? QPoint(23, 5) : QPoint(38, 5), QPoint(38, 30), QPoint(38, 55),
                      grantType == 2 ? QPoint(23, 80) : QPoint(38, 80), ":/res/chat/4c4c.png"};
        else
            layout = {QPoint(28, 5), QPoint(28, 30), QPoint(28, 55), QPoint(28, 80), ":/res/chat/4c2c.png"};
    } else if (m_mode == 2) {
        if (m_wide)
            layout = {QPoint(23, 7), QPoint(38, 32), QPoint(38, 57), QPoint(), ":/res/chat/3c4c.png"};
        else
            layout = {QPoint(28, 7), QPoint(28, 32), QPoint(28, 57), QPoint(), ":/res/chat/3c2c.png"};
    } else {
        if (m_wide)
            layout = {QPoint(23, 10), QPoint(38, 35), QPoint(), QPoint(), ":/res/chat/2c4c.png"};
        else
            layout = {QPoint(28, 10), QPoint(28, 35), QPoint(), QPoint(), ":/res/chat/2c2c.png"};
    }
    const auto place = [](ClickableLabel *button, QPoint at) {
        button->setVisible(!at.isNull());
        if (!at.isNull())
            button->move(at);
    };
    place(m_pForbid, layout.forbid);
    place(m_pAward, layout.award);
    place(m_pGeton, layout.stage);
    place(m_pEmpower, layout.grant);
    setBackground(QString::fromLatin1(layout.background));
}

// The last argument is the wanted state, not the present one: for a user on stage it is false.
void UserOperation::onStageClicked()
{
    reportClick("UserOperation::onStageClicked", "UserOperation::m_pGeton BtnClicked ");
    emit updown(m_user.user_id, m_user.nickname, m_user.avatar_url, int(m_user.device_type),
                !m_states.isOnStage(m_user.user_id));
}

// Both 0 and 1 from grantType ask for the grant; 2 asks to withdraw it.
void UserOperation::onGrantClicked()
{
    reportClick("UserOperation::onGrantClicked", "UserOperation::m_pEmpower BtnClicked ");
    emit grant(m_user.user_id, m_states.grantType(m_user.user_id) != 2);
}
