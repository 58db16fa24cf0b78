// The confirm box: layouts per button type, results, the second line and the auto close.
#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/kxconfirmdialog.h>

#include "widgetsupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives the confirm box through its public calls and child widgets, under a parent that is not
// shown. Each test builds its own boxes, looks up their controls by caption, position or text, and
// compares geometry, painted captions or result codes. Blocking runs mostly go through execWith(),
// which queues the action first because exec() does not return until the box is hidden. Boxes from
// make() are locals of the test body, so they are destroyed before the fixture's parent.
class ConfirmFixture : public ::testing::Test
{
protected:
    ConfirmFixture() { parent.setGeometry(100, 100, 800, 600); }

    // The returned pointer owns the box, so the fifth argument, delete on close, stays false: a
    // box that deleted itself would be deleted a second time by the pointer.
    std::unique_ptr<KXConfirmDialog> make(KXConfirmDialog::ButtonType type, bool closeButton = true,
                                          KXConfirmDialog::Content2Font *line = nullptr)
    {
        return std::make_unique<KXConfirmDialog>(&parent, QStringLiteral("Tips"),
                                                 QStringLiteral("Are you sure to leave room?"), type, false,
                                                 QStringLiteral("confirm"), QStringLiteral("cancel"), closeButton,
                                                 line);
    }

    // The buttons by their captions; the close button has none.
    static ClickableLabel *button(KXConfirmDialog &dialog, const QString &text)
    {
        for (ClickableLabel *label : dialog.findChildren<ClickableLabel *>()) {
            // The caption alone is not enough: the normal image must be a ButtonIcon too. A label
            // without that image gives a null cast and is skipped. A missing button comes back as
            // nullptr, which the layout test relies on.
            if (label->getNormalText() == text && dynamic_cast<ButtonIcon *>(label->getIcon(ClickableLabel::NormalIcon)))
                return label;
        }
        return nullptr;
    }
    static ClickableLabel *closeButton(KXConfirmDialog &dialog)
    {
        for (ClickableLabel *label : dialog.findChildren<ClickableLabel *>()) {
            // The close button is known only by its place in the box, so a change of layout must
            // change this point too, or the tests get a null label to click.
            if (label->pos() == QPoint(430, 45))
                return label;
        }
        return nullptr;
    }
    static QLabel *messageLabel(KXConfirmDialog &dialog)
    {
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            // Matches the exact text given by make(). After setContent() this finds nothing, so a
            // test that changes the text must keep the pointer from before.
            if (label->text() == QStringLiteral("Are you sure to leave room?"))
                return label;
        }
        return nullptr;
    }

    int execWith(KXConfirmDialog &dialog, std::function<void()> action)
    {
        // Queued before exec(), the zero timer fires once the box's own loop runs. With the box as
        // context, the action is dropped if the box is destroyed first.
        QTimer::singleShot(0, &dialog, action);
        QPointer<KXConfirmDialog> guard(&dialog);
        // This timer has no context object and can outlast the test, hence the QPointer: it is
        // null once the box is gone, and the late call does nothing.
        QTimer::singleShot(10000, [guard] {
            if (guard)
                guard->hide();
        });
        return dialog.exec();
    }

    QWidget parent;
};

} // namespace

