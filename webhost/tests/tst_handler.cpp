// The client handler: bridge messages and their reply, origins, its browser and pop-ups, the page for a
// failed or stalled load and its retry, the context-menu and space-key rules, and download reports.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <webhost/bridgeorigins.h>
#include <webhost/cefclient_handler.h>
#include <webhost/cefviewwidget.h>

#include <testsupport/enginepage.h>
#include <testsupport/fakebrowser.h>
#include <testsupport/waituntil.h>

namespace {

// Only the address is set. OnBeforeBrowse gets the address being loaded through this request,
// while the frame passed beside it still carries an address of its own, so a test can make the two
// differ.
CefRefPtr<CefRequest> request(const std::string &url)
{
    CefRefPtr<CefRequest> r = CefRequest::Create();
    r->SetURL(url);
    return r;
}

// The fill function writes straight into the message's own argument list, so a test states its
// arguments inline. Without one the list stays empty, which is a case in itself: sendMsg2Native
// without arguments must read as an empty string.
CefRefPtr<CefProcessMessage> message(const std::string &name, std::function<void(CefRefPtr<CefListValue>)> fill = {})
{
    CefRefPtr<CefProcessMessage> m = CefProcessMessage::Create(name);
    if (fill)
        fill(m->GetArgumentList());
    return m;
}

// The fixture is built anew for each test, so a handler closed or a browser filled with replies in
// one test cannot affect another.
class Handler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page = new QCefPage;
        render = new QCefOSRenderHandler(kNullWindowHandle, 1.0f);
        handler = new cefclient_handler(page, render);
        browser = new FakeBrowser(1);
        // The spies have to be connected before OnAfterCreated below, because browserCreate is
        // emitted during that call and a later spy would count 0.
        created = std::make_unique<QSignalSpy>(page.get(), &QCefPage::browserCreate);
        sendMessage = std::make_unique<QSignalSpy>(page.get(), &QCefPage::sendMessage);
        sendMsg2Native = std::make_unique<QSignalSpy>(page.get(), &QCefPage::sendMsg2Native);
        jsNotify = std::make_unique<QSignalSpy>(page.get(), &QCefPage::jsNotify);
        // From here on browser 1 is the handler's own browser, as all tests of this fixture
        // assume.
        handler->OnAfterCreated(browser);
    }

    // Delivers the message as if the renderer process had sent it, from a new frame with the given
    // address. The default address is one the origin rule accepts. The result says only that the
    // message was consumed: one dropped for its origin returns true as well, so tests must also
    // look at the signals and replies.
    bool receive(CefRefPtr<CefProcessMessage> m, const std::string &from = "http://127.0.0.1:8080/page")
    {
        return handler->OnProcessMessageReceived(browser, new FakeFrame(from), PID_RENDERER, m);
    }

    // Every bridge message is answered with "reply" holding the single integer 0.
    void expectReplies(size_t count)
    {
        // The count covers everything sent since the browser was made or its list last cleared, so
        // a caller passes the total and not the number of its latest messages.
        ASSERT_EQ(browser->sent.size(), count);
        for (const auto &reply : browser->sent) {
            EXPECT_EQ(reply->GetName().ToString(), "reply");
            // This must stop the check on a mismatch, since the lines below read index 0.
            ASSERT_EQ(reply->GetArgumentList()->GetSize(), 1u);
            EXPECT_EQ(reply->GetArgumentList()->GetType(0), VTYPE_INT);
            EXPECT_EQ(reply->GetArgumentList()->GetInt(0), 0);
        }
    }

    CefRefPtr<QCefPage> page;
    CefRefPtr<QCefOSRenderHandler> render;
    CefRefPtr<cefclient_handler> handler;
    CefRefPtr<FakeBrowser> browser;
    // Members are destroyed in reverse order, so the spies go before the page whose signals they
    // are connected to.
    std::unique_ptr<QSignalSpy> created, sendMessage, sendMsg2Native, jsNotify;
};

} // namespace

TEST_F(Handler, KeepsTheBrowserAndAnnouncesIt)
{
    EXPECT_EQ(handler->browser().get(), static_cast<CefBrowser *>(browser.get()));
    EXPECT_EQ(created->count(), 1);
    EXPECT_EQ(handler->GetRenderHandler().get(), static_cast<CefRenderHandler *>(render.get()));
    // The handler returns itself here, and the cast compares both sides as the same base class.
    EXPECT_EQ(handler->GetLifeSpanHandler().get(), static_cast<CefLifeSpanHandler *>(handler.get()));
    // With no dialog handlers given, CEF falls back to its own file and JavaScript dialogs.
    EXPECT_EQ(handler->GetDialogHandler().get(), nullptr);
    EXPECT_EQ(handler->GetJSDialogHandler().get(), nullptr);
}

