// The render handler: size and screen conversions, the pixel buffer, pop-up placement and clipping, cursors.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cstring>
#include <vector>

#include <webhost/qcefosrenderhandler.h>

#include <testsupport/fakebrowser.h>

namespace {

// A frame filled with one 32-bit value.
std::vector<quint32> frame(int width, int height, quint32 value)
{
    // The factors are widened before the multiplication, so the product is not computed in int.
    return std::vector<quint32>(size_t(width) * size_t(height), value);
}

// lockImage hands out a reference to the handler's own image, so the value is copied before
// unlocking and the reference is not used afterwards.
quint32 pixel(QCefOSRenderHandler &handler, int x, int y)
{
    QImage &image = handler.lockImage();
    const quint32 value = image.pixel(x, y);
    handler.unlockImage();
    return value;
}

QSize imageSize(QCefOSRenderHandler &handler)
{
    QImage &image = handler.lockImage();
    const QSize size = image.size();
    handler.unlockImage();
    return size;
}

} // namespace

TEST(RenderHandler, ViewRectScalesAndDefaults)
{
    struct Case
    {
        float scale;
        QRect view;
        CefRect expected;
    };
    // The origin is dropped and each side is multiplied by the scale: 101 x 41 at 1.25 is 126.25 x
    // 51.25 and gives 126 x 51. A side of 0 falls back to 800 or 600 without scaling, each side
    // for itself, so 0 x 50 at 2.0 becomes 800 x 100. CEF needs a rectangle that is not empty.
    const Case cases[] = {
        {1.5f, QRect(0, 0, 1000, 600), CefRect(0, 0, 1500, 900)},
        {1.5f, QRect(), CefRect(0, 0, 800, 600)},
        {1.0f, QRect(5, 7, 333, 201), CefRect(0, 0, 333, 201)},
        {1.25f, QRect(0, 0, 101, 41), CefRect(0, 0, 126, 51)},
        {2.0f, QRect(0, 0, 0, 50), CefRect(0, 0, 800, 100)},
    };
    for (const Case &c : cases) {
        CefRefPtr<QCefOSRenderHandler> handler = new QCefOSRenderHandler(kNullWindowHandle, c.scale);
        handler->setViewRect(c.view);
        CefRect rect;
        handler->GetViewRect(nullptr, rect);
        EXPECT_EQ(rect, c.expected) << "scale " << c.scale << " view " << c.view.width() << "x" << c.view.height();
    }
}

TEST(RenderHandler, ScreenPointAndInfoNeedALiveParentWindow)
{
    QWidget parent;
    parent.setGeometry(120, 80, 400, 300);
    parent.show();
    // The window must really be on screen before positions are compared, as the window system may
    // still move it until then.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    CefRefPtr<QCefOSRenderHandler> handler = new QCefOSRenderHandler(CefWindowHandle(parent.winId()), 1.5f);
    handler->setViewRect(QRect(0, 0, 1000, 600));

    int sx = 0, sy = 0;
    ASSERT_TRUE(handler->GetScreenPoint(nullptr, 300, 150, sx, sy));
    // CEF passes scaled pixels, so the point is divided by the scale before it is mapped through
    // the parent: 300 / 1.5 = 200 and 150 / 1.5 = 100.
    EXPECT_EQ(QPoint(sx, sy), parent.mapToGlobal(QPoint(200, 100)));

    CefScreenInfo info;
    ASSERT_TRUE(handler->GetScreenInfo(nullptr, info));
    EXPECT_FLOAT_EQ(info.device_scale_factor, 1.5f);
    EXPECT_EQ(info.rect, CefRect(0, 0, 1500, 900));
    EXPECT_EQ(info.available_rect, CefRect(0, 0, 1500, 900));

    // The handle is meant to belong to no window, and both calls then have to report failure
    // instead of giving a made-up position.
    CefRefPtr<QCefOSRenderHandler> orphan = new QCefOSRenderHandler(CefWindowHandle(0x7ffffff0), 1.5f);
    EXPECT_FALSE(orphan->GetScreenPoint(nullptr, 300, 150, sx, sy));
    EXPECT_FALSE(orphan->GetScreenInfo(nullptr, info));
    CefRect root;
    // False even with a live parent; CEF then uses the view rectangle.
    EXPECT_FALSE(handler->GetRootScreenRect(nullptr, root));
}