TEST_F(ConfirmFixture, LayoutPerButtonType)
{
    struct Case
    {
        KXConfirmDialog::ButtonType type;
        QRect message;
        QPoint ok;     // null: no such button
        QPoint cancel;
    };
    // A lone button at x 210 and the pair at 135 and 285 share the centre 270: 210 + 60, and (135
    // + 285 + 120) / 2. A message 150 high from y 80 ends at 230, where the button row starts.
    const Case cases[] = {
        {KXConfirmDialog::NoButton, QRect(124, 100, 290, 180), QPoint(), QPoint()},
        {KXConfirmDialog::OkButton, QRect(124, 80, 290, 180), QPoint(210, 230), QPoint()},
        {KXConfirmDialog::CancelButton, QRect(124, 80, 290, 150), QPoint(), QPoint(210, 230)},
        {KXConfirmDialog::OkCancelButton, QRect(124, 80, 290, 150), QPoint(135, 230), QPoint(285, 230)},
    };
    for (const Case &c : cases) {
        auto dialog = make(c.type);
        EXPECT_EQ(dialog->size(), QSize(565, 360)) << c.type;
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal) << c.type;
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << c.type;
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint)) << c.type;
        QLabel *message = messageLabel(*dialog);
        ASSERT_NE(message, nullptr) << c.type;
        EXPECT_EQ(message->geometry(), c.message) << c.type;
        EXPECT_EQ(message->font().pointSize(), 15);
        EXPECT_EQ(message->font().weight(), 60);
        EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor(QStringLiteral("#64686d")));
        EXPECT_TRUE(message->wordWrap());
        EXPECT_EQ(message->alignment(), Qt::AlignCenter);

        ClickableLabel *ok = button(*dialog, QStringLiteral("confirm"));
        ClickableLabel *cancel = button(*dialog, QStringLiteral("cancel"));
        // Checked both ways: a button that is wanted but absent fails, and so does one that is
        // present but not wanted.
        EXPECT_EQ(ok != nullptr, !c.ok.isNull()) << c.type;
        EXPECT_EQ(cancel != nullptr, !c.cancel.isNull()) << c.type;
        if (ok) {
            EXPECT_EQ(ok->geometry(), QRect(c.ok, QSize(120, 50)));
            EXPECT_EQ(ok->alignment(), Qt::AlignHCenter);
        }
        if (cancel) {
            EXPECT_EQ(cancel->geometry(), QRect(c.cancel, QSize(120, 50)));
        }
        EXPECT_NE(closeButton(*dialog), nullptr);
    }
    auto noClose = make(KXConfirmDialog::OkButton, false);
    EXPECT_EQ(noClose->findChildren<ClickableLabel *>().size(), 1);
}

TEST_F(ConfirmFixture, ButtonCaptionsAreTintedOnTheirImages)
{
    auto dialog = make(KXConfirmDialog::OkCancelButton);
    const QImage ok = button(*dialog, QStringLiteral("confirm"))->getIcon(ClickableLabel::NormalIcon)->toImage();
    const QImage cancel = button(*dialog, QStringLiteral("cancel"))->getIcon(ClickableLabel::NormalIcon)->toImage();
    // The caption sits in the top 40 pixels, centred; its colour is the button's own.
    auto near = [](QColor want) {
        // Only opaque pixels within 7 of the wanted value in each channel count, so a red of 207
        // admits 200 to 214. Blended letter edges that stray further are left out.
        return [want](QColor c) {
            return c.alpha() == 255 && std::abs(c.red() - want.red()) < 8 && std::abs(c.green() - want.green()) < 8 &&
                   std::abs(c.blue() - want.blue()) < 8;
        };
    };
    const QRect okText = widgetsupport::inkBox(ok, near(QColor(207, 114, 20)));
    const QRect cancelText = widgetsupport::inkBox(cancel, near(QColor(14, 135, 125)));
    ASSERT_TRUE(okText.isValid());
    ASSERT_TRUE(cancelText.isValid());
    // 60 is half of the button's 120 width, and 20 is half of the 40 pixel caption band.
    EXPECT_NEAR(okText.center().x(), 60, 3);
    EXPECT_NEAR(okText.center().y(), 20, 4);
    EXPECT_NEAR(cancelText.center().x(), 60, 3);
    // The state images come from the resource files: hover and pressed are painted too.
    for (ClickableLabel::IconType type : {ClickableLabel::HoverIcon, ClickableLabel::PressedIcon})
        EXPECT_NE(dynamic_cast<ButtonIcon *>(button(*dialog, QStringLiteral("confirm"))->getIcon(type)), nullptr);
    EXPECT_EQ(button(*dialog, QStringLiteral("confirm"))->getIcon(ClickableLabel::SelectedIcon), nullptr);
}

