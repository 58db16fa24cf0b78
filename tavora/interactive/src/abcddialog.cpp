/*
 * Shows a vote's options as toggle buttons and sends the student's picks out by signal. A click
 * changes m_setSelect, and showPicks then brings the buttons and the submit button into line with
 * it. An option's index is its button's place in m_listBtns, and the picks and the correct options
 * are compared under that same numbering from 0.
 */
#include "abcddialog.h"

#include "votebuttons.h"
#include "voterules.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <wirelink/vote_struct.h>

#include <QPointer>

#include <algorithm>

ABCDDialog::ABCDDialog(const vote_struct *vote, QWidget *parent)
    : CBaseBluePopupDialog(parent)
    , m_pSubmitBtn(votebuttons::blueButton(this, tr("submitvote"), QStringLiteral("m_pSubmitBtn")))
{
    m_pSubmitBtn->move(205, 230);
    m_pSubmitBtn->setEnabled(false);
    connect(m_pSubmitBtn, &ClickableLabel::click, this, &ABCDDialog::slot_submitBtnClicked);
    takeVote(vote);
    resizeOptions(vote ? vote->option_count : 0);
}

void ABCDDialog::setVote(const vote_struct *vote)
{
    takeVote(vote);
    // A null vote leaves the number of buttons as it is; in the constructor it means a card
    // without options.
    resizeOptions(vote ? vote->option_count : m_nCounts);
    m_setSelect.clear();
    showPicks();
}

void ABCDDialog::takeVote(const vote_struct *vote)
{
    if (!vote)
        return;
    m_strQuestionId = vote->question_id;
    m_setCorrect = vote->right_options;
    m_nVoteType = vote->type;
}

void ABCDDialog::resizeOptions(int count)
{
    count = std::clamp(count, 0, voterules::MaxOptions);
    if (count == m_nCounts && m_listBtns.size() == count)
        return;
    while (m_listBtns.size() < count) {
        ClickableLabel *button = votebuttons::optionButton(this, m_listBtns.size(), false);
        connect(button, &ClickableLabel::click, this, &ABCDDialog::slot_seletcBtnClicked);
        button->show();
        m_listBtns.append(button);
    }
    while (m_listBtns.size() > count) {
        ClickableLabel *surplus = m_listBtns.takeLast();
        surplus->disconnect(this);
        delete surplus;
    }
    // Must be set before layoutOptions, which hands the count to cardOptionPos for each button,
    // old ones included.
    m_nCounts = count;
    layoutOptions();
}

void ABCDDialog::layoutOptions()
{
    for (int i = 0; i < m_listBtns.size(); ++i)
        m_listBtns[i]->move(voterules::cardOptionPos(m_nCounts, i));
}

void ABCDDialog::showPicks()
{
    for (int i = 0; i < m_listBtns.size(); ++i)
        m_listBtns[i]->setSelect(m_setSelect.contains(i));
    m_pSubmitBtn->setEnabled(!m_setSelect.isEmpty());
}

void ABCDDialog::slot_seletcBtnClicked()
{
    // A sender that is no option button gives -1 and is ignored.
    const int index = m_listBtns.indexOf(qobject_cast<ClickableLabel *>(sender()));
    if (index < 0)
        return;
    m_setSelect = voterules::toggled(m_setSelect, index, voterules::isSingleChoice(m_nVoteType));
    showPicks();
}

void ABCDDialog::slot_submitBtnClicked()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("ABCDDialog::slot_submitBtnClicked"), QStringLiteral("ABCDDialog::m_pSubmitBtn BtnClicked ")});
    if (m_setSelect.isEmpty())
        return;
    QPointer<ABCDDialog> self(this);
    // Picks {0, 2} are right against {0, 2} but not against {0}. In a poll bRight is false,
    // because the picks are not empty here and the correct set is.
    emit startVoteSubmit(m_strQuestionId, m_setSelect, m_setSelect == m_setCorrect, m_setCorrect.isEmpty());
    // A receiver of the signal may have deleted the card; the pointer is then null and no member
    // may be touched.
    if (self)
        hide();
}
