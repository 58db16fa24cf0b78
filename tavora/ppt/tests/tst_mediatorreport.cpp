// The courseware mediator's exercise report page in the real web dialog against the classroom
// service: its address with and without the ini value, the question count of the page, the page's
// requests travelling through the client and their answers coming back by window id, the page's
// malformed messages, a frame of a type web pages may not send, and a page not of the report host.
#include "mediatorfixture.h"
#include "pptmediator.h"

#include <whiteboard/pptpublishqueswid.h>

#include <app/moduleids.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/nativeandjsondlg.h>

#include <testsupport/gallery.h>
#include <testsupport/inivalue.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <mirrow/mirrow.h>

#include <logical.pb.h>
#include <msg_type.pb.h>

#include <QJsonDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

// loadRecords() compares this with the "function" of each record unless told otherwise, so it has
// to match the logged name exactly; a mismatch makes the list empty and every count of one fails.
const QString ShowReport = QStringLiteral("PPTMediator::showAssistantReport");

// Reads the token from the joined room's info at the moment of the call, so callers here run
// enter() first.
QString token()
{
    return Mirrow::getInstance()->m_pJoinRoomInfo->token;
}

// A request frame as a web page builds it: two header bytes, then the package with the window id.
QString pageFrame(kodec::MsgType type, const QString &msgNo, const QString &windowId,
                  const std::function<void(kodec::RequestMessage &)> &fill)
{
    // Two messages are nested: the body is serialized to bytes and stored as the package's logical
    // frame, and the package is serialized in turn. Whatever goes into the body must therefore be
    // set before that inner serialization.
    kodec::RequestPackage package;
    kodec::CommunicationFrame *head = package.mutable_head_frame();
    head->set_msg_type(type);
    head->set_msg_no(msgNo.toStdString());
    (*head->mutable_extended_fields())["window_id"] = windowId.toStdString();
    kodec::RequestMessage body;
    body.set_token(token().toStdString());
    // Runs after the token is set and before the body is turned into bytes, so the caller picks
    // the request the body carries and everything it sets still ends up in the frame.
    fill(body);
    package.set_logical_frame(body.SerializeAsString());
    const std::string serialized = package.SerializeAsString();
    // The size is passed explicitly because protobuf bytes may contain zeros, at which a length
    // taken from the pointer alone would stop. A package of 40 bytes gives a frame of 42, which
    // becomes 56 characters of base64.
    const QByteArray frame = QByteArray(2, '\0') + QByteArray(serialized.data(), int(serialized.size()));
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"msg_type", "socket_proxy_request"},
                                                       {"data", QJsonObject{{"protobuf", QString::fromLatin1(frame.toBase64())}}}})
                                 .toJson(QJsonDocument::Compact));
}

// The "FLAG" records of the report page's loading reported after the mark.
QList<QJsonObject> loadRecords(qint64 mark, const QString &function = ShowReport)
{
    // The records keep the order of the log, and an empty list means that none matched, so callers
    // check the size before they take the first.
    QList<QJsonObject> found;
    for (const QJsonObject &record : reportlog::since(mark, QStringLiteral("FLAG"))) {
        // A record without a "content" object yields an empty one here, whose function is an empty
        // string, so it is passed over and causes no failure.
        const QJsonObject content = record.value(QStringLiteral("content")).toObject();
        if (content.value(QStringLiteral("function")).toString() == function)
            found << content;
    }
    return found;
}

// Tests call setDomain() first if they need a report host, then enter(), then publishOn(). The
// dialog exists only after the last of these, so report() and windowId() are of use only from
// there on.
class MediatorReport : public mediatortest::MediatorTest
{
protected:
    // The mediator's own teardown runs while the ini value is still held; only then is the value
    // released. The answer delay goes back to 0 so that the 50 ms set by one test does not carry
    // over into the next.
    void TearDown() override
    {
        MediatorTest::TearDown();
        m_domain.reset();
        control(QStringLiteral("set_room"), {{"students_answer_after_ms", 0}});
    }

