// The "Refresh PPT" bar.
#include <whiteboard/pptrefreshbar.h>

#include "barpictures.h"
#include "dialogplacement.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <ppt/cpptrefreshtipdlg.h>

#include <QPainter>

PPTRefreshBar::PPTRefreshBar(QWidget *parent)
    : QWidget(parent)
{
    barpictures::makeFloating(this);
    const QString text = tr("Refresh PPT");
    const int w = barpictures::textWidth(text, 12);
    // Only the text's opacity differs between the states: 200 of 255 for the second picture, full
    // for the others. The lambda captures by reference and is used only inside this constructor.
    const auto picture = [&](int alpha) {
        return barpictures::caption(QStringLiteral(":/res/ppt/instruments-icons/refresh.png"), w + 22, 28, QPoint(0, 5),
                                    text, QPoint(22, 0), 12, w, 28, QColor(255, 255, 255, alpha),
                                    Qt::AlignLeft | Qt::AlignVCenter);
    };
    m_pRefreshBtn = new ClickableLabel(this);
    m_pRefreshBtn->setIcons(picture(255), picture(200), picture(255), nullptr, nullptr, nullptr, nullptr);
    m_pRefreshBtn->setFixedSize(w + 22, 30);
    // The size is fixed whatever the text's length, and the button is centred in it: a text of 70
    // makes the button 92 wide and puts it at x = 4.
    setFixedSize(100, 30);
    m_pRefreshBtn->move((100 - m_pRefreshBtn->width()) / 2, 0);
    connect(m_pRefreshBtn, &ClickableLabel::click, this, &PPTRefreshBar::slot_refreshClicked);
}

PPTRefreshBar::~PPTRefreshBar() = default;

// Only the button is disabled; the bar's ground keeps its colour, as paintEvent doesn't look at
// the state.
void PPTRefreshBar::setBtnDisabled(bool disabled)
{
    m_pRefreshBtn->setDisabled(disabled);
}

void PPTRefreshBar::setClassType(int classType)
{
    m_classType = classType;
}

void PPTRefreshBar::setTopWidget(QWidget *topWidget)
{
    m_pTopWidget = topWidget;
}

void PPTRefreshBar::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

void PPTRefreshBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(2, 81, 140, 255));
    painter.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), 10, 10);
}

// A click refreshes nothing by itself. It opens the dialog, and sig_refreshPPT goes out only when
// the dialog sends its own signal.
void PPTRefreshBar::slot_refreshClicked()
{
    barpictures::reportClick("PPTRefreshBar::slot_refreshClicked", "PPTRefreshBar::m_pRefreshBtn BtnClicked ");
    // Without a top widget the dialog belongs to the window that holds this bar.
    QWidget *top = m_pTopWidget ? m_pTopWidget : window();
    auto *dialog = new CPptRefreshTipDlg(top);
    connect(dialog, &CPptRefreshTipDlg::sig_RefreshPPtView, this, &PPTRefreshBar::sig_refreshPPT);
    dialogplacement::run(dialog, top, m_classType);
}
