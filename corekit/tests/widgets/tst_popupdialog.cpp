// The popup base: geometry, placement, the blocking run and its results, the mask, the title.
#include <corekit/clickablelabel.h>
#include <corekit/kxmaskingctrl.h>
#include <corekit/popupdialog.h>
#include <corekit/smallpopbaseform.h>

#include "popupplacement.h"
#include "widgetsupport.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using widgetsupport::inkBox;
using widgetsupport::isWhitish;

namespace {

// Tests the popup base from placement through the blocking run to the painted title. show() places
// the box, exec() waits in an event loop until the box is hidden and returns the stored result,
// and masked popups share the one KXMaskingCtrl instance while they are visible. That instance can
// outlive a popup, so the fixture deletes it before and after each test. The helper classes give
// the tests access to protected members, and runWith() queues what must happen inside the loop
// before it starts the run.
class TestPopup : public PopupDialog
{
public:
    using PopupDialog::PopupDialog;
    using PopupDialog::drawCloseButton;
    void setResult(ExecResult result) { m_execResult = result; }
    ClickableLabel *closeButton() const { return m_pCloseBtn; }
    QEventLoop *runningLoop() const { return m_pEventLoop; }
};

// The override does not call the base, so a click is counted but neither hides the box nor emits
// sendClose().
class CountingPopup : public TestPopup
{
public:
    using TestPopup::TestPopup;
    void onCloseBtnClick() override { ++overrideCalls; }
    int overrideCalls = 0;
};

// Publishes paintTitle() so that a title can be drawn on an empty image, without the form's
// background.
class TestSmallForm : public SmallPopBaseForm
{
public:
    using SmallPopBaseForm::SmallPopBaseForm;
    using SmallPopBaseForm::paintTitle;
};

// A parent window, never shown, whose geometry the popups read.
class PopupFixture : public ::testing::Test
{
protected:
    PopupFixture()
    {
        KXMaskingCtrl::deleteInstance();
        // Ten pixels inside the first screen on each side, so a modal popup finds that screen:
        // 1920 by 1080 gives 1900 by 1060.
        parent.setGeometry(QGuiApplication::screens().first()->geometry().adjusted(10, 10, -10, -10));
    }
    // The body runs before the parent member is destroyed, so the control is deleted while the
    // window of its mask still exists.
    ~PopupFixture() override { KXMaskingCtrl::deleteInstance(); }

    // Runs exec() with the action taken from inside its loop; a stray dialog is hidden after
    // a deadline so that a fault fails the test instead of hanging it.
    template <typename Run>
    int runWith(PopupDialog &dialog, std::function<void()> action, Run run)
    {
        // The dialog is the context object: if it dies first, the action is dropped. Queued here,
        // the action can only fire once run() has started a loop.
        QTimer::singleShot(0, &dialog, action);
        QPointer<PopupDialog> guard(&dialog);
        QTimer::singleShot(10000, [guard] {
            if (guard)
                guard->hide();
        });
        // The run is passed in so that exec() and execWithPos() share the same setup.
        return run();
    }
    int execWith(PopupDialog &dialog, std::function<void()> action)
    {
        return runWith(dialog, action, [&] { return int(dialog.exec()); });
    }

    QWidget parent;
};

} // namespace