    // The ini names the service's report host (or the value given).
    void setDomain(const QString &domain)
    {
        // The old value is destroyed before the new one is made. With a plain assignment the old
        // destructor would run last, after the new value had already been put in place.
        m_domain.reset();
        m_domain = std::make_unique<testsupport::IniValue>(QStringLiteral("js_pc_api_server/domain"), domain);
    }
    // Has no slash at the end: the page's address continues with "/?html_name=...", which is why
    // the tests look for requests to the path "/js-pc/".
    QString serviceDomain() const { return service().httpsUrl(QStringLiteral("/js-pc")); }

    // The teacher publishes a question on that page of "cw-71"; the start answer has come back.
    void publishOn(int page)
    {
        // The courseware list arrives some time after entering, so the click below has to wait
        // until "cw-71" is in it.
        ASSERT_TRUE(testsupport::waitUntil([&] { return PPTMediatorProbe::coursewareIds(mediator).contains("cw-71"); }));
        clickLabel(DataSingleton::BoardCourseware, QStringLiteral("cw-71"), page, 0, QStringLiteral("Forces quiz"));
        // The page decides the question count the report is opened with: publishing on page 2
        // gives "2", on page 1 "0". It must be set before the publish signal is emitted.
        PPTMediatorProbe::setCurrentPage(mediator, page);
        // Taken right before the signal, so that only the start request caused by this publication
        // is counted.
        const int since = service().nextSeq();
        emit views->widget<PPTPublishQuesWid>(ModuleId::PublishQuestion)->sig_publishquestion(0);
        ASSERT_EQ(requestEvents(kodec::COURSEWARE_EXERCISE_START_REQ, 1, since).size(), 1);
        // The request has only reached the service at this point; draining lets its answer come
        // back, and the report dialog is expected after that.
        drain();
        ASSERT_NE(report(), nullptr);
    }

    // Asks the mediator each time and keeps no pointer of its own; it gives null while there is no
    // report dialog.
    NativeAndJsonDlg *report() const { return PPTMediatorProbe::reportDialog(mediator); }
    // The native window id as decimal text, the form in which it appears in the page's address, in
    // the frames and in the answers. It dereferences the dialog, so publishOn() must have
    // succeeded.
    QString windowId() const { return QString::number(quint64(report()->winId())); }

    // Waits up to 20 seconds for the page to be served and gives an empty object if it never was,
    // so a test checks isEmpty() before it relies on single values.
    QJsonObject served(int since)
    {
        const QJsonArray pages = service().waitEvents({{"event", "page_served"}}, 1, since, 20000);
        return pages.isEmpty() ? QJsonObject() : pages.at(0).toObject();
    }

    // The page's reports of that kind from `since` on, once `count` are there.
    QJsonArray pageReports(const QString &kind, int count, int since, int timeoutMs = 20000)
    {
        return service().waitEvents({{"event", "report_page"}, {"kind", kind}}, count, since, timeoutMs);
    }

    // The report dialog shows, its page is not loaded, and the record says why without the token.
    void expectNotLoaded()
    {
        // The ini value has to be in its final state before this call, because the helper enters
        // the room itself.
        enter(QStringLiteral("1001"));
        const int since = service().nextSeq();
        const qint64 mark = reportlog::mark();
        publishOn(2);
        EXPECT_TRUE(report()->isVisible());
        const QList<QJsonObject> records = loadRecords(mark);
        ASSERT_EQ(records.size(), 1);
        EXPECT_TRUE(records.at(0).value("error").toString().contains("not loaded"));
        EXPECT_FALSE(records.at(0).value("url").toString().contains(token()));
        EXPECT_FALSE(report()->pageUrl().contains(token()));
        // The absence of a request can only be judged once pending traffic is through; a request
        // still on its way would otherwise be missed.
        drain();
        EXPECT_TRUE(service().events({{"event", "https_request"}, {"path", "/js-pc/"}}, since).isEmpty());
    }

