// The six-seat class's instrument tool bar.
#include <whiteboard/toolbar_six.h>

#include "barpictures.h"

#include <corekit/clickablelabel.h>

#include <QPixmap>
#include <QVBoxLayout>

namespace {

const QString Icons = QStringLiteral(":/res/ppt/instruments-icons/");

} // namespace

ToolBar_Six::ToolBar_Six(int role, const ClassroomKind &classroom, QWidget *parent)
    : CBaseToolBar(2, role, classroom, parent)
{
    setBackground(role == 3 ? QStringLiteral(":/res/toolbar_bk_six.png") : QStringLiteral(":/res/toolbar_bk_six_small.png"));
    initializeItems();
}

ToolBar_Six::~ToolBar_Six() = default;

// Runs once from the constructor, after the base class has been built, because it adds to the
// base's column.
void ToolBar_Six::initializeItems()
{
    m_pChatBtn = makeButton("m_pChatBtn", Icons + QStringLiteral("chat.png"), CBaseToolBar::tr("chat"));
    connect(m_pChatBtn, &ClickableLabel::click, this, &ToolBar_Six::sig_chatBtnClicked);
    // Connected second, so it runs after sig_chatBtnClicked has gone out. Putting the plain
    // picture back also removes the red one that showChatRedDot set.
    connect(m_pChatBtn, &ClickableLabel::click, this, [this] {
        barpictures::reportClick("ToolBar_Six::slot_chatBtnClicked", "ToolBar_Six::m_pChatBtn BtnClicked ");
        m_pChatBtn->changeIcon(ClickableLabel::NormalIcon, new QPixmap(Icons + QStringLiteral("chat.png")));
        m_pChatBtn->update();
    });
    m_pColumn->setContentsMargins(5, 5, 5, 5);
    m_pColumn->addWidget(m_pChatBtn);
}

void ToolBar_Six::showStuItems(bool show, bool enabled)
{
    // Recorded for each role, while the items and the background change just for roles other than
    // 3.
    m_middleSize = show;
    if (m_nRole != 3) {
        if (show) {
            setBackground(QStringLiteral(":/res/toolbar_bk_six_mid.png"));
            initializeStuItems(enabled);
            // Taking the button out and adding it again puts it at the end of the column, below
            // the items added before it.
            m_pColumn->removeWidget(m_pChatBtn);
            m_pColumn->addWidget(m_pChatBtn);
        } else {
            setBackground(QStringLiteral(":/res/toolbar_bk_six_small.png"));
            removeStuItems();
        }
    }
    repaint();
}

// The red picture stays until the chat button is clicked. Does nothing when there is no button.
void ToolBar_Six::showChatRedDot()
{
    if (!m_pChatBtn)
        return;
    m_pChatBtn->changeIcon(ClickableLabel::NormalIcon, new QPixmap(Icons + QStringLiteral("red.png")));
    m_pChatBtn->update();
}
