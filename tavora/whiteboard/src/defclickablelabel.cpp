// A label of the board and courseware strip.
#include <whiteboard/defclickablelabel.h>

#include <common/ctexttooltip.h>

// Holds what a strip label stands for, namely its kind, id, name, page, step and inner index, on
// top of the ClickableLabel it derives from. The setters for these values store them without a
// repaint or a signal. The tool tip is owned: setToolTip() and the destructor both go through
// dropToolTip(), whereas the close button is a plain reference that is not deleted here.
DefClickableLabel::DefClickableLabel(int kind, const QString &id, int page, int step, int innerIndex,
                                     const QString &name, QWidget *parent)
    : ClickableLabel(parent, true)
    , m_nKind(kind)
    , m_strId(id)
    , m_strName(name)
    , m_nPage(page)
    , m_nStep(step)
    , m_nInnerIndex(innerIndex)
{
    resize(50, 120);
}

DefClickableLabel::~DefClickableLabel()
{
    dropToolTip();
}

int DefClickableLabel::kind() const
{
    return m_nKind;
}

QString DefClickableLabel::id() const
{
    return m_strId;
}

QString DefClickableLabel::name() const
{
    return m_strName;
}

int DefClickableLabel::page() const
{
    return m_nPage;
}

void DefClickableLabel::setPage(int page)
{
    m_nPage = page;
}

int DefClickableLabel::step() const
{
    return m_nStep;
}

void DefClickableLabel::setStep(int step)
{
    m_nStep = step;
}

int DefClickableLabel::innerIndex() const
{
    return m_nInnerIndex;
}

void DefClickableLabel::setInnerIndex(int innerIndex)
{
    m_nInnerIndex = innerIndex;
}

int DefClickableLabel::fontSize() const
{
    return m_nFontSize;
}

void DefClickableLabel::setFontSize(int size)
{
    m_nFontSize = size;
}

QString DefClickableLabel::displayText() const
{
    // Cuts at the last dot: "a.b.pdf" becomes "a.b", and a name without a dot stays whole.
    const int dot = m_strName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? m_strName : m_strName.left(dot);
}

ClickableLabel *DefClickableLabel::closeButton() const
{
    return m_pCloseBtn;
}

void DefClickableLabel::setCloseButton(ClickableLabel *button)
{
    m_pCloseBtn = button;
}

CTextToolTip *DefClickableLabel::toolTip() const
{
    return m_pToolTip;
}

void DefClickableLabel::setToolTip(CTextToolTip *tip)
{
    // The held tip is deleted first, so the argument has to be a different one.
    dropToolTip();
    m_pToolTip = tip;
}

void DefClickableLabel::dropToolTip()
{
    delete m_pToolTip.data();
    // Cleared because a tip can be dropped twice, on closing and again in the destructor; deleting
    // null does nothing.
    m_pToolTip = nullptr;
}
