// The shape pop-up's buttons and their element kinds.
#include <whiteboard/cshapeselectwidget.h>

#include <whiteboard/cshapetoolbutton.h>

#include <wirelink/board_struct.h>

namespace {

// Fills the pop-up with one painted button per table row and turns a click into an element kind.
// Each row pairs the figure a button draws with the kind it stands for, and the click lambda hands
// both to choose(), which moves the highlight, stores the kind and then emits it. setColor()
// passes a colour to the base class first and then to the buttons, so the figures follow it.
struct ShapeEntry
{
    // Both columns advance by 25, the button width, so neighbours touch without overlapping;
    // xOther lies 7 pixels further right.
    int xArrowAtLeft;
    int xOther;
    int buttonShape;
    int elementKind;
};

// Left to right; the first one is chosen at construction.
const ShapeEntry Shapes[] = {
    {8, 15, CShapeToolButton::Line, ElementSolidLine},
    {33, 40, CShapeToolButton::Ellipse, ElementEllipse},
    {58, 65, CShapeToolButton::Rectangle, ElementRectangle},
    {83, 90, CShapeToolButton::Arrow, ElementArrow},
    {108, 115, CShapeToolButton::DashedLine, ElementDashedLine},
};

} // namespace

CShapeSelectWidget::CShapeSelectWidget(QWidget *parent, bool arrowAtLeft)
    : CBaseColorSelectWidget(parent, arrowAtLeft)
    , m_nShape(ElementSolidLine)
{
    for (const ShapeEntry &entry : Shapes) {
        auto *button = new CShapeToolButton(entry.buttonShape, this);
        button->setGeometry(arrowAtLeft ? entry.xArrowAtLeft : entry.xOther, 25, 25, 25);
        const int kind = entry.elementKind;
        connect(button, &CShapeToolButton::clicked, this, [this, button, kind] { choose(button, kind); });
        m_buttons.append(button);
    }
    // Has to agree with the initial m_nShape. No signal goes out here, so shape() is how the
    // starting kind is learnt.
    m_buttons.first()->setSelected(true);
}

void CShapeSelectWidget::choose(CShapeToolButton *button, int elementKind)
{
    for (CShapeToolButton *other : qAsConst(m_buttons))
        other->setSelected(other == button);
    m_nShape = elementKind;
    emit sig_sendShapeSelect(elementKind);
    setFlag();
}

void CShapeSelectWidget::setColor(const QColor &color)
{
    CBaseColorSelectWidget::setColor(color);
    for (CShapeToolButton *button : qAsConst(m_buttons))
        button->setColor(color);
}

void CShapeSelectWidget::clearSelect()
{
    // m_nShape is kept: shape() still gives the last kind while no button is highlighted.
    for (CShapeToolButton *button : qAsConst(m_buttons))
        button->setSelected(false);
}

int CShapeSelectWidget::shape() const
{
    return m_nShape;
}

void CShapeSelectWidget::onColorPicked(const QColor &color)
{
    setColor(color);
}