// Each of the three names leads to the page signal of the same name. The text is handed on as it
// came, without being parsed, so JSON arrives with its quotes intact.
TEST_F(Handler, BridgeMessagesBecomePageSignalsAndAreAnswered)
{
    EXPECT_TRUE(receive(message("sendMessage", [](auto a) { a->SetString(0, "{\"msgType\":\"x\"}"); })));
    // Text outside ASCII shows that the string is converted as UTF-8 on its way into a QString; a
    // Latin-1 conversion would break the comparison below.
    EXPECT_TRUE(receive(message("sendMsg2Native", [](auto a) { a->SetString(0, "中文 \"quoted\""); })));
    EXPECT_TRUE(receive(message("jsNotify", [](auto a) {
        a->SetInt(0, 3);
        a->SetString(1, "note");
    })));
    ASSERT_EQ(sendMessage->count(), 1);
    EXPECT_EQ(sendMessage->at(0).at(0).toString(), "{\"msgType\":\"x\"}");
    ASSERT_EQ(sendMsg2Native->count(), 1);
    EXPECT_EQ(sendMsg2Native->at(0).at(0).toString(), QString::fromUtf8("中文 \"quoted\""));
    ASSERT_EQ(jsNotify->count(), 1);
    EXPECT_EQ(jsNotify->at(0).at(0).toInt(), 3);
    EXPECT_EQ(jsNotify->at(0).at(1).toString(), "note");
    expectReplies(3);
}

// A bad argument does not suppress the message: a missing or wrongly typed number reads as 0 and a
// string as empty, and the signal and the reply still go out. Page code can therefore wait for a
// reply whatever it passed.
TEST_F(Handler, MissingOrMistypedArgumentsReadAsEmpty)
{
    receive(message("jsNotify", [](auto a) { a->SetInt(0, 5); }));
    receive(message("sendMessage", [](auto a) { a->SetInt(0, 42); }));
    // Each argument is read on its own: the text in place of the number becomes 0, while the
    // second argument still arrives.
    receive(message("jsNotify", [](auto a) {
        a->SetString(0, "not a number");
        a->SetString(1, "text");
    }));
    receive(message("sendMsg2Native"));
    // Both jsNotify messages land in one spy in the order sent, so index 0 is the one without text
    // and index 1 the one with the bad number.
    ASSERT_EQ(jsNotify->count(), 2);
    EXPECT_EQ(jsNotify->at(0).at(0).toInt(), 5);
    EXPECT_EQ(jsNotify->at(0).at(1).toString(), QString());
    EXPECT_EQ(jsNotify->at(1).at(0).toInt(), 0);
    EXPECT_EQ(jsNotify->at(1).at(1).toString(), "text");
    ASSERT_EQ(sendMessage->count(), 1);
    EXPECT_EQ(sendMessage->at(0).at(0).toString(), QString());
    ASSERT_EQ(sendMsg2Native->count(), 1);
    EXPECT_EQ(sendMsg2Native->at(0).at(0).toString(), QString());
    expectReplies(4);
}

