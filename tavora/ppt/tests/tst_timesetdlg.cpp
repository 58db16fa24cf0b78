// The answering-time dialog: its layout and boxes, the seconds it emits for chosen and for
// untouched boxes, its largest value, and the results of its two buttons and the close button.
#include <ppt/cinterppttimesetdlg.h>

#include "dialogtestsupport.h"

#include <corekit/clickablelabel.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A new fixture is made for each test, and with it a new parent window, so no dialog carries over
// from one test to the next.
class TimeSet : public ::testing::Test
{
protected:
    // The order is that of the dialog's child list: minutes at 0, seconds at 1. The tests index
    // the boxes on this basis.
    static QList<QComboBox *> boxes(QWidget *dialog) { return dialog->findChildren<QComboBox *>(); }
    static QStringList items(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // The whole text has to match; without such a label the result is null, so callers check it
    // before use.
    static QLabel *label(QWidget *dialog, const QString &text)
    {
        for (QLabel *l : dialog->findChildren<QLabel *>()) {
            if (l->text() == text)
                return l;
        }
        return nullptr;
    }

    widgetprobe::Window parent{QSize(800, 600)};
};

} // namespace

TEST_F(TimeSet, LayoutAndBoxes)
{
    auto *dialog = new CInterPptTimeSetDlg(&parent);
    EXPECT_EQ(dialog->size(), QSize(565, 360));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_NE(dialogtest::closeButton(dialog), nullptr);

    struct Text
    {
        const char *text;
        QRect geometry;
        int pointSize;
        QColor color;
        Qt::Alignment alignment;
    };
    const QColor grey(QStringLiteral("#64686d")), hintGrey(QStringLiteral("#A8B0B5"));
    const Text texts[] = {
        {"time:", QRect(135, 150, 50, 20), 14, grey, Qt::AlignLeft | Qt::AlignVCenter},
        {"minutes", QRect(245, 150, 60, 20), 14, grey, Qt::AlignLeft | Qt::AlignVCenter},
        {"second", QRect(360, 150, 60, 20), 14, grey, Qt::AlignLeft | Qt::AlignVCenter},
        {"no counting down if you don't set time", QRect(80, 180, 375, 30), 12, hintGrey, Qt::AlignCenter},
    };
    for (const Text &t : texts) {
        QLabel *l = label(dialog, QLatin1String(t.text));
        ASSERT_NE(l, nullptr) << t.text;
        EXPECT_EQ(l->geometry(), t.geometry) << t.text;
        EXPECT_EQ(l->font().pointSize(), t.pointSize) << t.text;
        EXPECT_EQ(l->palette().color(QPalette::WindowText), t.color) << t.text;
        EXPECT_EQ(l->alignment(), t.alignment) << t.text;
        EXPECT_TRUE(l->wordWrap()) << t.text;
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << t.text;
    }

    const auto b = boxes(dialog);
    // An ASSERT, because the checks below index both boxes.
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0]->geometry(), QRect(190, 150, 50, 20));
    // The "minutes" label starts at 245 and is 60 wide, so the box begins at 245 + 60 = 305.
    EXPECT_EQ(b[1]->geometry(), QRect(305, 150, 50, 20)); // right after "minutes", no gap
    EXPECT_EQ(items(b[0]), QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // The seconds go in steps of ten, so an entry's index times 10 is its value; for the minutes
    // the index is the value itself.
    EXPECT_EQ(items(b[1]), QStringList({"0", "10", "20", "30", "40", "50"}));
    EXPECT_EQ(b[0]->currentIndex(), 0);
    EXPECT_EQ(b[1]->currentIndex(), 0);

    ClickableLabel *sure = dialogtest::button(dialog, QStringLiteral("sure"));
    ClickableLabel *cancel = dialogtest::button(dialog, QStringLiteral("Cancel"));
    ASSERT_NE(sure, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(sure->geometry(), QRect(135, 250, 120, 50));
    EXPECT_EQ(cancel->geometry(), QRect(285, 250, 120, 50));

    // The boxes' arrow picture is found and drawn: its cyan strokes sit at the box's right end.
    dialog->show(true);
    const QImage box = widgetprobe::shot(b[0]);
    // Only the right 20 of the box's 50 pixels are searched. A missing picture would leave them
    // without cyan, and the wide tolerance of 40 allows for the blended edges of thin strokes.
    EXPECT_GT(widgetprobe::countNear(box, QRect(30, 0, 20, 20), QColor(0x00, 0xcd, 0xf0), 40), 3);
    // This dialog is never closed, so WA_DeleteOnClose does not apply and it is deleted by hand.
    delete dialog;
}

TEST_F(TimeSet, ConfirmedSeconds)
{
    struct Case
    {
        int minutes; // index of the minutes box; -1 leaves both boxes untouched
        int seconds; // index of the seconds box
        // Minutes times 60 plus the seconds index times 10: indexes 2 and 3 give 120 + 30 = 150,
        // and the last entries, 9 and 5, give 540 + 50 = 590. Untouched boxes stand at 0 and 0, so
        // the signal still comes, with 0.
        int itime;
    };
    const Case cases[] = {
        {-1, -1, 0}, // untouched: no countdown
        {2, 3, 150},
        {9, 5, 590}, // the largest offered
        {0, 1, 10},
        {1, 0, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.itime);
        // The dialog deletes itself once closed, so it is held by a QPointer, which also lets the
        // test watch for the deletion.
        QPointer<CInterPptTimeSetDlg> dialog = new CInterPptTimeSetDlg(&parent);
        QSignalSpy chosen(dialog.data(), &CInterPptTimeSetDlg::sig_InterQuesTimeset);
        const qint64 mark = reportlog::mark();
        const int result = dialogtest::execAnswered(dialog, [&] {
            const auto b = boxes(dialog);
            if (c.minutes >= 0) {
                // As the teacher does it with the keyboard: the box takes the focus, arrows step.
                for (int i = 0; i < 2; ++i) {
                    b[i]->setFocus();
                    // Both boxes start at index 0 and each Down key moves one entry on, so the
                    // number of key presses is the index wanted.
                    for (int step = 0; step < (i == 0 ? c.minutes : c.seconds); ++step)
                        QTest::keyClick(b[i], Qt::Key_Down);
                }
            }
            dialogtest::press(dialogtest::button(dialog, QStringLiteral("sure")));
        });
        // The three ways out have their own results: 0 for "sure", 1 for "Cancel" and 2 for the
        // close button.
        EXPECT_EQ(result, 0);
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(chosen.at(0).at(0).toInt(), c.itime);
        // Deletion on close may come only after the dialog has returned its result, so it is
        // waited for.
        EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.isNull(); }));
        EXPECT_EQ(dialogtest::actions(mark, QStringLiteral("CInterPptTimeSetDlg::slot_confirmClicked")),
                  QList<QString>{QStringLiteral("CInterPptTimeSetDlg::m_pConfirmBtn BtnClicked ")});
    }
}

