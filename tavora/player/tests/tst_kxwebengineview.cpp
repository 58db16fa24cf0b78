// The web view's page messages as the bridge hands them over: the "sendMessage" and
// "sendMsg2Native" tables, the step-change window of "pptStepChange" (who it is for, how it
// collects, when it ends) and the reports they make.
#include "playertestsupport.h"

#include <player/kxwebengineview.h>

#include <corekit/datasingleton.h>
#include <mirrow/mirrow.h>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Feeds page messages as JSON text straight into the view's two entry points, onSendMessage and
// onSendMsg2Native, and checks the signals and the "JSCPP" report records that follow. The helpers
// build the text, with the type under "msgType" or "msg_type" depending on the entry point. Tests
// that read reports take a mark first, so records from earlier messages do not count. Whether step
// changes are accepted depends on two process-wide singletons, the user type and the button flag,
// which the fixture sets before each test.
QString message(const char *typeKey, const QString &type, const QJsonObject &data)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QLatin1String(typeKey), type}, {QStringLiteral("data"), data}})
                                 .toJson(QJsonDocument::Compact));
}

// Fills all three fields each time, so an empty selector is sent as an empty string and not left
// out.
QString stepChange(int num, int step, const QString &selector)
{
    return message("msgType", QStringLiteral("pptStepChange"),
                   {{QStringLiteral("num"), num}, {QStringLiteral("step"), step}, {QStringLiteral("domSelector"), selector}});
}

// The mark has to be taken before the message is sent; a record written earlier than the mark is
// not found.
QList<QJsonObject> reports(qint64 mark, const QString &function)
{
    return playertest::records(mark, QStringLiteral("JSCPP"), function, 1, 2000);
}

class WebViewMessages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both values live in singletons that outlast the test. The test of refused step changes
        // ends with the button flag set, so without this reset a later test in the same process
        // would have its step changes dropped.
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = 3;
        DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(false);
    }
    KxWebEngineView view{nullptr, false};
};

} // namespace

TEST_F(WebViewMessages, StepChangesWithinAWindowComeOutOnceWithTheLargestValues)
{
    QSignalSpy clicked(&view, &KxWebEngineView::sig_pptAreaClicked);
    const qint64 mark = reportlog::mark();
    QElapsedTimer clock;
    clock.start();
    // The two messages differ so that each field shows its own rule: the larger num is in the
    // first, the larger step in the second, and the empty selector of the second must not replace
    // "#s". The result 3, 4, "#s" matches neither message alone.
    view.onSendMessage(stepChange(3, 1, QStringLiteral("#s")));
    view.onSendMessage(stepChange(2, 4, QString()));
    ASSERT_TRUE(clicked.wait(5000));
    // The signal comes when the collecting window ends, not with the first message. The lower
    // limit catches an implementation that emits at once.
    EXPECT_GE(clock.elapsed(), 90);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0), (QList<QVariant>{3, 4, QStringLiteral("#s")}));
    const QList<QJsonObject> closed = reports(mark, QStringLiteral("PPTChannel::m_pptStepChangeTimer-timeout"));
    ASSERT_EQ(closed.size(), 1);
    // stepNum is the collected step, 4, and not the page number, 3.
    EXPECT_EQ(closed.at(0).value(QStringLiteral("content")).toObject().value(QStringLiteral("stepNum")).toVariant().toInt(), 4);

    // A later message opens a window of its own, from nothing.
    view.onSendMessage(stepChange(1, 0, QString()));
    ASSERT_TRUE(clicked.wait(5000));
    // Values of 1, 0 and an empty selector are all below the first window's 3, 4 and "#s", so
    // anything left over from that window would show here.
    EXPECT_EQ(clicked.at(1), (QList<QVariant>{1, 0, QString()}));
}

TEST_F(WebViewMessages, StepChangesAreForTheTeachersOwnClicksOnly)
{
    QSignalSpy clicked(&view, &KxWebEngineView::sig_pptAreaClicked);
    struct Case
    {
        int userType;
        bool byButton;
    };
    // The first two rows have another user type; the third has the accepted type 3 but the button
    // flag set. Each row fails exactly one of the two conditions.
    const Case cases[] = {{2, false}, {1, false}, {3, true}};
    const qint64 mark = reportlog::mark();
    for (const Case &c : cases) {
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = c.userType;
        DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(c.byButton);
        view.onSendMessage(stepChange(3, 1, QStringLiteral("#s")));
    }
    // A refused message must not even open a window, and 400 ms without the signal covers all
    // three messages together. The wait has to stay longer than the collecting window, or a late
    // signal would go unnoticed.
    EXPECT_FALSE(clicked.wait(400));
    // A refused step change leaves no onSendMessage record either, so the refusal comes before the
    // reporting.
    EXPECT_TRUE(reportlog::withFunction(reportlog::since(mark, QStringLiteral("JSCPP")),
                                        QStringLiteral("KxWebEngineView::onSendMessage"))
                    .isEmpty());
}

