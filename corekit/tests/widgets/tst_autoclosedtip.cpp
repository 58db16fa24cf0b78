// The self-closing tip: its look and place, its end, and a parent that goes first.
#include <corekit/systemutils.h>

#include "widgetsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Yields the label only if the parent has exactly one as a direct child. None and several both
// give null, so the callers' assertions also catch a second tip.
QLabel *onlyTip(QWidget *parent)
{
    const QList<QLabel *> labels = parent->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    return labels.size() == 1 ? labels.first() : nullptr;
}

} // namespace

TEST(AutoClosedTip, ShownInTheParentAndGoneAfterItsTime)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    // Started before the tip is created, so the measured time includes the tip's whole life and
    // can be compared with the 300 ms asked for.
    QElapsedTimer shown;
    shown.start();
    totalcommon::showAutoClosedTip(QStringLiteral("<b>Saved</b> and closed"), QSize(200, 60), 300, QPoint(30, 40),
                                   &parent);
    // The pointer becomes null when the label is deleted, which lets the wait below tell a
    // destroyed tip from one that is merely hidden.
    QPointer<QLabel> tip = onlyTip(&parent);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->geometry(), QRect(30, 40, 200, 60));
    EXPECT_EQ(tip->minimumSize(), QSize(200, 60)); // fixed
    EXPECT_EQ(tip->maximumSize(), QSize(200, 60));
    EXPECT_EQ(tip->text(), QStringLiteral("<b>Saved</b> and closed"));
    // Plain text means the <b> tags are displayed literally and not rendered as bold.
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
    EXPECT_TRUE(tip->wordWrap());
    EXPECT_EQ(tip->alignment(), Qt::AlignCenter);
    EXPECT_EQ(tip->styleSheet(),
              QStringLiteral("background-color:rgba(102, 102, 102, 80%);color:#FFFFFF;border-radius:15px; "));
    EXPECT_TRUE(testsupport::waitUntil([&] { return tip.isNull(); }, 5000));
    EXPECT_GE(shown.elapsed(), 300); // not before its time
}

TEST(AutoClosedTip, WindowOfItsOwnWithoutParent)
{
    totalcommon::showAutoClosedTip(QStringLiteral("alone"), QSize(120, 40), 200, QPoint(50, 60), nullptr);
    QPointer<QLabel> tip;
    // Without a parent there is no child list to search, so the tip is found among the
    // application's top-level windows by its text.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *label = qobject_cast<QLabel *>(w); label && label->text() == QStringLiteral("alone"))
            tip = label;
    }
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isWindow());
    EXPECT_EQ(tip->pos(), QPoint(50, 60));
    EXPECT_TRUE(testsupport::waitUntil([&] { return tip.isNull(); }, 5000));
}

TEST(AutoClosedTip, ParentGoneFirstLeavesNothingToDo)
{
    // Created on the heap so that the test can delete it before the 150 ms are over.
    auto *parent = new QWidget;
    parent->show();
    totalcommon::showAutoClosedTip(QStringLiteral("short-lived"), QSize(100, 30), 150, QPoint(0, 0), parent);
    QPointer<QLabel> tip = onlyTip(parent);
    ASSERT_TRUE(tip);
    delete parent; // takes the tip with it
    EXPECT_TRUE(tip.isNull());
    // Past the expiry: the timer went with the tip, nothing is touched.
    QTest::qWait(300);
    // Getting this far is the result: a timer touching the deleted label could have crashed during
    // the wait.
    SUCCEED();
}
