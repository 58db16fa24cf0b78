// The group page of the vote statistics on a display of its own: ranks with ties, at most eight
// rows, bars and accuracy by pixel probes, the name fallback, the status line, and the tip under
// real pointer moves over every area of a row, with empty lists and names short and long by the
// installed font's metrics.
#include "groupinfowidget.h"
#include "onegroupinfowidget.h"
#include "tipbgwidget.h"
#include "votetestsupport.h"
#include "voterules.h"

#include <corekit/totalcommon.h>

#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using votetest::group;

const QColor Yellow(0xF9, 0xD9, 0x4A);

// The page as the statistics dialog holds it: a child of a window that the main window owns.
class GroupRank : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<QWidget>(&main, Qt::Dialog | Qt::FramelessWindowHint);
        dialog->setGeometry(200, 100, 440, 375);
        // A blue ground, as the statistics dialog's, under the rows' white and yellow.
        QPalette blue = dialog->palette();
        blue.setColor(QPalette::Window, QColor(0x25, 0x6b, 0xd8));
        dialog->setPalette(blue);
        dialog->setAutoFillBackground(true);
        page = new GroupInfoWidget(dialog.get(), nullptr);
        page->move(25, 60);
        votetest::showExposed(dialog.get());
    }

    void show(const QVector<groupAccuracyInfo> &groups)
    {
        groupCompeteInfo record;
        record.group_accuracy_rank = groups;
        page->setCompeteInfo(&record);
        widgetprobe::shot(page); // painted, so that the rows know their areas
    }

    int shownRows() const
    {
        int shown = 0;
        for (int i = 0; i < GroupInfoWidget::MaxRows; ++i)
            shown += page->row(i)->isVisible() ? 1 : 0;
        return shown;
    }

    bool tipShown() const { return page->tip() && page->tip()->isVisible(); }

    // The pointer onto a point of row i; the tip's state settles at once.
    void hover(int row, QPoint at) { widgetprobe::hover(page->row(row), at); }

    widgetprobe::Window main{QSize(1280, 720)};
    std::unique_ptr<QWidget> dialog;
    GroupInfoWidget *page = nullptr;
};

} // namespace

