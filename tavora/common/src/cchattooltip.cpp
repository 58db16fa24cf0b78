/*
 * Shows a text over a picture and hides itself after a given time. showTip() stores the text and
 * starts the timer, whose timeout hides the widget.
 */
#include <common/cchattooltip.h>

#include <corekit/commonconstants.h>

#include <QPainter>
#include <QPixmap>
#include <QTimer>

CChatToolTip::CChatToolTip(QWidget *parent)
    : QWidget(parent)
    , m_pHideTimer(new QTimer(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::ApplicationModal);
    resize(220, 40);
    connect(m_pHideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void CChatToolTip::showTip(const QString &text, int seconds)
{
    // A tip shown while another is still up replaces it and gets its own full time: 3 seconds
    // start a fresh 3000 ms, whatever was left before.
    m_pHideTimer->stop();
    show();
    m_strText = text;
    update();
    m_pHideTimer->start(seconds * 1000);
}

QString CChatToolTip::text() const
{
    return m_strText;
}

void CChatToolTip::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const QPixmap picture(QStringLiteral(":/res/chat/sendtoofasttip.png"));
    painter.drawPixmap(0, 0, picture);
    painter.setPen(QColor(0, 175, 245));
    QFont font(UiStyle::DefaultFontFamily);
    font.setPixelSize(12);
    painter.setFont(font);
    const QRect area = rect();
    // Three pixels are left free above and below, so a height of 40 gives the text 34.
    painter.drawText(QRect(area.x(), area.y() + 3, area.width(), area.height() - 6), Qt::AlignCenter, m_strText);
}
