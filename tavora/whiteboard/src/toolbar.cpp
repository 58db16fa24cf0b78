// The instrument tool bar of class types 1 and 3.
#include <whiteboard/toolbar.h>

#include <corekit/clickablelabel.h>

ToolBar::ToolBar(int role, const ClassroomKind &classroom, QWidget *parent)
    : CBaseToolBar(1, role, classroom, parent)
{
    setBackground(role == 3 ? QStringLiteral(":/res/toolbar_bk.png") : QStringLiteral(":/res/toolbar_bk_small.png"));
    // Other roles start without these three buttons, until showStuItems shows them.
    if (role != 3) {
        for (ClickableLabel *button : {m_pTextBtn, m_pPenBtn, m_pShapeBtn})
            button->hide();
    }
}

ToolBar::~ToolBar() = default;

// Does not look at the role, so it also reaches the buttons that role 3 sees from the start. Null
// buttons are skipped.
void ToolBar::showStuItems(bool show, bool enabled)
{
    for (ClickableLabel *button : {m_pTextBtn, m_pPenBtn, m_pShapeBtn}) {
        if (!button)
            continue;
        button->setVisible(show);
        button->setEnabled(enabled);
    }
}
