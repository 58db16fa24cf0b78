// The JSON envelope {"data":{...},"msg_type":"..."}: exact written text, and reading good and bad texts.
#include <corekit/fromjsontool.h>
#include <corekit/tojsontool.h>

#include <gtest/gtest.h>

// Whole strings are compared, so member order, spacing and escaping are all fixed by these checks:
// a blank after a colon or "msg_type" written first would fail them.
TEST(JsonEnvelope, WrittenTextIsCompactWithDataFirst)
{
    ToJsonTool one(QStringLiteral("x"));
    one.setDataValue(QStringLiteral("a"), 1);
    EXPECT_EQ(one.getJsonStr(), QStringLiteral(R"({"data":{"a":1},"msg_type":"x"})"));

    // With no value set the envelope still carries "data", as an empty object.
    EXPECT_EQ(ToJsonTool(QStringLiteral("x")).getJsonStr(), QStringLiteral(R"({"data":{},"msg_type":"x"})"));

    // The quotes inside the type must be written as \" so that they do not end the JSON string
    // early.
    ToJsonTool mixed(QStringLiteral("vote \"start\""));
    mixed.setDataValue(QStringLiteral("a"), 1);
    mixed.setDataValue(QStringLiteral("a"), QStringLiteral("last")); // the last value stays
    mixed.setDataValueList(QStringLiteral("list"), QJsonArray{1, QStringLiteral("two")});
    mixed.setJsonObj(QStringLiteral("obj"), QJsonObject{{"k", true}});
    mixed.setDataValue(QStringLiteral("text"), QStringLiteral("\u4e2d\u6587 </script>"));
    EXPECT_EQ(mixed.getJsonStr(),
              QStringLiteral(R"({"data":{"a":"last","list":[1,"two"],"obj":{"k":true},"text":"%1"},)"
                             R"("msg_type":"vote \"start\""})")
                  .arg(QStringLiteral("\u4e2d\u6587 </script>")));
}

TEST(JsonEnvelope, WrittenTextReadsBack)
{
    ToJsonTool writer(QStringLiteral("answer"));
    writer.setDataValue(QStringLiteral("n"), 42);
    writer.setDataValueList(QStringLiteral("ids"), QJsonArray{QStringLiteral("u1"), QStringLiteral("u2")});
    const FromJsonTool reader(writer.getJsonStr());
    EXPECT_FALSE(reader.isError());
    EXPECT_EQ(reader.getMsgType(), QStringLiteral("answer"));
    EXPECT_EQ(reader.getDataValue(QStringLiteral("n")).toInt(), 42);
    EXPECT_EQ(reader.getDataValueList(QStringLiteral("ids")),
              (QVariantList{QStringLiteral("u1"), QStringLiteral("u2")}));
}

TEST(JsonEnvelope, ReaderAcceptsAnyOrderAndIgnoresOtherMembers)
{
    // The type stands between the other members and there are blanks after the commas, so the
    // reader cannot depend on the writer's layout.
    const FromJsonTool reader(QStringLiteral(R"({"extra":1, "msg_type":"m", "data":{"k":"v","a":[1,2]}})"));
    EXPECT_FALSE(reader.isError());
    EXPECT_EQ(reader.getMsgType(), QStringLiteral("m"));
    EXPECT_EQ(reader.getDataValue(QStringLiteral("k")).toString(), QStringLiteral("v"));
    // An invalid QVariant, rather than an empty text, tells a missing member from one that is
    // there.
    EXPECT_FALSE(reader.getDataValue(QStringLiteral("missing")).isValid());
    EXPECT_EQ(reader.getDataValueList(QStringLiteral("a")).size(), 2);
    EXPECT_TRUE(reader.getDataValueList(QStringLiteral("k")).isEmpty()); // not an array
    EXPECT_TRUE(reader.getDataValueList(QStringLiteral("missing")).isEmpty());
}

TEST(JsonEnvelope, TextsThatAreNoObjectAreErrors)
{
    // "[1,2]", "42", "null" and the quoted text are valid JSON, but not objects. The text cut off
    // before its last brace shows that nothing is taken from a partial parse: its type "m" is not
    // returned.
    for (const char *text : {"[1,2]", "not json", "", "42", "\"text\"", R"({"msg_type":"m")", "null"}) {
        const FromJsonTool reader(QString::fromUtf8(text));
        EXPECT_TRUE(reader.isError()) << text;
        EXPECT_EQ(reader.getMsgType(), QString()) << text;
        EXPECT_FALSE(reader.getDataValue(QStringLiteral("a")).isValid()) << text;
        EXPECT_TRUE(reader.getDataValueList(QStringLiteral("a")).isEmpty()) << text;
    }
}

TEST(JsonEnvelope, MissingOrOddMembers)
{
    // A missing type is no error; it reads as an empty string, and the data stays readable.
    const FromJsonTool noType(QStringLiteral(R"({"data":{"a":1}})"));
    EXPECT_FALSE(noType.isError());
    EXPECT_EQ(noType.getMsgType(), QString());
    EXPECT_EQ(noType.getDataValue(QStringLiteral("a")).toInt(), 1);

    // A number as the type is turned into its text, 7 into "7".
    EXPECT_EQ(FromJsonTool(QStringLiteral(R"({"msg_type":7,"data":{}})")).getMsgType(), QStringLiteral("7"));

    // "data" that is no object, or is missing, has no members.
    for (const char *text : {R"({"msg_type":"m","data":"a"})", R"({"msg_type":"m"})",
                             R"({"msg_type":"m","data":[{"a":1}]})"}) {
        // The key asked for is "a" on purpose: neither the string "a" nor the object inside the
        // array may be taken for a member of that name.
        const FromJsonTool reader(QString::fromUtf8(text));
        EXPECT_FALSE(reader.isError()) << text;
        EXPECT_EQ(reader.getMsgType(), QStringLiteral("m")) << text;
        EXPECT_FALSE(reader.getDataValue(QStringLiteral("a")).isValid()) << text;
        EXPECT_TRUE(reader.getDataValueList(QStringLiteral("a")).isEmpty()) << text;
    }
}
