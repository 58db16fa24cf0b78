// The start-URL decoder, the page-list script and the number texts.
#include <common/numbertext.h>
#include <common/starturl.h>
#include <common/webcourseware.h>

#include <mirrow/mirrow.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <testsupport/reportlog.h>

#include <gtest/gtest.h>

namespace {

// The bytes of text are encoded as they stand up to the terminating null. Base64 output is pure
// ASCII, so fromLatin1 loses nothing.
QString base64(const char *text)
{
    return QString::fromLatin1(QByteArray(text).toBase64());
}

} // namespace

// Each row is one hand-over text and the query it must give. EXPECT_EQ does not stop the loop, so
// one run reports every row that fails, named by its what.
TEST(DecodeStartUrl, BothFormsOfTheHandOver)
{
    struct Case
    {
        const char *what;
        QString text;
        QString query;
    };
    // In the ticket row %3D becomes "=" and %26 becomes "&", so ticket%3Dab12%26user_type%3D3
    // reads ticket=ab12&user_type=3. The upper-case scheme is not taken off, and that text comes
    // back unchanged. The last row puts a line break after the first four Base64 characters, and
    // the decoded query must not show it.
    const Case cases[] = {
        {"Base64 after the scheme", QStringLiteral("tavora://") + base64("user_type=3&live_id=20481"),
         QStringLiteral("user_type=3&live_id=20481")},
        {"Base64 without the scheme: all of it", base64("user_type=1&name=a"), QStringLiteral("user_type=1&name=a")},
        {"a ticket: percent-encoded", QStringLiteral("tavora://ticket%3Dab12%26user_type%3D3"),
         QStringLiteral("ticket=ab12&user_type=3")},
        {"percent escapes are UTF-8", QStringLiteral("tavora://ticket=t&nickname=%E6%9E%97%E8%80%81%E5%B8%88"),
         QStringLiteral("ticket=t&nickname=林老师")},
        {"Base64 is UTF-8", QStringLiteral("tavora://") + QString::fromLatin1(QStringLiteral("nickname=林").toUtf8().toBase64()),
         QStringLiteral("nickname=林")},
        {"the scheme is compared with its case", QStringLiteral("TAVORA://ticket=1"), QStringLiteral("TAVORA://ticket=1")},
        {"characters outside Base64 are skipped", QStringLiteral("tavora://") + base64("user_type=3").insert(4, QLatin1Char('\n')),
         QStringLiteral("user_type=3")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(corekit::decodeStartUrl(c.text), c.query) << c.what;
}

TEST(PageListScript, PagesPositionAndUserInOneObject)
{
    // The script takes the user's values from this shared object, not from its arguments, so they
    // must be in place before the call. They stay set after the test.
    JoinRoomInfo *user = Mirrow::getInstance()->m_pJoinRoomInfo;
    user->user_id = QStringLiteral("teacher-1");
    // The quotes inside the name check the escaping: in the script they must appear as \" or the
    // JSON would end the string early.
    user->nickname = QStringLiteral("Lin \"Wei\"");
    user->live_id = QStringLiteral("live-20481");

    coursewareInfo info;
    info.courseware_id = QStringLiteral("cw-7");
    info.base_url = QStringLiteral("https://courseware.classroom.local/cw-7/");
    // One less than the three pages added below: p3 must not appear in page_urls.
    info.page_count = 2;
    for (const char *name : {"p1", "p2", "p3"}) {
        coursewarePageInfo page;
        page.page_name = QString::fromLatin1(name);
        info.pages.append(page);
    }

    // Taken before the call, so that only the records this call writes are counted.
    const qint64 mark = reportlog::mark();
    // Page 1, step 2 and question 3 differ on purpose: two swapped arguments would show in the
    // script and in the record.
    const QString script = corekit::getPageListResJson(info, 1, 2, 3, true);
    // The whole text is compared, so spacing and key order count too: QJsonObject writes its keys
    // sorted, current_page first and url_params last. A page's address is base_url, page_name and
    // "/index.html" joined, which relies on the slash at the end of base_url.
    EXPECT_EQ(script,
              QStringLiteral("webCourseware.pageListRes({\"current_page\":1,\"current_step\":2,\"page_urls\":["
                             "\"https://courseware.classroom.local/cw-7/p1/index.html\","
                             "\"https://courseware.classroom.local/cw-7/p2/index.html\"],\"question_index\":3,"
                             "\"url_params\":{\"courseware_id\":\"cw-7\",\"device_type\":0,\"is_show_loading\":false,"
                             "\"is_video_controls_hidden\":true,\"live_id\":\"live-20481\",\"nickname\":\"Lin \\\"Wei\\\"\","
                             "\"user_id\":\"teacher-1\",\"user_type\":3}})"));

    const QList<QJsonObject> records = reportlog::since(mark, QStringLiteral("JSCPP"));
    // Fatal, because first() below needs a list that is not empty.
    ASSERT_EQ(records.size(), 1);
    const QJsonObject content = records.first().value(QStringLiteral("content")).toObject();
    EXPECT_EQ(content.value(QStringLiteral("function")).toString(), QStringLiteral("corekit::getPageListResJson"));
    EXPECT_EQ(content.value(QStringLiteral("nCurPage")).toInt(), 1);
    EXPECT_EQ(content.value(QStringLiteral("nCurStep")).toInt(), 2);
    EXPECT_EQ(content.value(QStringLiteral("curQuestionIndex")).toInt(), 3);
    EXPECT_TRUE(content.value(QStringLiteral("bVideoControlsHidden")).toBool());
}

TEST(PageListScript, PageCountsAgainstTheList)
{
    // Cuts the call's name with its opening bracket and the closing bracket away, which leaves the
    // bare JSON object, and counts its page_urls. Text that does not parse would count 0 as well;
    // the second case, which expects 1, tells the two apart.
    auto pageUrls = [](const coursewareInfo &info) {
        QString script = corekit::getPageListResJson(info, 0, 0, 0, false);
        script = script.mid(int(qstrlen("webCourseware.pageListRes(")));
        script.chop(1);
        return QJsonDocument::fromJson(script.toUtf8()).object().value(QStringLiteral("page_urls")).toArray().size();
    };
    coursewareInfo none;
    none.base_url = QStringLiteral("https://x/");
    EXPECT_EQ(pageUrls(none), 0) << "a count of 0: an empty array";

    coursewareInfo shortList = none;
    // Three pages announced but one in the list: the loop over the pages must stop at the shorter
    // of the two.
    shortList.page_count = 3;
    coursewarePageInfo page;
    page.page_name = QStringLiteral("p1");
    shortList.pages.append(page);
    EXPECT_EQ(pageUrls(shortList), 1) << "a list shorter than its count gives the pages it has";
}

// The width is both the length to fill and the limit: 5 in width 2 gives "05", while 123 needs
// three characters and gives an empty text. Width 0 has no room even for one digit.
TEST(ZeroPadNumber, PadsUpToTheWidthAndRefusesWiderNumbers)
{
    struct Case
    {
        int width;
        int value;
        const char *text;
    };
    const Case cases[] = {
        {2, 5, "05"},  {2, 12, "12"}, {2, 123, ""},          {2, 0, "00"},
        {10, 42, "0000000042"},       {1, 7, "7"},           {0, 7, ""},
        {3, -5, "0-5"}, // the sign counts as a character, as the rule reads
    };
    // QString compares null and empty as equal, so the rows with "" accept either. In the row {3,
    // -5} the text "-5" has two characters and gets one zero in front, before the sign.
    for (const Case &c : cases)
        EXPECT_EQ(corekit::zeroPadNumber(c.width, c.value), QString::fromLatin1(c.text)) << c.width << " " << c.value;
}