    // Stays null in a test that never calls setDomain(), and that is how the case without the ini
    // value comes about.
    std::unique_ptr<testsupport::IniValue> m_domain;
};

} // namespace

TEST_F(MediatorReport, TheReportPageIsLoadedFromTheReportHostWithTheWindowIdAndTheQuestionCount)
{
    setDomain(serviceDomain());
    enter(QStringLiteral("1001"));
    // Both marks are taken after entering and before publishing, so the events and the log records
    // looked at below belong to this one loading.
    const int since = service().nextSeq();
    const qint64 mark = reportlog::mark();
    publishOn(2);

    const QJsonObject page = served(since);
    ASSERT_FALSE(page.isEmpty()) << "the page was not asked for";
    EXPECT_EQ(page.value("window_id").toString(), windowId());
    EXPECT_EQ(page.value("questions_count").toString(), QStringLiteral("2"));
    EXPECT_EQ(page.value("courseware_exercise_id").toString(), PPTMediatorProbe::exerciseId(mediator));
    const QJsonArray asked =
        service().events({{"event", "https_request"}, {"path", "/js-pc/"}, {"method", "GET"}}, since);
    // The query above does not wait; it can rely on the request having been made because served()
    // has already waited for the page.
    ASSERT_FALSE(asked.isEmpty());
    const QUrlQuery query(asked.at(0).toObject().value("query").toString());
    EXPECT_EQ(query.queryItemValue("token"), token()) << "the page expects the room's token";
    EXPECT_EQ(query.queryItemValue("user_type"), QStringLiteral("3"));
    EXPECT_EQ(query.queryItemValue("page_type"), QStringLiteral("3"));

    // The record of the loading names the page, the token masked.
    const QList<QJsonObject> records = loadRecords(mark);
    // Exactly one record is expected, so a second loading of the page for the same publication
    // would fail here.
    ASSERT_EQ(records.size(), 1);
    const QString logged = records.at(0).value("url").toString();
    EXPECT_TRUE(logged.startsWith(serviceDomain() + QStringLiteral("/?html_name=assistant_report"))) << logged.toStdString();
    EXPECT_FALSE(logged.contains(token())) << logged.toStdString();
    EXPECT_FALSE(records.at(0).contains("error"));
}

TEST_F(MediatorReport, APageWithoutQuestionsGivesACountOfNought)
{
    setDomain(serviceDomain());
    enter(QStringLiteral("1001"));
    const int since = service().nextSeq();
    publishOn(1);
    // The count is compared as text, so a parameter that is missing altogether, which reads as an
    // empty string, fails as well.
    EXPECT_EQ(served(since).value("questions_count").toString(), QStringLiteral("0"));
}

TEST_F(MediatorReport, WithoutTheIniValueNothingIsLoadedAndARecordSaysWhy)
{
    expectNotLoaded();
}

TEST_F(MediatorReport, APlainHttpReportHostIsNotLoadedEither)
{
    // Only the record can decide this case: a request sent to port 1 would not show up among the
    // service's events anyway.
    setDomain(QStringLiteral("http://127.0.0.1:1/js-pc"));
    expectNotLoaded();
}