TEST_F(ConfirmFixture, ResultsOfTheButtons)
{
    auto dialog = make(KXConfirmDialog::OkCancelButton);
    EXPECT_EQ(execWith(*dialog, [&] { widgetsupport::click(button(*dialog, QStringLiteral("confirm"))); }),
              PopupDialog::Ok);
    EXPECT_TRUE(dialog->isHidden());
    // Not deleted on close: it can run again.
    EXPECT_EQ(execWith(*dialog, [&] { widgetsupport::click(button(*dialog, QStringLiteral("cancel"))); }),
              PopupDialog::Cancel);
    EXPECT_EQ(execWith(*dialog, [&] { widgetsupport::click(closeButton(*dialog)); }), PopupDialog::Close);

    // A new box is needed here: the result is kept between runs, so the earlier one would return
    // Close when closed without a button. For the same reason the close() run comes before the
    // click.
    auto none = make(KXConfirmDialog::NoButton);
    EXPECT_EQ(execWith(*none, [&] { none->close(); }), PopupDialog::NoResult);
    EXPECT_EQ(execWith(*none, [&] { widgetsupport::click(closeButton(*none)); }), PopupDialog::Close);
}

TEST_F(ConfirmFixture, DeletedOnCloseWhenAsked)
{
    // Held by a QPointer, not an owning pointer, because the box deletes itself. The deletion may
    // still be pending when exec() returns, so the test waits for the pointer to turn null.
    QPointer<KXConfirmDialog> dialog =
        new KXConfirmDialog(&parent, QStringLiteral("Tips"), QStringLiteral("Bye"), KXConfirmDialog::OkButton, true,
                            QStringLiteral("confirm"), QString(), false, nullptr);
    EXPECT_EQ(execWith(*dialog, [&] { widgetsupport::click(button(*dialog, QStringLiteral("confirm"))); }),
              PopupDialog::Ok);
    EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.isNull(); }));
}

TEST_F(ConfirmFixture, SecondLineAndPlainTexts)
{
    KXConfirmDialog::Content2Font line{QStringLiteral("<i>All files</i> go"), QColor(QStringLiteral("#BDC1C2")), 12,
                                       QPoint(124, 200)};
    auto dialog = make(KXConfirmDialog::OkCancelButton, true, &line);
    QLabel *second = nullptr;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text() == line.text)
            second = label;
    }
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->geometry(), QRect(124, 200, 290, 50));
    EXPECT_EQ(second->font().pointSize(), 12);
    EXPECT_EQ(second->font().weight(), 50);
    EXPECT_EQ(second->palette().color(QPalette::WindowText), QColor(QStringLiteral("#BDC1C2")));
    // text() returns the raw string in any format, so the format is what shows that the tags are
    // displayed as typed.
    EXPECT_EQ(second->textFormat(), Qt::PlainText);

    // Texts from the server are never markup.
    QLabel *message = messageLabel(*dialog);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    dialog->setContent(QStringLiteral("<b>5</b> students"));
    EXPECT_EQ(message->text(), QStringLiteral("<b>5</b> students"));
}

TEST_F(ConfirmFixture, AutoClose)
{
    auto dialog = make(KXConfirmDialog::OkCancelButton);
    QElapsedTimer clock;
    clock.start();
    dialog->showWithAutoClose(300);
    EXPECT_TRUE(dialog->isVisible());
    // Modal: centred on the parent's screen.
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->isHidden(); }));
    // 5 % of 300 is 15, so the earliest close is at 285 and 270 leaves a margin. The clock starts
    // before the timer, so it does not read short.
    EXPECT_GE(clock.elapsed(), 270); // coarse timers may fire up to 5 % early
    EXPECT_EQ(execWith(*dialog, [&] { dialog->hide(); }), PopupDialog::NoResult); // the timer left it alone

    // A button before the delay closes it at once with its result.
    auto clicked = make(KXConfirmDialog::OkCancelButton);
    clicked->showWithAutoClose(200);
    widgetsupport::click(button(*clicked, QStringLiteral("cancel")));
    EXPECT_TRUE(clicked->isHidden());
    // The timer keeps running while the box is hidden and closes it when it is shown again;
    // the result stays the one the button set.
    QPointer<KXConfirmDialog> guard(clicked.get());
    // exec() is called directly here, without execWith(), so the deadline has to be set before the
    // blocking call.
    QTimer::singleShot(10000, [guard] {
        if (guard)
            guard->hide();
    });
    clock.restart();
    EXPECT_EQ(clicked->exec(), PopupDialog::Cancel);
    // The deadline would also hide the box and return Cancel. Only the time tells the two apart:
    // 200 ms for the auto close against 10000.
    EXPECT_LT(clock.elapsed(), 5000);
}
