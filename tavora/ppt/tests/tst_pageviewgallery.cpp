// Pictures of the views around the courseware window for a person to look at (build/tests/gallery,
// or TAVORA_GALLERY_DIR): the thumbnails expanded for classical and for interactive courseware,
// with pictures from a local courseware server, and the frame's tip page in each live status; in
// English (the sheets of docs/) and in Chinese.
#include "thumbnailtestsupport.h"

#include <ppt/canpublishflagbtn.h>
#include <ppt/cpptthumbnailview.h>
#include <ppt/ppttabview.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>

#include <gtest/gtest.h>

using testsupport::waitUntil;
using thumbtest::Courseware;
using thumbtest::Strip;

namespace {

// Waits for the pictures and then grabs the strip. Only buttons that are visible and start above
// the view's lower edge are waited for: in a view 400 high, a button at y 450 is skipped. A page
// without a button is skipped too.
QPixmap stripPicture(Strip &strip, int pages)
{
    // An ASSERT cannot be used in a function that returns a value. With EXPECT a timeout fails the
    // test, but a picture is still taken and can be looked at.
    EXPECT_TRUE(waitUntil([&] {
        for (int page = 1; page <= pages; ++page) {
            if (strip.button(page) && strip.button(page)->isVisible()
                && strip.button(page)->mapTo(strip.view(), QPoint()).y() < strip.view()->height()
                && !strip.hasPicture(page))
                return false;
        }
        return true;
    }));
    // A plain pause of 100 ms, so that the last picture to arrive can be painted before the grab.
    // The result says nothing and is ignored.
    waitUntil([] { return false; }, 100);
    // Six pixels more on every side: a view of 100 by 300 at (10, 10) is grabbed as 112 by 312
    // from (4, 4).
    return strip.window().grab(QRect(strip.view()->pos() - QPoint(6, 6), strip.view()->size() + QSize(12, 12)));
}

void thumbnails(const QString &language, const QString &sheetName, const QString &title)
{
    // Loaded before any view is built, and kept by name until the function ends, so that both
    // strips are made and grabbed in this language.
    gallery::Translation translation(QStringLiteral("tavora_") + language);
    ASSERT_TRUE(translation.loaded()) << qPrintable(language);
    gallery::Sheet sheet(title, 560);

    // Declared before the strips, so it is destroyed after them and can serve pictures for as long
    // as they exist.
    Courseware c;
    c.servePages(QStringLiteral("lesson-7"), 14, true);
    c.serveInteractive(8, true);

    Strip classical(430);
    classical.showClassical(c.classicalRoot(), QStringLiteral("lesson-7"), 14, 3);
    const QPixmap classicalShot = stripPicture(classical, 14);
    EXPECT_FALSE(gallery::save(QStringLiteral("ppt-thumbnails-classical-") + language, classicalShot).isEmpty());
    sheet.add(QStringLiteral("classical courseware, page 3"), classicalShot);

    Strip interactive(430);
    interactive.showInteractive(c.interactiveRoot(), 8, 2,
                                {{1, QStringLiteral("MULTIPLE")}, {2, QStringLiteral("DRAG_SORT")},
                                 {4, QStringLiteral("LINES")}, {5, QStringLiteral("FILLBLANK")}});
    // Of the question pages 1, 2, 4 and 5 only the first is published, so one picture shows both
    // kinds side by side.
    interactive.view()->setPublishedPages({1});
    const QPixmap interactiveShot = stripPicture(interactive, 8);
    EXPECT_FALSE(gallery::save(QStringLiteral("ppt-thumbnails-interactive-") + language, interactiveShot).isEmpty());
    sheet.add(QStringLiteral("interactive courseware, page 2, page 1 published"), interactiveShot);

    EXPECT_FALSE(gallery::save(sheetName, sheet.finish()).isEmpty());
}

void tipPages(const QString &language, const QString &sheetName, const QString &title)
{
    gallery::Translation translation(QStringLiteral("tavora_") + language);
    ASSERT_TRUE(translation.loaded()) << qPrintable(language);
    gallery::Sheet sheet(title, 1240);
    widgetprobe::Window window(QSize(620, 460));
    // Built after the translation, as the mediator builds it in the class.
    auto *view = new PPTTabView(1, QSize(560, 400), 10, &window);
    view->addWidget(new QWidget);
    view->setViewGeometry(25, 20, 560, 400);
    view->show();
    // The live status to show, the part of the file name for it and the caption on the sheet.
    struct Status
    {
        int liveStatus;
        const char *name;
        const char *caption;
    } statuses[] = {{0, "not-begun", "the class has not begun"},
                    {1, "teacher-away", "the teacher is away"},
                    {4, "over", "the class is over"}};
    for (const Status &s : statuses) {
        // Leaves the tip page first, so that going back to index 0 is a change of page for every
        // status and not just a new number on the page already shown.
        view->setCurrentIndex(1, 0);
        view->setCurrentIndex(0, s.liveStatus);
        waitUntil([] { return false; }, 60);
        const QPixmap shot = view->grab();
        // The language is part of the name, as in "ppt-tip-over-zh_CN", so the English and Chinese
        // runs do not overwrite each other.
        EXPECT_FALSE(gallery::save(QStringLiteral("ppt-tip-%1-%2").arg(QLatin1String(s.name), language), shot).isEmpty());
        sheet.add(QLatin1String(s.caption), shot);
    }
    EXPECT_FALSE(gallery::save(sheetName, sheet.finish()).isEmpty());
}

} // namespace

TEST(PageViewGallery, ThumbnailsInEnglish)
{
    thumbnails(QStringLiteral("en_US"), QStringLiteral("tavora-ppt-thumbnails"), QStringLiteral("The page thumbnails"));
}

TEST(PageViewGallery, ThumbnailsInChinese)
{
    thumbnails(QStringLiteral("zh_CN"), QStringLiteral("tavora-ppt-thumbnails-zh"),
               QStringLiteral("The page thumbnails, in Chinese"));
}

TEST(PageViewGallery, TipPagesInEnglish)
{
    tipPages(QStringLiteral("en_US"), QStringLiteral("tavora-ppt-tip-pages"), QStringLiteral("The teaching area's tip page"));
}

TEST(PageViewGallery, TipPagesInChinese)
{
    tipPages(QStringLiteral("zh_CN"), QStringLiteral("tavora-ppt-tip-pages-zh"),
             QStringLiteral("The teaching area's tip page, in Chinese"));
}
