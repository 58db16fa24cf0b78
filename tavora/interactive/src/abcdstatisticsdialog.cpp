/*
 * Draws a running vote's results as a bar chart and can switch to a page with the group ranking.
 * Records come in through updateResult: a vote_query feeds the counts and, in chart mode, the two
 * maps that paintChart draws from, while a groupCompeteInfo goes to m_pGroupPage in group mode.
 * The arrows flip m_bGroupMode and start or stop the timer that asks for the ranking. The
 * screenshot bar can be deleted before the dialog is, so it is held in a QPointer and tested
 * before use.
 */
#include "abcdstatisticsdialog.h"

#include "groupinfowidget.h"
#include "printquestionscreen.h"
#include "voterules.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>
#include <wirelink/groupcompeteinfo.h>
#include <wirelink/vote_query.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {

constexpr int MaxRightUsers = 20;
const QColor RightColour(254, 211, 10);

QFont pixelFont(int pixels)
{
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPixelSize(pixels);
    return font;
}

ClickableLabel *arrow(QWidget *parent, const char *picture, const char *name, int x)
{
    auto *button = new ClickableLabel(parent, false);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcons(QString::fromLatin1(picture), QString(), QString(), QString(), QString(), QString(), QString());
    button->move(x, 180);
    return button;
}

} // namespace

// The bar gets the dialog's parent as its own, so Qt does not delete it along with the dialog; the
// destructor has to. m_nOptionCount is fixed here and decides later which results the chart keeps.
ABCDStatisticsDialog::ABCDStatisticsDialog(int nVoteType, ResultMap options, QSet<int> setCorrect, QWidget *parent)
    : CBaseABCDStatisticsDialog(nVoteType, parent)
    , m_setCorrect(setCorrect)
    , m_nOptionCount(options.size())
    , m_nChartLeft(voterules::chartLeft(options.size()))
    , m_pLeftArrow(arrow(this, ":/res/vote/vote_left_btn.png", "m_pLeftArrow", 8))
    , m_pRightArrow(arrow(this, ":/res/vote/vote_right_btn.png", "m_pRightArrow", 418))
    , m_pGroupTimer(new QTimer(this))
    , m_pPrintScreen(new PrintQuestionScreen(parent))
{
    setFixedSize(440, 375);
    // Without tracking, move events come only while a button is held, and mouseMoveEvent could not
    // take the group page's tip away on a plain move.
    setMouseTracking(true);
    m_pEndBtn->move(152, 320);
    m_pCloseVoteBtn->move(152, 320);
    m_pTimeLabel->move(20, 10);
    // 72 + 348 = 420, which leaves 20 pixels to the right edge, the same margin as the time label
    // has on the left.
    m_pPersonsLabel->setFixedSize(348, 42);
    m_pPersonsLabel->move(72, 10);
    m_pPersonsLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_pPersonsLabel->setWordWrap(true);
    refreshPersons();

    m_pLeftArrow->hide();
    // A poll has no right answers to rank groups by, so its arrow stays hidden and the group page
    // out of reach.
    m_pRightArrow->setVisible(!m_setCorrect.isEmpty());
    connect(m_pRightArrow, &ClickableLabel::click, this, &ABCDStatisticsDialog::slot_rightArrowClicked);
    connect(m_pLeftArrow, &ClickableLabel::click, this, &ABCDStatisticsDialog::slot_leftArrowClicked);
    m_pGroupTimer->setObjectName(QStringLiteral("m_pGroupTimer"));
    // The timer is tied straight to the signal: each tick asks the owner for a ranking, and the
    // reply comes back through updateResult.
    connect(m_pGroupTimer, &QTimer::timeout, this, &ABCDStatisticsDialog::queryGroupRank);
    // After the base's handlers, which were connected first.
    connect(m_pEndBtn, &ClickableLabel::click, this, &ABCDStatisticsDialog::afterEnd);
    connect(m_pCloseVoteBtn, &ClickableLabel::click, this, &ABCDStatisticsDialog::afterClose);

    connect(m_pPrintScreen, &PrintQuestionScreen::signalPrintScreen, this, &ABCDStatisticsDialog::signalPrintScreen);
    // Enters the options with their count of 0, so that they have a column before the first query
    // and also when nobody picks them.
    applyResultMap(options, false);
}

// If afterClose has already deleted the bar, the QPointer yields null and the delete does nothing.
ABCDStatisticsDialog::~ABCDStatisticsDialog()
{
    // Dropped by the next vote or a reset without its close button: no bar, file or preview stays.
    delete m_pPrintScreen.data();
}

