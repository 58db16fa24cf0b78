// Report records through CoreKit, read back from "log.db" of the test's application folder.
#include <corekit/corekit.h>
#include <corekit/sysstatus.h>

#include "testsupport.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using testsupport::parseObject;
using testsupport::recordsWrittenBy;

namespace {

// CoreKit is one instance shared by the whole test process, so identifiers set by one test would
// be stamped on the records of the next. They are cleared on both sides of each test, which also
// keeps tests outside this fixture from seeing them.
class Reports : public ::testing::Test
{
protected:
    void SetUp() override { resetIdentifiers(); }
    void TearDown() override { resetIdentifiers(); }

    // Type 0 and an empty id mean "not set": a record made after this reset has no class_type,
    // user_type, live_id or user_id. A new identifier in CoreKit needs its reset here too, or the
    // tests that compare the exact key set depend on the order they run in.
    static void resetIdentifiers()
    {
        CoreKit *kit = CoreKit::Instance();
        kit->setCurrentUserType(0);
        kit->setCurrentClassType(0);
        kit->setCurrentLiveID(QString());
        kit->setCurrentUserID(QString());
    }

    // The one record written by the reports, parsed.
    static QJsonObject onlyRecord(const std::function<void()> &reports)
    {
        // The count is checked with EXPECT because ASSERT returns without a value and cannot be
        // used in a function that returns one. With no record at all the caller gets an empty
        // object, so its own comparisons fail instead of first() being called on an empty list.
        const QStringList texts = recordsWrittenBy(reports);
        EXPECT_EQ(texts.size(), 1) << texts.join(QLatin1Char('\n')).toStdString();
        return texts.isEmpty() ? QJsonObject() : parseObject(texts.first());
    }

    // The order is by character code, so capitals come before small letters and "-" before
    // letters: msgArgv, msgType, msgname, or res-duration before response. Expected lists must be
    // written in that order.
    static QStringList sortedKeys(const QJsonObject &object)
    {
        QStringList keys = object.keys();
        keys.sort();
        return keys;
    }
};

} // namespace

TEST_F(Reports, ActionRecordIsExactCompactJson)
{
    // The clock is read on both sides of the report, so log_time can be held between two bounds
    // without knowing its exact value. This also proves that it counts milliseconds since the
    // epoch.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QStringList texts = recordsWrittenBy([] {
        CoreKit::Instance()->logReport_ACTION(
            {QStringLiteral("ChatMediator::slot_send"), QStringLiteral("send"), QStringLiteral("hi there")});
    });
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    ASSERT_EQ(texts.size(), 1);

    // The pattern is anchored at both ends, so it fixes the whole text: no spaces, keys in sorted
    // order at both levels, and log_time as a quoted string of digits. It leaves no room for
    // identifiers, which holds because the fixture has cleared them.
    const QRegularExpression exact(QString::fromUtf8(
        R"re(^\{"category":"ACTION","content":\{"actionargv":"hi there","actionname":"send",)re"
        R"re("function":"ChatMediator::slot_send"\},"level":"debug","log_time":"(\d+)"\}$)re"));
    const QRegularExpressionMatch match = exact.match(texts.first());
    ASSERT_TRUE(match.hasMatch()) << texts.first().toStdString();
    const qint64 logTime = match.captured(1).toLongLong();
    EXPECT_GE(logTime, before);
    EXPECT_LE(logTime, after);
}