// Names are compared with their case, so "sendmessage" is not "sendMessage". An unhandled name
// returns false, which leaves the message to others. FocusedNodeChanged is consumed, but like the
// rest of this table it gets no reply and emits no page signal.
TEST_F(Handler, OtherNamesAreNotBridgeMessages)
{
    struct Case
    {
        const char *name;
        bool handled;
    };
    const Case cases[] = {
        {"ClientRenderer.FocusedNodeChanged", true}, {"reply", false},      {"sendmessage", false},
        {"SendMsg2Native", false},                    {"jsnotify", false},   {"unknown", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(receive(message(c.name, [](auto a) { a->SetString(0, "x"); })), c.handled) << c.name;
    // Checked once after the loop, so it covers all six rows together.
    EXPECT_TRUE(browser->sent.empty());
    EXPECT_EQ(sendMessage->count() + sendMsg2Native->count() + jsNotify->count(), 0);
}

// A message from a refused origin still counts as consumed, but it leaves no trace: no signal and
// no reply. That is why the return value is expected to be true in every row.
TEST_F(Handler, BridgeMessagesFromOtherOriginsAreDropped)
{
    struct Case
    {
        const char *url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:1234/page?token=abc", true},
        {"https://127.0.0.1/", true},
        {"file:///opt/tavora/m3u8-player.html", true},
        {"qrc:/pages/index.html", true},
        {"http://localhost:1234/page", false},
        {"http://127.0.0.1.evil.example/", false},
        {"https://evil.example/", false},
        {"data:text/html,hi", false},
        {"about:blank", false},
        {"", false},
    };
    for (const Case &c : cases) {
        // Replies pile up in the browser, so they are cleared to let each row expect exactly 1 or
        // 0.
        browser->sent.clear();
        // The spy is not cleared between rows, so the row's own effect is the difference from this
        // count.
        const int before = sendMsg2Native->count();
        EXPECT_TRUE(receive(message("sendMsg2Native", [](auto a) { a->SetString(0, "{}"); }), c.url)) << c.url;
        EXPECT_EQ(sendMsg2Native->count() - before, c.allowed ? 1 : 0) << c.url;
        EXPECT_EQ(browser->sent.size(), c.allowed ? 1u : 0u) << c.url;
    }
    // A message with no sender frame has no origin at all.
    EXPECT_TRUE(handler->OnProcessMessageReceived(browser, nullptr, PID_RENDERER,
                                                  message("sendMessage", [](auto a) { a->SetString(0, "x"); })));
    EXPECT_EQ(sendMessage->count(), 0);
}

// This works on the one instance that the whole test program shares, so the host list is saved
// first and put back at the end; otherwise later tests would run with these hosts.
TEST(BridgeOriginRule, ServiceHostsMatchExactlyOrAsDomains)
{
    const QStringList saved = BridgeOrigins::Instance().serviceHosts();
    // An entry without a leading dot matches that host alone, whatever its case. An entry with a
    // leading dot matches the domain itself and every host below it. The blank entry is there to
    // show that it does not disturb its neighbours.
    BridgeOrigins::Instance().setServiceHosts({"Classroom.Example", ".cdn.example", " "});
    EXPECT_TRUE(BridgeOrigins::Instance().isAllowed("https://classroom.example/x"));
    EXPECT_FALSE(BridgeOrigins::Instance().isAllowed("https://a.classroom.example/x"));
    EXPECT_TRUE(BridgeOrigins::Instance().isAllowed("https://a.b.cdn.example/"));
    EXPECT_TRUE(BridgeOrigins::Instance().isAllowed("http://cdn.example/"));
    // "evilcdn.example" ends in "cdn.example" but not in ".cdn.example", so a plain comparison of
    // endings without the dot would wrongly accept it.
    EXPECT_FALSE(BridgeOrigins::Instance().isAllowed("http://evilcdn.example/"));
    // The host is on the list, but the scheme has to fit too.
    EXPECT_FALSE(BridgeOrigins::Instance().isAllowed("ftp://classroom.example/"));
    // The checks above are all EXPECT, which carries on after a failure, so this line is still
    // reached when one of them fails.
    BridgeOrigins::Instance().setServiceHosts(saved);
}

TEST_F(Handler, AfterDoCloseMessagesAreAnsweredButEmitNothing)
{
    // False lets CEF go on with closing. By the time the call returns, the handler has already let
    // go of its browser and render handler.
    EXPECT_FALSE(handler->DoClose(browser));
    EXPECT_EQ(handler->browser().get(), nullptr);
    EXPECT_EQ(handler->GetRenderHandler().get(), nullptr);
    // The replies are looked for on the browser passed in with the message, since the handler no
    // longer holds one.
    EXPECT_TRUE(receive(message("sendMessage", [](auto a) { a->SetString(0, "late"); })));
    EXPECT_TRUE(receive(message("jsNotify", [](auto a) { a->SetInt(0, 1); })));
    EXPECT_EQ(sendMessage->count() + jsNotify->count(), 0);
    expectReplies(2);
}

// Pop-ups share this handler with the view, so each life-span call has to tell them apart. Taking
// a pop-up for the view's browser would replace the kept browser or, on closing, cut the view off
// from its page.
TEST_F(Handler, PopupsLeaveTheViewsBrowserAndPageAlone)
{
    CefRefPtr<FakeBrowser> popup = new FakeBrowser(2, true);
    handler->OnAfterCreated(popup);
    EXPECT_EQ(handler->browser().get(), static_cast<CefBrowser *>(browser.get()));
    EXPECT_EQ(created->count(), 1);

    // The same DoClose that empties the handler in the test above must change nothing when it
    // comes for a pop-up.
    EXPECT_FALSE(handler->DoClose(popup));
    handler->OnBeforeClose(popup);
    EXPECT_EQ(handler->browser().get(), static_cast<CefBrowser *>(browser.get()));
    EXPECT_NE(handler->GetRenderHandler().get(), nullptr);
    EXPECT_TRUE(receive(message("sendMessage", [](auto a) { a->SetString(0, "still here"); })));
    EXPECT_EQ(sendMessage->count(), 1);
}

TEST_F(Handler, RouterQueriesAreConsumedAndCancelled)
{
    // The arguments follow the layout of CEF's message router: context id, request id, the request
    // text and whether the query is persistent. No one takes the query, so the router cancels it
    // instead of leaving the page waiting.
    EXPECT_TRUE(receive(message("cefQueryMsg", [](auto a) {
        a->SetInt(0, 11);
        a->SetInt(1, 4);
        a->SetString(2, "request");
        a->SetBool(3, false);
    })));
    ASSERT_EQ(browser->sent.size(), 1u);
    CefRefPtr<CefListValue> answer = browser->sent[0]->GetArgumentList();
    EXPECT_EQ(browser->sent[0]->GetName().ToString(), "cefQueryMsg");
    // The two ids come back unchanged because the renderer finds the waiting callback by them.
    // After them come the success flag, the error code and the error text.
    EXPECT_EQ(answer->GetInt(0), 11);
    EXPECT_EQ(answer->GetInt(1), 4);
    EXPECT_FALSE(answer->GetBool(2));
    EXPECT_EQ(answer->GetInt(3), CefMessageRouterBrowserSide::kCanceledErrorCode);
    EXPECT_EQ(answer->GetString(4).ToString(), CefMessageRouterBrowserSide::kCanceledErrorMessage);
    // The query was already answered above, yet its cancel message is still consumed and does not
    // fall through as unknown.
    EXPECT_TRUE(receive(message("cefQueryCancelMsg", [](auto a) {
        a->SetInt(0, 11);
        a->SetInt(1, 4);
    })));
    // False lets the navigation go ahead.
    EXPECT_FALSE(handler->OnBeforeBrowse(browser, new FakeFrame("http://127.0.0.1/"), CefRequest::Create(), true, false));
}

namespace {

// The page a failed frame got: the address it stands under, and its HTML.
struct ShownPage
{
    std::string address;
    QString html;
};

// Reads the calls recorded by the fake frame. A shown page is exactly two calls, first about:blank
// and then a string load under the failed address. Any other sequence gives an empty result, so
// checks for an address or a text then fail.
ShownPage shownPage(const FakeFrame &frame)
{
    if (frame.calls.size() != 2 || frame.calls[0] != "url:about:blank" || frame.calls[1].rfind("string:", 0) != 0)
        return {};
    // 7 is the length of "string:".
    const std::string rest = frame.calls[1].substr(7);
    const size_t html = rest.find(":<!DOCTYPE html>");
    if (html == std::string::npos)
        return {};
    return {rest.substr(0, html), QString::fromStdString(rest.substr(html + 1))};
}

} // namespace

TEST_F(Handler, AFailedLoadShowsTheProgramsPageWithoutTheAddress)
{
    CefRefPtr<FakeFrame> aborted = new FakeFrame("http://127.0.0.1/a");
    // ERR_ABORTED reports a load that was cancelled, for example by a newer one, so replacing the
    // frame's content would destroy what the user went on to.
    handler->OnLoadError(browser, aborted, ERR_ABORTED, "ERR_ABORTED", "http://127.0.0.1/a");
    EXPECT_TRUE(aborted->calls.empty());

    // The address has a host, a port, a file name, a token and markup, so that each can be
    // searched for in the page. The error name below carries markup for the same reason.
    const std::string failed = "https://courseware.example.test:4431/ppt/p1.html?auth_token=tk-SECRET-77&a=<i>";
    CefRefPtr<FakeFrame> main = new FakeFrame(failed);
    handler->OnLoadError(browser, main, ERR_CONNECTION_REFUSED, "ERR_<script>alert(1)</script>", failed);
    const ShownPage page = shownPage(*main);
    // Under the failed address, so that a retry loads it again; but nothing of it, nor the engine's
    // error name, is in the page.
    EXPECT_EQ(page.address, failed);
    // This has to hold before the loop below: an empty page would contain none of the unwanted
    // parts and pass.
    ASSERT_TRUE(page.html.startsWith("<!DOCTYPE html><html data-tavora-page=\"load-failed\">")) << page.html.toStdString();
    // -102 is the number of ERR_CONNECTION_REFUSED, so the code is kept out of the page as well as
    // the name.
    for (const char *part : {"courseware.example", "4431", "p1.html", "tk-SECRET-77", "auth_token", "ERR_", "script>", "-102"})
        EXPECT_FALSE(page.html.contains(part)) << part;
    EXPECT_TRUE(page.html.contains("<h1>This page could not be loaded</h1>"));
    EXPECT_TRUE(page.html.contains("<p class=\"reason\">The connection to the server failed.</p>"));
    EXPECT_TRUE(page.html.contains("<button type=\"button\" data-tavora-retry>Try again</button>"));

    // A sub-frame's page offers no retry: the frame reloads with the page around it.
    CefRefPtr<FakeFrame> sub = new FakeFrame(failed, false);
    handler->OnLoadError(browser, sub, ERR_NAME_NOT_RESOLVED, "ERR_NAME_NOT_RESOLVED", failed);
    EXPECT_FALSE(shownPage(*sub).html.contains("data-tavora-retry"));
    // This check also gives the one before it its worth, since a page that was never shown has no
    // retry button either.
    EXPECT_TRUE(shownPage(*sub).html.contains("could not be found"));
}

TEST_F(Handler, TheReasonFollowsTheErrorCode)
{
    struct Case
    {
        int code;
        const char *reason;
    };
    // Several codes share one text, and the codes given as plain numbers must land in the same
    // group as the named one above them. The last two rows fit no group and get the general text.
    const Case cases[] = {
        {ERR_NAME_NOT_RESOLVED, "The server could not be found. Please check the network connection."},
        {-137, "The server could not be found. Please check the network connection."},
        {ERR_TIMED_OUT, "The server did not answer in time."},
        {-118, "The server did not answer in time."},
        {ERR_INTERNET_DISCONNECTED, "This computer is not connected to the network."},
        {ERR_HTTP_RESPONSE_CODE_FAILURE, "The server cannot provide this page right now."},
        {ERR_CERT_AUTHORITY_INVALID, "The server's certificate is not trusted, so the page was not opened."},
        {ERR_CERT_DATE_INVALID, "The server's certificate is not trusted, so the page was not opened."},
        {ERR_CONNECTION_RESET, "The connection to the server failed."},
        {ERR_ADDRESS_UNREACHABLE, "The connection to the server failed."},
        {ERR_FAILED, "Something went wrong while loading the page."},
        {ERR_INVALID_URL, "Something went wrong while loading the page."},
    };
    for (const Case &c : cases) {
        CefRefPtr<FakeFrame> frame = new FakeFrame("http://127.0.0.1/x");
        // The error text is left empty, so the reason can only come from the code.
        handler->OnLoadError(browser, frame, cef_errorcode_t(c.code), "", "http://127.0.0.1/x");
        // The whole paragraph is compared, tags included, so a reason that only begins with the
        // expected words does not pass.
        EXPECT_TRUE(shownPage(*frame).html.contains(QString("<p class=\"reason\">%1</p>").arg(c.reason)))
            << c.code << ": " << shownPage(*frame).html.toStdString();
    }
}

// The texts given by the view are plain text and are escaped before they enter the HTML. The retry
// button appears only when retry is true and the hint is empty.
TEST_F(Handler, AViewsOwnTextsAreEscapedAndAHintTakesTheRetryButtonsPlace)
{
    struct Case
    {
        const char *title, *hint;
        bool retry;
        const char *has, *hasNot;
    };
    // The first row has no hint, so not even an empty hint paragraph may appear. The second asks
    // for a retry but also gives a hint, and the hint wins. The third has neither, so no button is
    // left.
    const Case cases[] = {
        {"Lesson <b>&</b>", "", true, "<h1>Lesson &lt;b&gt;&amp;&lt;/b&gt;</h1>", "class=\"hint\""},
        {"", "Click \"Reload\" <now>", true, "<p class=\"hint\">Click &quot;Reload&quot; &lt;now&gt;</p>", "data-tavora-retry"},
        {"The courseware", "", false, "<h1>The courseware</h1>", "data-tavora-retry"},
    };
    for (const Case &c : cases) {
        // The same handler serves all rows, so each call must fully replace the texts of the row
        // before.
        handler->setLoadFailedTexts(c.title, c.hint, c.retry);
        CefRefPtr<FakeFrame> frame = new FakeFrame("http://127.0.0.1/x");
        handler->OnLoadError(browser, frame, ERR_CONNECTION_REFUSED, "", "http://127.0.0.1/x");
        const QString html = shownPage(*frame).html;
        EXPECT_TRUE(html.contains(c.has)) << html.toStdString();
        EXPECT_FALSE(html.contains(c.hasNot)) << html.toStdString();
    }
}

TEST_F(Handler, TheRetryCountsOnlyFromTheMainFrameWhileItsPageIsShown)
{
    // The retry is announced by the handler itself and not by the page, so the fixture's spies
    // would not see it.
    QSignalSpy retry(handler.get(), &cefclient_handler::retryLoadRequested);
    const std::string page = "http://127.0.0.1:8080/page";
    // Before any failure a page that sends it asks for nothing.
    EXPECT_TRUE(receive(message("ClientRenderer.RetryLoad"), page));
    EXPECT_EQ(retry.count(), 0);

    // The retry is tied to a state: a failed main-frame load turns it on, and the start of a load
    // for another real address turns it off.
    handler->OnBeforeBrowse(browser, new FakeFrame(page), request(page), false, false);
    handler->OnLoadError(browser, new FakeFrame(page), ERR_CONNECTION_REFUSED, "", page);
    // The page itself is loaded as a blank page and a text: it is still shown.
    handler->OnBeforeBrowse(browser, new FakeFrame(page), request("about:blank"), false, false);
    // Showing the failed page causes these two navigations itself. If they counted as leaving the
    // page, its retry button would be dead as soon as it appeared.
    handler->OnBeforeBrowse(browser, new FakeFrame(page), request("data:text/html;charset=UTF-8,x"), false, false);
    CefRefPtr<CefProcessMessage> fromSubFrame = message("ClientRenderer.RetryLoad");
    // Built by hand because receive() takes no frame kind; the second argument makes this a
    // sub-frame.
    EXPECT_TRUE(handler->OnProcessMessageReceived(browser, new FakeFrame(page, false), PID_RENDERER, fromSubFrame));
    EXPECT_EQ(retry.count(), 0);
    EXPECT_TRUE(receive(message("ClientRenderer.RetryLoad"), page));
    EXPECT_EQ(retry.count(), 1);

    // Another address loading: the page is gone.
    handler->OnBeforeBrowse(browser, new FakeFrame(page), request("http://127.0.0.1:8080/next"), false, false);
    // The message is still consumed, but the count stays at 1.
    EXPECT_TRUE(receive(message("ClientRenderer.RetryLoad"), page));
    EXPECT_EQ(retry.count(), 1);
    EXPECT_TRUE(browser->sent.empty()) << "no reply: it is no bridge message";
}

TEST_F(Handler, AMainFrameLoadWithoutAnAnswerInTimeShowsThePage)
{
    // This has to stay well below the 600 used in the first wait: a wait for an answer that had
    // wrongly been left running would then run out during it and show up in the frame's calls.
    const enginepage::LoadTimeout loadTimeout(200);
    CefRefPtr<FakeFrame> main = new FakeFrame("http://127.0.0.1:8080/before");
    // Not every callback is handed a frame, so the browser has to lead to the same frame whose
    // calls are checked below.
    browser->mainFrame = main;
    const std::string stalled = "http://127.0.0.1:8080/stalled?token=tk-1";

    // Answered in time (the new document is there), ended otherwise (stopped), another browser's, a
    // blank page and a text: the frame is left alone.
    handler->OnBeforeBrowse(browser, main, request(stalled), false, false);
    // The start of the new document ends the wait for an answer.
    handler->OnLoadStart(browser, main, TT_EXPLICIT);
    handler->OnBeforeBrowse(browser, main, request(stalled), false, false);
    // The first false says that loading is over, which ends the wait even though no document has
    // started.
    handler->OnLoadingStateChange(browser, false, false, false);
    CefRefPtr<FakeBrowser> other = new FakeBrowser(2);
    handler->OnBeforeBrowse(other, new FakeFrame(stalled), request(stalled), false, false);
    handler->OnBeforeBrowse(browser, main, request("about:blank"), false, false);
    handler->OnBeforeBrowse(browser, main, request("data:text/html,x"), false, false);
    // The condition is never true, so this runs for the full time and gives each of the five
    // starts above the chance to go wrong.
    testsupport::waitUntil([] { return false; }, 600);
    EXPECT_TRUE(main->calls.empty());

    // The same start as before, but nothing follows it, so this time the wait runs out.
    handler->OnBeforeBrowse(browser, main, request(stalled), false, false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !main->calls.empty(); }, 5000));
    const ShownPage page = shownPage(*main);
    // The full address, token included, is kept as the page's address so that a retry can use it,
    // while the HTML must not show it.
    EXPECT_EQ(page.address, stalled);
    EXPECT_TRUE(page.html.contains("The server did not answer in time."));
    EXPECT_FALSE(page.html.contains("tk-1"));
}

