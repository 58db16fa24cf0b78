/*
 * Shows a frameless window with a text centred over a picture and hides it after a number of
 * seconds. Both showTip forms end in the pixmap one, which stores text and picture and starts the
 * timer whose timeout hides the window. paintEvent draws from these stored values.
 */
#include <common/ctexttooltip.h>

#include <corekit/totalcommon.h>

#include <QPainter>
#include <QTimer>

CTextToolTip::CTextToolTip(QWidget *parent)
    : QWidget(parent)
    , m_pHideTimer(new QTimer(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Dialog);
    setWindowModality(Qt::NonModal);
    connect(m_pHideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void CTextToolTip::showTip(const QString &text, const QString &picturePath, int seconds)
{
    showTip(text, QPixmap(picturePath), seconds);
}

void CTextToolTip::showTip(const QString &text, const QPixmap &picture, int seconds)
{
    m_pHideTimer->stop();
    show();
    m_strText = text;
    m_picture = picture;
    // A null picture leaves the window at its present size, and paintEvent then draws neither
    // picture nor text.
    if (!picture.isNull())
        resize(picture.size());
    update();
    // The timer counts milliseconds, so 3 becomes 3000. Starting it again drops the earlier
    // countdown, which gives a second tip its full time.
    m_pHideTimer->start(seconds * 1000);
}

QString CTextToolTip::text() const
{
    return m_strText;
}

void CTextToolTip::setTextOrigin(const QPoint &origin)
{
    m_textOrigin = origin;
}

void CTextToolTip::paintEvent(QPaintEvent *event)
{
    if (m_picture.isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    resize(m_picture.size());
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(rect(), m_picture);
    painter.setPen(Qt::black);
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPointSize(10);
    painter.setFont(font);
    // (-1, -1) stands for "no origin set" and is replaced by the top left corner at the first
    // paint that has a picture.
    if (m_textOrigin == QPoint(-1, -1))
        m_textOrigin = rect().topLeft();
    painter.drawText(QRect(m_textOrigin.x(), m_textOrigin.y(), width(), height() - 6), Qt::AlignCenter, m_strText);
}