TEST(RenderHandler, FirstFrameFillsTheBufferLaterFramesCopyDirtyRowsOnly)
{
    CefRefPtr<QCefOSRenderHandler> handler = new QCefOSRenderHandler(kNullWindowHandle, 1.0f);
    QSignalSpy updated(handler.get(), &QCefOSRenderHandler::viewUpdated);
    const auto first = frame(1500, 900, 0xff112233);
    handler->OnPaint(nullptr, PET_VIEW, {CefRect(0, 0, 1500, 900)}, first.data(), 1500, 900);
    EXPECT_EQ(imageSize(*handler), QSize(1500, 900));
    {
        QImage &image = handler->lockImage();
        // 1500 x 900 pixels of 4 bytes each, with no padding between rows.
        EXPECT_EQ(image.sizeInBytes(), 5400000);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        handler->unlockImage();
    }
    EXPECT_EQ(pixel(*handler, 1499, 899), 0xff112233u);
    ASSERT_EQ(updated.count(), 1);
    // Taking the entry out empties the spy, so each later takeFirst reads the signal of the latest
    // paint.
    EXPECT_EQ(updated.takeFirst().at(0).toRect(), QRect(0, 0, 1500, 900));

    // Same size: only the dirty rows change; the update rectangle bounds all dirty rectangles.
    const auto second = frame(1500, 900, 0xffaabbcc);
    // The new frame has the new colour everywhere, so any pixel that keeps the old one shows that
    // only the dirty rectangles were copied. The first covers columns 10 to 39 and rows 20 to 59,
    // so x = 40 and y = 60 are the first ones outside.
    handler->OnPaint(nullptr, PET_VIEW, {CefRect(10, 20, 30, 40), CefRect(100, 200, 5, 5)}, second.data(), 1500, 900);
    EXPECT_EQ(pixel(*handler, 10, 20), 0xffaabbccu);
    EXPECT_EQ(pixel(*handler, 39, 59), 0xffaabbccu);
    EXPECT_EQ(pixel(*handler, 40, 20), 0xff112233u);
    EXPECT_EQ(pixel(*handler, 10, 60), 0xff112233u);
    EXPECT_EQ(pixel(*handler, 104, 204), 0xffaabbccu);
    // The bounds run from (10, 20) to the far edge of the second rectangle at (105, 205), which
    // gives 95 x 185.
    EXPECT_EQ(updated.takeFirst().at(0).toRect(), QRect(10, 20, 95, 185));

    // A rectangle reaching past the frame is cut to it.
    handler->OnPaint(nullptr, PET_VIEW, {CefRect(1490, 890, 50, 50)}, first.data(), 1500, 900);
    EXPECT_EQ(pixel(*handler, 1499, 899), 0xff112233u);
    // From 1490 to 1500 and from 890 to 900 only 10 pixels are left each way.
    EXPECT_EQ(updated.takeFirst().at(0).toRect(), QRect(1490, 890, 10, 10));

    // Another size recreates buffer and image from the whole frame.
    const auto third = frame(1400, 900, 0xff445566);
    // Only one pixel is marked dirty, yet the last pixel must have the new colour: after a change
    // of size the old content is of no use and the whole frame is copied.
    handler->OnPaint(nullptr, PET_VIEW, {CefRect(0, 0, 1, 1)}, third.data(), 1400, 900);
    EXPECT_EQ(imageSize(*handler), QSize(1400, 900));
    EXPECT_EQ(pixel(*handler, 1399, 899), 0xff445566u);
}

TEST(RenderHandler, PopupIsMovedIntoTheImageAndDrawnOverTheView)
{
    CefRefPtr<QCefOSRenderHandler> handler = new QCefOSRenderHandler(kNullWindowHandle, 1.0f);
    CefRefPtr<FakeBrowser> browser = new FakeBrowser(1);
    const auto view = frame(1500, 900, 0xff000000);
    // The view is painted before the spy exists, so the first recorded signal belongs to the
    // pop-up.
    handler->OnPaint(browser, PET_VIEW, {CefRect(0, 0, 1500, 900)}, view.data(), 1500, 900);
    QSignalSpy updated(handler.get(), &QCefOSRenderHandler::viewUpdated);

    const auto list = frame(200, 300, 0xffff0000);
    handler->OnPopupShow(browser, true);
    // The right edge would be at 1400 + 200 = 1600, which is 100 past the image, so the pop-up
    // moves left to 1300 and keeps its full size.
    handler->OnPopupSize(browser, CefRect(1400, 100, 200, 300));
    handler->OnPaint(browser, PET_POPUP, {CefRect(0, 0, 200, 300)}, list.data(), 200, 300);
    EXPECT_EQ(updated.takeFirst().at(0).toRect(), QRect(1300, 100, 200, 300));
    EXPECT_EQ(pixel(*handler, 1300, 100), 0xffff0000u);
    EXPECT_EQ(pixel(*handler, 1499, 399), 0xffff0000u);
    EXPECT_EQ(pixel(*handler, 1299, 100), 0xff000000u);
    // Each pop-up frame asks for the pop-up to be painted again.
    EXPECT_EQ(browser->invalidated, std::vector<CefBrowserHost::PaintElementType>{PET_POPUP});

    // Negative positions are moved to 0 in the same way.
    handler->OnPopupSize(browser, CefRect(-20, -10, 200, 300));
    handler->OnPaint(browser, PET_POPUP, {CefRect(0, 0, 200, 300)}, list.data(), 200, 300);
    EXPECT_EQ(updated.takeFirst().at(0).toRect(), QRect(0, 0, 200, 300));

    // Sizes of 0 are ignored; hiding empties the rectangle and repaints the view.
    handler->OnPopupSize(browser, CefRect(50, 50, 0, 10));
    handler->OnPaint(browser, PET_POPUP, {CefRect(0, 0, 200, 300)}, list.data(), 200, 300);
    // The earlier place and size stay in force.
    EXPECT_EQ(updated.takeFirst().at(0).toRect(), QRect(0, 0, 200, 300));
    browser->invalidated.clear();
    // The view has to be painted again because the pop-up was drawn into the same image and its
    // pixels are still there.
    handler->OnPopupShow(browser, false);
    EXPECT_EQ(browser->invalidated, std::vector<CefBrowserHost::PaintElementType>{PET_VIEW});
    // A pop-up frame arriving after the pop-up was hidden still gives a signal, but with an empty
    // rectangle.
    handler->OnPaint(browser, PET_POPUP, {CefRect(0, 0, 200, 300)}, list.data(), 200, 300);
    EXPECT_TRUE(updated.takeFirst().at(0).toRect().isEmpty());
    EXPECT_EQ(browser->invalidated.size(), 1u) << "no pop-up repaint without a pop-up";
}

