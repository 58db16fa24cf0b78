/*
 * Scrolls keyed item widgets in a viewport, in a column or a row, with an optional extra widget
 * and a stretched background. paintEvent() positions the items, starting from m_nScrollPos, so a
 * change of position takes effect through update(). The wheel moves the bar, the bar's value
 * reaches slot_setValue(), and that sets the offset. Content size is calculated as the item count
 * times the first item's size, so the items are expected to be equally large. They follow the key
 * order of the map, not the order of adding: "10" comes before "2".
 */
#include <common/ccscrollbarwidget.h>

#include <corekit/corekit.h>
#include <corekit/kxutil.h>

#include <QDebug>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int kItemInset = 10;     // the items' distance from the viewport's side
constexpr int kBarMaximum = 99;    // the bar keeps Qt's default range
const QColor SeparatorColor(229, 229, 229);

} // namespace

CCscrollBarWidget::CCscrollBarWidget(const QString &backgroundPicture, int borderWidth, int borderHeight, int width,
                                     int height, Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_nOrientation(orientation)
    , m_pBackgroundSource(new QPixmap(backgroundPicture))
    , m_nBorderWidth(borderWidth)
    , m_nBorderHeight(borderHeight)
{
    setFixedSize(width, height);
    // The source picture is kept beside the stretched copy because relayout() makes a new copy
    // from it for each new size.
    m_pBackground = kxutil::NinePatch(m_pBackgroundSource, borderWidth, borderHeight, width, height);

    m_pScrollBar = new QScrollBar(orientation, this);
    m_pScrollBar->setFocusPolicy(Qt::StrongFocus);
    if (vertical()) {
        m_pScrollBar->resize(m_pScrollBar->sizeHint().width(), height);
        m_pScrollBar->move(0, 0);
    } else {
        m_pScrollBar->resize(width, m_pScrollBar->sizeHint().height());
        m_pScrollBar->move(0, height);
    }
    connect(m_pScrollBar, &QScrollBar::valueChanged, this, &CCscrollBarWidget::slot_setValue);

    // Items become children of this widget, so Qt clips whatever is scrolled beyond its edges. It
    // must exist before setContentMargin(), which places it.
    m_pViewport = new QWidget(this);
    setContentMargin(10);
}

CCscrollBarWidget::~CCscrollBarWidget()
{
    // Pixmaps are not QObjects and have no parent to delete them, unlike the bar and the viewport.
    delete m_pBackground;
    delete m_pBackgroundSource;
}

// The viewport takes ownership of the widget. For a key that already holds a widget, the old one
// is deleted first, so the new one must be a different object. Changing the parent hides a widget;
// it appears when the next paintEvent() places and shows it.
void CCscrollBarWidget::addItemWidget(const QString &key, QWidget *widget, bool fit)
{
    const auto it = m_items.find(key);
    if (it == m_items.end()) {
        m_items.insert(key, widget);
        if (widget)
            widget->setParent(m_pViewport);
    } else if (it.value()) {
        delete it.value();
        it.value() = widget;
        if (widget)
            widget->setParent(m_pViewport);
    }
    if (fit)
        fitToContent();
    updateScrollBar();
    update();
}

void CCscrollBarWidget::removeItemWidget(const QString &key, bool fit)
{
    QWidget *widget = m_items.value(key, nullptr);
    if (widget) {
        // Connections are cut in both directions first, so nothing the widget emits while being
        // destroyed reaches this object.
        disconnect(widget, nullptr, this, nullptr);
        disconnect(this, nullptr, widget, nullptr);
        delete widget;
        m_items.remove(key);
    }
    if (fit)
        fitToContent();
    updateScrollBar();
}

void CCscrollBarWidget::clearAllWidget()
{
    CoreKit::Instance()->logReport({QStringLiteral("function")}, {QStringLiteral("CCscrollBarWidget::clearAllWidget")},
                                   QStringLiteral("FLAG"));
    m_bClearDone = false;
    // erase() already returns the next entry, so the loop must not advance the iterator itself.
    for (auto it = m_items.begin(); it != m_items.end(); it = m_items.erase(it)) {
        if (QWidget *widget = it.value()) {
            widget->disconnect();
            // Deletion waits for the event loop, so an item can still finish its own signal
            // handler when that handler caused the clearing.
            widget->deleteLater();
        }
    }
    m_items.clear();
    m_bClearDone = true;
}

QWidget *CCscrollBarWidget::itemWidget(const QString &key) const
{
    return m_items.value(key, nullptr);
}

QStringList CCscrollBarWidget::itemKeys() const
{
    return m_items.keys();
}

// Position 0 puts the widget above the items, position 1 below them. This object owns it and
// deletes a previous one; passing the same widget again keeps it and just updates the position.
void CCscrollBarWidget::setExtraWidget(QWidget *widget, int position, bool fit)
{
    if (m_pExtraWidget && m_pExtraWidget != widget) {
        m_pExtraWidget->setParent(nullptr);
        delete m_pExtraWidget;
    }
    m_pExtraWidget = widget;
    m_nExtraPosition = position;
    if (widget)
        widget->setParent(this);
    if (fit)
        fitToContent();
    // Comes after fitToContent(), since the background and the viewport are derived from the size
    // set there.
    relayout();
}

void CCscrollBarWidget::removeExtraWidget()
{
    delete m_pExtraWidget;
    // Must be null before relayout(), where placeViewport() reads it to decide whether to reserve
    // room.
    m_pExtraWidget = nullptr;
    relayout();
}

void CCscrollBarWidget::setViewSize(const QSize &size)
{
    setFixedSize(size);
    if (vertical())
        m_pScrollBar->resize(m_pScrollBar->width(), size.height());
    else
        m_pScrollBar->resize(size.width(), m_pScrollBar->height());
    relayout();
}

void CCscrollBarWidget::setViewSize(int width, int height)
{
    setFixedSize(width, height);
    relayout();
}

void CCscrollBarWidget::setViewWidth(int width)
{
    setFixedWidth(width);
    if (!vertical())
        m_pScrollBar->resize(width, m_pScrollBar->height());
    relayout();
}

void CCscrollBarWidget::setViewHeight(int height)
{
    setFixedHeight(height);
    if (vertical())
        m_pScrollBar->resize(m_pScrollBar->width(), height);
    relayout();
}

void CCscrollBarWidget::setScrollBarStyleSheet(const QString &styleSheet)
{
    m_pScrollBar->setStyleSheet(styleSheet);
    update();
}

void CCscrollBarWidget::setScrollBarMargins(int left, int top, int right, int bottom)
{
    m_pScrollBar->setContentsMargins(left, top, right, bottom);
    update();
}

// Of width and height, only the length along the scroll direction is used; the bar keeps its
// thickness. A vertical bar given 20 by 300 becomes 300 high and no wider or narrower.
void CCscrollBarWidget::setScrollBarGeometry(int x, int y, int width, int height)
{
    if (vertical())
        m_pScrollBar->resize(m_pScrollBar->width(), height);
    else
        m_pScrollBar->resize(width, m_pScrollBar->height());
    m_pScrollBar->move(x, y);
}

bool CCscrollBarWidget::setContentMargin(int margin)
{
    // The margins are stored even when the call returns false, and the next relayout() applies
    // them. A margin of 10 in a widget 15 wide is such a case, since 15 is less than 20.
    m_nLeftMargin = m_nRightMargin = m_nTopMargin = m_nBottomMargin = margin;
    if (width() < 2 * margin || height() < 2 * margin || !m_pViewport)
        return false;
    placeViewport();
    return true;
}

// Mind the order: left, right, top, bottom, whereas setScrollBarMargins() takes left, top, right,
// bottom.
bool CCscrollBarWidget::setContentMargins(int left, int right, int top, int bottom)
{
    m_nLeftMargin = left;
    m_nRightMargin = right;
    m_nTopMargin = top;
    m_nBottomMargin = bottom;
    if (width() < left + right || height() < top + bottom || !m_pViewport)
        return false;
    placeViewport();
    return true;
}

int CCscrollBarWidget::spacing() const
{
    return m_nSpacing;
}

void CCscrollBarWidget::setBackgroundHidden(bool hidden)
{
    m_bBackgroundHidden = hidden;
    update();
}

void CCscrollBarWidget::setScrollBarEnabled(bool enabled)
{
    m_bScrollBarEnabled = enabled;
    updateScrollBar();
}

void CCscrollBarWidget::setMaxHeight(int height)
{
    // Has no effect until the next fitToContent(), which uses it for vertical orientation.
    m_nMaxHeight = height;
}

void CCscrollBarWidget::resetScrollPosition()
{
    // The bar keeps its value here; clearCurrent() resets both.
    m_nScrollPos = 0;
    update();
}

void CCscrollBarWidget::setLayoutFlag(bool layOut)
{
    m_bLayOut = layOut;
    updateScrollBar();
    update();
}

void CCscrollBarWidget::clearCurrent()
{
    // If the bar is already at 0, setValue() emits nothing and slot_setValue() does not run, so
    // the offset is reset separately.
    m_pScrollBar->setValue(0);
    resetScrollPosition();
}

int CCscrollBarWidget::itemAreaHeight() const
{
    return m_pViewport->height();
}

QWidget *CCscrollBarWidget::firstItem() const
{
    return m_items.isEmpty() ? nullptr : m_items.first();
}

void CCscrollBarWidget::fitToContent()
{
    const QWidget *first = firstItem();
    const int count = m_items.size();
    if (vertical()) {
        if (count > 0) {
            const int itemHeight = first ? first->height() : 0;
            // Five items 40 high with margins of 10 need 220 pixels; a maximum of 200 would cap
            // that.
            setFixedHeight(qMin(m_nMaxHeight, count * itemHeight + m_nTopMargin + m_nBottomMargin));
        } else if (m_pExtraWidget) {
            // With no items left, the height follows the extra widget alone.
            setFixedHeight(m_pExtraWidget->height() + 10);
            m_pScrollBar->hide();
        } else {
            setFixedHeight(0);
        }
    } else {
        const int itemWidth = first ? first->width() : 0;
        setFixedWidth(count > 0 ? qMin(m_nMaxWidth, count * itemWidth + m_nLeftMargin + m_nRightMargin) : 0);
    }
}

void CCscrollBarWidget::updateScrollBar()
{
    const QWidget *first = firstItem();
    const int count = m_items.size();
    // An empty list needs 0 pixels, so it fits and the bar is hidden. Six items 40 high in a
    // viewport of 200 need 240 and bring it up.
    const bool fits = vertical() ? m_pViewport->height() >= count * (first ? first->height() : 0)
                                 : m_pViewport->width() >= count * (first ? first->width() : 0);
    if (fits || !m_bScrollBarEnabled || !m_bLayOut) {
        m_pScrollBar->hide();
        return;
    }
    m_pScrollBar->show();
    // The viewport was created after the bar and would otherwise lie on top of it.
    m_pScrollBar->raise();
}

void CCscrollBarWidget::placeViewport()
{
    const int viewportWidth = qMax(0, width() - m_nLeftMargin - m_nRightMargin);
    const int plainHeight = height() - m_nTopMargin - m_nBottomMargin;
    if (!m_pExtraWidget) {
        m_pViewport->setGeometry(m_nLeftMargin, m_nTopMargin, viewportWidth, qMax(0, plainHeight));
        return;
    }
    // The extra widget takes its height plus a gap on either side: 30 high with a spacing of 5
    // reserves 40 pixels. At position 0 the viewport moves down by that much; otherwise it keeps
    // its top and ends earlier.
    const int band = m_pExtraWidget->height() + 2 * m_nSpacing;
    const int top = m_nExtraPosition == 0 ? m_nTopMargin + band : m_nTopMargin;
    m_pViewport->setGeometry(m_nLeftMargin, top, viewportWidth, qMax(0, plainHeight - band));
}

// Needed after a change of size, because the background is rendered for exact dimensions and the
// viewport is placed by hand.
void CCscrollBarWidget::relayout()
{
    delete m_pBackground;
    m_pBackground = kxutil::NinePatch(m_pBackgroundSource, m_nBorderWidth, m_nBorderWidth, width(), height());
    placeViewport();
    update();
}

void CCscrollBarWidget::slot_setValue(int value)
{
    const QWidget *first = firstItem();
    if (!first)
        return;
    const int count = m_items.size();
    // Each item counts with the gap after it: ten items 40 high with a spacing of 5 make 450, and
    // a viewport of 252 leaves an overflow of 198.
    const int overflow = vertical() ? (first->height() + m_nSpacing) * count - m_pViewport->height()
                                    : (first->width() + m_nSpacing) * count - m_pViewport->width();
    // Maps the bar's 0 to 99 onto 0 to minus the overflow. With an overflow of 198, value 50 gives
    // -100 and value 99 gives -198. Multiplying before dividing keeps the precision of the integer
    // arithmetic.
    m_nScrollPos = value * overflow / -kBarMaximum;
    qDebug() << "AAAAAAAAAA---" << "m_nPos--" << m_nScrollPos;
    update();
}

void CCscrollBarWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    if (!m_bBackgroundHidden && m_pBackground)
        painter.drawPixmap(0, 0, *m_pBackground);
    if (!m_bLayOut)
        return;

    if (m_pExtraWidget && vertical()) {
        const int x = (width() - m_pExtraWidget->width()) / 2;
        int y = m_nSpacing;
        if (m_nExtraPosition == 1) {
            // Without items the extra widget is centred vertically. Otherwise it goes below the
            // viewport: y 10, height 200 and a spacing of 5 put it at 225.
            y = m_items.isEmpty() ? (height() - m_pExtraWidget->height()) / 2
                                  : m_pViewport->y() + m_pViewport->height() + 3 * m_nSpacing;
        }
        m_pExtraWidget->move(x, y);
        m_pExtraWidget->show();
    }

    // The offset is zero or negative while scrolling through an overflow, which moves the first
    // items out at the top or left. From -100, items 40 high with a spacing of 5 land at -100, -55
    // and -10.
    int running = m_nScrollPos;
    for (QWidget *item : qAsConst(m_items)) {
        if (!item)
            continue;
        if (item->parentWidget() != m_pViewport)
            item->setParent(m_pViewport);
        if (vertical()) {
            item->move(kItemInset, running);
            running += item->height() + m_nSpacing;
        } else {
            item->move(running, kItemInset);
            running += item->width() + m_nSpacing;
        }
        item->show();
    }

    drawSeparator(painter);
}