TEST_F(MediatorReport, ThePagesRequestReachesTheServiceAndItsAnswerReturnsToThePage)
{
    setDomain(serviceDomain());
    // Set before the room is entered. The short delay lets the page ask while the exercise is
    // still unanswered and find answers in a later round.
    control(QStringLiteral("set_room"), {{"students_answer_after_ms", 50}});
    enter(QStringLiteral("1001"));
    DataSingleton::Instance()->setOnLineUserCount(3); // the three students the service plays
    const int since = service().nextSeq();
    publishOn(2);
    ASSERT_FALSE(served(since).isEmpty());

    // The page asks for the status in its own frame, numbered by the page: the client passes it on.
    const QString pageNumber = QStringLiteral("report-") + windowId() + QStringLiteral("-");
    // The number tells the page's request from others of the same type. For window 1234 the prefix
    // is "report-1234-"; the closing dash keeps the number of a window 12345 from matching it.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        for (const QJsonValue &asked : service().events(
                 {{"event", "request"}, {"msg_type", int(kodec::GET_COURSEWARE_EXERCISE_STATUS_REQ)}}, since)) {
            if (asked.toObject().value("msg_no").toString().startsWith(pageNumber))
                return true;
        }
        return false;
    }, 20000));
    // Its answer came back to the page by window id and was shown.
    const QJsonArray status = pageReports(QStringLiteral("status"), 1, since);
    ASSERT_EQ(status.size(), 1);
    // Comparing the exercise id shows that the content of the answer got through to the page, and
    // not merely that some message arrived.
    EXPECT_EQ(status.at(0).toObject().value("running").toString(), PPTMediatorProbe::exerciseId(mediator));
    EXPECT_EQ(status.at(0).toObject().value("window_id").toString(), windowId());
    const QJsonArray messages = pageReports(QStringLiteral("message"), 1, since);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.at(0).toObject().value("msg_type").toString(), QStringLiteral("socket_proxy_response"));
    EXPECT_EQ(messages.at(0).toObject().value("reply_window_id").toString(), windowId());

    // The played students answer; the page's next round shows both questions answered.
    const QJsonArray analysis = pageReports(QStringLiteral("analysis"), 2, since, 30000);
    ASSERT_EQ(analysis.size(), 2);
    // Two rounds alone do not prove that answers were counted, since a round may come before the
    // students have answered. All analysis reports so far are searched until one has a completion
    // count above 0.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (const QJsonValue &entry : service().events({{"event", "report_page"}, {"kind", "analysis"}}, since)) {
            if (entry.toObject().value("completion_count").toInt() > 0)
                return true;
        }
        return false;
    }, 30000));
    // The condition is never true, so this is a plain pause of half a second and its result is of
    // no interest.
    testsupport::waitUntil([] { return false; }, 500); // the answers painted
    report()->move(0, 0);
    gallery::save(QStringLiteral("tavora-courseware-report"), report()->grab());
}

TEST_F(MediatorReport, StatisticsForAnotherWindowAreDropped)
{
    setDomain(serviceDomain());
    enter(QStringLiteral("1001"));
    int since = service().nextSeq();
    publishOn(2);
    ASSERT_FALSE(served(since).isEmpty());
    // A first message heard proves that the page's listener is in place. Without it, a message
    // dropped by the client would look the same as one sent before the page could hear it.
    ASSERT_FALSE(pageReports(QStringLiteral("message"), 1, since).isEmpty()) << "the page is listening";

    // Renewed so that the messages of the page's own rounds before this point are left out.
    since = service().nextSeq();
    // The two messages differ in their window id, and the second also has the type 7, by which it
    // can be picked out from the answers the page keeps receiving.
    QString other = QStringLiteral(R"({"msg_type":"socket_proxy_response","data":{"window_id":"1","msg_type":0}})");
    send("InterPpt_questinStatic", &other);
    QString mine = QStringLiteral(R"({"msg_type":"socket_proxy_response","data":{"window_id":"%1","msg_type":7}})")
                       .arg(windowId());
    send("InterPpt_questinStatic", &mine);
    // The page's own message is sent last, so once it is heard the other would have been heard
    // too. That makes the check for its absence below meaningful without a fixed pause.
    const QJsonArray heard = service().waitEvents({{"event", "report_page"}, {"kind", "message"}, {"reply_type", 7}}, 1,
                                                  since);
    ASSERT_EQ(heard.size(), 1) << "the page's own statistics";
    EXPECT_TRUE(service().events({{"event", "report_page"}, {"kind", "message"}, {"reply_window_id", "1"}}, since)
                    .isEmpty());
}

