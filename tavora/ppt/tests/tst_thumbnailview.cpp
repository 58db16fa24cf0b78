// The page thumbnails against a local courseware server: items built once a courseware, pictures
// asked for only on screen and once each, the default picture, the current-page mark, the
// interactive courseware's badges and summary, scrolling to a page, collapsing, clicks.
#include "thumbnailtestsupport.h"

#include <ppt/canpublishflagbtn.h>
#include <ppt/cpptthumbnailview.h>

#include <corekit/datasingleton.h>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

using testsupport::waitUntil;
using thumbtest::colourOf;
using thumbtest::Courseware;
using thumbtest::Strip;

namespace {

// A settling time after which a request that was wrongly sent would have reached the server.
void settle()
{
    // The condition never holds, so the wait runs its full length; the result says nothing and is
    // dropped.
    waitUntil([] { return false; }, 300);
}

QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Both ends are included, and pages count from 1.
bool havePictures(const Strip &strip, int from, int to)
{
    for (int page = from; page <= to; ++page) {
        if (!strip.hasPicture(page))
            return false;
    }
    return true;
}

// This is a sum, so 6 hits on six pages could also be two on one and none on another. The tests
// pair it with a check of the single pages where that matters.
int hitsOfPages(Courseware &c, const QString &id, int from, int to)
{
    int hits = 0;
    for (int page = from; page <= to; ++page)
        hits += c.server().hits(c.pagePath(id, page));
    return hits;
}

// Collects the summary's texts. Clickable labels are left out, and visibility is taken relative to
// the view, so it does not matter whether the window itself is on screen. Sorting makes the result
// independent of the order in which the labels were created.
QStringList labelTexts(CPptThumbnailView *view)
{
    QStringList texts;
    for (QLabel *label : view->findChildren<QLabel *>()) {
        if (!qobject_cast<ClickableLabel *>(label) && label->isVisibleTo(view))
            texts.append(label->text());
    }
    texts.sort();
    return texts;
}

} // namespace

TEST(ThumbnailView, ItemsAreBuiltOnceACourseware)
{
    Courseware c;
    Strip strip;
    strip.showClassical(c.classicalRoot(), QStringLiteral("abc"), 12, 3);
    // An ASSERT, because the loop below uses the buttons through their pointers.
    ASSERT_EQ(strip.buttonCount(), 12);
    for (int page = 1; page <= 12; ++page) {
        ASSERT_NE(strip.button(page), nullptr) << page;
        EXPECT_EQ(strip.button(page)->getSelect(), page == 3) << page;
        EXPECT_EQ(strip.button(page)->size(), QSize(112, 84));
    }
    // The key order is the page order: page 10 below page 9.
    strip.view()->repaint();
    // The positions are valid only after a paint, which is when the strip lays its items out;
    // hence the repaint before. Both are mapped to the view to be compared in the same
    // coordinates.
    EXPECT_GT(strip.button(10)->mapTo(strip.view(), QPoint()).y(), strip.button(9)->mapTo(strip.view(), QPoint()).y());

    // The QPointer turns null when its button is deleted, so a rebuilt button cannot pass for the
    // old one even if it landed at the same address.
    QPointer<CanPublishFlagBtn> kept = strip.button(5);
    strip.view()->setViewShow(false);
    strip.view()->setViewShow(true);
    settle();
    EXPECT_EQ(strip.button(5), kept.data()) << "shown again for the same courseware";

    strip.showClassical(c.classicalRoot(), QStringLiteral("other"), 4, 1);
    // The old buttons need not be gone when the call returns, so their deletion is waited for.
    EXPECT_TRUE(waitUntil([&] { return kept.isNull(); }));
    EXPECT_EQ(strip.buttonCount(), 4);
}

