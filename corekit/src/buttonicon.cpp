// Painting a button image from its description.
#include <corekit/buttonicon.h>

#include <corekit/totalcommon.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

namespace {

// True for U+4E00 to U+9FA5, both ends included; paintText's vertical layout shifts every other
// character, such as a digit, 3 pixels to the right.
bool isCjkIdeograph(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

} // namespace

// Leaves a null pixmap, on which paint returns at once; the setters still record their values.
ButtonIcon::ButtonIcon()
    : m_textAlignment(Qt::AlignCenter)
{
}

// The pixel size is settled here, and the pixels are undefined until the first paint.
ButtonIcon::ButtonIcon(int width, int height)
    : QPixmap(width, height)
    , m_textAlignment(Qt::AlignCenter)
{
}

ButtonIcon::ButtonIcon(const ButtonIcon &other) = default;
ButtonIcon &ButtonIcon::operator=(const ButtonIcon &other) = default;
ButtonIcon::~ButtonIcon() = default;

// Sets the description first and paints last, because setIcon and setText only record. The caller
// owns the returned object.
ButtonIcon *ButtonIcon::makeIcon(const QPixmap &icon, int width, int height, QPoint iconPos, QString text,
                                 QPoint textPos, int fontSize, int textWidth, int textHeight, QColor color,
                                 bool fixedBox, bool elide)
{
    auto *result = new ButtonIcon(width, height);
    result->setIcon(icon, iconPos);
    result->setText(text, textPos, fontSize, textWidth, textHeight, color, fixedBox, elide);
    result->paint();
    return result;
}

// The image is loaded once, here; a path that cannot be loaded gives a null pixmap, which paint
// skips.
ButtonIcon *ButtonIcon::makeIcon(QString iconPath, int width, int height, QPoint iconPos, QString text,
                                 QPoint textPos, int fontSize, int textWidth, int textHeight, QColor color,
                                 bool fixedBox, bool elide)
{
    return makeIcon(QPixmap(iconPath), width, height, iconPos, text, textPos, fontSize, textWidth, textHeight,
                    color, fixedBox, elide);
}

// Only the path is kept, so the image is loaded in paint; a path wins over a pixmap set earlier.
void ButtonIcon::setIcon(QString path, QPoint pos)
{
    m_iconPath = path;
    m_iconPos = pos;
}

void ButtonIcon::setIcon(QPixmap icon, QPoint pos)
{
    m_icon = icon;
    // paint prefers a path, so an old one left here would hide the new pixmap.
    m_iconPath.clear();
    m_iconPos = pos;
}

void ButtonIcon::setBackground(QString path, QPoint pos)
{
    m_backgroundPath = path;
    m_backgroundPos = pos;
}

void ButtonIcon::setBackgroundColor(QColor color)
{
    // Used by paint only while no background path is set; an invalid colour means no fill.
    m_backgroundColor = color;
}

void ButtonIcon::setTextColor(QColor color)
{
    m_textColor = color;
}

void ButtonIcon::setFontWeight(int weight)
{
    m_fontWeight = weight;
}

void ButtonIcon::setTextAlignment(int alignment)
{
    m_textAlignment = alignment;
}

// Replaces the colour given to setTextColor as well; weight, alignment and the vertical layout
// stay as they were.
void ButtonIcon::setText(QString text, QPoint pos, int fontSize, int width, int height, QColor color,
                         bool fixedBox, bool elide)
{
    m_text = text;
    m_textPos = pos;
    m_fontSize = fontSize;
    m_textWidth = width;
    m_textHeight = height;
    m_textColor = color;
    m_fixedBox = fixedBox;
    m_elide = elide;
}

void ButtonIcon::setTextAlignVertical(bool vertical, int maxChars, int charHeight)
{
    m_vertical = vertical;
    m_maxChars = maxChars;
    m_charHeight = charHeight;
}

void ButtonIcon::setBoundary(QColor color)
{
    m_boundary = color;
}

// Unlike the plain setters, this one repaints at once, with everything recorded so far.
void ButtonIcon::setUnderLine(QPoint pos, int width, int height, QColor color)
{
    if (!m_underLine)
        m_underLine.emplace();
    m_underLine->pos = pos;
    m_underLine->width = width;
    m_underLine->height = height;
    m_underLine->color = color;
    m_underLineVisible = true;
    paint();
}

void ButtonIcon::setUnderLineVisible(bool visible)
{
    // The line's geometry and colour are kept while it is hidden, so showing it again needs no new
    // setUnderLine.
    m_underLineVisible = visible;
    paint();
}

QString ButtonIcon::getText() const
{
    return m_text;
}

QFont ButtonIcon::getFont(int size, int weight)
{
    return QFont(totalcommon::getDefaultFontFamily(), size, weight, false);
}

// Redraws the whole picture from the recorded values; later layers cover earlier ones: background,
// icon, text, underline, boundary.
void ButtonIcon::paint()
{
    if (isNull())
        return; // nothing to paint on
    // Wipes the previous painting, so repeated calls don't pile up. It must come before the
    // painter opens, as filling a pixmap that is being painted on is undefined.
    fill(Qt::transparent);
    QPainter painter(this);

    if (!m_backgroundPath.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.drawPixmap(m_backgroundPos, QPixmap(m_backgroundPath));
    } else if (m_backgroundColor.isValid()) {
        painter.setPen(m_backgroundColor);
        painter.setBrush(m_backgroundColor);
        painter.drawRect(rect());
    }

    if (!m_iconPath.isEmpty())
        painter.drawPixmap(m_iconPos, QPixmap(m_iconPath));
    else if (!m_icon.isNull())
        painter.drawPixmap(m_iconPos, m_icon);

    if (!m_text.isEmpty())
        paintText(painter);

    if (m_underLine && m_underLineVisible) {
        painter.setPen(m_underLine->color);
        painter.setBrush(m_underLine->color);
        painter.drawRect(m_underLine->pos.x(), m_underLine->pos.y(), m_underLine->width, m_underLine->height);
    }

    if (m_boundary) {
        painter.setPen(*m_boundary);
        // Replaces the brush left by the background or underline, which would fill over the
        // finished picture.
        painter.setBrush(Qt::transparent);
        // The outline of a rectangle falls one pixel beyond its width and height. For a 100x30
        // pixmap the 99x29 rectangle puts the right line at x = 99 and the bottom one at y = 29,
        // just inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// The vertical layout takes precedence over the fixed box; with neither, the text is drawn at its
// measured size.
void ButtonIcon::paintText(QPainter &painter)
{
    const QFont font = getFont(m_fontSize, m_fontWeight);
    painter.setFont(font);
    painter.setPen(m_textColor);
    const QRect box(m_textPos, QSize(m_textWidth, m_textHeight));

    if (m_vertical) {
        const QString text = m_text.size() > m_maxChars ? m_text.left(m_maxChars) : m_text;
        const int n = text.size();
        // Centres n characters and the n - 1 gaps of 7 pixels in the text height. With height 100,
        // character height 16 and 3 characters: (100 - 48 - 14) / 2 = 19, so the rows start 19, 42
        // and 65 below the text position.
        const int top = m_textPos.y() + int((m_textHeight - m_charHeight * n - 7 * (n - 1)) / 2.0);
        for (int i = 0; i < n; ++i) {
            const QChar c = text.at(i);
            const QRectF row(m_textPos.x() + (isCjkIdeograph(c) ? 0 : 3), top + i * (m_charHeight + 7),
                             m_textWidth, m_textHeight);
            painter.drawText(row, QString(c), QTextOption());
        }
        return;
    }

    if (m_fixedBox) {
        QTextOption option{Qt::Alignment(m_textAlignment)};
        if (m_elide) {
            // The text gets 20 pixels less than the box: in a box 120 wide, anything wider than
            // 100 is cut and ends in an ellipsis.
            const QString elided = painter.fontMetrics().elidedText(m_text, Qt::ElideRight, m_textWidth - 20);
            option.setWrapMode(QTextOption::NoWrap);
            painter.drawText(QRectF(box), elided, option);
        } else {
            // Breaks inside a word when it must, so a long text without spaces still keeps to the
            // box's width.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            painter.drawText(QRectF(box), m_text, option);
        }
        return;
    }

    // Only the width limits this measurement; wrapped lines may make the result taller than the
    // given height.
    const QSize measured =
        painter.fontMetrics().boundingRect(QRect(0, 0, m_textWidth, m_textHeight), Qt::TextWordWrap, m_text).size();
    painter.drawText(QRectF(QPointF(m_textPos), QSizeF(measured)), m_text, QTextOption());
}