TEST_F(Handler, ContextMenusOfPagesAndFramesAreEmptied)
{
    struct Case
    {
        int flags;
        bool cleared;
    };
    // The flags are bits that can be combined. The page or frame bit alone decides, so a link on a
    // page loses its menu too, while a link or an editable field without either bit keeps it.
    const Case cases[] = {
        {CM_TYPEFLAG_NONE, false}, {CM_TYPEFLAG_PAGE, true},   {CM_TYPEFLAG_FRAME, true},
        {CM_TYPEFLAG_LINK, false}, {CM_TYPEFLAG_PAGE | CM_TYPEFLAG_LINK, true},
        {CM_TYPEFLAG_EDITABLE, false}, {CM_TYPEFLAG_FRAME | CM_TYPEFLAG_SELECTION, true},
    };
    for (const Case &c : cases) {
        // Each row needs a new menu, since a cleared one would stay empty for the next. Two items
        // make a count of 2 mean untouched.
        CefRefPtr<CefMenuModel> model = CefMenuModel::CreateMenuModel(nullptr);
        model->AddItem(MENU_ID_BACK, "Back");
        model->AddItem(MENU_ID_RELOAD, "Reload");
        handler->OnBeforeContextMenu(browser, nullptr, new FakeMenuParams(c.flags), model);
        EXPECT_EQ(model->GetCount(), c.cleared ? 0 : 2) << "flags " << c.flags;
    }
    CefRefPtr<CefMenuModel> empty = CefMenuModel::CreateMenuModel(nullptr);
    // Clearing a menu that has no items must work as well.
    handler->OnBeforeContextMenu(browser, nullptr, new FakeMenuParams(CM_TYPEFLAG_PAGE), empty);
    EXPECT_EQ(empty->GetCount(), 0);
}

