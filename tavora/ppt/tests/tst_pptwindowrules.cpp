// The courseware window's pure rules from tables: the page script's string literal, the host
// switch of the courseware-host pattern, the web view's fit and the courseware id's segment.
#include "pptwindowrules.h"

#include <ppt/coursewareaddress.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace pptwindowrules;

TEST(PptWindowRules, GotoStepPutsTheStepFirstAndQuotesTheSelector)
{
    // An empty selector leaves the third argument out altogether and does not pass an empty
    // string.
    EXPECT_EQ(gotoStepScript(2, 3, QString()), QStringLiteral("__tavoraJs.gotoStep(2,3)"));
    EXPECT_EQ(gotoStepScript(1, 5, QStringLiteral("#a")), QStringLiteral("__tavoraJs.gotoStep(1,5,\"#a\")"));
    // Whatever the selector holds, the literal reads back as exactly its text.
    const QString selectors[] = {QStringLiteral("a\"b"), QStringLiteral("c\\d"), QStringLiteral("e'f\ng"),
                                 QStringLiteral("h\u2028i\u2029"), QStringLiteral("\");alert(1);(\"")};
    for (const QString &selector : selectors) {
        // The literal is put in square brackets to make it a JSON document, then parsed back. That
        // tests the escaping by its meaning, whatever form of escape is used.
        const QString literal = scriptString(selector);
        // Checked on the literal itself, because JSON allows a raw U+2028 inside a string and the
        // reading back would not notice it, while older JavaScript engines treat it as the end of
        // a line.
        EXPECT_FALSE(literal.contains(QChar(0x2028)) || literal.contains(QLatin1Char('\n')));
        const QJsonArray back = QJsonDocument::fromJson(("[" + literal + "]").toUtf8()).array();
        EXPECT_EQ(back.at(0).toString(), selector) << literal.toStdString();
    }
}

TEST(PptWindowRules, TheCoursewareHostIsSwitchedWhereThePatternMatches)
{
    struct Case
    {
        QString url, label, domain, switched;
    };
    const Case cases[] = {
        {QStringLiteral("https://ppt-cn.classroom.com/ppt/a/a.html"), QStringLiteral("classroom"),
         QStringLiteral("ppt.int.classroom.com"), QStringLiteral("https://ppt.int.classroom.com/ppt/a/a.html")},
        {QStringLiteral("https://127.0.0.1:4001/ppt//a/a.html"), QStringLiteral("0.1"), QStringLiteral("127.0.0.1:4002"),
         QStringLiteral("https://127.0.0.1:4002/ppt//a/a.html")},
        // Case matters, and an address without the label stays as it is.
        {QStringLiteral("https://ppt.Classroom.com/a"), QStringLiteral("classroom"), QStringLiteral("x.classroom.com"),
         QStringLiteral("https://ppt.Classroom.com/a")},
        // The label is text, not a pattern: "0.1" does not match "0x1".
        {QStringLiteral("https://127.0.0x1:4001/a"), QStringLiteral("0.1"), QStringLiteral("h"),
         QStringLiteral("https://127.0.0x1:4001/a")},
        // Only the first match, the host, changes.
        {QStringLiteral("https://a.classroom.com/b.classroom.com/c"), QStringLiteral("classroom"), QStringLiteral("z.classroom.com"),
         QStringLiteral("https://z.classroom.com/b.classroom.com/c")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(switchCoursewareHost(c.url, c.label, c.domain), c.switched) << c.url.toStdString();
}

TEST(PptWindowRules, TheWebViewFits)
{
    // The ratio is kept, the tighter side decides, and fractions are dropped. For 1600 by 900 the
    // width decides: 1000 * 900 / 1600 is 562.5, so 562. For 900 by 1600 the height decides: 700 *
    // 900 / 1600 is 393.75, so 393.
    EXPECT_EQ(fitInside(QSize(1000, 700), 1600, 900), QSize(1000, 562));
    EXPECT_EQ(fitInside(QSize(1000, 700), 900, 1600), QSize(393, 700));
    // Only the height is matched: 700 * 1280 / 720 is 1244.4, so 1244, and the result may be wider
    // than the area's 1000.
    EXPECT_EQ(fitToHeight(QSize(1000, 700), QSize(1280, 720)), QSize(1244, 700));
    // A content height of 0 has no ratio to divide by. The answer is the default QSize, which Qt
    // treats as invalid.
    EXPECT_EQ(fitToHeight(QSize(1000, 700), QSize(1280, 0)), QSize());
}

TEST(PptWindowRules, ACoursewareIdIsOneSegment)
{
    struct Case
    {
        QString id, segment;
    };
    // Letters, digits and the marks - _ . ~ stay as they are, and the rest is percent-encoded from
    // its UTF-8 bytes, so one Chinese character becomes three groups. With its slash encoded,
    // "../x" cannot climb out of its folder.
    const Case cases[] = {{QStringLiteral("ppt-501"), QStringLiteral("ppt-501")},
                          {QStringLiteral("a_b.c~d"), QStringLiteral("a_b.c~d")},
                          {QStringLiteral("../x"), QStringLiteral("..%2Fx")},
                          {QStringLiteral("a?b#c d"), QStringLiteral("a%3Fb%23c%20d")},
                          {QStringLiteral("\u8bfe"), QStringLiteral("%E8%AF%BE")}};
    for (const Case &c : cases)
        EXPECT_EQ(coursewareaddress::idSegment(c.id), c.segment) << c.id.toStdString();
    // The id stands twice in the address, as the folder and as the file's name, and is encoded in
    // both places.
    EXPECT_EQ(coursewareaddress::pageUrl(QStringLiteral("https://h/ppt"), QStringLiteral("a/b")),
              QStringLiteral("https://h/ppt/a%2Fb/a%2Fb.html"));
}

TEST(PptWindowRules, ArrowKeysBelongToTextFields)
{
    // The decision rests on the class name alone. The names in this list keep the arrow keys for
    // themselves, while QTextEdit in the list below does not count among them.
    for (const char *name : {"QLineEdit", "QPlainTextEdit", "QWidgetWindow", "CPlainTextEdit"})
        EXPECT_FALSE(arrowKeysTurnPages(QLatin1String(name))) << name;
    for (const char *name : {"BaseMainWindow", "ImageArea", "QTextEdit", "KxWebEngineView"})
        EXPECT_TRUE(arrowKeysTurnPages(QLatin1String(name))) << name;
}
