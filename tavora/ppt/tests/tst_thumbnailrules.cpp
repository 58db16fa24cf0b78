// The page thumbnails' rules from tables: keys, picture addresses (the id kept one path segment
// through the downloader), what counts as on screen, and the scroll value of a page.
#include "thumbnailrules.h"

#include <common/downloadurl.h>

#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

using namespace thumbnailrules;

// The keys are compared as text, so the leading zeros are what makes text order equal page order:
// unpadded, "10" would sort before "9".
TEST(ThumbnailRules, KeysAreTenDigitsAndSortInPageOrder)
{
    EXPECT_EQ(itemKey(7), QStringLiteral("0000000007"));
    EXPECT_EQ(itemKey(1234567890), QStringLiteral("1234567890"));
    QStringList keys;
    // The keys go in from page 12 down to 1, so the sort has to do the ordering and cannot pass on
    // the order of insertion.
    for (int page = 12; page >= 1; --page)
        keys.append(itemKey(page));
    std::sort(keys.begin(), keys.end());
    for (int page = 1; page <= 12; ++page)
        EXPECT_EQ(keys.at(page - 1).toInt(), page);
    EXPECT_LT(itemKey(9), itemKey(10));
}

TEST(ThumbnailRules, PictureAddressesOfBothKinds)
{
    const QString resize = QStringLiteral("?x-oss-process=image/resize,m_fill,h_90,w_120");
    struct Case
    {
        const char *name;
        // The root is joined as it stands. The classical address adds its own slash, so a root
        // ending in one gives two; the interactive address adds none, so its root has to bring the
        // slash.
        QString root;
        // Part of the classical address only: the interactive rows pass "ignored" or an empty id
        // and neither shows up in the result.
        QString id;
        // Written plainly in a classical address (1.jpg, 12.jpg) but with at least two digits in
        // an interactive one, so 3 becomes 03 and 10 stays 10.
        int page;
        bool interactive;
        QString address;
    } cases[] = {
        {"classical page 12", QStringLiteral("https://c.test/ppt"), QStringLiteral("abc"), 12, false,
         QStringLiteral("https://c.test/ppt/abc/image/12.jpg") + resize},
        {"classical, root with a slash (used as given)", QStringLiteral("https://c.test/ppt/"), QStringLiteral("abc"), 1,
         false, QStringLiteral("https://c.test/ppt//abc/image/1.jpg") + resize},
        {"a plain id with its usual marks", QStringLiteral("https://c.test"), QStringLiteral("P-12_a.b~c"), 2, false,
         QStringLiteral("https://c.test/P-12_a.b~c/image/2.jpg") + resize},
        {"an id with a path, a query and a fragment", QStringLiteral("https://c.test"),
         QStringLiteral("../x?y=1#z"), 3, false,
         QStringLiteral("https://c.test/..%2Fx%3Fy%3D1%23z/image/3.jpg") + resize},
        {"interactive page 3", QStringLiteral("https://i.test/w/"), QStringLiteral("ignored"), 3, true,
         QStringLiteral("https://i.test/w/03/assets/thumbnail.png") + resize},
        {"interactive page 9", QStringLiteral("https://i.test/w/"), QString(), 9, true,
         QStringLiteral("https://i.test/w/09/assets/thumbnail.png") + resize},
        {"interactive page 10", QStringLiteral("https://i.test/w/"), QString(), 10, true,
         QStringLiteral("https://i.test/w/10/assets/thumbnail.png") + resize},
    };
    for (const Case &c : cases) {
        const QString address = pictureAddress(c.root, c.id, c.page, c.interactive);
        EXPECT_EQ(address, c.address) << c.name;
        // What the downloader fetches is the address itself, the id still encoded.
        EXPECT_EQ(corekit::normalizeDownloadUrl(downloaderInput(address)), c.address) << c.name;
    }
}