TEST_F(MediatorReport, AnEmptyObjectIsIgnoredAndMalformedTextShowsTheErrorTip)
{
    setDomain(serviceDomain());
    enter(QStringLiteral("1001"));
    publishOn(2);
    NativeAndJsonDlg *dialog = report();
    // Emitting the dialog's signal stands in for the page sending the text, and the effect is
    // looked for as soon as the emit returns.
    emit dialog->sigRecJsJson(QStringLiteral("{}"));
    // Also makes sure that the tip found after the next message was caused by that message.
    EXPECT_EQ(dialog->findChild<KXConfirmDialog *>(), nullptr);
    emit dialog->sigRecJsJson(QStringLiteral("abc"));
    auto *tip = dialog->findChild<KXConfirmDialog *>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    tip->close();
}

TEST_F(MediatorReport, AFrameOfATypeWebPagesMayNotSendIsRefused)
{
    setDomain(serviceDomain());
    enter(QStringLiteral("1001"));
    int since = service().nextSeq();
    publishOn(2);
    ASSERT_FALSE(served(since).isEmpty());
    // The service reports the page as served before the dialog need have taken over its address. A
    // frame sent in between could be refused for its address and not for its type.
    ASSERT_TRUE(testsupport::waitUntil([&] { return report()->pageUrl().startsWith(serviceDomain()); }, 20000));

    since = service().nextSeq();
    NativeAndJsonDlg *dialog = report();
    // Calling mutable_chat() is enough to mark the body as carrying a chat request, so the frame
    // is complete and only its type stands against it.
    emit dialog->sigRecJsJson(pageFrame(kodec::CHAT_REQ, QStringLiteral("page-chat-1"), windowId(),
                                        [](kodec::RequestMessage &body) { body.mutable_chat(); }));
    // A permitted frame follows the refused one. When it has reached the service, the chat request
    // would have been there as well, so its absence can be checked at once.
    emit dialog->sigRecJsJson(pageFrame(kodec::GET_COURSEWARE_EXERCISE_STATUS_REQ, QStringLiteral("page-after-1"),
                                        windowId(), [](kodec::RequestMessage &body) {
                                            body.mutable_get_courseware_exercise_status_req();
                                        }));
    ASSERT_FALSE(service().waitEvents({{"event", "request"}, {"msg_no", "page-after-1"}}, 1, since).isEmpty());
    EXPECT_TRUE(service().events({{"event", "request"}, {"msg_type", int(kodec::CHAT_REQ)}}, since).isEmpty());
}

TEST_F(MediatorReport, APageNotOfTheReportHostIsNotPassedOn)
{
    setDomain(serviceDomain());
    enter(QStringLiteral("1001"));
    publishOn(2);
    NativeAndJsonDlg *dialog = report();
    dialog->loadUrl(QStringLiteral("about:blank"));
    // Loading runs in the background; until the address has changed, the frame would still be
    // judged as coming from the report host.
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->pageUrl() == QLatin1String("about:blank"); }, 20000));

    const int since = service().nextSeq();
    const qint64 mark = reportlog::mark();
    // The same type of frame is passed on in the test before, so only the address of the page can
    // be the reason for the refusal.
    emit dialog->sigRecJsJson(pageFrame(kodec::GET_COURSEWARE_EXERCISE_STATUS_REQ, QStringLiteral("page-blank-1"),
                                        windowId(), [](kodec::RequestMessage &body) {
                                            body.mutable_get_courseware_exercise_status_req();
                                        }));
    // The refusal is logged under the receiving function's name and not under that of the loading,
    // hence the explicit argument. No wait is needed because the record is written during the
    // emit.
    const QList<QJsonObject> refused = loadRecords(mark, QStringLiteral("PPTMediator::onReceiveJsJson"));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.at(0).value("error").toString().contains("refused"));
    drain();
    EXPECT_TRUE(service().events({{"event", "request"}, {"msg_no", "page-blank-1"}}, since).isEmpty());
}