TEST_F(TimeSet, CancelAndCloseEmitNothing)
{
    struct Case
    {
        const char *way;
        int result;
    };
    for (const Case &c : {Case{"Cancel", 1}, Case{"close", 2}}) {
        SCOPED_TRACE(c.way);
        QPointer<CInterPptTimeSetDlg> dialog = new CInterPptTimeSetDlg(&parent);
        QSignalSpy chosen(dialog.data(), &CInterPptTimeSetDlg::sig_InterQuesTimeset);
        const qint64 mark = reportlog::mark();
        const int result = dialogtest::execAnswered(dialog, [&] {
            // Index 4 would be 240 seconds if it were emitted; with the boxes untouched, a wrongly
            // sent value would be harder to tell from no choice.
            boxes(dialog)[0]->setCurrentIndex(4); // a choice that must not travel
            dialogtest::press(QLatin1String(c.way) == QLatin1String("close") ? dialogtest::closeButton(dialog)
                                                                              : dialogtest::button(dialog, QStringLiteral("Cancel")));
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(chosen.size(), 0);
        EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.isNull(); }));
        const QList<QString> cancels = dialogtest::actions(mark, QStringLiteral("CInterPptTimeSetDlg::slot_cancelClicked"));
        // Cancelling by its button is logged by slot_cancelClicked, while the close button leaves
        // no entry there; the empty list keeps the two ways apart.
        const QList<QString> expected = c.result == 1
                                            ? QList<QString>{QStringLiteral("CInterPptTimeSetDlg::m_pCancelBtn BtnClicked ")}
                                            : QList<QString>{};
        EXPECT_EQ(cancels, expected);
    }
}