// An id holding separators must not change the shape of the address: "a/../b?c#d" becomes
// a%2F..%2Fb%3Fc%23d, so it can neither climb out of the root nor start a query or a fragment.
TEST(ThumbnailRules, TheEncodedIdStaysOneSegmentOfTheFetchedPath)
{
    const QString address =
        pictureAddress(QStringLiteral("https://c.test/root"), QStringLiteral("a/../b?c#d"), 4, false);
    const QUrl url(corekit::normalizeDownloadUrl(downloaderInput(address)), QUrl::TolerantMode);
    EXPECT_EQ(url.host(), QStringLiteral("c.test"));
    // The path is read fully encoded because a decoded one would show %2F as a plain slash, and
    // the single segment would look like several.
    EXPECT_EQ(url.path(QUrl::FullyEncoded), QStringLiteral("/root/a%2F..%2Fb%3Fc%23d/image/4.jpg"));
    EXPECT_EQ(url.query(), QStringLiteral("x-oss-process=image/resize,m_fill,h_90,w_120"));
    EXPECT_FALSE(url.hasFragment());
}

// An end counts when it lies above 0 and below the view's height, both bounds excluded. With a
// height of 500, an item from -40 to 43 counts by its bottom, while one from -10 to 500 has
// neither end inside.
TEST(ThumbnailRules, OnScreenWhenTopOrBottomIsStrictlyInside)
{
    struct Case
    {
        int top, bottom;
        bool onScreen;
    } cases[] = {
        {0, 83, true},     // the bottom is inside
        {0, 0, false},     // both on the edge
        {-100, -17, false}, // above
        {-40, 43, true},
        {450, 533, true},  // the top is inside
        {500, 583, false}, // the top on the lower edge
        {-10, 500, false}, // taller than the view, neither end inside
    };
    for (const Case &c : cases)
        EXPECT_EQ(isOnScreen(c.top, c.bottom, 500), c.onScreen) << c.top << ".." << c.bottom;
}

TEST(ThumbnailRules, ScrollValueOfAPage)
{
    struct Case
    {
        const char *name;
        // Page numbers start at 1 and 0 stands for no page. Whether there is anything to scroll
        // follows from the items and the gaps between them: 5 items of 84 with 4 gaps of 5 take
        // 440 and fit into 500, while 20 items take 1775 and do not.
        int count, height, spacing, area, page;
        // -1 tells the caller to leave the bar alone, while 0 is a real position, the top. The
        // value is not cut at the bar's end, so it may exceed 99.
        int value;
    } cases[] = {
        {"the example: 20 items, page 12", 20, 84, 5, 500, 12, 69},
        {"page 1 goes to the top", 20, 84, 5, 500, 1, 0},
        {"page 2 goes to the top", 20, 84, 5, 500, 2, 0},
        {"the last page: past 99, the bar takes it as its end", 20, 84, 5, 500, 20, 125},
        {"everything fits: the bar stays", 5, 84, 5, 500, 5, -1},
        {"exactly fitting: the bar stays", 2, 100, 0, 200, 2, -1},
        {"no page", 20, 84, 5, 500, 0, -1},
        {"no items", 0, 0, 5, 500, 3, -1},
        {"one item taller than the area scrolls to the top", 1, 600, 5, 500, 3, 0},
        {"an area of count x 100 leaves nothing to divide by", 5, 120, 5, 500, 4, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scrollValueFor(c.count, c.height, c.spacing, c.area, c.page), c.value) << c.name;
}

TEST(ThumbnailRules, QuestionTypesTheThumbnailsKnow)
{
    for (const char *type : {"DRAG_CLASSIFY", "DRAG_PUZZLE", "MULTIPLE", "LINES", "FILLBLANK", "CARD_MEMORY",
                             "DRAG_ANIMATION", "WORD_SORT", "DRAG_SORT", "LISTEN_SORT"})
        EXPECT_EQ(knownQuestionType(QString::fromLatin1(type)), QString::fromLatin1(type));
    // The match is exact: other case or a trailing space makes a type unknown, and an unknown type
    // comes back as an empty string.
    for (const char *type : {"", "VOTE", "multiple", "LINES "})
        EXPECT_TRUE(knownQuestionType(QString::fromLatin1(type)).isEmpty()) << type;
}