// Uses the extra widget's geometry, so it has to run after paintEvent() has moved that widget. The
// line above a widget at position 1 does not depend on m_bSeparator; the line below one at the top
// does.
void CCscrollBarWidget::drawSeparator(QPainter &painter)
{
    if (!m_pExtraWidget || m_items.isEmpty())
        return;
    const QRect extra = m_pExtraWidget->geometry();
    painter.setPen(SeparatorColor);
    if (m_nExtraPosition == 1) {
        const int y = extra.top() - m_nSpacing;
        painter.drawLine(extra.left(), y, extra.right(), y);
    } else if (m_bSeparator) {
        const int y = extra.bottom() + m_nSpacing;
        painter.drawLine(extra.left(), y, extra.right(), y);
    }
}

void CCscrollBarWidget::wheelEvent(QWheelEvent *event)
{
    if (!m_bWheelEnabled || !m_pScrollBar->isVisible()) {
        QWidget::wheelEvent(event);
        return;
    }
    const QPoint angle = event->angleDelta();
    // Horizontal rotation counts when there is no vertical one, so a sideways wheel scrolls too.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // Turning the wheel away gives a positive delta and lowers the value: 120 with a divisor of 10
    // takes off 12. The bar limits the result to its range and passes it on to slot_setValue().
    m_pScrollBar->setValue(m_pScrollBar->value() - delta / m_nWheelDivisor);
    event->accept();
}

void CCscrollBarWidget::enterEvent(QEvent *event)
{
    emit sig_focusIn();
    QWidget::enterEvent(event);
}

void CCscrollBarWidget::leaveEvent(QEvent *event)
{
    emit sig_focusOut();
    QWidget::leaveEvent(event);
}
