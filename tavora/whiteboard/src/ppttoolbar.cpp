// The previous/next bar of class types 1 and 3.
#include <whiteboard/ppttoolbar.h>

#include <corekit/clickablelabel.h>

#include <QPainter>
#include <QPixmap>

namespace {

// Sets up the bar in one of two ways, chosen once at construction. Role 3 gives the two buttons
// their icons and places; another role loads a background pixmap instead. The pixmap belongs to
// this object, which draws it at the top left corner on each paint and deletes it at the end.
const QString Icons = QStringLiteral(":/res/ppt/instruments-icons/");

} // namespace

PPTToolBar::PPTToolBar(int role, QWidget *parent)
    : CBasePPTToolBar(parent)
{
    if (role == 3)
        initializeItems();
    else
        m_pBackground = new QPixmap(Icons + QStringLiteral("pptBackground_student.png"));
}

PPTToolBar::~PPTToolBar()
{
    delete m_pBackground;
}

void PPTToolBar::initializeItems()
{
    // The base class goes first, as the lines below only dress and place buttons that are not
    // created here.
    CBasePPTToolBar::initializeItems();
    m_pPreBtn->setIcons(Icons + QStringLiteral("pre_normal.png"), Icons + QStringLiteral("pre_hover.png"),
                        Icons + QStringLiteral("pre_press.png"), QString(), QString(), QString(), QString());
    m_pPreBtn->setGeometry(48, 43, 38, 38);
    m_pLastBtn->setIcons(Icons + QStringLiteral("last_normal.png"), Icons + QStringLiteral("last_hover.png"),
                         Icons + QStringLiteral("last_press.png"), QString(), QString(), QString(), QString());
    m_pLastBtn->setGeometry(73, 36, 50, 50);
}

void PPTToolBar::paintEvent(QPaintEvent *)
{
    // Role 3 loads no pixmap, so there is nothing to dereference below.
    if (!m_pBackground)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_pBackground);
}