void ABCDStatisticsDialog::updateResult(Context *record, bool repaint)
{
    // A null record or one of another type gives null here, and the branches below then skip it.
    const auto *query = dynamic_cast<vote_query *>(record);
    if (query) {
        // The total must be stored before applyResultMap runs, since the bar heights are worked
        // out against it.
        m_nRightNumber = query->right_number;
        m_nTotalNumber = query->total_number;
        refreshPersons();
    }
    if (m_bGroupMode) {
        const auto *groups = dynamic_cast<groupCompeteInfo *>(record);
        if (!groups)
            return;
        ensureGroupPage();
        m_pGroupPage->show();
        m_pGroupPage->setCompeteInfo(groups);
    } else if (query) {
        ResultMap results;
        // The blank text is a filler: applyResultMap reads only the number of each pair.
        for (auto it = query->result_analysis.cbegin(); it != query->result_analysis.cend(); ++it)
            results.insert(it.key(), qMakePair(QStringLiteral(" "), it.value()));
        applyResultMap(results, repaint);
        // Only the first 20 are ever drawn.
        m_listRightUsers = query->right_users.mid(0, MaxRightUsers);
    }
    if (repaint)
        update();
}

// Entries are replaced key by key and the maps are not emptied, so an option absent from results
// keeps its last height and count.
void ABCDStatisticsDialog::applyResultMap(ResultMap results, bool repaint)
{
    for (auto it = results.cbegin(); it != results.cend(); ++it) {
        if (!voterules::chartKeeps(it.key(), m_nOptionCount))
            continue;
        m_mapBarHeights.insert(it.key(), voterules::barHeight(it.value().second, m_nTotalNumber));
        m_mapCounts.insert(it.key(), it.value().second);
    }
    if (repaint)
        update();
}

void ABCDStatisticsDialog::startPrintScreen(bool withSound)
{
    if (m_pPrintScreen)
        m_pPrintScreen->startPrint(withSound);
}

bool ABCDStatisticsDialog::isGroupMode() const
{
    return m_bGroupMode;
}

GroupInfoWidget *ABCDStatisticsDialog::groupPage() const
{
    return m_pGroupPage;
}

PrintQuestionScreen *ABCDStatisticsDialog::screenshotBar() const
{
    return m_pPrintScreen;
}

int ABCDStatisticsDialog::barHeightOf(const QString &option) const
{
    // -1 means that the chart has no such option, as distinct from 0 for one without votes.
    return m_mapBarHeights.value(option, -1);
}

int ABCDStatisticsDialog::countOf(const QString &option) const
{
    return m_mapCounts.value(option, -1);
}

QStringList ABCDStatisticsDialog::rightUsers() const
{
    return m_listRightUsers;
}

void ABCDStatisticsDialog::refreshPersons()
{
    m_pPersonsLabel->setText(tr("answerrightpersons") + QStringLiteral(": %1/%2").arg(m_nRightNumber).arg(m_nTotalNumber));
}

// Creates the page on first need and keeps it, so later switches between chart and ranking reuse
// the same widget.
void ABCDStatisticsDialog::ensureGroupPage()
{
    if (m_pGroupPage)
        return;
    const groupCompeteInfo none;
    m_pGroupPage = new GroupInfoWidget(this, &none);
    m_pGroupPage->move(25, 60);
}

void ABCDStatisticsDialog::slot_rightArrowClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("ABCDStatisticsDialog::slot_rightArrowClicked"),
                                           QStringLiteral("ABCDStatisticsDialog::m_pRightArrow BtnClicked ")});
    ensureGroupPage();
    m_pGroupPage->showCounting();
    // The end button's visibility serves as the sign that the vote still runs. After the end no
    // timer starts, and the single query below fetches the ranking.
    if (m_pEndBtn->isVisible())
        m_pGroupTimer->start(1000);
    m_bGroupMode = true;
    m_pGroupPage->show();
    m_pLeftArrow->show();
    m_pRightArrow->hide();
    update();
    // Asks at once, as the timer's first tick is a second away. It comes last so that a reply
    // arriving during the emit already finds group mode set.
    emit queryGroupRank();
}

void ABCDStatisticsDialog::slot_leftArrowClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("ABCDStatisticsDialog::slot_leftArrowClicked"),
                                           QStringLiteral("ABCDStatisticsDialog::m_pLeftArrow BtnClicked ")});
    // A ranking still under way when the timer stops is not shown: outside group mode updateResult
    // does not pass a groupCompeteInfo on.
    m_pGroupTimer->stop();
    m_bGroupMode = false;
    if (m_pGroupPage) {
        m_pGroupPage->hideTip();
        m_pGroupPage->hide();
    }
    m_pRightArrow->show();
    m_pLeftArrow->hide();
    update();
}

void ABCDStatisticsDialog::afterEnd()
{
    m_pGroupTimer->stop();
    if (m_pGroupPage)
        m_pGroupPage->showAnswerEnded();
}

void ABCDStatisticsDialog::afterClose()
{
    // Deleting it hides and disconnects it, and removes its file and its preview.
    delete m_pPrintScreen.data();
}

