// Pictures of the courseware window for the gallery and docs/: a classical courseware page of the
// service with strokes drawn over it, an interactive courseware page in the frames page, and the
// program's page for courseware (and for any other page) that cannot be loaded.
#include "windowtestsupport.h"

#include <ppt/pptwindow.h>
#include <player/kxwebengineview.h>
#include <whiteboard/imagearea.h>

#include <corekit/datasingleton.h>
#include <wirelink/coursewareinfo.h>
#include <wirelink/device_struct.h>

#include <testsupport/enginepage.h>
#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QTcpServer>
#include <QTest>
#include <QtMath>

using namespace windowtest;

namespace {

// The page's card is drawn in this cream, the frames page's ground in this one.
const QColor CardCream(0xfa, 0xfa, 0xf5);
// The two creams lie close together: 5 apart in red, 3 in green and 1 in blue, while waitForColour
// passes a tolerance of 4. Changing a shade or the tolerance can make one page pass for the other.
const QColor PageGround(0xff, 0xfd, 0xf6);

// Takes screenshots until more than a quarter of the pixels are near the colour, and gives false
// if that never happens in time. For a shot of 1000 by 700 the count must exceed 175000, so a
// small patch of the colour is not taken for a loaded page.
bool waitForColour(QWidget *widget, const QColor &colour)
{
    return testsupport::waitUntil(
        [&] {
            // One shot serves both the count and the size, so the share is worked out from a
            // single picture.
            const QImage shot = widgetprobe::shot(widget);
            return widgetprobe::countNear(shot, shot.rect(), colour, 4) > shot.width() * shot.height() / 4;
        },
        30000);
}

// Builds a pencil element in a 1000 by 700 area, giving the same width to the line and to each of
// its points. The caller owns the result.
std::unique_ptr<device_struct> stroke(const QVector<QPointF> &points, QColor colour, double width)
{
    auto element = std::make_unique<device_struct>();
    element->type = ElementPencil;
    element->color = colour;
    element->line_width = width;
    element->width = 1000;
    element->height = 700;
    for (const QPointF &p : points)
        element->points << PenPoint{p.x(), p.y(), float(width), 0};
    return element;
}

// Gives 61 points along one full sine period. From (200, 520) with length 560 and height 40, point
// 15 is (340, 560), a quarter of the way along and at full height, and point 60 is back at y 520
// with x 760.
QVector<QPointF> wave(QPointF from, double length, double height)
{
    QVector<QPointF> points;
    // Dividing by 60.0 keeps the fraction. With whole numbers, i / 60 would be 0 for every point
    // but the last, and the wave would be a flat line.
    for (int i = 0; i <= 60; ++i)
        points << from + QPointF(length * i / 60, height * qSin(i / 60.0 * 2 * M_PI));
    return points;
}

} // namespace

using PptWindowPictures = WindowTest;

TEST_F(PptWindowPictures, TheWindowWithAServicePageAndStrokes)
{
    gallery::Sheet sheet(QStringLiteral("The courseware window"), 1080);

    loadViewer(QStringLiteral("ppt-501"), 3);
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(false);
    m_window->gotoSlide(3, 2, 0, QString()); // both animation steps of page 3 shown
    ASSERT_TRUE(waitForColour(m_window.get(), CardCream));
    ImageArea *surface = m_window->getImageArea();
    // The element lives only until the end of this statement, since get() hands out a plain
    // pointer from a temporary owner.
    surface->drawPen(stroke(wave(QPointF(200, 520), 560, 40), QColor(0xe5, 0x39, 0x35), 5).get());
    surface->drawPen(stroke(wave(QPointF(110, 262), 520, 4), QColor(0x1e, 0x88, 0xe5), 4).get());
    // A condition that is never true turns waitUntil into a pause of 300 ms that still lets
    // events, and with them the painting, run. Its result is of no interest.
    testsupport::waitUntil([] { return false; }, 300); // the strokes painted
    const QPixmap classical = m_window->grab();
    EXPECT_FALSE(gallery::save(QStringLiteral("ppt-window-classical"), classical).isEmpty());
    sheet.add(QStringLiteral("Classical courseware: page 3 of the service with both animation steps, and two strokes"),
              classical.scaledToWidth(500, Qt::SmoothTransformation));

    coursewareInfo info;
    info.courseware_id = QStringLiteral("cw-71");
    info.base_url = hostUrl(QStringLiteral("ppt_cn")) + QStringLiteral("/reactive/cw-71/");
    info.page_count = 3;
    for (const char *name : {"intro", "quiz-1", "summary"}) {
        coursewarePageInfo page;
        page.page_name = QLatin1String(name);
        info.pages << page;
    }
    // The record and the page number go in before loadFrames, because the frames page asks for its
    // page list while it loads.
    m_window->setCoursewareInfo(info);
    m_window->setCurrentPage(2);
    // The strokes belong to the classical page. Left in place, they would be drawn over the
    // interactive page in the second picture.
    surface->clearImages();
    loadFrames();
    ASSERT_TRUE(waitForColour(m_window.get(), PageGround));
    const QPixmap interactive = m_window->grab();
    EXPECT_FALSE(gallery::save(QStringLiteral("ppt-window-interactive"), interactive).isEmpty());
    sheet.add(QStringLiteral("Interactive courseware: page 2 of the frames page"),
              interactive.scaledToWidth(500, Qt::SmoothTransformation));
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-courseware-window"), sheet.finish()).isEmpty());
}