// The pop-up is placed against the view's size at that moment, and nothing places it again when
// the view shrinks. Drawing therefore has to clip against the current buffer and cannot rely on
// the earlier placement.
TEST(RenderHandler, PopupNeverWritesOutsideABufferThatShrank)
{
    const auto big = frame(1500, 900, 0xff000000);
    const auto small = frame(1000, 600, 0xff0000ff);
    const auto list = frame(200, 300, 0xffff0000);
    struct Case
    {
        CefRect popup;     // placed while the view is 1500 x 900
        QPoint inside;     // red after the view shrank to 1000 x 600
        QPoint outside;    // still blue
    };
    // The first pop-up covers x 900 to 1099 and y 500 to 799; in the smaller view only the 100 x
    // 100 pixels up to (999, 599) remain, and (899, 500) lies just left of it. The second begins
    // at x = 1300, beyond the new width, so (-1, -1) marks that there is no inside point to check.
    const Case cases[] = {
        {CefRect(900, 500, 200, 300), QPoint(999, 599), QPoint(899, 500)}, // cut at the right and bottom
        {CefRect(1300, 600, 200, 300), QPoint(-1, -1), QPoint(999, 599)},  // wholly outside: nothing drawn
    };
    for (const Case &c : cases) {
        CefRefPtr<QCefOSRenderHandler> handler = new QCefOSRenderHandler(kNullWindowHandle, 1.0f);
        CefRefPtr<FakeBrowser> browser = new FakeBrowser(1);
        handler->OnPaint(browser, PET_VIEW, {CefRect(0, 0, 1500, 900)}, big.data(), 1500, 900);
        // This must come before the smaller frame, or the pop-up would be fitted to the new size
        // and the clipping would not be tested.
        handler->OnPopupSize(browser, c.popup);
        handler->OnPaint(browser, PET_VIEW, {CefRect(0, 0, 1000, 600)}, small.data(), 1000, 600);
        handler->OnPaint(browser, PET_POPUP, {CefRect(0, 0, 200, 300)}, list.data(), 200, 300);
        if (c.inside.x() >= 0) {
            EXPECT_EQ(pixel(*handler, c.inside.x(), c.inside.y()), 0xffff0000u);
            EXPECT_EQ(pixel(*handler, c.popup.x, c.popup.y), 0xffff0000u);
        }
        EXPECT_EQ(pixel(*handler, c.outside.x(), c.outside.y()), 0xff0000ffu);
        // A pop-up frame has its own size but must not resize the image.
        EXPECT_EQ(imageSize(*handler), QSize(1000, 600));
    }
}

TEST(RenderHandler, CursorTypesMapToQtShapes)
{
    CefRefPtr<QCefOSRenderHandler> handler = new QCefOSRenderHandler(kNullWindowHandle, 1.0f);
    QSignalSpy cursors(handler.get(), &QCefOSRenderHandler::cursorUpdated);
    // Types without a shape of their own here, such as wait, move and custom, fall back to the
    // arrow.
    const QPair<cef_cursor_type_t, Qt::CursorShape> cases[] = {
        {CT_POINTER, Qt::ArrowCursor}, {CT_CROSS, Qt::CrossCursor}, {CT_HAND, Qt::PointingHandCursor},
        {CT_IBEAM, Qt::IBeamCursor},   {CT_HELP, Qt::WhatsThisCursor}, {CT_WAIT, Qt::ArrowCursor},
        {CT_MOVE, Qt::ArrowCursor},    {CT_CUSTOM, Qt::ArrowCursor},
    };
    for (const auto &c : cases) {
        handler->OnCursorChange(nullptr, nullptr, c.first, CefCursorInfo());
        // Each change gives exactly one signal, and taking it out below resets the count for the
        // next row.
        ASSERT_EQ(cursors.count(), 1);
        EXPECT_EQ(cursors.takeFirst().at(0).value<QCursor>().shape(), c.second) << "type " << c.first;
    }
}
