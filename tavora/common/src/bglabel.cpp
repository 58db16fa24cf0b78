/*
 * Paints a text over an optional picture and signals when the pointer stays on a text that is too
 * wide. setText() measures the text, mouseMoveEvent() uses that result to start the hover timer,
 * and the timer emits the full text. Measuring and painting both go through textArea() and
 * textFont(), so they agree on area and font.
 */
#include <common/bglabel.h>

#include <corekit/totalcommon.h>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// Marker value rather than a real area: textArea() answers it with the widget's current rect().
const QRect WholeWidget(-1, -1, -1, -1);
constexpr int kHoverDelayMs = 2000;
// Elided text is kept this much narrower than its area: 200 pixels leave 180 for the text.
constexpr int kElideReserve = 20;

} // namespace

BGLabel::BGLabel(int pointSize, QWidget *parent, Qt::Alignment alignment, const QRect &textRect)
    : QWidget(parent)
    , m_nPointSize(pointSize)
    , m_textRect(textRect)
    , m_alignment(alignment)
    , m_pHoverTimer(new QTimer(this))
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    connect(m_pHoverTimer, &QTimer::timeout, this, [this] {
        // A QTimer repeats by default; stopping it here gives one signal per start.
        m_pHoverTimer->stop();
        emit textTooLongHover(m_strText);
    });
}

void BGLabel::setBackgroundPixmap(const QPixmap &picture)
{
    m_background = picture;
    update();
}

void BGLabel::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void BGLabel::setText(const QString &text, bool elide)
{
    m_strText = text;
    m_bElide = elide;
    m_bTextTooLong = QFontMetrics(textFont()).horizontalAdvance(text) > textArea().width();
    update();
}

QString BGLabel::text() const
{
    return m_strText;
}

QRect BGLabel::textArea() const
{
    return m_textRect == WholeWidget ? rect() : m_textRect;
}

QFont BGLabel::textFont() const
{
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPointSize(m_nPointSize);
    return font;
}

void BGLabel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    if (!m_background.isNull())
        painter.drawPixmap(width() - m_background.width(), height() - m_background.height(), m_background);

    const QRect area = textArea();
    painter.setPen(m_textColor);
    painter.setFont(textFont());
    const QString shown = m_bElide ? painter.fontMetrics().elidedText(m_strText, Qt::ElideRight,
                                                                      area.width() - kElideReserve)
                                   : m_strText;
    painter.drawText(area, static_cast<int>(m_alignment), shown);
}

void BGLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit press();
    QWidget::mousePressEvent(event);
}

void BGLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bTextTooLong) {
        if (textArea().contains(event->pos(), true)) {
            // The timer starts on entry only, so further movement inside the text does not restart
            // the two seconds, and a long stay is reported once.
            if (!m_bHovering) {
                m_bHovering = true;
                m_pHoverTimer->start(kHoverDelayMs);
            }
        } else {
            m_bHovering = false;
            m_pHoverTimer->stop();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void BGLabel::leaveEvent(QEvent *event)
{
    // The timer runs on: a rest that began inside the text still shows it.
    m_bHovering = false;
    QWidget::leaveEvent(event);
}