TEST(ThumbnailView, PicturesAreAskedForOnlyOnScreenAndOnceEach)
{
    Courseware c;
    c.servePages(QStringLiteral("abc"), 20);
    Strip strip(500);
    strip.showClassical(c.classicalRoot(), QStringLiteral("abc"), 20, 1);

    // 84 high and 5 apart: pages 1 to 6 start above the strip's lower edge at 500.
    ASSERT_TRUE(waitUntil([&] { return havePictures(strip, 1, 6); }));
    // The pixel at (20, 60) lies clear of the page badge and the current-page mark, so it shows
    // the served picture's colour; the tolerance of 12 leaves room for compression and scaling.
    for (int page = 1; page <= 6; ++page) {
        EXPECT_EQ(c.server().hits(c.pagePath(QStringLiteral("abc"), page)), 1) << page;
        EXPECT_TRUE(widgetprobe::near(at(strip.pictureOf(page), 20, 60), colourOf(page), 12)) << page;
    }
    const LocalHttpServer::Request &first = c.server().requests().last();
    EXPECT_TRUE(first.target.endsWith("?x-oss-process=image/resize,m_fill,h_90,w_120")) << first.target.constData();
    // Each paint is another chance to ask for the visible pages, so repeated paints must not add
    // requests.
    for (int i = 0; i < 3; ++i)
        strip.view()->repaint();
    settle();
    // Counted over all 20 pages: the six on screen account for the whole sum, so nothing was asked
    // for below the edge.
    EXPECT_EQ(hitsOfPages(c, QStringLiteral("abc"), 1, 20), 6);

    // At the end of the bar the last item ends at the lower edge: pages 15 to 20 are on screen.
    strip.bar()->setValue(99);
    // With page 20 ending at 500, page 15 runs from -29 to 55 and still counts as on screen, while
    // page 14 ends at -34 and does not.
    ASSERT_TRUE(waitUntil([&] { return havePictures(strip, 15, 20); }));
    settle();
    // The bar jumped over these pages without a stop, so they were never on screen and must not be
    // fetched.
    EXPECT_EQ(hitsOfPages(c, QStringLiteral("abc"), 7, 14), 0);
    EXPECT_EQ(hitsOfPages(c, QStringLiteral("abc"), 15, 20), 6);
    strip.bar()->setValue(0);
    settle();
    EXPECT_EQ(hitsOfPages(c, QStringLiteral("abc"), 1, 20), 12) << "pictures that arrived are not asked again";
}

TEST(ThumbnailView, APictureThatIsNoImageShowsTheDefaultOneWithItsBadge)
{
    Courseware c;
    c.servePages(QStringLiteral("abc"), 3);
    LocalHttpServer::Reply text;
    text.body = "<html>no picture here</html>";
    text.contentType = "text/html";
    // The two routes are set after servePages() so that they replace the good pictures of pages 2
    // and 3: one answers with text instead of an image, the other with an error status.
    c.server().route(c.pagePath(QStringLiteral("abc"), 2), text);
    c.server().route(c.pagePath(QStringLiteral("abc"), 3), {404, "gone"});
    Strip strip;
    strip.showClassical(c.classicalRoot(), QStringLiteral("abc"), 3, 1);
    ASSERT_TRUE(waitUntil([&] { return strip.hasPicture(1) && strip.hasPicture(2) && strip.hasPicture(3); }));

    const QImage fallback(QStringLiteral(":res/ppt/instruments-icons/defaultpptnail.png"));
    ASSERT_FALSE(fallback.isNull());
    for (int page : {2, 3}) {
        const QImage shown = strip.pictureOf(page);
        EXPECT_EQ(shown.size(), QSize(112, 84));
        // Two points away from the badge have to match the default picture exactly; the badge is
        // tested separately below, by its darkness.
        EXPECT_EQ(at(shown, 20, 60), at(fallback, 20, 60)) << page;
        EXPECT_EQ(at(shown, 56, 38), at(fallback, 56, 38)) << page;
        EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0) << "rounded corners";
        // The page badge in the top-right corner, darker than the picture under it.
        EXPECT_LT(at(shown, 90, 16).lightness(), at(fallback, 90, 16).lightness() - 40) << page;
    }
    // Page 1 is the control: its neighbours' failures leave its own picture alone.
    EXPECT_TRUE(widgetprobe::near(at(strip.pictureOf(1), 20, 60), colourOf(1), 12));
}

