// What the common-file upload's answers say (the posting itself is tested by the courseware's and
// the interactions' proxies against the classroom service).
#include <corekit/commonfileupload.h>

#include <gtest/gtest.h>

TEST(CommonFileUploadAnswer, ReadFromItsBody)
{
    struct Case
    {
        const char *body;
        bool read;
        int code;
        const char *uri;
    };
    const Case cases[] = {
        {R"({"code":0,"data":{"uri":"https://files.example/a.png"}})", true, 0, "https://files.example/a.png"},
        {R"({"code":"0","data":{"uri":"u"}})", true, 0, "u"}, // a code as text counts
        {R"({"code":0})", true, 0, ""},                       // without an address
        {R"({"code":4001,"data":{"uri":"u"}})", true, 4001, ""}, // refused: no address taken
        {R"({"data":{"uri":"u"}})", true, 0, "u"},             // no code reads as 0
        {R"([{"code":0}])", false, 0, ""},                     // no object
        {"not json", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case &c : cases) {
        const commonfileupload::Answer answer = commonfileupload::readAnswer(QString::fromUtf8(c.body));
        EXPECT_EQ(answer.read, c.read) << c.body;
        EXPECT_EQ(answer.code, c.code) << c.body;
        EXPECT_EQ(answer.uri, QString::fromUtf8(c.uri)) << c.body;
    }
}