TEST_F(Reports, TooManyOrNoValuesGiveNoRecordAndAMismatchIsFlagged)
{
#ifndef QT_NO_DEBUG
    GTEST_SKIP() << "keys and values of different lengths are an assertion in debug builds";
#endif
    // Seven calls, six flags: an action without any values is dropped silently, while the other
    // calls have more values than keys or have one list empty. logReport with one key and no value
    // is flagged as 1 against 0, but leaves no record of its own since there is no pair to write.
    const QStringList texts = recordsWrittenBy([] {
        CoreKit *kit = CoreKit::Instance();
        kit->logReport_ACTION({1, 2, 3, 4});
        kit->logReport_ACTION({});
        kit->logReport_STATUS({1, 2, 3});
        kit->logReport_HTTP({1, 2, 3, 4, 5, 6, 7}, true);
        kit->logReport_HTTP({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false);
        kit->logReport({QStringLiteral("a")}, {}, QStringLiteral("MINE"));
        kit->logReport({}, {1}, QStringLiteral("MINE"));
    });
    // No record of the reports themselves; every mismatch says where it came from instead.
    struct Flag
    {
        QString function;
        QString category;
        int keys;
        int values;
    };
    // Listed in the order of the calls, since entry i is compared with record i. The key counts
    // show that HTTP has two key lists, six keys for a request and nine for a reply, chosen by the
    // bool argument.
    const Flag expected[] = {
        {"CLogReport::logReport_ACTION", "ACTION", 3, 4}, {"CLogReport::logReport_STATUS", "STATUS", 2, 3},
        {"CLogReport::logReport_HTTP", "HTTP", 6, 7},     {"CLogReport::logReport_HTTP", "HTTP", 9, 10},
        {"CLogReport::logReport", "MINE", 1, 0},          {"CLogReport::logReport", "MINE", 0, 1},
    };
    // An ASSERT, because the loop below runs over the records and would read past the end of the
    // expected array if there were more of them.
    ASSERT_EQ(texts.size(), int(std::size(expected))) << texts.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < texts.size(); ++i) {
        const QJsonObject record = parseObject(texts.at(i));
        const QJsonObject content = record.value(QStringLiteral("content")).toObject();
        EXPECT_EQ(record.value(QStringLiteral("category")).toString(), QStringLiteral("FLAG"));
        EXPECT_EQ(content.value(QStringLiteral("function")).toString(), expected[i].function) << i;
        EXPECT_EQ(content.value(QStringLiteral("reportCategory")).toString(), expected[i].category) << i;
        EXPECT_EQ(content.value(QStringLiteral("keyCount")).toInt(), expected[i].keys) << i;
        EXPECT_EQ(content.value(QStringLiteral("valueCount")).toInt(), expected[i].values) << i;
        EXPECT_EQ(content.value(QStringLiteral("error")).toString(),
                  QStringLiteral("keys and values differ in length"));
    }
}

TEST_F(Reports, EachEntryPointHasItsCategoryAndKeys)
{
    CoreKit *kit = CoreKit::Instance();
    // Each value equals its position, counted from 1, so a value found under a key tells which
    // argument it came from. mid(0, n) gives the first n of them.
    const QList<QVariant> nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case
    {
        const char *name;
        std::function<void()> report;
        QString category;
        QStringList keys;
    };
    // The keys stand in the order of sortedKeys, not in the order in which the values are passed.
    // The category is not always the method's name: logReport_NOTICE writes NOTIFY, and both HTTP
    // forms write HTTP.
    const std::vector<Case> cases = {
        {"MSG", [&] { kit->logReport_MSG(nine.mid(0, 3)); }, "MSG", {"msgArgv", "msgType", "msgname"}},
        {"NOTICE", [&] { kit->logReport_NOTICE(nine.mid(0, 3)); }, "NOTIFY", {"function", "noticeargv", "noticename"}},
        {"STATUS", [&] { kit->logReport_STATUS(nine.mid(0, 2)); }, "STATUS", {"function", "status"}},
        {"CMD", [&] { kit->logReport_CMD(nine.mid(0, 2)); }, "CMD", {"cmdArgv", "function"}},
        {"SDK", [&] { kit->logReport_SDK(nine.mid(0, 3)); }, "SDK", {"function", "sdkArgv", "sdkname"}},
        {"JSCPP", [&] { kit->logReport_JSCPP(nine.mid(0, 2)); }, "JSCPP", {"argv", "function"}},
        {"HTTP request", [&] { kit->logReport_HTTP(nine.mid(0, 6), true); }, "HTTP",
         {"executableName", "function", "httpSign", "httpcontent", "httptype", "httpurl"}},
        {"HTTP reply", [&] { kit->logReport_HTTP(nine, false); }, "HTTP",
         {"errorcode", "executableName", "function", "httpSign", "httptype", "httpurl", "res-duration",
          "response", "statusCode"}},
        // Fewer values than keys: the first keys only.
        {"ACTION short", [&] { kit->logReport_ACTION({QStringLiteral("F::f")}); }, "ACTION", {"function"}},
        {"HTTP reply short", [&] { kit->logReport_HTTP(nine.mid(0, 5), false); }, "HTTP",
         {"executableName", "function", "httpSign", "httptype", "httpurl"}},
    };
    // onlyRecord also proves that the short cases raise no flag. For these entry points a list
    // shorter than the keys is allowed, and only a longer one is a mismatch; logReport with free
    // keys flags both.
    for (const Case &c : cases) {
        const QJsonObject record = onlyRecord(c.report);
        EXPECT_EQ(record.value(QStringLiteral("category")).toString(), c.category) << c.name;
        EXPECT_EQ(sortedKeys(record.value(QStringLiteral("content")).toObject()), c.keys) << c.name;
    }

    // Values keep their order against the keys.
    const QJsonObject reply = onlyRecord([&] { kit->logReport_HTTP(nine, false); })
                                  .value(QStringLiteral("content")).toObject();
    // The first, sixth and ninth arguments are looked up by key. In the written text errorcode
    // comes first, so sorting the keys must move each value along with its key.
    EXPECT_EQ(reply.value(QStringLiteral("function")).toInt(), 1);
    EXPECT_EQ(reply.value(QStringLiteral("errorcode")).toInt(), 6);
    EXPECT_EQ(reply.value(QStringLiteral("res-duration")).toInt(), 9);
}