TEST(ThumbnailView, TheMarkMovesAndBothPicturesAreAskedForAgain)
{
    Courseware c;
    c.servePages(QStringLiteral("abc"), 20);
    Strip strip;
    strip.showClassical(c.classicalRoot(), QStringLiteral("abc"), 20, 1);
    // Both pictures have to be there before the mark moves, so that a second hit further down can
    // only be a new request.
    ASSERT_TRUE(waitUntil([&] { return strip.hasPicture(1) && strip.hasPicture(3); }));
    const QString p1 = c.pagePath(QStringLiteral("abc"), 1), p3 = c.pagePath(QStringLiteral("abc"), 3),
                  p4 = c.pagePath(QStringLiteral("abc"), 4);
    const QColor orange(0xe8, 0x7b, 0x1c);
    EXPECT_TRUE(widgetprobe::near(at(strip.pictureOf(1), 50, 35), orange, 16)) << "page 1 carries the mark";

    strip.view()->updatePageNum(3);
    EXPECT_TRUE(strip.button(3)->getSelect());
    EXPECT_FALSE(strip.button(1)->getSelect());
    ASSERT_TRUE(waitUntil([&] { return c.server().hits(p1) == 2 && c.server().hits(p3) == 2; }));
    // The server counts a request before the picture has reached the button, so the hit counts
    // alone do not prove the repaint and the pixels need a wait of their own.
    EXPECT_TRUE(waitUntil([&] {
        return widgetprobe::near(at(strip.pictureOf(3), 50, 35), orange, 16)
               && widgetprobe::near(at(strip.pictureOf(1), 50, 35), colourOf(1), 12);
    })) << "the mark is painted into the new picture of page 3 and gone from page 1";

    // The page already marked: nothing; the next move asks for 3 once more and for 4.
    strip.view()->updatePageNum(3);
    strip.view()->updatePageNum(4);
    // The wait accepts 3 or more hits so that a surplus request does not turn into a timeout;
    // after settling, the count must be exactly 3. Page 3 was fetched at the start, when it got
    // the mark and when it lost it. A request from the repeated updatePageNum(3) would make it 4.
    ASSERT_TRUE(waitUntil([&] { return c.server().hits(p4) == 2 && c.server().hits(p3) >= 3; }));
    settle();
    EXPECT_EQ(c.server().hits(p3), 3);
    EXPECT_EQ(c.server().hits(p1), 2);
}

// Page 0 builds the strip with no button marked, so the first updatePageNum() has no old mark to
// take away and must still set the new one.
TEST(ThumbnailView, AStripBuiltWithoutAMarkMarksAnyPage)
{
    Courseware c;
    c.servePages(QStringLiteral("abc"), 5);
    Strip strip;
    strip.showClassical(c.classicalRoot(), QStringLiteral("abc"), 5, 0);
    for (int page = 1; page <= 5; ++page)
        EXPECT_FALSE(strip.button(page)->getSelect());
    strip.view()->updatePageNum(1);
    EXPECT_TRUE(strip.button(1)->getSelect());
}

TEST(ThumbnailView, ScrollingTheCurrentPageIntoView)
{
    Courseware c;
    Strip strip(500);
    // The example: 20 items 84 high, 5 apart, an item area of 500 and page 12.
    strip.showClassical(c.classicalRoot(), QStringLiteral("abc"), 20, 12);
    // The same numbers as the table of scrollValueFor(), here seen through the real bar.
    EXPECT_EQ(strip.bar()->value(), 69);
    // Page 0 yields no scroll value, so the bar keeps its 69 and does not fall back to the top.
    strip.view()->setSelectPageShow(0);
    EXPECT_EQ(strip.bar()->value(), 69) << "no page";
    strip.view()->setSelectPageShow(2);
    EXPECT_EQ(strip.bar()->value(), 0);
    strip.view()->updatePageNum(20);
    // The computed value for page 20 is 125; the scroll bar limits what it is given to its own
    // maximum of 99.
    EXPECT_EQ(strip.bar()->value(), 99) << "past the end is the end";

    // Another courseware starts at its first item; one whose items fit does not scroll.
    strip.showClassical(c.classicalRoot(), QStringLiteral("short"), 5, 4);
    EXPECT_EQ(strip.bar()->value(), 0);
    // Five items take 5 x 84 + 4 x 5 = 440 of the 500, so there is nothing to scroll.
    EXPECT_FALSE(strip.bar()->isVisible());
}

