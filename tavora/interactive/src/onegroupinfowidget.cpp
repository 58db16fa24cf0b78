/*
 * Paints one row of a group ranking and tells which part of it a point falls on. setInfo stores
 * the record and asks for a repaint; paintEvent then works out the bars and keeps their
 * rectangles, which hitArea reads. Hit tests therefore describe what was last painted, and before
 * the first paint they find nothing.
 */
#include "onegroupinfowidget.h"

#include "voterules.h"

#include <corekit/buttonicon.h>
#include <corekit/totalcommon.h>

#include <QCursor>
#include <QFontMetrics>
#include <QPainter>

#include <memory>

namespace {

// Serves both as the width of the name's box and as the limit for cutting the name, so the two
// cannot drift apart.
constexpr int NameWidth = 40;
const QRect NameBox(18, 0, NameWidth, 18);
const QRect AccuracyBox(348, 0, 45, 18);

} // namespace

OneGroupInfoWidget::OneGroupInfoWidget(QWidget *parent)
    : QWidget(parent)
    , m_font(totalcommon::getDefaultFontFamily(), 10, 50)
{
    setFixedSize(400, 18);
    // Moves pass on to the page, which decides about the tip.
    setMouseTracking(true);
}

// The elided flag is right as soon as this returns, but the bar rectangles stay those of the
// previous record until the repaint.
void OneGroupInfoWidget::setInfo(const groupAccuracyInfo &info)
{
    m_info = info;
    m_bNameElided = QFontMetrics(m_font).horizontalAdvance(displayName()) > NameWidth;
    update();
}

const groupAccuracyInfo &OneGroupInfoWidget::info() const
{
    return m_info;
}

int OneGroupInfoWidget::hitArea() const
{
    return hitArea(mapFromGlobal(QCursor::pos()));
}

// The first match wins, in the order right, wrong, name. A bar that was not painted has an empty
// rectangle, which contains no point.
int OneGroupInfoWidget::hitArea(QPoint at) const
{
    if (m_rightRect.contains(at))
        return RightBar;
    if (m_wrongRect.contains(at))
        return WrongBar;
    if (m_nameRect.contains(at))
        return Name;
    return Elsewhere;
}

QStringList OneGroupInfoWidget::nicknamesOf(bool right) const
{
    const QVector<QString> &names = right ? m_info.right_nicknames : m_info.wrong_nicknames;
    return QStringList(names.cbegin(), names.cend());
}

QString OneGroupInfoWidget::displayName() const
{
    return m_info.asistant_nickname.isEmpty() ? m_info.group_id : m_info.asistant_nickname;
}

bool OneGroupInfoWidget::isNameElided() const
{
    return m_bNameElided;
}

const QPixmap &OneGroupInfoWidget::badge(int rank)
{
    // The rank must be 1 to 3, as paintEvent checks before calling: rank 2 uses m_badges[1], and
    // anything else would leave the array.
    QPixmap &cached = m_badges[rank - 1];
    if (cached.isNull()) {
        // Each badge is made once, on first use. The pointer frees the icon after its pixmap has
        // been copied into the cache.
        const std::unique_ptr<ButtonIcon> made(ButtonIcon::makeIcon(QStringLiteral(":/res/vote/vote_group_circle.png"), 16,
                                                                    16, QPoint(0, 0), QString::number(rank), QPoint(0, 0), 8,
                                                                    16, 16, Qt::white, true, false));
        cached = *made;
    }
    return cached;
}

void OneGroupInfoWidget::paintEvent(QPaintEvent *)
{
    using namespace voterules;
    QPainter painter(this);
    painter.setFont(m_font);
    if (m_info.rank >= 1 && m_info.rank <= 3)
        painter.drawPixmap(0, (height() - 16) / 2, badge(m_info.rank));

    const QString name = displayName();
    const QFontMetrics metrics(m_font);
    m_bNameElided = metrics.horizontalAdvance(name) > NameWidth;
    painter.setPen(QColor(0xD6, 0xF4, 0xFC));
    painter.drawText(NameBox, Qt::AlignRight | Qt::AlignVCenter, metrics.elidedText(name, Qt::ElideRight, NameWidth));
    // The whole box counts as the name, including the blank part left of a short, right-aligned
    // one.
    m_nameRect = NameBox;

    const double accuracy = m_info.accuracy;
    // Cleared on each paint, so a bar whose count has dropped to zero leaves no old rectangle to
    // be hit.
    m_rightRect = QRect();
    m_wrongRect = QRect();
    // Centres a 30 pixel box on the bar, even a narrower one: for a bar at x 100 and 10 wide the
    // box starts at 100 - 10 = 90, and the number may overhang.
    const auto countIn = [&](const QRect &bar, int count) {
        painter.setPen(Qt::black);
        painter.drawText(QRect(bar.x() + (bar.width() - 30) / 2, 0, 30, height()), Qt::AlignCenter, QString::number(count));
    };
    if (m_info.right_count > 0) {
        m_rightRect = QRect(GroupBarLeft, 0, rightBarWidth(accuracy), height());
        const QColor yellow(0xF9, 0xD9, 0x4A);
        painter.setPen(yellow);
        painter.setBrush(yellow);
        painter.drawRect(m_rightRect);
        countIn(m_rightRect, m_info.right_count);
    }
    // The count decides whether the bar is drawn, the accuracy where it starts and how wide it is.
    if (m_info.wrong_count > 0) {
        m_wrongRect = QRect(wrongBarX(accuracy), 0, wrongBarWidth(accuracy), height());
        painter.setPen(Qt::white);
        painter.setBrush(Qt::white);
        painter.drawRect(m_wrongRect);
        countIn(m_wrongRect, m_info.wrong_count);
    }
    painter.setPen(Qt::white);
    // "100.0%" is wider than its box: a point smaller it fits the box and the gap left of it
    // (4 of the 5 pixels to the bar's end), never clipped.
    const QString percent = accuracyText(accuracy);
    if (metrics.horizontalAdvance(percent) > AccuracyBox.width() + 4)
        painter.setFont(QFont(m_font.family(), m_font.pointSize() - 1, m_font.weight()));
    painter.drawText(AccuracyBox, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, percent);
}