TEST_F(PopupFixture, SizesContentAreasAndCloseButtons)
{
    auto *content = new QWidget;
    TestPopup big(true, true, content, &parent);
    EXPECT_EQ(big.size(), QSize(790, 550));
    EXPECT_EQ(content->parentWidget(), &big);
    EXPECT_EQ(content->geometry(), QRect(90, 65, 590, 435));
    auto *other = new QWidget;
    // The constructor and setContentWidget() use different areas: the first ends at y 65 + 435 =
    // 500, the second at 95 + 385 = 480.
    big.setContentWidget(other);
    EXPECT_EQ(other->parentWidget(), &big);
    EXPECT_EQ(other->geometry(), QRect(90, 95, 590, 385));
    big.setContentWidget(nullptr); // ignored
    ASSERT_NE(big.closeButton(), nullptr);
    EXPECT_EQ(big.closeButton()->pos(), QPoint(650, 50));
    EXPECT_EQ(big.closeButton()->size(), QSize(24, 24)); // the image's size

    auto *small = new QWidget;
    TestPopup normal(true, false, nullptr, &parent);
    normal.setContentWidget(small);
    EXPECT_EQ(normal.size(), QSize(730, 360));
    EXPECT_EQ(small->geometry(), QRect(90, 90, 533, 249));
    EXPECT_EQ(normal.closeButton()->pos(), QPoint(595, 45));

    TestPopup bare(false, false, nullptr, &parent);
    EXPECT_EQ(bare.closeButton(), nullptr);
    EXPECT_EQ(bare.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint);
    EXPECT_TRUE(bare.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(bare.windowModality(), Qt::NonModal);
    bare.setModel();
    EXPECT_EQ(bare.windowModality(), Qt::WindowModal);

    // The main window's layout does not place popups.
    bare.move(12, 34);
    static_cast<kxmoduleview::IModuleView &>(bare).setViewGeometry(0, 0, 100, 100);
    EXPECT_EQ(bare.geometry(), QRect(12, 34, 730, 360));

    bare.drawCloseButton(QStringLiteral(":/res/popup/close_btn.png"), 10, 20);
    // A second call must leave one button. No event loop runs in between, so an old label merely
    // marked for deferred deletion would still be counted.
    bare.drawCloseButton(QStringLiteral(":/res/login/login_close.png"), 30, 40);
    EXPECT_EQ(bare.findChildren<ClickableLabel *>().size(), 1);
    EXPECT_EQ(bare.closeButton()->pos(), QPoint(30, 40));
}

TEST_F(PopupFixture, ExecResults)
{
    TestPopup dialog(true, false, nullptr, &parent);
    dialog.setModel();
    QSignalSpy closed(&dialog, &PopupDialog::sendClose);
    EXPECT_EQ(execWith(dialog, [&] { widgetsupport::click(dialog.closeButton()); }), PopupDialog::Close);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(dialog.isHidden());

    // Nothing resets the result: a second run ended by hide() returns the previous one.
    EXPECT_EQ(execWith(dialog, [&] { dialog.hide(); }), PopupDialog::Close);
    // close() must not write a result of its own, so the value set here has to come back.
    dialog.setResult(PopupDialog::Ok);
    EXPECT_EQ(execWith(dialog, [&] { dialog.close(); }), PopupDialog::Ok);

    TestPopup fresh(true, false, nullptr, &parent);
    EXPECT_EQ(execWith(fresh, [&] { fresh.hide(); }), PopupDialog::NoResult);

    // A second exec() while the first runs returns at once with the current result.
    TestPopup nested(false, false, nullptr, &parent);
    int inner = 99;
    EXPECT_EQ(execWith(nested,
                       [&] {
                           nested.setResult(PopupDialog::Cancel);
                           inner = nested.exec();
                           // The inner call leaves the outer run going, so the box still has to be
                           // hidden to end it.
                           nested.hide();
                       }),
              PopupDialog::Cancel);
    EXPECT_EQ(inner, PopupDialog::Cancel);
}

TEST_F(PopupFixture, ASubclassReceivesTheCloseButtonsClick)
{
    CountingPopup dialog(true, false, nullptr, &parent);
    QSignalSpy closed(&dialog, &PopupDialog::sendClose);
    dialog.show(false);
    widgetsupport::click(dialog.closeButton());
    EXPECT_EQ(dialog.overrideCalls, 1);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PopupFixture, ADialogDestroyedInsideItsRunReturns)
{
    QPointer<TestPopup> dialog = new TestPopup(false, false, nullptr, &parent);
    const int result = runWith(
        *dialog,
        [&] {
            // Set before the deletion, because exec() must still return it when the object is gone
            // and its members can no longer be read.
            dialog->setResult(PopupDialog::Cancel);
            delete dialog.data();
        },
        [&] { return int(dialog->exec()); });
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(result, PopupDialog::Cancel);
}

TEST_F(PopupFixture, ADialogDeletedOnCloseDuringItsRunReturns)
{
    // The usual end of a dialog that deletes itself: a button sets the result and closes it,
    // and the deferred deletion runs while exec() is still inside its loop, also when the close
    // happens one loop deeper (a nested wait inside the button's work). The loop must live until
    // exec() has left it.
    for (bool deeper : {false, true}) {
        QPointer<TestPopup> dialog = new TestPopup(false, false, nullptr, &parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The level counts the event loops running on this thread. If it is n out here, it is n +
        // 1 inside exec() and n + 2 in nested, so a loop destroyed at a level above n dies before
        // exec() has left it.
        const int outerLevel = QThread::currentThread()->loopLevel();
        bool loopGoneDuringRun = false;
        const int result = runWith(
            *dialog,
            [&] {
                // Connected from inside the run, since that is when the popup's loop exists.
                QObject::connect(dialog->runningLoop(), &QObject::destroyed,
                                 [&] { loopGoneDuringRun = QThread::currentThread()->loopLevel() > outerLevel; });
                dialog->setResult(PopupDialog::Cancel);
                if (deeper) {
                    QEventLoop nested;
                    QTimer::singleShot(0, &nested, [&] {
                        // The deletion is posted from the deeper loop, so it can fall due as soon
                        // as nested.exec() has returned into the popup's loop, while exec() is
                        // still in it.
                        dialog->close();
                        nested.quit();
                    });
                    nested.exec();
                } else {
                    dialog->close();
                }
            },
            [&] { return int(dialog->exec()); });
        EXPECT_EQ(result, PopupDialog::Cancel) << deeper;
        EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.isNull(); })) << deeper;
        EXPECT_FALSE(loopGoneDuringRun) << deeper;
    }
}