TEST(ThumbnailView, CollapsedAndExpanded)
{
    Courseware c;
    Strip strip(400);
    // Before any courseware is shown the strip is already collapsed, to a width of 10 at full
    // height.
    EXPECT_TRUE(strip.view()->isCollapsed());
    EXPECT_EQ(strip.view()->width(), 10);
    EXPECT_EQ(strip.view()->height(), 400);
    EXPECT_FALSE(strip.bar()->isVisible());

    strip.showInteractive(c.interactiveRoot(), 12, 1, {{2, QStringLiteral("MULTIPLE")}});
    strip.view()->repaint();
    EXPECT_FALSE(strip.view()->isCollapsed());
    EXPECT_EQ(strip.view()->width(), 122);
    EXPECT_TRUE(strip.bar()->isVisible());
    EXPECT_EQ(strip.bar()->pos(), QPoint(114, 0));
    EXPECT_EQ(labelTexts(strip.view()).size(), 2);

    strip.view()->setViewShow(false);
    EXPECT_TRUE(strip.view()->isCollapsed());
    EXPECT_EQ(strip.view()->width(), 10);
    EXPECT_FALSE(strip.bar()->isVisible());
    EXPECT_TRUE(labelTexts(strip.view()).isEmpty()) << "the summary hides with the strip";
    EXPECT_EQ(strip.buttonCount(), 12) << "a collapsed strip keeps its items";

    // Placing keeps the collapsed width and takes the height.
    strip.view()->setViewGeometry(30, 40, 300, 450);
    // The 300 asked for is not taken while the strip is collapsed: position and height change, the
    // width stays 10.
    EXPECT_EQ(strip.view()->geometry(), QRect(30, 40, 10, 450));
}

TEST(ThumbnailView, InteractiveBadgesAndTheSummary)
{
    Courseware c;
    c.serveInteractive(6);
    Strip strip(500);
    // Three of the six pages carry a question. The unknown type on page 3 counts like the others,
    // which gives the 3 in both summary texts.
    const QMap<int, QString> questions = {{1, QStringLiteral("MULTIPLE")},
                                          {3, QStringLiteral("NOT_A_KNOWN_TYPE")},
                                          {5, QStringLiteral("LINES")}};
    strip.showInteractive(c.interactiveRoot(), 6, 3, questions);
    strip.view()->repaint();
    EXPECT_EQ(labelTexts(strip.view()), QStringList({QStringLiteral("already published:0/3"), QStringLiteral("can publish:3")}));

    ASSERT_TRUE(waitUntil([&] { return havePictures(strip, 1, 5); }));
    // Settling first makes sure that page 3 stands at one request, the base for the second one
    // expected after publishing.
    settle();
    EXPECT_EQ(c.server().hits(c.interactivePath(3)), 1);

    // The badge covers x 32 to 79 and y 59 to 80 of the 112 x 84 picture; the probe point lies
    // inside it, near its left end.
    const QRect badge(32, 59, 48, 22);
    const QPoint inBadge(36, 70);
    for (int page : {1, 3, 5})
        EXPECT_GT(at(strip.pictureOf(page), inBadge.x(), inBadge.y()).red(), 200) << "question badge on page " << page;
    // Page 2 has no question, so the same point shows the plain picture there.
    EXPECT_TRUE(widgetprobe::near(at(strip.pictureOf(2), inBadge.x(), inBadge.y()), colourOf(2), 12));

    // Page 3 (an unknown type, so an empty badge) is published: the summary counts it and its
    // picture comes again with the badge's text.
    const QImage before = strip.pictureOf(3);
    strip.view()->setPublishedPages({3});
    EXPECT_EQ(labelTexts(strip.view()), QStringList({QStringLiteral("already published:1/3"), QStringLiteral("can publish:3")}));
    ASSERT_TRUE(waitUntil([&] { return c.server().hits(c.interactivePath(3)) == 2; }));
    ASSERT_TRUE(waitUntil([&] { return strip.pictureOf(3) != before; }));
    const QImage after = strip.pictureOf(3);
    // The server sends the same picture for page 3 both times, so a differing pixel can only come
    // from what the strip paints over it. Counting inside and outside the badge apart shows that
    // the text stays within it.
    int changedOutside = 0, changedInside = 0;
    for (int y = 0; y < 84; ++y) {
        for (int x = 0; x < 112; ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                ++(badge.contains(x, y) ? changedInside : changedOutside);
        }
    }
    EXPECT_GT(changedInside, 20) << "the text written into the badge";
    EXPECT_EQ(changedOutside, 0);
}

TEST(ThumbnailView, PublishedPagesOfClassicalCoursewareAskForNothing)
{
    Courseware c;
    c.servePages(QStringLiteral("abc"), 3);
    Strip strip;
    strip.showClassical(c.classicalRoot(), QStringLiteral("abc"), 3, 2);
    ASSERT_TRUE(waitUntil([&] { return strip.hasPicture(3); }));
    strip.view()->setPublishedPages({2});
    settle();
    // One request for each of the three pages from the first showing and none added: publishing
    // repaints badges, and classical courseware has none, nor a summary.
    EXPECT_EQ(hitsOfPages(c, QStringLiteral("abc"), 1, 3), 3);
    EXPECT_TRUE(labelTexts(strip.view()).isEmpty());
}

