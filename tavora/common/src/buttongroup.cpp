/*
 * Stacks labels vertically and keeps their selection according to the group's mode. A click
 * reaches onLabelClick(), which toggles the label, clears the others in single choice, and emits
 * the selected indexes. An index is the label's position in the order of addLabel() calls.
 */
#include <common/buttongroup.h>

#include <corekit/clickablelabel.h>

#include <QVBoxLayout>

ButtonGroup::ButtonGroup(int mode, QWidget *parent, bool reclick, bool alignTop)
    : QWidget(parent)
    , m_pLayout(new QVBoxLayout(this))
    , m_nMode(mode)
    , m_bReclick(reclick)
{
    m_pLayout->setAlignment(alignTop ? Qt::AlignTop : Qt::AlignLeft);
}

void ButtonGroup::addLabel(ClickableLabel *label, bool connectClick)
{
    m_labels.append(label);
    m_pLayout->addWidget(label);
    if (connectClick)
        connect(label, &ClickableLabel::click, this, &ButtonGroup::onLabelClick);
}

ClickableLabel *ButtonGroup::labelAt(int index) const
{
    return m_labels.value(index, nullptr);
}

void ButtonGroup::onLabelClick()
{
    auto *clicked = qobject_cast<ClickableLabel *>(sender());
    const int index = m_labels.indexOf(clicked);
    if (index < 0)
        return;
    // Without reclick, clicking a selected label changes nothing and emits nothing, whatever the
    // mode.
    if (clicked->getSelect() && !m_bReclick)
        return;
    clicked->setSelect(!clicked->getSelect());

    QVector<int> selected;
    if (m_nMode == SingleChoice) {
        for (ClickableLabel *other : qAsConst(m_labels)) {
            if (other != clicked && other->getSelect())
                other->setSelect(false);
        }
        // With reclick the click may have switched the label off, and the emitted list is then
        // empty.
        if (clicked->getSelect())
            selected.append(index);
    } else {
        // Indexes come out in ascending order, not click order: clicking 2, then 0 gives {0, 2}.
        for (int i = 0; i < m_labels.size(); ++i) {
            if (m_labels.at(i)->getSelect())
                selected.append(i);
        }
    }
    emit selectChange(selected);
}