// Returning true keeps the key from the page. All four event types of the space key are covered,
// because letting one through would leave the page with half a key press. In an editable field the
// key must pass, or no space could be typed.
TEST_F(Handler, SpaceBarIsConsumedOutsideEditableFields)
{
    struct Case
    {
        cef_key_event_type_t type;
        int keyCode;
        bool editable;
        bool consumed;
    };
    const Case cases[] = {
        {KEYEVENT_RAWKEYDOWN, 32, false, true}, {KEYEVENT_KEYDOWN, 32, false, true},
        {KEYEVENT_KEYUP, 32, false, true},      {KEYEVENT_CHAR, 32, false, true},
        {KEYEVENT_KEYDOWN, 32, true, false},    {KEYEVENT_CHAR, 32, true, false},
        {KEYEVENT_KEYDOWN, 0x41, false, false}, {KEYEVENT_CHAR, 13, false, false},
    };
    for (const Case &c : cases) {
        CefKeyEvent event;
        event.type = c.type;
        event.windows_key_code = c.keyCode;
        event.focus_on_editable_field = c.editable;
        bool shortcut = false;
        EXPECT_EQ(handler->OnPreKeyEvent(browser, event, nullptr, &shortcut), c.consumed)
            << "type " << c.type << " key " << c.keyCode << " editable " << c.editable;
        // The flag would mark the event as a shortcut to be handled later, so it has to stay false
        // for consumed and passed keys alike.
        EXPECT_FALSE(shortcut);
    }
}

