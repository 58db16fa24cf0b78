// A numbered question button.
#include <whiteboard/cinterpptindexbtn.h>

// Turns a label's click into a signal with its number, read at click time, so setIndex() can
// change it later.
CInterPPtIndexBtn::CInterPPtIndexBtn(QWidget *parent)
    : ClickableLabel(parent, false)
{
    connect(this, &ClickableLabel::click, this, [this] { emit sig_clickSendIndex(m_nIndex); });
}

void CInterPPtIndexBtn::setIndex(int index)
{
    m_nIndex = index;
}

int CInterPPtIndexBtn::index() const
{
    return m_nIndex;
}