TEST_F(WebViewMessages, PageMessagesBecomeTheirSignals)
{
    QSignalSpy finished(&view, &KxWebEngineView::sig_pptSlideFinish);
    QSignalSpy init(&view, &KxWebEngineView::sig_reactiveInitFinished);
    QSignalSpy begin(&view, &KxWebEngineView::sig_reactiveStepLoadBegin);
    QSignalSpy end(&view, &KxWebEngineView::sig_reactiveStepLoadEnd);
    QSignalSpy submit(&view, &KxWebEngineView::sig_reactiveSubmitAnswer);
    QSignalSpy listReq(&view, &KxWebEngineView::sig_reactivePageListReq);
    QSignalSpy allLoad(&view, &KxWebEngineView::sig_reactivePageAllLoad);
    QSignalSpy clicked(&view, &KxWebEngineView::sig_pptAreaClicked);
    const qint64 mark = reportlog::mark();

    view.onSendMessage(message("msgType", QStringLiteral("pptSlideChangeFinished"),
                               {{QStringLiteral("num"), 5}, {QStringLiteral("steps"), 2}}));
    // Reported only, or dropped: nothing emitted.
    view.onSendMessage(message("msgType", QStringLiteral("pptSlideChange"), {{QStringLiteral("num"), 6}}));
    view.onSendMessage(message("msgType", QStringLiteral("pptInitalFinish"), {{QStringLiteral("totalNum"), 9}}));
    // Differs from the handled type only in its capitals. Types are matched exactly, so it emits
    // nothing but is still reported as an unknown one.
    view.onSendMessage(message("msgType", QStringLiteral("PPTSlideChangeFinished"), {{QStringLiteral("num"), 7}}));
    view.onSendMessage(QStringLiteral("{not json"));
    // A type of the other entry point under the other key. onSendMessage reads "msgType" only,
    // finds none, and reports an empty type.
    view.onSendMessage(message("msg_type", QStringLiteral("reactive_init_finished"), {}));

    view.onSendMsg2Native(message("msg_type", QStringLiteral("reactive_init_finished"),
                                  {{QStringLiteral("steps_count"), 12}, {QStringLiteral("page_num"), 3}}));
    view.onSendMsg2Native(message("msg_type", QStringLiteral("reactive_step_load_begin"),
                                  {{QStringLiteral("current_step"), 2}, {QStringLiteral("is_question"), true},
                                   {QStringLiteral("page_num"), 3}}));
    view.onSendMsg2Native(message("msg_type", QStringLiteral("reactive_step_load_end"), {{QStringLiteral("current_step"), 2}}));
    view.onSendMsg2Native(message("msg_type", QStringLiteral("reactive_submit_answer"), {{QStringLiteral("x"), 1}}));
    view.onSendMsg2Native(message("msg_type", QStringLiteral("reactive_page_list_req"), {}));
    view.onSendMsg2Native(message("msg_type", QStringLiteral("reactive_page_all_load"), {}));
    // The reverse case: a "sendMessage" type given to onSendMsg2Native. If it were handled there,
    // finished would hold two entries.
    view.onSendMsg2Native(message("msgType", QStringLiteral("pptSlideChangeFinished"), {{QStringLiteral("num"), 1}}));

    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0), (QList<QVariant>{5, 2}));
    ASSERT_EQ(init.size(), 1);
    EXPECT_EQ(init.at(0), (QList<QVariant>{12, 3}));
    ASSERT_EQ(begin.size(), 1);
    // The message has no field for the third argument, which therefore arrives as false; the order
    // is step, question, that flag, page.
    EXPECT_EQ(begin.at(0), (QList<QVariant>{2, true, false, 3}));
    ASSERT_EQ(end.size(), 1);
    // page_num was not sent, so it arrives as 0.
    EXPECT_EQ(end.at(0), (QList<QVariant>{2, 0}));
    EXPECT_EQ(submit.size(), 1);
    EXPECT_EQ(listReq.size(), 1);
    EXPECT_EQ(allLoad.size(), 1);
    EXPECT_TRUE(clicked.isEmpty());

    // Every "sendMessage" text that parses is reported with its type, the unknown ones too.
    QStringList types;
    // The result of the wait is not checked, because the comparison below fails with the actual
    // list if fewer than five records arrive in time.
    testsupport::waitUntil(
        [&] {
            // The predicate can run several times, and without clearing, each run would add the
            // same records again.
            types.clear();
            for (const QJsonObject &record : reportlog::withFunction(reportlog::since(mark, QStringLiteral("JSCPP")),
                                                                     QStringLiteral("KxWebEngineView::onSendMessage")))
                types << record.value(QStringLiteral("content")).toObject().value(QStringLiteral("msgType")).toString();
            return types.size() >= 5;
        },
        2000);
    // Five types for six calls: the text that is not JSON leaves no record. The empty string at
    // the end stands for the message that carried "msg_type".
    EXPECT_EQ(types, (QStringList{QStringLiteral("pptSlideChangeFinished"), QStringLiteral("pptSlideChange"),
                                  QStringLiteral("pptInitalFinish"), QStringLiteral("PPTSlideChangeFinished"), QString()}));
}