TEST(PopupPlacement, ModalOnTheFirstScreenTheParentTouches)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QSize size(730, 360);
    struct Case
    {
        QRect parent;
        QPoint expected;
    };
    // On the first screen x is (1920 - 730) / 2 = 595 and y is (1080 - 360) / 2 = 360. On the
    // second the halves are 275 and 332, and its left edge 1920 is added to x.
    const Case cases[] = {
        {QRect(100, 100, 800, 600), QPoint(595, 360)},
        {QRect(2000, 50, 800, 600), QPoint(1920 + 275, 332)}, // the second screen
        {QRect(1800, 0, 400, 300), QPoint(595, 360)},         // both: the first in order
        {QRect(-5000, -5000, 800, 600), QPoint(0, 0)},        // no screen
        {QRect(0, 0, 0, 0), QPoint(0, 0)},                    // an empty geometry touches nothing
    };
    for (const Case &c : cases)
        EXPECT_EQ(popupplacement::onParentScreen(screens, c.parent, size), c.expected)
            << c.parent.x() << "," << c.parent.y();
    // Halves truncate toward zero, also for a dialog larger than its screen.
    EXPECT_EQ(popupplacement::onParentScreen({QRect(0, 0, 101, 101)}, QRect(0, 0, 10, 10), QSize(200, 200)),
              QPoint(-49, -49));
    EXPECT_EQ(popupplacement::byParentSize(QSize(1280, 720), QSize(730, 360)), QPoint(275, 180));
    // -99 / 2 gives -49, where rounding down would give -50.
    EXPECT_EQ(popupplacement::byParentSize(QSize(101, 50), QSize(200, 100)), QPoint(-49, -25));
}

TEST_F(PopupFixture, PlacementOnShow)
{
    const QRect screen = QGuiApplication::screens().first()->geometry();
    TestPopup modal(false, false, nullptr, &parent);
    modal.setModel();
    modal.show(false); // modal: centred on the parent's screen whatever the flag
    EXPECT_EQ(modal.pos(), QPoint(screen.x() + (screen.width() - 730) / 2, screen.y() + (screen.height() - 360) / 2));
    modal.hide();
    // Now the parent touches no screen, so the popup must go to the origin and not keep its last
    // place.
    parent.setGeometry(-20000, -20000, 300, 200);
    modal.show(true);
    EXPECT_EQ(modal.pos(), QPoint(0, 0));
    modal.hide();

    // Non-modal: the parent's size only, its position is not added.
    parent.setGeometry(300, 200, 1280, 720);
    TestPopup free(false, false, nullptr, &parent);
    free.show(true);
    // (1280 - 730) / 2 and (720 - 360) / 2; adding the parent's position would give 575 and 380.
    EXPECT_EQ(free.pos(), QPoint(275, 180));
    free.hide();
    free.move(40, 50);
    free.show(false);
    EXPECT_EQ(free.pos(), QPoint(40, 50));
    free.hide();

    QPoint corner(33, 44);
    // This run needs runWith(), as execWith() calls plain exec(). The given corner replaces the
    // 40, 50 from before.
    EXPECT_EQ(runWith(
                  free, [&] { free.hide(); }, [&] { return int(free.execWithPos(corner)); }),
              PopupDialog::NoResult);
    EXPECT_EQ(free.pos(), corner);

    PopupDialog *made = PopupDialog::makePopupDialog(true, true, nullptr, &parent);
    EXPECT_TRUE(made->isVisible());
    // The big size is 790 by 550, so this is 245, 85.
    EXPECT_EQ(made->pos(), QPoint((1280 - 790) / 2, (720 - 550) / 2));
    EXPECT_EQ(made->parent(), &parent);
    delete made;
}

TEST_F(PopupFixture, MaskedDialogsHoldTheMaskWhileVisible)
{
    parent.resize(900, 700);
    auto maskShown = [&] {
        // A null window only looks the instance up and does not create one, so the pointer can be
        // null while no masked popup has needed it.
        KXMaskingCtrl *mask = KXMaskingCtrl::getInstance(nullptr);
        return mask && !mask->getMaskWidget()->isHidden();
    };
    auto *first = new TestPopup(false, false, nullptr, &parent, true);
    EXPECT_FALSE(maskShown());
    first->show(true);
    ASSERT_TRUE(maskShown());
    EXPECT_EQ(KXMaskingCtrl::getInstance(nullptr)->getMaskWidget()->parentWidget(), &parent);
    first->hide();
    EXPECT_FALSE(maskShown());

    first->show(true);
    TestPopup second(false, false, nullptr, &parent, true);
    second.show(true);
    delete first; // released on destruction; the second still holds it
    EXPECT_TRUE(maskShown());
    // The second popup is already visible when exec() starts. One close must still release the
    // mask, however often the popup asked for it.
    EXPECT_EQ(execWith(second, [&] { second.close(); }), PopupDialog::NoResult);
    EXPECT_FALSE(maskShown());

    // A dialog without mask leaves it alone.
    TestPopup plain(false, false, nullptr, &parent);
    second.show(true);
    plain.show(true);
    plain.hide();
    EXPECT_TRUE(maskShown());
}

