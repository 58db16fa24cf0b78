/*
 * A strip with setting, minimize and close buttons over a background picture. It does not act on
 * the window itself: a click on the setting button is emitted as doSetting and then logged, and
 * the other two go to doResize and doClose. showSettingButton picks the narrow or wide background,
 * and with it the strip's size and the places of the buttons.
 */
#include <common/windowoperation.h>

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>

#include <QPainter>
#include <QPixmap>

namespace {

// The pictures follow from the name: "guanbi" gives :/res/guanbi.png, guanbi_hover.png and
// guanbi_press.png. The remaining four icons stay empty.
ClickableLabel *windowButton(QWidget *strip, const QString &name)
{
    auto *button = new ClickableLabel(strip, false);
    const QString base = QStringLiteral(":/res/") + name;
    button->setIcons(base + QStringLiteral(".png"), base + QStringLiteral("_hover.png"),
                     base + QStringLiteral("_press.png"), QString(), QString(), QString(), QString());
    return button;
}

} // namespace

WindowOperation::WindowOperation(QWidget *parent)
    : QWidget(parent)
    , m_pNarrowBackground(new QPixmap(QStringLiteral(":/res/chuan1.png")))
    , m_pWideBackground(new QPixmap(QStringLiteral(":/res/chuan2.png")))
    , m_pBackground(m_pNarrowBackground)
{
    m_pSettingButton = windowButton(this, QStringLiteral("shezhi"));
    m_pSettingButton->setToolTip(tr("setting"));
    m_pMinimizeButton = windowButton(this, QStringLiteral("zuixiaohua"));
    m_pCloseButton = windowButton(this, QStringLiteral("guanbi"));

    connect(m_pSettingButton, &ClickableLabel::click, this, &WindowOperation::onSettingClicked);
    connect(m_pMinimizeButton, &ClickableLabel::click, this, &WindowOperation::doResize);
    connect(m_pCloseButton, &ClickableLabel::click, this, &WindowOperation::doClose);

    // Gives the strip its first size and places the buttons, so it has to come after they are
    // made.
    showSettingButton(false);
}

WindowOperation::~WindowOperation()
{
    // m_pBackground only points to one of these two and must not be deleted as well.
    delete m_pNarrowBackground;
    delete m_pWideBackground;
}

void WindowOperation::onSettingClicked()
{
    emit doSetting();
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("WindowOperation::onSettingClicked"), QStringLiteral("WindowOperation::setting btnClicked")});
}

void WindowOperation::showSettingButton(bool show)
{
    if (show) {
        m_pBackground = m_pWideBackground;
        m_pSettingButton->move(50, 15);
        m_pSettingButton->setVisible(true);
        m_pMinimizeButton->move(80, 15);
        m_pMinimizeButton->setVisible(true);
        m_pCloseButton->move(110, 15);
    } else {
        m_pBackground = m_pNarrowBackground;
        m_pSettingButton->setVisible(false);
        // Minimize takes the place of the hidden setting button.
        m_pMinimizeButton->move(50, 15);
        m_pMinimizeButton->setVisible(true);
        m_pCloseButton->move(85, 15);
    }
    resize(m_pBackground->size());
}

// Only the position is used; the size always follows the background.
void WindowOperation::setViewGeometry(int x, int y, int width, int height)
{
    Q_UNUSED(width)
    Q_UNUSED(height)
    move(x, y);
}

void WindowOperation::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    resize(m_pBackground->size());
    // The resize above brings the strip back to its background's size if it was changed from
    // outside, so rect() matches the picture.
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(rect(), *m_pBackground);
}
