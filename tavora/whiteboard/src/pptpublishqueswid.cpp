// The interactive courseware's publish button.
#include <whiteboard/pptpublishqueswid.h>

#include "barpictures.h"
#include "dialogplacement.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <ppt/cinterppttimesetdlg.h>

#include <QPainter>

namespace {

const QString Icons = QStringLiteral(":/res/ppt/instruments-icons/");

} // namespace

PPTPublishQuesWid::PPTPublishQuesWid(QWidget *parent)
    : QWidget(parent)
{
    barpictures::makeFloating(this);
    const QString publish = tr("Publish Question");
    // Measured from the publish text alone; the picture for the finish text is given the same
    // width.
    const int w = barpictures::textWidth(publish, 12);
    resize(w + 22, 28);
    const auto picture = [w](const QString &image, const QString &text, const QColor &color) {
        return barpictures::caption(Icons + image, w + 22, 24, QPoint(0, 5), text, QPoint(22, 0), 12, w, 24, color,
                                    Qt::AlignLeft | Qt::AlignVCenter);
    };
    m_pPublishBtn = new ClickableLabel(this);
    m_pPublishBtn->setIcons(picture(QStringLiteral("publishquestion_normal.png"), publish, QColor(182, 101, 38, 255)),
                            nullptr, nullptr,
                            picture(QStringLiteral("publishquestion_check.png"), tr("Finish Publish"),
                                    QColor(255, 255, 255, 255)),
                            nullptr, nullptr,
                            picture(QStringLiteral("publishquestion_disable.png"), publish, QColor(140, 146, 189, 255)));
    m_pPublishBtn->setFixedSize(w + 22, 30);
    // The widget is 100 by 30 whatever the text, which replaces the size set above. The button is
    // centred in it: a text of 60 makes it 82 wide and puts it at x = 9.
    setFixedSize(100, 30);
    m_pPublishBtn->move((100 - m_pPublishBtn->width()) / 2, 0);
    connect(m_pPublishBtn, &ClickableLabel::click, this, &PPTPublishQuesWid::slot_publishClicked);
    // Starts disabled; setPublishEnabled or setPublishing has to enable the button before it can
    // be used.
    setPublishEnabled(false);
}

PPTPublishQuesWid::~PPTPublishQuesWid() = default;

void PPTPublishQuesWid::setPublishEnabled(bool enabled)
{
    m_pPublishBtn->setEnabled(enabled);
    // The ground colour depends on the button's state, so the widget itself must be painted again
    // too.
    update();
}

// A running question must be possible to finish, so publishing enables the button first. Ending it
// only clears the selection and leaves the button enabled or disabled as it was.
void PPTPublishQuesWid::setPublishing(bool publishing)
{
    if (publishing)
        m_pPublishBtn->setEnabled(true);
    m_pPublishBtn->setSelect(publishing);
    update();
}

void PPTPublishQuesWid::setClassType(int classType)
{
    m_classType = classType;
}

void PPTPublishQuesWid::setTopWidget(QWidget *topWidget)
{
    m_pTopWidget = topWidget;
}

void PPTPublishQuesWid::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

void PPTPublishQuesWid::paintEvent(QPaintEvent *)
{
    QColor ground(255, 218, 0, 255);
    // Disabled comes before selected: a button that is both gets the disabled ground.
    if (!m_pPublishBtn || !m_pPublishBtn->isEnabled())
        ground = QColor(2, 81, 140, 255);
    else if (m_pPublishBtn->getSelect())
        ground = QColor(216, 107, 125, 255);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), 12, 12);
}

void PPTPublishQuesWid::slot_publishClicked()
{
    barpictures::reportClick("PPTPublishQuesWid::slot_publishClicked", "PPTPublishQuesWid::m_pPublishBtn BtnClicked ");
    // One button has two roles. While selected it ends the question at once, without a dialog;
    // otherwise it asks for the time first, and sig_publishquestion follows only when the dialog
    // reports one.
    if (m_pPublishBtn->getSelect()) {
        emit sig_finishquestion();
        return;
    }
    QWidget *top = m_pTopWidget ? m_pTopWidget : window();
    auto *dialog = new CInterPptTimeSetDlg(top);
    // Connected before the dialog runs, so that an answer given while it is open is passed on.
    connect(dialog, &CInterPptTimeSetDlg::sig_InterQuesTimeset, this, &PPTPublishQuesWid::sig_publishquestion);
    dialogplacement::run(dialog, top, m_classType);
}
