// The undo and redo buttons, the screenshot button and the result badge: icons per state, what a
// disabled button sends, one signal per release, their look, and their pictures in the gallery.
#include "surfacetestsupport.h"

#include <whiteboard/redoundowidget.h>
#include <whiteboard/screenshootcutbtnwidget.h>
#include <whiteboard/screenshootresult.h>

#include <corekit/clickablelabel.h>
#include <corekit/commonconstants.h>

#include <testsupport/gallery.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace surfacetest;

namespace {

// Converted to ARGB32 like shown() and rendered(), because QImage's comparison is false for images
// of different formats even when their pixels look alike.
QImage pictureOf(const QString &path)
{
    return QPixmap(path).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage shown(const ClickableLabel *button)
{
    return button->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Fills with transparency first and leaves out DrawWindowBackground, so each alpha found in the
// image comes from the widget's own painting and that of its children. The widget need not be
// shown for this.
QImage rendered(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// An ASSERT may only stand in a function returning void and ends only this helper, not the test
// that calls it. The clicks need the shown window: before it exists, windowHandle() is null.
void showExposed(QWidget &widget)
{
    widget.move(40, 40);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
}

// The click goes to the native window in window coordinates, so Qt itself picks the child under
// the point, as it does for a real mouse.
void clickAt(QWidget &window, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(window.windowHandle(), button, Qt::NoModifier, at);
}

void saveToGallery(const QString &name, const QImage &picture)
{
    EXPECT_FALSE(gallery::save(name, QPixmap::fromImage(picture)).isEmpty()) << qPrintable(name);
}

} // namespace

TEST(RedoUndoWidget, BothButtonsStartDisabledAndADisabledButtonSendsNothing)
{
    RedoUndoWidget widget;
    EXPECT_EQ(widget.size(), QSize(70, 30));
    auto *undo = widget.findChild<ClickableLabel *>(QStringLiteral("m_pUndoBtn"));
    auto *redo = widget.findChild<ClickableLabel *>(QStringLiteral("m_pRedoBtn"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(undo->pos(), QPoint(10, 8));
    EXPECT_EQ(redo->pos(), QPoint(40, 8));
    EXPECT_EQ(shown(undo), pictureOf(QStringLiteral(":/res/ppt/undo_disable.png")));
    EXPECT_EQ(shown(redo), pictureOf(QStringLiteral(":/res/ppt/redo_disable.png")));

    showExposed(widget);
    QSignalSpy undos(&widget, &RedoUndoWidget::sig_undo);
    QSignalSpy redos(&widget, &RedoUndoWidget::sig_redo);
    // (20, 15) lies 10 right and 7 below the corner of the undo label at (10, 8); (50, 15) is the
    // same spot in the redo label at (40, 8).
    clickAt(widget, QPoint(20, 15));
    clickAt(widget, QPoint(50, 15));
    EXPECT_EQ(undos.count(), 0);
    EXPECT_EQ(redos.count(), 0);

    // Enabling one button must leave the other's icon and silence as they were.
    widget.setUndoEnabled(true);
    EXPECT_EQ(shown(undo), pictureOf(QStringLiteral(":/res/ppt/undo.png")));
    EXPECT_EQ(shown(redo), pictureOf(QStringLiteral(":/res/ppt/redo_disable.png")));
    clickAt(widget, QPoint(20, 15));
    clickAt(widget, QPoint(50, 15));
    EXPECT_EQ(undos.count(), 1);
    EXPECT_EQ(redos.count(), 0);

    widget.setRedoEnabled(true);
    widget.setUndoEnabled(false);
    EXPECT_EQ(shown(undo), pictureOf(QStringLiteral(":/res/ppt/undo_disable.png")));
    EXPECT_EQ(shown(redo), pictureOf(QStringLiteral(":/res/ppt/redo.png")));
    // The spies add up over the whole test: undo stays at the 1 it reached while it was enabled,
    // and redo now gets its first.
    clickAt(widget, QPoint(20, 15));
    clickAt(widget, QPoint(50, 15));
    EXPECT_EQ(undos.count(), 1);
    EXPECT_EQ(redos.count(), 1);
}

TEST(ScreenShootCutBtnWidget, EveryReleaseOverItSendsOneShot)
{
    ScreenShootCutBtnWidget button;
    EXPECT_EQ(button.size(), QSize(76, 30));
    showExposed(button);
    QSignalSpy shots(&button, &ScreenShootCutBtnWidget::sig_takeShoot);
    // Press and release are sent apart here, to show that the signal belongs to the release.
    QTest::mousePress(button.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 15));
    EXPECT_EQ(shots.count(), 0);
    QTest::mouseRelease(button.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 15));
    EXPECT_EQ(shots.count(), 1);
    // Any of these mouse buttons counts: the left one gave 1, the right and the middle one bring
    // the sum to 3.
    clickAt(button, QPoint(60, 20), Qt::RightButton);
    clickAt(button, QPoint(10, 10), Qt::MiddleButton);
    EXPECT_EQ(shots.count(), 3);
    // A press that leaves the button before its release takes no shot.
    QTest::mousePress(button.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 15));
    // x = 120 is past the width of 76. Qt still delivers this release to the widget that took the
    // press, so the widget itself has to check the position.
    QTest::mouseRelease(button.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 15));
    EXPECT_EQ(shots.count(), 3);
}

TEST(ScreenShootCutBtnWidget, PaintsTheCameraAndTheTextOnItsGround)
{
    // The button is never shown here; rendered() paints it at the size it has from its
    // constructor.
    ScreenShootCutBtnWidget button;
    const QImage image = rendered(button);
    EXPECT_EQ(image.pixelColor(40, 2), UiStyle::DeepBlue);
    EXPECT_EQ(alphaAt(image, QPoint(0, 0)), 0); // a rounded corner
    EXPECT_EQ(alphaAt(image, QPoint(75, 29)), 0);
    // (9, 11) is one pixel right and four below the picture's corner, and must be nearly white.
    EXPECT_GT(image.pixelColor(9, 11).lightness(), 240); // the camera at (8, 7)
    // White text right of the camera.
    EXPECT_GT(countWhere(image.copy(26, 5, 44, 20), [](const QColor &c) { return c.lightness() > 200; }), 10);
    // Placed as a module view it moves and keeps its size.
    button.setViewGeometry(300, 40, 500, 500);
    // The 500 x 500 asked for is dropped, only the position is taken.
    EXPECT_EQ(button.geometry(), QRect(300, 40, 76, 30));
}

TEST(ScreenShootResult, ShowsTheMarkAndTextOfTheResult)
{
    ScreenShootResult badge;
    EXPECT_EQ(badge.size(), QSize(60, 54));
    badge.setResult(true);
    EXPECT_TRUE(badge.result());
    const QImage success = rendered(badge);
    // The same badge is painted twice, so a difference between the two images can only come from
    // setResult().
    badge.setResult(false);
    const QImage failure = rendered(badge);
    auto isGreen = [](const QColor &c) { return c.green() > 150 && c.red() < 90; };
    auto isRed = [](const QColor &c) { return c.red() > 200 && c.green() < 90; };
    EXPECT_TRUE(isGreen(success.pixelColor(23, 11)));
    EXPECT_TRUE(isRed(failure.pixelColor(23, 11)));
    // The text under the mark says which.
    EXPECT_NE(success.copy(0, 32, 60, 20), failure.copy(0, 32, 60, 20));
    // The ground has alpha exactly 200, so asking for more than 200 leaves it out and counts only
    // the dark, more opaque pixels of the text.
    EXPECT_GT(countWhere(success.copy(0, 32, 60, 20), [](const QColor &c) { return c.alpha() > 200 && c.lightness() < 80; }), 5);
    // White ground at alpha 200 with rounded corners.
    EXPECT_EQ(success.pixelColor(50, 4).alpha(), 200);
    EXPECT_EQ(alphaAt(success, QPoint(0, 0)), 0);
    // A requested size of 1 x 1 must not shrink the badge.
    badge.setViewGeometry(12, 34, 1, 1);
    EXPECT_EQ(badge.geometry(), QRect(12, 34, 60, 54));
}

TEST(Gallery, TheButtonsOverTheCourseware)
{
    // Each state is painted into a picture for people to look at; the test itself checks only that
    // the saving worked.
    RedoUndoWidget disabled;
    saveToGallery(QStringLiteral("whiteboard-undo-redo-disabled"), rendered(disabled));
    RedoUndoWidget enabled;
    enabled.setUndoEnabled(true);
    enabled.setRedoEnabled(true);
    saveToGallery(QStringLiteral("whiteboard-undo-redo"), rendered(enabled));
    ScreenShootCutBtnWidget shoot;
    saveToGallery(QStringLiteral("whiteboard-screenshot-button"), rendered(shoot));
    ScreenShootResult badge;
    badge.setResult(true);
    saveToGallery(QStringLiteral("whiteboard-screenshot-success"), rendered(badge));
    badge.setResult(false);
    saveToGallery(QStringLiteral("whiteboard-screenshot-failure"), rendered(badge));

    // In Chinese, as the program shows them by default.
    gallery::Translation chinese(QStringLiteral("tavora_zh_CN"));
    ASSERT_TRUE(chinese.loaded());
    // The button and the badge were built before the translation was loaded, so these pictures
    // show Chinese only if their texts follow the language after construction. The translation
    // object has to live until the last picture is painted.
    saveToGallery(QStringLiteral("whiteboard-screenshot-button-zh"), rendered(shoot));
    badge.setResult(true);
    saveToGallery(QStringLiteral("whiteboard-screenshot-success-zh"), rendered(badge));
}