TEST_F(Reports, FreeKeysTakeTheShorterListAndJsonTypes)
{
#ifndef QT_NO_DEBUG
    GTEST_SKIP() << "keys and values of different lengths are an assertion in debug builds";
#endif
    // Three keys and one value give two records. The report uses the category FLAG itself, the
    // same one the mismatch record carries, so the two are told apart by their order and by
    // firstKey, not by category.
    const QStringList shorter = recordsWrittenBy([] {
        CoreKit::Instance()->logReport({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {1},
                                       QStringLiteral("FLAG"));
    });
    ASSERT_EQ(shorter.size(), 2);
    // The mismatch is flagged first, then the record of the pairs there are.
    EXPECT_EQ(parseObject(shorter.at(0)).value(QStringLiteral("content")).toObject().value(QStringLiteral("firstKey")),
              QJsonValue(QStringLiteral("a")));
    const QJsonObject pairs = parseObject(shorter.at(1));
    EXPECT_EQ(pairs.value(QStringLiteral("category")).toString(), QStringLiteral("FLAG"));
    EXPECT_EQ(pairs.value(QStringLiteral("content")).toObject(), (QJsonObject{{QStringLiteral("a"), 1}}));

    // Six keys against seven values: the surplus value is dropped and flagged. The key "k" comes
    // twice, with 1 and then "later".
    const QStringList typedTexts = recordsWrittenBy([] {
        CoreKit::Instance()->logReport(
            {QStringLiteral("k"), QStringLiteral("k"), QStringLiteral("b"), QStringLiteral("d"),
             QStringLiteral("l"), QStringLiteral("m")},
            {1, QStringLiteral("later"), true, 2.5, QVariantList{1, QStringLiteral("x")},
             QVariantMap{{QStringLiteral("n"), 3}}, QStringLiteral("surplus")},
            QStringLiteral("MINE"));
    });
    ASSERT_EQ(typedTexts.size(), 2);
    // Index 0 is the flag for the surplus value, so the record of the pairs is at 1.
    const QJsonObject typed = parseObject(typedTexts.at(1));
    const QJsonObject content = typed.value(QStringLiteral("content")).toObject();
    // For a repeated key the last value wins, which is also why six keys leave five members in the
    // size check below. The other values must keep their JSON types: a bool stays a bool, and a
    // list or map becomes an array or object rather than text.
    EXPECT_EQ(content.value(QStringLiteral("k")).toString(), QStringLiteral("later"));
    EXPECT_EQ(content.value(QStringLiteral("b")), QJsonValue(true));
    EXPECT_EQ(content.value(QStringLiteral("d")).toDouble(), 2.5);
    EXPECT_EQ(content.value(QStringLiteral("l")).toArray(), (QJsonArray{1, QStringLiteral("x")}));
    EXPECT_EQ(content.value(QStringLiteral("m")).toObject(), (QJsonObject{{QStringLiteral("n"), 3}}));
    EXPECT_EQ(content.size(), 5);
}

TEST_F(Reports, KeyedHelperWritesTheRecordOfItsPairs)
{
    // Here each key comes with its value, so the lengths cannot differ and no flag is possible.
    // The repeated "n" keeps its last value, 4.
    const QJsonObject record = onlyRecord([] {
        CoreKit::Instance()->report(QStringLiteral("SOCKET"), {{QStringLiteral("function"), QStringLiteral("A::b")},
                                                               {QStringLiteral("n"), 3},
                                                               {QStringLiteral("n"), 4}});
    });
    EXPECT_EQ(record.value(QStringLiteral("category")).toString(), QStringLiteral("SOCKET"));
    EXPECT_EQ(record.value(QStringLiteral("content")).toObject(),
              (QJsonObject{{QStringLiteral("function"), QStringLiteral("A::b")}, {QStringLiteral("n"), 4}}));
    // An empty list of pairs writes nothing at all, unlike an empty list of CPU samples, which
    // still gives a record.
    EXPECT_TRUE(recordsWrittenBy([] { CoreKit::Instance()->report(QStringLiteral("SOCKET"), {}); }).isEmpty());
}

TEST_F(Reports, RecordTextIsWhatQJsonDocumentWrites)
{
    // The writer writes the common values itself; the text must be the one a QJsonObject of
    // the same values gives, key order and escapes included.
    const QStringList keys{QStringLiteral("zeta"),  QStringLiteral("alpha"), QStringLiteral("Beta"),
                           QStringLiteral("mid"),   QString::fromUtf8("ärger"), QStringLiteral("alpha"),
                           QStringLiteral("gone"),  QStringLiteral("list"),   QStringLiteral("map"),
                           QStringLiteral("real"),  QStringLiteral("big"),    QStringLiteral("unsigned"),
                           QStringLiteral("words")};
    // Paired with the keys by position. The first "alpha" gets 1 and the second "later"; "mid"
    // gets a null string and "gone" an invalid variant, two kinds of nothing that need not give
    // the same JSON. Among the keys, "Beta" sorts before "alpha" and "ärger" after "zeta", so a
    // sort that ignores case or follows a language would show up in the text.
    const QList<QVariant> values{QString::fromUtf8("tab\there \"q\" 中 \x01"),
                                 1,
                                 true,
                                 QString(),
                                 -7,
                                 QStringLiteral("later"),
                                 QVariant(),
                                 QVariantList{1, QStringLiteral("two"), 3.5},
                                 QVariantMap{{QStringLiteral("n"), 3}, {QStringLiteral("m"), QStringLiteral("v")}},
                                 0.1,
                                 qint64(1700000000123),
                                 4000000000u,
                                 QStringList{QStringLiteral("a"), QStringLiteral("b")}};
    ASSERT_EQ(keys.size(), values.size());
    const QStringList texts =
        recordsWrittenBy([&] { CoreKit::Instance()->logReport(keys, values, QStringLiteral("MINE")); });
    ASSERT_EQ(texts.size(), 1);

    // The expected content goes through QJsonObject, whose insert replaces an earlier value of the
    // same key, so 13 pairs give 12 members and "alpha" ends as "later".
    QJsonObject content;
    for (int i = 0; i < keys.size(); ++i)
        content.insert(keys.at(i), QJsonValue::fromVariant(values.at(i)));
    // The time cannot be known beforehand, so it is copied from the record under test. The rest of
    // the expected text is built independently, and the comparison is of whole strings, not of
    // parsed objects, so key order and escapes count.
    const QJsonValue logTime = parseObject(texts.first()).value(QStringLiteral("log_time"));
    const QJsonObject expected{{QStringLiteral("category"), QStringLiteral("MINE")},
                               {QStringLiteral("content"), content},
                               {QStringLiteral("level"), QStringLiteral("debug")},
                               {QStringLiteral("log_time"), logTime}};
    EXPECT_EQ(texts.first().toStdString(),
              QJsonDocument(expected).toJson(QJsonDocument::Compact).toStdString());
}

TEST_F(Reports, IdentifiersAreStampedOnlyWhenValid)
{
    CoreKit *kit = CoreKit::Instance();
    // With nothing set a record has just these four keys: an identifier that is not set is left
    // out, not written as null, 0 or an empty string.
    const QJsonObject none = onlyRecord([&] { kit->logReport_CMD({QStringLiteral("F::f")}); });
    EXPECT_EQ(sortedKeys(none), (QStringList{"category", "content", "level", "log_time"}));
    EXPECT_TRUE(none.value(QStringLiteral("log_time")).isString());

    kit->setCurrentUserType(3);
    kit->setCurrentClassType(2);
    kit->setCurrentLiveID(QStringLiteral("live-9"));
    kit->setCurrentUserID(QStringLiteral("u-7"));
    const QJsonObject all = onlyRecord([&] { kit->logReport_CMD({QStringLiteral("F::f")}); });
    EXPECT_EQ(sortedKeys(all), (QStringList{"category", "class_type", "content", "level", "live_id", "log_time",
                                            "user_id", "user_type"}));
    // The two types are compared as JSON numbers, the two ids as strings.
    EXPECT_EQ(all.value(QStringLiteral("class_type")), QJsonValue(2));
    EXPECT_EQ(all.value(QStringLiteral("user_type")), QJsonValue(3));
    EXPECT_EQ(all.value(QStringLiteral("live_id")).toString(), QStringLiteral("live-9"));
    EXPECT_EQ(all.value(QStringLiteral("user_id")).toString(), QStringLiteral("u-7"));

    // Each pair is class type, then user type. {4, 5} is one above the highest value accepted for
    // each, and the others cover zero and negatives. Valid types were set just before, so an
    // out-of-range value must remove the stamp and not leave the old one in place; live_id stays,
    // as each identifier is judged on its own.
    const std::pair<int, int> outOfRange[] = {{4, 5}, {0, 0}, {-1, -3}};
    for (const auto &types : outOfRange) {
        kit->setCurrentClassType(types.first);
        kit->setCurrentUserType(types.second);
        const QJsonObject record = onlyRecord([&] { kit->logReport_CMD({QStringLiteral("F::f")}); });
        EXPECT_FALSE(record.contains(QStringLiteral("class_type"))) << types.first;
        EXPECT_FALSE(record.contains(QStringLiteral("user_type"))) << types.second;
        EXPECT_TRUE(record.contains(QStringLiteral("live_id")));
    }
    // The highest accepted values, 4 for the user type and 3 for the class type. The limits
    // differ, so 4 is valid for one and refused for the other.
    kit->setCurrentUserType(4);
    kit->setCurrentClassType(3);
    const QJsonObject edge = onlyRecord([&] { kit->logReport_CMD({QStringLiteral("F::f")}); });
    EXPECT_EQ(edge.value(QStringLiteral("class_type")), QJsonValue(3));
    EXPECT_EQ(edge.value(QStringLiteral("user_type")), QJsonValue(4));
}

TEST_F(Reports, CpuAndMemorySamples)
{
    // An empty sample list still writes a record, with {} as its content. isObject is checked as
    // well as isEmpty, because toObject on a missing value would give an empty object too.
    const QJsonObject empty = onlyRecord([] { CoreKit::Instance()->log_Report_CPUMEM({}); });
    EXPECT_EQ(empty.value(QStringLiteral("category")).toString(), QStringLiteral("CPUMEM"));
    EXPECT_TRUE(empty.value(QStringLiteral("content")).isObject());
    EXPECT_TRUE(empty.value(QStringLiteral("content")).toObject().isEmpty());

    // Samples are flattened into one object: each adds its name with _cpu and with _mem, so two
    // samples give four members. The name goes in unchanged, ".exe" included. The figures are
    // exact in binary, which lets them be compared with plain equality.
    SysStatus total;
    total.name = QStringLiteral("total");
    total.cpu = 40.5;
    total.memory = 7000.25;
    SysStatus main;
    main.name = QStringLiteral("tavora.exe");
    main.cpu = 2.0;
    main.memory = 150.5;
    const QJsonObject content = onlyRecord([&] { CoreKit::Instance()->log_Report_CPUMEM({total, main}); })
                                    .value(QStringLiteral("content")).toObject();
    EXPECT_EQ(content.size(), 4);
    EXPECT_EQ(content.value(QStringLiteral("total_cpu")).toDouble(), 40.5);
    EXPECT_EQ(content.value(QStringLiteral("total_mem")).toDouble(), 7000.25);
    EXPECT_EQ(content.value(QStringLiteral("tavora.exe_cpu")).toDouble(), 2.0);
    EXPECT_EQ(content.value(QStringLiteral("tavora.exe_mem")).toDouble(), 150.5);
}

TEST_F(Reports, HttpRecordsHoldNoSecrets)
{
    CoreKit *kit = CoreKit::Instance();
    // The masking replaces the value and keeps its name and place: ticket=T1 becomes ticket=*** in
    // the address, and password and code are masked in the form body, while x and mobile pass
    // through. httpSign, an ordinary name, comes out as it went in.
    const QJsonObject request = onlyRecord([&] {
        kit->logReport_HTTP({QStringLiteral("HTTPSRequest::requestUrlByPost"), QStringLiteral("tavora"),
                             QStringLiteral("https://h/api/login?ticket=T1&x=1"), QStringLiteral("post"),
                             QStringLiteral("api_LoginByPwd"), QStringLiteral("mobile=1&password=pw&code=99")},
                            true);
    }).value(QStringLiteral("content")).toObject();
    EXPECT_EQ(request.value(QStringLiteral("httpurl")).toString(), QStringLiteral("https://h/api/login?ticket=***&x=1"));
    EXPECT_EQ(request.value(QStringLiteral("httpcontent")).toString(), QStringLiteral("mobile=1&password=***&code=***"));
    EXPECT_EQ(request.value(QStringLiteral("httpSign")).toString(), QStringLiteral("api_LoginByPwd"));

    // A JSON response is masked inside nested objects, here data.ticket, and must stay valid JSON
    // with its quotes. The numeric "code":0 is kept, although code=99 in the form body of the
    // request was masked. The duration after it is still the number 35.
    const QJsonObject reply = onlyRecord([&] {
        kit->logReport_HTTP({QStringLiteral("HTTPSRequest::onPostRequestFinished"), QStringLiteral("tavora"),
                             QStringLiteral("https://h/api/login"), QStringLiteral("response"),
                             QStringLiteral("api_LoginByPwd"), QStringLiteral("0"), QStringLiteral("200"),
                             QStringLiteral(R"({"code":0,"data":{"ticket":"secret-ticket"}})"), 35},
                            false);
    }).value(QStringLiteral("content")).toObject();
    EXPECT_EQ(reply.value(QStringLiteral("response")).toString(), QStringLiteral(R"({"code":0,"data":{"ticket":"***"}})"));
    EXPECT_EQ(reply.value(QStringLiteral("res-duration")).toInt(), 35);
}

TEST_F(Reports, RecordsFromManyThreadsAllArriveWhole)
{
    // Four threads of 250 reports make 1000 records, each with its own "thread:index" text from
    // "0:0" to "3:249", so any single one can be told from the others.
    constexpr int kThreads = 4;
    constexpr int kPerThread = 250;
    CoreKit *kit = CoreKit::Instance();
    const QStringList texts = recordsWrittenBy([&] {
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < kThreads; ++t) {
            // t is captured by value: the loop changes it while the threads are still to be
            // started, and a reference would be read after it has gone. kit is a copied pointer to
            // the shared instance.
            threads.emplace_back(QThread::create([kit, t] {
                for (int i = 0; i < kPerThread; ++i)
                    kit->logReport_SDK({QStringLiteral("Handler::onEvent"), QStringLiteral("AGORA"),
                                        QStringLiteral("%1:%2").arg(t).arg(i)});
            }));
        }
        for (auto &thread : threads)
            thread->start();
        // The main thread changes identifiers meanwhile, as on entering a room.
        for (int i = 0; i < 50; ++i)
            kit->setCurrentLiveID(QStringLiteral("live-%1").arg(i));
        // The threads are joined inside the callback, so the reports have all been made when it
        // returns. A failed ASSERT here leaves only the lambda, and the size check below then
        // still runs.
        for (auto &thread : threads)
            ASSERT_TRUE(thread->wait(30000));
    });

    // The count finds lost or extra records, and the set finds repeated or mixed-up ones: 1000
    // records with one of them doubled and another missing would pass the first check but give
    // only 999 distinct texts. live_id is not checked, since which value a record carries depends
    // on timing.
    ASSERT_EQ(texts.size(), kThreads * kPerThread);
    QSet<QString> seen;
    for (const QString &text : texts) {
        const QJsonObject record = parseObject(text);
        ASSERT_EQ(record.value(QStringLiteral("category")).toString(), QStringLiteral("SDK")) << text.toStdString();
        seen.insert(record.value(QStringLiteral("content")).toObject().value(QStringLiteral("sdkArgv")).toString());
    }
    EXPECT_EQ(seen.size(), kThreads * kPerThread);
}