TEST_F(PopupFixture, SmallFormLayoutAndSwitches)
{
    TestSmallForm form(&parent, true, true, false, false);
    EXPECT_EQ(form.size(), QSize(565, 360));
    EXPECT_EQ(form.windowModality(), Qt::WindowModal);
    EXPECT_FALSE(form.testAttribute(Qt::WA_DeleteOnClose));
    const auto buttons = form.findChildren<ClickableLabel *>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->pos(), QPoint(430, 45));
    EXPECT_EQ(execWith(form, [&] { widgetsupport::click(buttons.first()); }), PopupDialog::Close);

    // The last flag asks for deletion on close, so the form is created with new and watched by a
    // QPointer; on the stack it would be deleted twice.
    QPointer<TestSmallForm> doomed = new TestSmallForm(&parent, false, false, false, true);
    EXPECT_EQ(doomed->windowModality(), Qt::NonModal);
    EXPECT_TRUE(doomed->findChildren<ClickableLabel *>().isEmpty());
    EXPECT_EQ(execWith(*doomed, [&] { doomed->close(); }), PopupDialog::NoResult);
    EXPECT_TRUE(testsupport::waitUntil([&] { return doomed.isNull(); }));
}

TEST_F(PopupFixture, SmallFormTitleIsCentredOverWidthLessMargin)
{
    TestSmallForm form(&parent, false, false, false, false);
    const QString title = QStringLiteral("TIPS");
    form.setTitle(title);

    QImage painted(565, 360, QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is compared.
        QPainter painter(&painted);
        form.paintTitle(painter, 20, Qt::white);
    }
    QImage expected(565, 360, QImage::Format_ARGB32);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        QFont font(QStringLiteral("Microsoft YaHei"), 15, 57);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // A title 100 wide goes to 222: (565 - 20 - 100) / 2 truncated.
        const int width = painter.fontMetrics().horizontalAdvance(title);
        painter.drawText(int((565 - 20 - width) / 2.0), 60, title);
    }
    // The reference is drawn with its own font and formula, so a different font, colour or start
    // point in paintTitle() shows up as unequal pixels.
    EXPECT_EQ(painted, expected);
    // Baseline 60: capitals end just above it.
    EXPECT_NEAR(inkBox(painted, [](QColor c) { return c.alpha() > 128; }).bottom(), 59, 1);
}

TEST_F(PopupFixture, PaintedBackgroundsAndTitles)
{
    struct Case
    {
        bool small;
        bool big;
        int width;
        int imageWidth;
        int margin;
        int baseline;
    };
    // The expected title centres are (730 - 30) / 2 = 350, (790 - 20) / 2 = 385 and (565 - 20) / 2
    // = 272.5.
    const Case cases[] = {
        {false, false, 730, 560, 30, 62}, {false, true, 790, 630, 20, 62}, {true, false, 565, 404, 20, 60}};
    for (const Case &c : cases) {
        std::unique_ptr<PopupDialog> dialog;
        if (c.small)
            dialog = std::make_unique<SmallPopBaseForm>(&parent, false, false, false, false);
        else
            dialog = std::make_unique<PopupDialog>(false, c.big, nullptr, &parent);
        dialog->setTitle(QStringLiteral("TITLE"));
        const QImage image = widgetsupport::render(dialog.get());
        // The image starts at x 70; the window is transparent to its left.
        EXPECT_EQ(image.pixelColor(60, 200).alpha(), 0) << c.width;
        EXPECT_EQ(image.pixelColor(100, 200).alpha(), 255) << c.width;
        // The white title is centred over the width less the margin, its capitals on the baseline.
        const QRect title = inkBox(image, isWhitish, QRect(80, 30, c.imageWidth - 20, 45));
        ASSERT_TRUE(title.isValid()) << c.width;
        EXPECT_NEAR(title.center().x(), (c.width - c.margin) / 2.0, 3) << c.width;
        // Capitals stand on the baseline, so their last row is one above it: 61 for a baseline of
        // 62.
        EXPECT_NEAR(title.bottom(), c.baseline - 1, 1) << c.width;
    }
}