TEST_F(GroupRank, RanksAreComputedHereWithTies)
{
    const struct
    {
        const char *what;
        QVector<double> accuracies;
        QVector<int> ranks;
    } cases[] = {
        {"within the tolerance", {1.0, 0.99995, 0.5}, {1, 1, 3}},
        {"two at the top", {0.9, 0.9, 0.8}, {1, 1, 3}},
        {"in the server's order", {0.4, 0.6, 0.6, 0.1}, {1, 2, 2, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QVector<groupAccuracyInfo> groups;
        for (int i = 0; i < c.accuracies.size(); ++i) {
            groups << group(QStringLiteral("g%1").arg(i), c.accuracies[i], 1, 1, QStringLiteral("T%1").arg(i));
            groups.last().rank = 9; // the server's rank is overwritten
        }
        show(groups);
        for (int i = 0; i < c.ranks.size(); ++i) {
            EXPECT_EQ(page->competeInfo().group_accuracy_rank[i].rank, c.ranks[i]) << i;
            EXPECT_EQ(page->row(i)->info().rank, c.ranks[i]) << i;
            EXPECT_EQ(page->row(i)->info().group_id, QStringLiteral("g%1").arg(i)) << "kept in the order given";
        }
    }
    // Ranks 1 to 3 get a badge at the row's left, the fourth none.
    const QImage first = widgetprobe::shot(page->row(0));
    const QImage fourth = widgetprobe::shot(page->row(3));
    const QColor badge(0xff, 0x86, 0x1a);
    EXPECT_GT(widgetprobe::countNear(first, QRect(0, 1, 16, 16), badge, 30), 60);
    EXPECT_EQ(widgetprobe::countNear(fourth, QRect(0, 1, 16, 16), badge, 30), 0);
}

TEST_F(GroupRank, MoreGroupsThanRows)
{
    QVector<groupAccuracyInfo> groups;
    for (int i = 0; i < 10; ++i)
        groups << group(QStringLiteral("g%1").arg(i), 1.0 - i * 0.1, 10 - i, i, QStringLiteral("T%1").arg(i));
    show(groups);
    EXPECT_EQ(shownRows(), 8);
    EXPECT_EQ(page->row(8), nullptr);
    EXPECT_EQ(page->competeInfo().group_accuracy_rank.size(), 10);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(page->row(i)->geometry(), QRect(0, 11 + 30 * i, 400, 18)) << i;
    EXPECT_FALSE(page->statusLabel()->isVisible());

    show(groups.mid(0, 3));
    EXPECT_EQ(shownRows(), 3);
}

TEST_F(GroupRank, BarsAccuracyAndTheNameFallback)
{
    show({group(QStringLiteral("g1"), 1.0, 4, 0, QStringLiteral("Amy")), group(QStringLiteral("g2"), 0.0, 0, 3, QString()),
          group(QStringLiteral("g3"), 0.25, 1, 3, QStringLiteral("Bo"))});
    const QImage all = widgetprobe::shot(page->row(0));
    const QImage none = widgetprobe::shot(page->row(1));
    const QImage quarter = widgetprobe::shot(page->row(2));
    // Row edges: the count text sits in the bar's middle, so the probes take the bar's ends.
    EXPECT_EQ(widgetprobe::countNear(all, QRect(63, 2, 100, 14), Yellow), 1400) << "one yellow bar of 280 pixels";
    EXPECT_EQ(widgetprobe::countNear(all, QRect(243, 2, 100, 14), Yellow), 1400);
    EXPECT_EQ(widgetprobe::countNear(all, QRect(63, 0, 281, 18), Qt::white, 2), 0) << "no white bar";
    EXPECT_EQ(widgetprobe::countNear(none, QRect(63, 0, 281, 18), Yellow), 0) << "no yellow bar";
    EXPECT_EQ(widgetprobe::countNear(none, QRect(63, 2, 100, 14), Qt::white, 2), 1400);
    EXPECT_EQ(widgetprobe::countNear(quarter, QRect(63, 2, 15, 14), Yellow), 210);
    EXPECT_EQ(widgetprobe::countNear(quarter, QRect(135, 2, 40, 14), Qt::white, 2), 560);
    EXPECT_EQ(widgetprobe::countNear(quarter, QRect(300, 2, 42, 14), Qt::white, 2), 588);

    EXPECT_EQ(page->row(1)->displayName(), QStringLiteral("g2")) << "no assistant: the group id";
    EXPECT_EQ(page->row(0)->displayName(), QStringLiteral("Amy"));
    EXPECT_EQ(voterules::accuracyText(page->row(2)->info().accuracy), QStringLiteral("25.0%"));
    // The accuracy is written in white at the row's right end.
    EXPECT_GT(widgetprobe::countNear(quarter, QRect(348, 0, 45, 18), Qt::white, 60), 10);
}

TEST_F(GroupRank, TheStatusLine)
{
    EXPECT_FALSE(page->statusLabel()->isVisible()) << "hidden at first";
    EXPECT_EQ(page->statusLabel()->geometry(), QRect(145, 110, 110, 30));
    page->showCounting();
    EXPECT_TRUE(page->statusLabel()->isVisible());
    EXPECT_EQ(page->statusLabel()->text(), QStringLiteral("counting..."));
    show({});
    EXPECT_TRUE(page->statusLabel()->isVisible()) << "no group: the state stays";
    page->showAnswerEnded();
    EXPECT_EQ(page->statusLabel()->text(), QStringLiteral("answer ended"));
    show({group(QStringLiteral("g1"), 0.5, 1, 1, QStringLiteral("Amy"))});
    EXPECT_FALSE(page->statusLabel()->isVisible());
    page->showCounting();
    EXPECT_EQ(shownRows(), 0) << "counting hides the rows";
}

TEST_F(GroupRank, TheTipOverEachArea)
{
    const QFont rowFont(totalcommon::getDefaultFontFamily(), 10, 50);
    const QString longName = QStringLiteral("Alexandra Montgomery");
    const QString shortName = QStringLiteral("Li");
    ASSERT_GT(QFontMetrics(rowFont).horizontalAdvance(longName), 40);
    ASSERT_LE(QFontMetrics(rowFont).horizontalAdvance(shortName), 40);
    show({group(QStringLiteral("g1"), 0.5, 2, 2, longName, {"ann", "bob"}, {"cy", "dee"}),
          group(QStringLiteral("g2"), 0.75, 3, 1, shortName, {}, {"eve"}), group(QStringLiteral("g3"), 1.0, 0, 0, QString())});
    EXPECT_TRUE(page->row(0)->isNameElided());
    EXPECT_FALSE(page->row(1)->isNameElided());

    const struct
    {
        const char *what;
        int row;
        QPoint at;
        const char *tip; // null: no tip
    } moves[] = {
        {"the yellow bar", 0, {100, 9}, "ann,bob"},
        {"the white bar", 0, {250, 9}, "cy,dee"},
        {"a shortened name", 0, {40, 9}, "Alexandra Montgomery"},
        {"the accuracy", 0, {370, 9}, nullptr},
        {"the badge", 0, {6, 9}, nullptr},
        {"a yellow bar without names", 1, {100, 9}, nullptr},
        {"a white bar with a name", 1, {320, 9}, "eve"},
        {"a short name", 1, {50, 9}, nullptr},
        {"a group without answers", 2, {200, 9}, nullptr},
    };
    for (const auto &m : moves) {
        SCOPED_TRACE(m.what);
        hover(m.row, m.at);
        ASSERT_EQ(tipShown(), m.tip != nullptr);
        if (!m.tip)
            continue;
        EXPECT_EQ(page->tip()->text(), QString::fromLatin1(m.tip));
        const QPoint pointer = page->row(m.row)->mapToGlobal(m.at);
        EXPECT_EQ(page->tip()->pos(), QPoint(pointer.x() - 250 / 2 + 12, pointer.y() + 12));
        EXPECT_EQ(page->tip()->size(), QSize(250, 114));
    }
    // Between the rows, and off the page.
    hover(0, {100, 9});
    ASSERT_TRUE(tipShown());
    widgetprobe::hover(page, QPoint(100, 35));
    EXPECT_FALSE(tipShown());
    hover(0, {100, 9});
    ASSERT_TRUE(tipShown());
    widgetprobe::hover(dialog.get(), QPoint(10, 10));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !tipShown(); }, 5000)) << "the pointer left the page";
}

TEST_F(GroupRank, TheTipGoesWithThePage)
{
    QPointer<TipBGWidget> tip = page->tip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->parentWidget(), &main) << "owned by the dialog's owner";
    EXPECT_TRUE(tip->isWindow());
    delete page;
    page = nullptr;
    EXPECT_TRUE(testsupport::waitUntil([&] { return tip.isNull(); }, 5000));
}