void ABCDStatisticsDialog::followWithBar()
{
    if (!m_pPrintScreen)
        return;
    const QPoint at = pos();
    // Centres the bar over the dialog. With the dialog at (300, 200) and a bar of 200 x 40, x is
    // 300 + (440 - 200) / 2 = 420 and y is 200 - 40 - 10 = 150.
    m_pPrintScreen->move(at.x() + (width() - m_pPrintScreen->width()) / 2, at.y() - m_pPrintScreen->height() - 10);
}

void ABCDStatisticsDialog::showEvent(QShowEvent *event)
{
    CBaseABCDStatisticsDialog::showEvent(event);
    // Placed before it is shown, so the bar does not appear at an old position first.
    followWithBar();
    if (m_pPrintScreen)
        m_pPrintScreen->show();
}

void ABCDStatisticsDialog::hideEvent(QHideEvent *event)
{
    if (m_pPrintScreen)
        m_pPrintScreen->hide();
    if (m_pGroupPage)
        m_pGroupPage->hideTip();
    CBaseABCDStatisticsDialog::hideEvent(event);
}

void ABCDStatisticsDialog::moveEvent(QMoveEvent *event)
{
    CBaseABCDStatisticsDialog::moveEvent(event);
    // Every move, by a drag, moveTo or the owner's placing, takes the bar along.
    followWithBar();
}

void ABCDStatisticsDialog::mouseMoveEvent(QMouseEvent *event)
{
    CBaseABCDStatisticsDialog::mouseMoveEvent(event);
    // Both the event's position and the child's geometry are in the dialog's coordinates, so they
    // compare directly.
    if (m_pGroupPage && !m_pGroupPage->geometry().contains(event->pos()))
        m_pGroupPage->hideTip();
}

// Does not call the base and paints the whole background itself. In group mode it stops there,
// since the group page is a child widget and draws itself on top.
void ABCDStatisticsDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/res/vote/vote_group_bg.png")));
    if (!m_bGroupMode)
        paintChart(painter);
}

void ABCDStatisticsDialog::paintChart(QPainter &painter)
{
    using namespace voterules;
    const int left = m_nChartLeft;
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(left, ChartTop, left, ChartBaseline);
    painter.drawLine(left, ChartBaseline, left + chartWidth(m_nOptionCount), ChartBaseline);

    painter.setFont(pixelFont(12));
    // The scale's four labels stand one step apart, from 100 at the top down to 25. The label 100
    // starts 8 pixels further left than the others because it has a digit more.
    const int step = (ChartHeight - 20) / 4;
    painter.drawText(QPoint(left - 45, ChartTop + 25), QStringLiteral("100"));
    painter.drawText(QPoint(left - 37, ChartTop + step + 25), QStringLiteral("75"));
    painter.drawText(QPoint(left - 37, ChartTop + 2 * step + 25), QStringLiteral("50"));
    painter.drawText(QPoint(left - 37, ChartTop + 3 * step + 25), QStringLiteral("25"));

    // barX is given 1 for the first bar. The map is sorted by key, so the columns run A, B, C from
    // left to right.
    int k = 1;
    for (auto it = m_mapBarHeights.cbegin(); it != m_mapBarHeights.cend(); ++it, ++k) {
        const QString &name = it.key();
        const int x = barX(left, k);
        const int h = it.value();
        const int count = m_mapCounts.value(name);
        // Turns a letter into the index used by m_setCorrect: "C" gives 'C' - 'A' = 2. A name that
        // is not exactly one character is never drawn as right.
        const bool right = name.size() == 1 && m_setCorrect.contains(name.at(0).unicode() - 'A');
        const QColor colour = right ? RightColour : QColor(Qt::white);
        painter.setPen(colour);
        painter.setBrush(colour);
        // y grows downwards, so a bar of height h starts h above the baseline and ends on it.
        painter.drawRect(x, ChartBaseline - h, BarWidth, h);

        painter.setPen(Qt::white);
        painter.setFont(pixelFont(13));
        painter.drawText(QRect(x, ChartBaseline + 10, BarWidth, 15), Qt::AlignCenter, name);
        painter.setFont(pixelFont(12));
        // The count stands 40 pixels above the bar's top and the share 18, so both ride up and
        // down with the bar.
        painter.drawText(QRect(x, ChartBaseline - h - 40, BarWidth, 15), Qt::AlignCenter, QString::number(count));
        painter.drawText(QRect(x - 9, ChartBaseline - h - 18, 48, 15), Qt::AlignCenter, shareText(count, m_nTotalNumber));
    }

    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawLine(35, 220, 405, 220);
    painter.setPen(Qt::white);
    painter.setFont(pixelFont(12));
    // 225 + 95 = 320 is where the end and close buttons begin; names that do not fit are cut off
    // there instead of running under them.
    painter.drawText(QRect(35, 225, 370, 95), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     m_listRightUsers.join(QStringLiteral(", ")));
}