TEST_F(Handler, DownloadsAskWhereToSaveAndReportProgress)
{
    QSignalSpy started(handler.get(), &cefclient_handler::starDownload);
    QSignalSpy progress(handler.get(), &cefclient_handler::downloadProgress);
    CefRefPtr<FakeDownloadItem> item = new FakeDownloadItem;
    CefRefPtr<FakeBeforeDownloadCallback> callback = new FakeBeforeDownloadCallback;
    handler->OnBeforeDownload(browser, item, "report.pdf", callback);
    EXPECT_EQ(callback->calls, 1);
    // An empty path together with the dialog leaves it to the user to choose where the file goes.
    EXPECT_TRUE(callback->showDialog);
    EXPECT_EQ(callback->path, "");
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toString(), "report.pdf");
    // 7 is the id the fake item reports. Both signals carry it, so a receiver can match progress
    // to the download it was told about.
    EXPECT_EQ(started.at(0).at(1).toInt(), 7);

    item->received = 10;
    item->total = 100;
    item->path = "/tmp/report.pdf";
    // The callback is null here, so a progress report must not depend on one.
    handler->OnDownloadUpdated(browser, item, nullptr);
    item->received = 100;
    item->complete = true;
    handler->OnDownloadUpdated(browser, item, nullptr);
    ASSERT_EQ(progress.count(), 2);
    EXPECT_EQ(progress.at(0).at(0).toInt(), 7);
    EXPECT_EQ(progress.at(0).at(1).toString(), "/tmp/report.pdf");
    EXPECT_FALSE(progress.at(0).at(2).toBool());
    // The sizes travel as 64-bit values, so files beyond 2 GB can be reported.
    EXPECT_EQ(progress.at(0).at(3).value<int64>(), 10);
    EXPECT_EQ(progress.at(0).at(4).value<int64>(), 100);
    EXPECT_TRUE(progress.at(1).at(2).toBool());
    EXPECT_EQ(browser->closeRequests, 0) << "a download in the view's own browser closes nothing";
}

