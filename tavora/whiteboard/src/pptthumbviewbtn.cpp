// The thumbnails switch.
#include <whiteboard/pptthumbviewbtn.h>

#include "barpictures.h"

#include <corekit/clickablelabel.h>

// Builds a small floating switch around one clickable label, which itself holds the on/off state.
// A click flips that state and then reports the new value through sig_ThumbViewShow. The setters
// pass straight to the label.
PPTThumbViewBtn::PPTThumbViewBtn(QWidget *parent)
    : QWidget(parent)
{
    barpictures::makeFloating(this);
    resize(18, 50);
    m_pThumbBtn = new ClickableLabel(this);
    m_pThumbBtn->setIcons(QStringLiteral(":/res/ppt/instruments-icons/pptThumbnail_show.png"), QString(), QString(),
                          QStringLiteral(":/res/ppt/instruments-icons/pptThumbnail_hide.png"), QString(), QString(),
                          QString());
    m_pThumbBtn->setSelect(false);
    connect(m_pThumbBtn, &ClickableLabel::click, this, [this] {
        const bool show = !m_pThumbBtn->getSelect();
        m_pThumbBtn->setSelect(show);
        emit sig_ThumbViewShow(show);
    });
}

PPTThumbViewBtn::~PPTThumbViewBtn() = default;

// Does not emit sig_ThumbViewShow itself, so a caller can bring the switch in line with the view
// without asking for another change.
void PPTThumbViewBtn::setSelect(bool selected)
{
    m_pThumbBtn->setSelect(selected);
}

void PPTThumbViewBtn::setBtnEnabled(bool enabled)
{
    m_pThumbBtn->setEnabled(enabled);
}

// Only the position is used; the size stays as the constructor set it.
void PPTThumbViewBtn::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}