TEST(ThumbnailView, AClickAsksForThatPage)
{
    Courseware c;
    Strip strip;
    strip.showClassical(c.classicalRoot(), QStringLiteral("abc"), 6, 1);
    // Cleared beforehand, because the singleton keeps its value between tests and the check below
    // must see the click set it.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(false);
    QSignalSpy asked(strip.view(), &CPptThumbnailView::sig_changePptNum);
    // The strip lays its thumbnails out and shows them when it paints.
    ASSERT_TRUE(waitUntil([&] { return strip.button(4)->isVisible(); }));
    // The mark is taken just before the click, so that log entries of earlier steps are not
    // counted.
    const qint64 mark = reportlog::mark();
    widgetprobe::click(strip.button(4), QPoint(56, 42));
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 1; }));
    EXPECT_EQ(asked.first().first().toInt(), 4);
    EXPECT_TRUE(DataSingleton::Instance()->getPPtPageStepChangeByBtnClicked());
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("CPptThumbnailView::slot_pptBtnClicked")),
              QList<QString>({QStringLiteral("CPptThumbnailView::pPptBtn BtnClicked ")}));
}

TEST(ThumbnailView, PicturesOfTheCoursewareBeforeAreDropped)
{
    Courseware c;
    LocalHttpServer::Reply slow;
    // The late picture has colour 9 while page 1 of the new courseware has colour 1, so the two
    // can be told apart on the same button.
    slow.body = thumbtest::picture(9, "JPG");
    slow.contentType = "image/jpeg";
    slow.delayMs = 1500;
    c.server().route(c.pagePath(QStringLiteral("before"), 1), slow);
    c.servePages(QStringLiteral("after"), 1);
    Strip strip;
    strip.showClassical(c.classicalRoot(), QStringLiteral("before"), 1, 0);
    // The switch has to come while the request is under way: the server has it but holds the
    // answer back for 1500 ms.
    ASSERT_TRUE(waitUntil([&] { return c.server().hits(c.pagePath(QStringLiteral("before"), 1)) == 1; }));

    strip.showClassical(c.classicalRoot(), QStringLiteral("after"), 1, 0);
    ASSERT_TRUE(waitUntil([&] { return strip.hasPicture(1); }));
    // The old request may end either way, answered late or abandoned by the client; both count as
    // finished. Only then, and after settling, could a stale picture have replaced the new one.
    EXPECT_TRUE(waitUntil([&] { return c.server().answered() + c.server().abandoned() >= 2; }));
    settle();
    EXPECT_TRUE(widgetprobe::near(at(strip.pictureOf(1), 20, 60), colourOf(1), 12))
        << "the page shows the new courseware's picture";
}

TEST(ThumbnailView, TheCoursewareIdIsOnePathSegmentOfTheAddress)
{
    Courseware c;
    const QString encoded = QStringLiteral("a%3Fb%2F..%2Fc%23d");
    // The pages are served under the encoded name, so the picture arrives only if the request
    // carries the id in exactly that form.
    c.servePages(encoded, 1);
    Strip strip;
    strip.showClassical(c.classicalRoot(), QStringLiteral("a?b/../c#d"), 1, 0);
    ASSERT_TRUE(waitUntil([&] { return strip.hasPicture(1); }));
    // The root's path without scheme and host, to pick this courseware's requests out of the
    // server's list.
    const QByteArray folder = c.classicalRoot().mid(c.classicalRoot().indexOf(QLatin1String("/s"))).toUtf8();
    QList<QByteArray> targets;
    for (const LocalHttpServer::Request &request : c.server().requests()) {
        if (request.target.startsWith(folder))
            targets.append(request.target);
    }
    ASSERT_EQ(targets.size(), 1);
    // The raw request target is compared, byte for byte, so decoding on the way would show.
    EXPECT_EQ(targets.first(), c.pagePath(encoded, 1).toUtf8() + "?x-oss-process=image/resize,m_fill,h_90,w_120");
    EXPECT_TRUE(targets.first().contains("/c/a%3Fb%2F..%2Fc%23d/image/1.jpg?"));
    EXPECT_TRUE(widgetprobe::near(at(strip.pictureOf(1), 20, 60), colourOf(1), 12));
}