TEST_F(WebViewMessages, EachSendMessageRowIsReportedWithItsKeysAfterItsEffect)
{
    QSignalSpy joins(&view, &KxWebEngineView::sig_joinRoom);
    QSignalSpy prepares(&view, &KxWebEngineView::sig_prepare4Live);
    struct Row
    {
        QString type;
        QJsonObject data;
        QJsonObject reported; // the record's keys after "function" and "msgType"
    };
    // The timestamp does not fit in 32 bits, so the comparison of the whole object further down
    // would also notice a number narrowed on the way.
    const QJsonObject join{{"live_id", "live-9"}, {"room_index", 2}, {"timestamp", 1700000000123.0}};
    // The reported keys are renamed: num becomes page_num, steps pageStep, totalNum totalpage and
    // msg errormsg. The second pptJsError row shows that a missing msg is still reported, as an
    // empty text.
    const Row rows[] = {
        {"pptSlideChange", {{"num", 6}, {"steps", 1}}, {{"page_num", 6}, {"pageStep", 1}}},
        {"pptInitalFinish", {{"width", 1280}, {"height", 720}, {"totalNum", 9}}, {{"width", 1280}, {"height", 720}, {"totalpage", 9}}},
        {"pptLoadingEnd", {{"anything", 1}}, {}},
        {"pptJsError", {{"msg", "ReferenceError: x"}}, {{"errormsg", "ReferenceError: x"}}},
        {"pptJsError", {}, {{"errormsg", ""}}},
        {"enterLive", join, {}},
        {"prepare4Live", {{"live_id", "live-9"}, {"nickname", "Ms. Li"}}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type.toStdString());
        // A new mark for each row, so the single record expected below belongs to this row even
        // where a type appears twice.
        const qint64 mark = reportlog::mark();
        view.onSendMessage(message("msgType", row.type, row.data));
        const QList<QJsonObject> found = reports(mark, QStringLiteral("KxWebEngineView::onSendMessage"));
        ASSERT_EQ(found.size(), 1);
        QJsonObject content = found.at(0).value(QStringLiteral("content")).toObject();
        EXPECT_EQ(content.take(QStringLiteral("msgType")).toString(), row.type);
        for (auto it = row.reported.begin(); it != row.reported.end(); ++it)
            EXPECT_EQ(content.value(it.key()).toVariant(), it.value().toVariant()) << it.key().toStdString();
        // Guards against keys leaking from one type's report into another's. No row lists live_id,
        // so it must be absent from all of them, including the two whose data contains it. Other
        // unexpected keys are not checked.
        for (const char *key : {"errormsg", "page_num", "totalpage", "live_id"}) {
            if (!row.reported.contains(QLatin1String(key))) {
                EXPECT_FALSE(content.contains(QLatin1String(key))) << key;
            }
        }
    }
    // Checked after the loop, so one entry also means that none of the other six rows emitted the
    // signal.
    ASSERT_EQ(joins.size(), 1);
    EXPECT_EQ(joins.at(0).at(0).toJsonObject(), join) << "passed on unread";
    ASSERT_EQ(prepares.size(), 1);
    EXPECT_EQ(prepares.at(0).at(0).toJsonObject().value(QStringLiteral("nickname")).toString(), QStringLiteral("Ms. Li"));
}