TEST_F(Handler, AFinishedDownloadClosesItsEmptyPopup)
{
    QWidget window;
    // The window starts away from the corner, so that finding it at (0, 0) later proves that it
    // was moved.
    window.setGeometry(200, 200, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CefRefPtr<FakeBrowser> empty = new FakeBrowser(3, true);
    // A pop-up without a document was opened for the download alone and has nothing to show.
    empty->hasDocument = false;
    empty->windowHandle = CefWindowHandle(window.winId());
    CefRefPtr<FakeBrowser> withPage = new FakeBrowser(4, true);
    CefRefPtr<FakeDownloadItem> item = new FakeDownloadItem;

    // The download is unfinished: the window is moved at once, but closing has to wait for
    // completion.
    handler->OnDownloadUpdated(empty, item, nullptr);
    EXPECT_EQ(empty->closeRequests, 0);
    EXPECT_EQ(window.pos(), QPoint(0, 0)) << "the pop-up's window is moved out of the way";
    item->complete = true;
    handler->OnDownloadUpdated(empty, item, nullptr);
    EXPECT_EQ(empty->closeRequests, 1);
    // A forced close does not let the page ask or refuse.
    EXPECT_TRUE(empty->lastCloseForced);
    // The item is complete here too, but this pop-up holds a page and stays open.
    handler->OnDownloadUpdated(withPage, item, nullptr);
    EXPECT_EQ(withPage->closeRequests, 0);
}

namespace {

// Counts the answers, so that a test can tell a refusal from a request that was left unanswered.
class RecordingMediaCallback : public CefMediaAccessCallback
{
public:
    int cancelled = 0;
    int continued = 0;
    void Continue(uint32) override { ++continued; }
    void Cancel() override { ++cancelled; }
    IMPLEMENT_REFCOUNTING(RecordingMediaCallback);
};

} // namespace

TEST_F(Handler, CameraAndMicrophoneOnlyForAllowedOrigins)
{
    const uint32 both = CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE | CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
    CefRefPtr<RecordingMediaCallback> allowed = new RecordingMediaCallback;
    // False leaves the decision to CEF, so the callback must not be touched as well. The frame is
    // null, which means that the origin text alone decides.
    EXPECT_FALSE(handler->OnRequestMediaAccessPermission(browser, nullptr, "http://127.0.0.1:8080", both, allowed))
        << "the program's pages get what the browser switch gives";
    EXPECT_EQ(allowed->cancelled + allowed->continued, 0);
    CefRefPtr<RecordingMediaCallback> other = new RecordingMediaCallback;
    // True means that the handler has taken the request over, so it must answer the callback
    // itself, exactly once.
    EXPECT_TRUE(handler->OnRequestMediaAccessPermission(browser, nullptr, "https://evil.example", both, other));
    EXPECT_EQ(other->cancelled, 1);
    EXPECT_EQ(other->continued, 0);
}