TEST_F(PptWindowPictures, ThePageForAPageThatCannotBeLoaded)
{
    gallery::Sheet sheet(QStringLiteral("When a page cannot be loaded"), 1080);
    // Listening on port 0 lets the system pick a free port, and closing the server again leaves an
    // address where nobody answers. The port has to be read before close(), since a server that is
    // not listening reports 0.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/ppt/p.html?auth_token=tk-picture").arg(closed.serverPort());
    closed.close();
    // The failed load is reported before the program's page has to be on the screen, so the
    // picture also waits until enough of the mark's pixels can be seen.
    const auto painted = [](QWidget *widget) {
        return testsupport::waitUntil([&] { return enginepage::markPixels(widgetprobe::shot(widget)) > 200; }, 10000);
    };
    const struct
    {
        const char *translation, *language;
    } languages[] = {{"tavora_en_US", "English"}, {"tavora_zh_CN", "Chinese"}};

    for (const auto &language : languages) {
        // Declared before the window, the translation is there when the window makes its texts and
        // is destroyed after it. Its scope ends with the round, so the next language starts
        // afresh.
        gallery::Translation translation(QLatin1String(language.translation));
        ASSERT_TRUE(translation.loaded());
        PPTWindow window(nullptr);
        window.placeView(0, 0, 1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.setUrl(refused, false);
        ASSERT_TRUE(enginepage::waitForLoadFailed(window.webView(), 20000));
        ASSERT_TRUE(painted(&window));
        const QPixmap area = window.grab();
        gallery::save(QStringLiteral("load-failed-courseware-%1").arg(QLatin1String(language.translation)), area);
        sheet.add(QStringLiteral("The teacher's courseware area, a refused connection (%1)").arg(language.language),
                  area.scaledToWidth(500, Qt::SmoothTransformation));
    }
    for (const auto &language : languages) {
        gallery::Translation translation(QLatin1String(language.translation));
        // The program's other pages (schedule, temporary classroom, report) as the temporary classroom's.
        widgetprobe::Window frame(QSize(825, 475));
        // The view is a child of frame, yet both are on the stack. Declared after frame, it is
        // destroyed first and leaves its parent in time. In the other order the parent would
        // delete an object it did not allocate.
        KxWebEngineView view(&frame, true);
        view.setGeometry(0, 0, 825, 475);
        view.show();
        // Names under .invalid are reserved and never resolve, so this load fails at the name
        // lookup, a different failure from the refused connection above.
        view.loadUrl(QStringLiteral("https://schedule-nowhere.invalid/pages/schedule?auth_token=tk-picture"));
        ASSERT_TRUE(enginepage::waitForLoadFailed(&view, 20000));
        ASSERT_TRUE(painted(&view));
        const QPixmap page = view.grab();
        gallery::save(QStringLiteral("load-failed-page-%1").arg(QLatin1String(language.translation)), page);
        sheet.add(QStringLiteral("Another page of the program, a name that does not resolve (%1)").arg(language.language),
                  page.scaledToWidth(500, Qt::SmoothTransformation));
    }
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-load-failed"), sheet.finish()).isEmpty());
}
