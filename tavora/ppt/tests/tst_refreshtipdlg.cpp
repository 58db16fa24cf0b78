// The courseware reload confirmation: its layout, and refresh and cancel with their exec
// results, signals and ACTION records.
#include <ppt/cpptrefreshtipdlg.h>

#include "dialogtestsupport.h"

#include <corekit/clickablelabel.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The comparison is exact, down to the missing spaces around the quoted word, so a change to the
// dialog's wording has to be made here too.
const char Message[] = "By click\"refresh\", we will reload the PPT. If the courseware is displayed properly, it's no "
                       "need to refresh.";

class RefreshTip : public ::testing::Test
{
protected:
    // A plain member is enough here, since no test destroys the parent while a dialog is open.
    widgetprobe::Window parent{QSize(800, 600)};
};

} // namespace

TEST_F(RefreshTip, Layout)
{
    // This dialog is never shown or closed, so its delete-on-close attribute does not come into
    // play and the test deletes it at the end.
    auto *dialog = new CPptRefreshTipDlg(&parent);
    EXPECT_EQ(dialog->size(), QSize(565, 360));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(dialog->font().pointSize(), 15);
    // On the 0 to 99 scale of QFont 50 is normal, so the dialog's 60 is somewhat bolder than the
    // message's 50 below.
    EXPECT_EQ(dialog->font().weight(), 60);
    EXPECT_EQ(dialog->findChildren<ClickableLabel *>().size(), 2); // no title-bar close button
    EXPECT_EQ(dialogtest::closeButton(dialog), nullptr);

    QLabel *message = nullptr;
    // The message is the label that is not clickable. The loop runs to the end and keeps the last
    // match, so it relies on there being one plain label.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!qobject_cast<ClickableLabel *>(label))
            message = label;
    }
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QString::fromUtf8(Message));
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(message->geometry(), QRect(120, 60, 300, 200));
    // Equal limits mean a fixed size: a longer text wraps inside 300 by 200 and does not push the
    // label over the buttons.
    EXPECT_EQ(message->minimumSize(), message->maximumSize());
    EXPECT_EQ(message->font().pointSize(), 14);
    EXPECT_EQ(message->font().weight(), 50);
    EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor(QStringLiteral("#64686d")));
    EXPECT_TRUE(message->wordWrap());
    EXPECT_EQ(message->alignment(), Qt::AlignCenter);

    ClickableLabel *cancel = dialogtest::button(dialog, QStringLiteral("Cancel"));
    ClickableLabel *refresh = dialogtest::button(dialog, QStringLiteral("Refresh"));
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(cancel->geometry(), QRect(135, 250, 120, 50));
    EXPECT_EQ(refresh->geometry(), QRect(285, 250, 120, 50));
    // The captions in their buttons' colours, on the yellow and the blue picture.
    const QImage refreshIcon = refresh->getIcon(ClickableLabel::NormalIcon)->toImage();
    const QImage cancelIcon = cancel->getIcon(ClickableLabel::NormalIcon)->toImage();
    // The caption is part of the picture, so it is looked for by its colour. More than 10 pixels
    // near it are enough to show that text was drawn, without depending on how the font is
    // smoothed.
    EXPECT_GT(widgetprobe::countNear(refreshIcon, QRect(0, 0, 120, 40), QColor(207, 114, 20), 30), 10);
    EXPECT_GT(widgetprobe::countNear(cancelIcon, QRect(0, 0, 120, 40), QColor(14, 135, 125), 30), 10);
    // Each button also needs its hover and pressed pictures, here checked only for being there.
    for (ClickableLabel *b : {cancel, refresh})
        for (ClickableLabel::IconType type : {ClickableLabel::HoverIcon, ClickableLabel::PressedIcon})
            EXPECT_NE(b->getIcon(type), nullptr);
    delete dialog;
}

TEST_F(RefreshTip, RefreshAndCancel)
{
    // One row for each button: the result of exec, how often the refresh signal comes, and the
    // function and action text of the log record. The space at the end of the action is part of
    // the text compared.
    struct Case
    {
        const char *button;
        int result;
        int refreshes;
        const char *function;
        const char *action;
    };
    // The results run against QDialog's usual codes, where 1 is accepted and 0 rejected: here
    // Refresh gives 0 and Cancel gives 1. A caller that tests for Accepted would take Cancel for
    // consent.
    const Case cases[] = {
        {"Refresh", 0, 1, "CPptRefreshTipDlg::slot_refreshClicked", "CPptRefreshTipDlg::m_pRefresh BtnClicked "},
        {"Cancel", 1, 0, "CPptRefreshTipDlg::slot_cancelClicked", "CPptRefreshTipDlg::m_pCancel BtnClicked "},
    };
    // Both buttons are tried through both ways of running the dialog, at its own place and at a
    // given one, which makes four rounds, each with a new dialog.
    for (bool withPos : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.button << (withPos ? " at a place" : ""));
            QPointer<CPptRefreshTipDlg> dialog = new CPptRefreshTipDlg(&parent);
            QSignalSpy refreshed(dialog.data(), &CPptRefreshTipDlg::sig_RefreshPPtView);
            // Noted inside the signal, because after exec has returned the dialog is closed and
            // the order of the two can no longer be seen.
            bool visibleWhenEmitted = false;
            QObject::connect(dialog.data(), &CPptRefreshTipDlg::sig_RefreshPPtView,
                             [&] { visibleWhenEmitted = dialog->isVisible(); });
            // Taken before the dialog runs, so that the last check reads only the records of this
            // round.
            const qint64 mark = reportlog::mark();
            QPoint shownAt;
            const QPoint place(300, 200);
            // Runs while exec is still waiting. The position is copied first, since the press ends
            // the dialog and it may be deleted before the checks below.
            auto answer = [&] {
                shownAt = dialog->pos();
                dialogtest::press(dialogtest::button(dialog, QLatin1String(c.button)));
            };
            const int result = withPos ? dialogtest::execWithPosAnswered(dialog, place, answer)
                                       : dialogtest::execAnswered(dialog, answer);
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(refreshed.size(), c.refreshes);
            if (c.refreshes) {
                EXPECT_TRUE(visibleWhenEmitted); // emitted before the dialog closed
            }
            if (withPos) {
                EXPECT_EQ(shownAt, place);
            }
            EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.isNull(); })); // deleted once closed
            // Exactly one record is expected: an extra one from the same function would fail as
            // well as a missing one.
            EXPECT_EQ(dialogtest::actions(mark, QLatin1String(c.function)), QList<QString>{QLatin1String(c.action)});
        }
    }
}
