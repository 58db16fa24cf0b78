// The browser widget on real pages served from 127.0.0.1: loading, the bridge both ways, origins, the page
// for a failed load and its retry, painting, mouse, wheel, key and input-method input, cursors, the context
// menu and visibility.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

#include <cef/cef_frame.h>

#include <testsupport/enginepage.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/messagelog.h>
#include <testsupport/waituntil.h>
#include "probe.h"

namespace {

// Drives one browser widget with Qt events and scripts and checks what comes back from the page.
// Script in the probe page reports each event as JSON, and the reports gather in lists on the view
// that the tests wait on, filter and count. The fixture builds one server, window and view for the
// whole suite and reloads the probe page before each test, so a test must leave the shared view
// shown and at its usual size. The browser answers asynchronously, so results are polled with a
// time limit. Tests that close or destroy a view make their own.
bool anyMenuVisible()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu *>(w) && w->isVisible())
            return true;
    return false;
}

// Delivers a single hand-made mouse event before it returns. Tests use it where the exact sequence
// matters, such as a double-click event without the press that normally precedes it.
void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods = {})
{
    // Qt wants the buttons held after the event: none after a release, the pressed one after a
    // press. A move passes Qt::NoButton, which also gives an empty set.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

class View : public ::testing::Test
{
protected:
    // Runs once, before the first test. The pages are routed before any view exists to ask for
    // them, and their different colours let a test tell from one pixel which page is on screen.
    static void SetUpTestSuite()
    {
        server = new LocalHttpServer;
        ASSERT_TRUE(server->start());
        server->routePage("/probe", probePage("#3366cc"));
        server->routePage("/red", probePage("#cc3333"));
        window = new QWidget;
        window->setGeometry(50, 50, 640, 480);
        // The window is the parent and owns the view, so the view is never deleted on its own.
        view = new ProbeView(window);
        view->setGeometry(0, 0, 640, 480);
        window->show();
        (void)QTest::qWaitForWindowExposed(window);
        QApplication::setActiveWindow(window);
        view->setFocus();
    }
    static void TearDownTestSuite()
    {
        // Takes the child view with it. The server goes afterwards, so it outlives the view that
        // loads from it.
        delete window;
        delete server;
    }

    // A fresh probe page in the shared view.
    void SetUp() override
    {
        // Leftovers of the previous test must go before the load: a wait is also met by a report
        // already in the list, so an old "painted" would end the wait below too early.
        view->reports.clear();
        view->notifications.clear();
        view->nativeMessages.clear();
        view->loadUrl(server->url("/probe").toStdString());
        ASSERT_FALSE(view->waitFor("painted").isEmpty());
        // Drops the reports of the page's own start, so that a test counts only what it caused
        // itself.
        view->reports.clear();
    }

    // Waits until focus changes the page reported have reached the browser side as well: the renderer
    // reports them on a later task than the page's own focus events.
    void settle() { ASSERT_FALSE(view->ask("setTimeout(function(){ report('settled', 1); }, 30)", "settled").isEmpty()); }

    // Static because gtest makes a new fixture object for each test, while these three have to
    // last for the whole suite.
    static LocalHttpServer *server;
    static QWidget *window;
    static ProbeView *view;
};

LocalHttpServer *View::server = nullptr;
QWidget *View::window = nullptr;
ProbeView *View::view = nullptr;

} // namespace

TEST_F(View, StartsOnItsUrlOrOnABlankPage)
{
    // The address goes in through the constructor alone. The frame is tested before its URL is
    // read because it is null until the browser has arrived.
    CefViewWidget withUrl(server->url("/probe"), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return withUrl.getFrame() && withUrl.getFrame()->GetURL().ToString() == server->url("/probe").toStdString();
    }, 15000));

    CefViewWidget blank(nullptr);
    // internalWinId() only reads the handle, whereas winId() would create the native window by
    // being called and so prove nothing.
    EXPECT_NE(blank.internalWinId(), WId(0)) << "the widget is a native window before it is shown";
    EXPECT_FALSE(blank.getBrowser()) << "the browser arrives later";
    EXPECT_TRUE(testsupport::waitUntil([&] { return blank.getFrame() && blank.getFrame()->GetURL().ToString() == "about:blank"; }, 15000));
}

// Contrasts two calls made while there is no browser: a script is lost, but loadUrl blocks until
// the browser exists and then loads.
TEST_F(View, LoadUrlRightAfterConstructionWaitsForTheBrowser)
{
    ProbeView fresh;
    EXPECT_FALSE(fresh.getBrowser());
    fresh.ExecuteJavaScript("__tavoraNative.sendMessage(JSON.stringify({kind: 'early'}))"); // dropped, not queued
    fresh.loadUrl(server->url("/probe").toStdString());
    EXPECT_TRUE(fresh.getBrowser()) << "loadUrl returned before the browser existed";
    const QJsonObject loaded = fresh.waitFor("loaded");
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_EQ(loaded["data"].toObject()["href"].toString(), server->url("/probe"));
    // Checked after "loaded", when a script that had been queued for the new page would have had
    // its chance to run.
    EXPECT_EQ(fresh.count("early"), 0);
}

TEST_F(View, PageMessagesReachNativeCodeAndAreAnswered)
{
    view->ExecuteJavaScript("__tavoraNative.sendMsg2Native('{\"msg_type\":\"hello\",\"data\":{\"n\":1}}');"
                            "__tavoraNative.sendMsg2Native('second');"
                            "__tavoraNative.jsNotify(0, '{\"note\":true}');");
    // Attached after the script was sent, so the count of 2 below relies on the messages arriving
    // while the wait runs events, not inside ExecuteJavaScript.
    QSignalSpy received(view, &PluginWebEngineView::sigRecieveJsMsg);
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->nativeMessages.size() == 2 && !view->notifications.isEmpty(); }, 15000));
    EXPECT_EQ(view->nativeMessages, (QStringList{"{\"msg_type\":\"hello\",\"data\":{\"n\":1}}", "second"}));
    ASSERT_EQ(received.count(), 2) << "each page message is one sigRecieveJsMsg";
    EXPECT_EQ(received.at(0).at(0).toString(), view->nativeMessages[0]);
    EXPECT_EQ(view->notifications.value(0), qMakePair(0, QString("{\"note\":true}")));

    // The page saw the answers: three replies, each the integer 0.
    QJsonObject answered;
    // The page may see its replies later than native code sees the messages, so the question is
    // put again until the count reaches 3.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        answered = view->ask("report('replies', {n: replies, last: lastReply})", "replies");
        return answered["data"].toObject()["n"].toInt() >= 3;
    }, 15000));
    // The default of -1 keeps a missing or non-numeric reply from passing as the expected 0.
    EXPECT_EQ(answered["data"].toObject()["last"].toInt(-1), 0);
}

TEST_F(View, NativeCodeSendsJsonObjectsToThePageOnly)
{
    // Valid JSON that is not an object, text that is not JSON, nothing at all, and a string that
    // would end the call and run a second statement if it were pasted into a script unchecked.
    for (const char *refused : {"1", "[1,2]", "\"text\"", "not json", "",
                                "{\"a\":1}); report('js', 'injected'); ({\"b\":2}"}) {
        view->sendMsg2Js(refused);
    }
    // The closing script tag inside the string must arrive as plain data, unchanged.
    view->sendMsg2Js("{\"msg_type\":\"push\",\"data\":{\"list\":[1,2],\"s\":\"</script>\"}}");
    const QJsonObject js = view->waitFor("js");
    ASSERT_FALSE(js.isEmpty());
    EXPECT_EQ(js["data"].toObject()["msg_type"].toString(), "push");
    EXPECT_EQ(js["data"].toObject()["data"].toObject()["s"].toString(), "</script>");
    // Works as a fence: once this later report is back, anything the refused strings had caused
    // would have been counted too.
    view->ask("report('done', 1)", "done");
    EXPECT_EQ(view->count("js"), 1) << "only the JSON object reached the page";
}

TEST_F(View, PagesOfOtherOriginsCannotUseTheBridge)
{
    // Same server, another host name: not among the service hosts.
    view->loadUrl(server->url("/red", "localhost").toStdString());
    // Waits for the colour because this page has no working bridge to report through.
    ASSERT_TRUE(view->waitForCentreColour(QColor("#cc3333")));
    view->ExecuteJavaScript("report('from-other-origin', 1)");
    // Back on an allowed origin, "loaded" and then "done" show that reports flow again, so a late
    // one from the other origin would be in the list by now.
    view->loadUrl(server->url("/probe").toStdString());
    ASSERT_FALSE(view->waitFor("loaded").isEmpty());
    view->ask("report('done', 1)", "done");
    EXPECT_EQ(view->count("from-other-origin"), 0);
    // The other page also tries to report its own start, with its address in href. The list has
    // not been cleared since, so such a report would show up here.
    for (const QJsonObject &r : view->reports)
        EXPECT_FALSE(r["data"].toObject()["href"].toString().contains("localhost"));
}

TEST_F(View, CameraAndMicrophoneAreRefusedToOtherOrigins)
{
    // The page shows the answer in its colour: red refused. The test program runs the engine with a fake
    // camera, so that the request reaches the permission decision (starting the fake camera after a grant can
    // take long under load, so the granted side is left to the handler's unit test).
    view->loadUrl(server->url("/red", "localhost").toStdString());
    ASSERT_TRUE(view->waitForCentreColour(QColor("#cc3333")));
    // Green means granted, red NotAllowedError, and blue any other error, so a missing camera is
    // not mistaken for a refusal. The page starts in #cc3333, which differs from the #ff0000
    // waited for.
    view->ExecuteJavaScript("navigator.mediaDevices.getUserMedia({video: true}).then("
                            "function () { document.body.style.background = '#00ff00'; },"
                            "function (e) { document.body.style.background = e.name === 'NotAllowedError' ? '#ff0000' : '#0000ff'; })");
    EXPECT_TRUE(view->waitForCentreColour(QColor("#ff0000"))) << "another origin got the camera: " << view->centreColour().name().toStdString();
}

TEST_F(View, APageThatCannotBeShownGetsTheProgramsPageAndItsRetry)
{
    // Nothing at all, or an error status with a page of the server's or with none.
    LocalHttpServer failing;
    ASSERT_TRUE(failing.start());
    const QVector<enginepage::FailingAddress> cases = enginepage::failingAddresses(failing, "/page");
    // 3000 is well below the 20000 allowed for the failure page, so a case that ends only by the
    // time-out still has time to show it.
    const enginepage::LoadTimeout loadTimeout(3000);
    // Created before the first failing load so that the check at the end sees the log lines of all
    // cases.
    testsupport::MessageLog log;
    for (const enginepage::FailingAddress &c : cases) {
        SCOPED_TRACE(c.name);
        const QString token = c.token();
        // Each case starts from a good page; otherwise the failure page of the case before could
        // satisfy the wait for this one.
        view->loadUrl(server->url("/probe").toStdString());
        ASSERT_FALSE(view->waitFor("painted").isEmpty());
        view->reports.clear();
        view->loadUrl(c.address.toStdString());
        ASSERT_TRUE(enginepage::waitForLoadFailed(view, 20000));
        // The document is the program's, and nothing of the address is in it: host, port, path, token.
        const QString html = enginepage::html(view);
        EXPECT_TRUE(html.contains(c.reason)) << html.toStdString();
        const QUrl address(c.address);
        for (const QString &part : {address.host() + ":" + QString::number(address.port()), address.host(), address.path(),
                                    token, QString("auth_token")})
            EXPECT_FALSE(html.contains(part)) << part.toStdString();
        // The HTML above shows which document is loaded; counting marked pixels in a grab shows
        // that the widget has really painted it.
        EXPECT_TRUE(testsupport::waitUntil([&] { return enginepage::markPixels(view->grab().toImage()) > 200; }, 5000))
            << "the page is not on screen";
        EXPECT_EQ(view->getFrame()->GetURL().ToString(), c.address.toStdString()) << "shown under the failed address";

        if (!c.comesBack)
            continue;
        // The address begins to work only now, after its failure was seen, and in a colour of its
        // own, so green can only come from the retry.
        failing.routePage(address.path(), probePage("#22aa44"));
        const QPoint retry = enginepage::retryButton(view);
        ASSERT_FALSE(retry.isNull());
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, retry);
        // The probe page loaded before the failure may still report: the retry's load is the one
        // of the failed address.
        const QJsonObject loaded = view->waitFor("loaded", 15000, [&](const QJsonObject &report) {
            return report["data"].toObject()["href"].toString() == c.address;
        });
        EXPECT_FALSE(loaded.isEmpty()) << "the retry loaded nothing";
        EXPECT_TRUE(view->waitForCentreColour(QColor("#22aa44")));
    }
    // Runs after all cases, so each token is looked for in the log lines of every load, including
    // those written late.
    for (const enginepage::FailingAddress &c : cases) {
        for (const QString &line : log.lines())
            EXPECT_FALSE(line.contains(c.token())) << line.toStdString();
    }
}

TEST_F(View, APageWhosePicturesHangOrWhoseLoadIsStoppedStaysShown)
{
    // The page came; a picture of it never does. Neither the wait for it nor a stop is a failed load.
    LocalHttpServer slow;
    ASSERT_TRUE(slow.start());
    LocalHttpServer::Reply silent;
    silent.silent = true;
    slow.route("/never.png", silent);
    QByteArray page = probePage("#22aa44");
    // The picture is put inside the body, so the document itself arrives and paints while the load
    // as a whole stays unfinished.
    page.replace("</body>", "<img src=\"/never.png\"></body>");
    slow.routePage("/page", page);
    const enginepage::LoadTimeout loadTimeout(1000);
    view->loadUrl(slow.url("/page").toStdString());
    ASSERT_FALSE(view->waitFor("painted").isEmpty());
    // A condition that is never true makes this a fixed delay that still handles events. With a
    // time-out of 1000, waiting 2000 leaves it ample time to strike.
    testsupport::waitUntil([] { return false; }, 2000);
    EXPECT_FALSE(enginepage::showsLoadFailed(view)) << "replaced after the load time-out";
    view->getBrowser()->StopLoad();
    testsupport::waitUntil([] { return false; }, 1000);
    EXPECT_FALSE(enginepage::showsLoadFailed(view)) << "a stopped load taken for an error status";
    EXPECT_TRUE(view->waitForCentreColour(QColor("#22aa44")));
}

TEST_F(View, PaintsThePagesPixels)
{
    ASSERT_TRUE(view->waitForCentreColour(QColor("#3366cc")));
    // Changes the page without a new load, so the second colour needs a repaint of the page
    // already shown.
    view->ExecuteJavaScript("document.body.style.background = '#22aa44'");
    EXPECT_TRUE(view->waitForCentreColour(QColor("#22aa44")));
}

TEST_F(View, MouseInputReachesThePage)
{
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(450, 300));
    QJsonObject down = view->waitFor("mousedown");
    ASSERT_FALSE(down.isEmpty());
    EXPECT_EQ(down["data"].toObject()["x"].toInt(), 450);
    EXPECT_EQ(down["data"].toObject()["y"].toInt(), 300);
    EXPECT_EQ(down["data"].toObject()["button"].toInt(), 0);
    EXPECT_FALSE(view->waitFor("mouseup").isEmpty());

    // Without this the wait below could return the left click's mousedown.
    view->reports.clear();
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(451, 301));
    down = view->waitFor("mousedown");
    // The DOM numbers the right button 2. An empty report would read as 0 and fail here, so no
    // separate check for it is needed.
    EXPECT_EQ(down["data"].toObject()["button"].toInt(), 2);
}

TEST_F(View, ClickCountsFollowDoubleAndTripleClicks)
{
    QTest::qWait(QApplication::doubleClickInterval() + 50); // no earlier press may count
    const QPoint at(400, 250);
    sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, at);
    sendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    sendMouse(view, QEvent::MouseButtonDblClick, Qt::LeftButton, at);
    sendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, at);
    sendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    // Three button-down events are sent, but four mousedown reports are expected, against three
    // mouseups. The details list below is in order of arrival and must read 1, 1, 2, 3.
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->count("mousedown") == 4 && view->count("mouseup") == 3; }, 15000));
    QList<int> details;
    for (const QJsonObject &r : view->reports)
        if (r["kind"].toString() == "mousedown")
            details << r["data"].toObject()["detail"].toInt();
    EXPECT_EQ(details, (QList<int>{1, 1, 2, 3}));
}

TEST_F(View, WheelScrollsVerticallyOrSidewaysWithShift)
{
    // An angle delta of -120 is one wheel notch down. Qt counts down as negative and the page as
    // positive, hence the check for dy above 0.
    QWheelEvent plain(QPointF(300, 200), view->mapToGlobal(QPoint(300, 200)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &plain);
    QJsonObject wheel = view->waitFor("wheel");
    ASSERT_FALSE(wheel.isEmpty());
    EXPECT_EQ(wheel["data"].toObject()["dx"].toDouble(), 0.0);
    EXPECT_GT(wheel["data"].toObject()["dy"].toDouble(), 0.0);

    view->reports.clear();
    // The same vertical notch with Shift held must come out entirely as dx. Only its being
    // non-zero is checked, not its direction.
    QWheelEvent shifted(QPointF(300, 200), view->mapToGlobal(QPoint(300, 200)), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &shifted);
    wheel = view->waitFor("wheel");
    ASSERT_FALSE(wheel.isEmpty());
    EXPECT_NE(wheel["data"].toObject()["dx"].toDouble(), 0.0);
    EXPECT_EQ(wheel["data"].toObject()["dy"].toDouble(), 0.0);
}

TEST_F(View, KeysReachTheFieldAndSpaceOnlyThere)
{
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 22)); // into the field
    ASSERT_FALSE(view->waitFor("focus").isEmpty());
    // Whether the space bar is passed on depends on a field having the focus, so the browser side
    // must know of the focus before the first key is sent.
    settle();
    QTest::keyClicks(view, "ab");
    QTest::keyClick(view, Qt::Key_Space);
    QTest::keyClick(view, 'A', Qt::ShiftModifier);
    // An input report comes with the text so far, so the filter passes over partial texts such as
    // "ab" and waits for the whole one.
    QJsonObject input = view->waitFor("input", 15000, [](const QJsonObject &r) { return r["data"].toString() == "ab A"; });
    ASSERT_FALSE(input.isEmpty()) << "field did not get \"ab A\"";
    const QJsonObject keydown = view->waitFor("keydown");
    // 65 is the code of the A key with or without Shift, so it fits both the first "a" and the
    // last "A".
    EXPECT_EQ(keydown["data"].toObject()["code"].toInt(), 65);
    EXPECT_EQ(keydown["data"].toObject()["target"].toString(), "field");

    // Outside a field the space bar never reaches the page, not even as key-up; other keys do.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));
    ASSERT_FALSE(view->waitFor("blur").isEmpty());
    // Until the browser side knows that the field lost the focus, it could still treat the space
    // bar as typing.
    settle();
    view->reports.clear();
    QTest::keyClick(view, Qt::Key_Space);
    // Sent after the space bar on purpose: when the key-up of X has arrived, any event of the
    // earlier space would have arrived as well. X alone also accounts for the single keydown
    // counted below.
    QTest::keyClick(view, Qt::Key_X);
    ASSERT_FALSE(view->waitFor("keyup", 15000, [](const QJsonObject &r) { return r["data"].toObject()["key"].toString() == "x"; }).isEmpty());
    for (const QJsonObject &r : view->reports)
        EXPECT_NE(r["data"].toObject()["key"].toString(), " ") << r["kind"].toString().toStdString();
    EXPECT_EQ(view->count("keydown"), 1);
}

TEST_F(View, TabKeysStayWithThePageBesideOtherWidgets)
{
    // A focusable neighbour, as in every window of the program: Qt's focus chain must not take the key.
    QLineEdit neighbour(window);
    neighbour.setGeometry(600, 440, 30, 20);
    neighbour.show();
    // The number only tells the two cases apart in a failure message: 0 for Tab, 1 for Shift+Tab.
    const QPair<Qt::KeyboardModifiers, int> cases[] = {{Qt::NoModifier, 0}, {Qt::ShiftModifier, 1}};
    for (const auto &c : cases) {
        // The window's own focus widget, not the application's: other programs on the test display may
        // hold the active window.
        view->reports.clear();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 22)); // into the field
        ASSERT_FALSE(view->waitFor("focus").isEmpty());
        ASSERT_EQ(window->focusWidget(), view);
        settle();
        // Done after settle() so that the Tab waited for below is the one from this round; both
        // rounds report the same key name.
        view->reports.clear();
        QTest::keyClick(view, Qt::Key_Tab, c.first);
        EXPECT_FALSE(view->waitFor("keydown", 15000, [](const QJsonObject &r) {
            return r["data"].toObject()["key"].toString() == "Tab";
        }).isEmpty()) << "shift " << c.second;
        EXPECT_EQ(window->focusWidget(), view) << "the focus left the page, shift " << c.second;
    }
}

TEST_F(View, InputMethodTextIsCommittedToTheField)
{
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 22));
    ASSERT_FALSE(view->waitFor("focus").isEmpty());
    QInputMethodEvent commit;
    // Only a commit, with no composing text before it. SetUp loaded a fresh page, so the field is
    // empty and must end up holding exactly these characters.
    commit.setCommitString(QString::fromUtf8("中文"));
    QApplication::sendEvent(view, &commit);
    EXPECT_FALSE(view->waitFor("input", 15000, [](const QJsonObject &r) {
        return r["data"].toString() == QString::fromUtf8("中文");
    }).isEmpty());
}

TEST_F(View, CursorFollowsThePage)
{
    QTest::mouseMove(view, QPoint(340, 30)); // over the element with cursor: pointer
    EXPECT_TRUE(testsupport::waitUntil([&] { return view->cursor().shape() == Qt::PointingHandCursor; }, 15000));
    QTest::mouseMove(view, QPoint(100, 22)); // over the text field
    EXPECT_TRUE(testsupport::waitUntil([&] { return view->cursor().shape() == Qt::IBeamCursor; }, 15000));
    // Leaving the field for plain page area checks that the shape is also reset, not just set.
    QTest::mouseMove(view, QPoint(500, 300));
    EXPECT_TRUE(testsupport::waitUntil([&] { return view->cursor().shape() == Qt::ArrowCursor; }, 15000));
}

TEST_F(View, RightClickShowsNoBuiltInMenu)
{
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(450, 300));
    ASSERT_FALSE(view->waitFor("contextmenu").isEmpty());
    // The page has had its contextmenu event by now; the extra round trip gives a menu time to
    // appear before the checks that there is none.
    settle();
    EXPECT_FALSE(anyMenuVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(View, ReloadMenuOnlyWhenAskedFor)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), view->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view, &event); // the shared view has no menu: returns at once
    EXPECT_FALSE(anyMenuVisible());

    // The second argument is what sets this view apart from the shared one: it turns the menu on.
    ProbeView withMenu(window, true);
    withMenu.setGeometry(0, 0, 320, 240);
    withMenu.show();
    withMenu.loadUrl(server->url("/probe").toStdString());
    ASSERT_FALSE(withMenu.waitFor("loaded").isEmpty());
    QStringList items;
    // Sending the event below does not return while the menu is open, so the code that reads and
    // closes the menu has to be scheduled first and runs inside that call.
    QTimer::singleShot(0, [&] {
        (void)testsupport::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5000);
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                items << a->text();
            // The item is triggered before the menu closes; closing it lets the blocked sendEvent
            // return. If no menu came up, the list stays empty and the comparison below fails.
            if (!menu->actions().isEmpty())
                menu->actions().first()->trigger();
            menu->close();
        }
    });
    QContextMenuEvent withMenuEvent(QContextMenuEvent::Mouse, QPoint(10, 10), withMenu.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&withMenu, &withMenuEvent);
    EXPECT_EQ(items, QStringList{QString::fromUtf8("重新加载")});
    // Two "loaded" reports: the first load and the reload. The list is not cleared in between.
    EXPECT_TRUE(testsupport::waitUntil([&] { return withMenu.count("loaded") == 2; }, 15000)) << "the item reloads the page";
}

TEST_F(View, HiddenViewsPaintNothingUntilShownAgain)
{
    ASSERT_TRUE(view->waitForCentreColour(QColor("#3366cc")));
    view->hide();
    // The colour changes while the view is hidden, and the report follows 300 ms later, so the
    // change is well past before the view is shown. The new colour must then appear without
    // another change in the page.
    view->ask("document.body.style.background = '#ee8800'; setTimeout(function(){ report('changed', 1); }, 300)",
              "changed");
    view->show();
    EXPECT_TRUE(view->waitForCentreColour(QColor("#ee8800")));
}

TEST_F(View, ResizingReachesThePage)
{
    view->setGeometry(0, 0, 500, 400);
    const QJsonObject resized = view->waitFor("resize", 15000, [](const QJsonObject &r) {
        return r["data"].toObject()["w"].toInt() == 500;
    });
    // The size is restored before the result is asserted, so a failure does not leave the shared
    // view at 500 x 400 for the tests that follow.
    view->setGeometry(0, 0, 640, 480);
    ASSERT_FALSE(resized.isEmpty());
    EXPECT_EQ(resized["data"].toObject()["h"].toInt(), 400);
}

TEST_F(View, MouseSignalsFollowTheBrowsersOwnHandling)
{
    ProbeView fresh; // no browser yet: the signals come all the same
    int pressed = 0, moved = 0, released = 0;
    QPoint pressedAt;
    QObject::connect(&fresh, &PluginWebEngineView::MousePressDef, [&](QMouseEvent *e) { ++pressed; pressedAt = e->pos(); });
    QObject::connect(&fresh, &PluginWebEngineView::MouseMoveDef, [&](QMouseEvent *) { ++moved; });
    QObject::connect(&fresh, &PluginWebEngineView::MouseReleaseDef, [&](QMouseEvent *) { ++released; });
    sendMouse(&fresh, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    sendMouse(&fresh, QEvent::MouseMove, Qt::NoButton, QPoint(6, 6));
    sendMouse(&fresh, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(6, 6));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(pressedAt, QPoint(5, 5)) << "the same event, in the view's coordinates";
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(released, 1);
    fresh.reFresh(); // no frame: nothing happens
    fresh.sendMsg2Js("{\"a\":1}");

    int viewPressed = 0;
    // The connection is kept so that it can be cut: the shared view outlives the local counter
    // that the lambda refers to.
    const QMetaObject::Connection c =
        QObject::connect(view, &PluginWebEngineView::MousePressDef, [&](QMouseEvent *) { ++viewPressed; });
    sendMouse(view, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(400, 250));
    QObject::disconnect(c);
    EXPECT_EQ(viewPressed, 1) << "a double click is one press signal";
    // Ends the press begun by the double click, so the next test does not start with the button
    // down.
    sendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(400, 250));
}

TEST_F(View, WaitsForABrowserEndWithAFrameError)
{
    ProbeView closing;
    ASSERT_TRUE(testsupport::waitUntil([&] { return static_cast<bool>(closing.getBrowser()); }, 15000));
    // Closes the browser underneath a living widget. With true the close is forced and the page
    // cannot hold it up.
    closing.getBrowser()->GetHost()->CloseBrowser(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !closing.getBrowser(); }, 15000));

    const int saved = CefViewWidget::browserWaitTimeout();
    // Both calls below wait for a browser that will not come, so the limit is cut to 200. It is
    // static and shared by all views, which is why it is restored before the first assertion can
    // leave the test.
    CefViewWidget::setBrowserWaitTimeout(200);
    QSignalSpy errors(&closing, &CefViewWidget::frameError);
    closing.loadUrl("http://127.0.0.1:1/x");
    closing.setHtml("<b>h</b>", "file:///base/");
    CefViewWidget::setBrowserWaitTimeout(saved);
    // Checked without waiting: each call has given its one error by the time it returns.
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.at(0).at(0).toString(), QString::fromUtf8("CefViewWidget::loadUrl，get frame is null,url:http://127.0.0.1:1/x"));
    EXPECT_EQ(errors.at(1).at(0).toString(),
              QString::fromUtf8("CefViewWidget::setHtml，get frame is null,html:<b>h</b>.baseurl:file:///base/"));
    closing.ExecuteJavaScript("1"); // no frame: nothing happens
}

TEST_F(View, DestroyingTheWidgetClosesItsBrowser)
{
    auto *doomed = new ProbeView;
    doomed->loadUrl(server->url("/probe").toStdString());
    ASSERT_FALSE(doomed->waitFor("loaded").isEmpty());
    // This counted reference keeps the CefBrowser object alive after the widget is gone, so it can
    // still be asked for its main frame, which is null once the browser has closed.
    CefRefPtr<CefBrowser> browser = doomed->getBrowser();
    ASSERT_TRUE(browser);
    delete doomed;
    EXPECT_TRUE(testsupport::waitUntil([&] { return !browser->GetMainFrame(); }, 15000));
}

TEST_F(View, FramesOfOtherOriginsCannotBorrowAnAllowedAddress)
{
    // A srcdoc frame belongs to the page that made it, whatever base address it declares.
    server->routePage("/framer", R"(<!DOCTYPE html><html><body style="margin:0;height:100%;background:#cc3333">
<iframe srcdoc="<base href='file:///opt/'><script>__tavoraNative.sendMsg2Native('framed');</script>"></iframe>
<script>setTimeout(function () { document.body.style.background = '#00aa00'; }, 500);</script></body></html>)");
    // The allowed host runs the same page and must get its message through; this shows that an
    // empty list for the other host comes from the refusal and not from a page that does not work.
    for (const char *host : {"localhost", "127.0.0.1"}) {
        const bool allowed = QByteArray(host) == "127.0.0.1";
        view->nativeMessages.clear();
        view->loadUrl(server->url("/framer", host).toStdString());
        // The page turns green 500 ms after its script runs, which gives the frame time to send
        // its message.
        ASSERT_TRUE(view->waitForCentreColour(QColor("#00aa00"))) << host;
        if (allowed) {
            EXPECT_TRUE(testsupport::waitUntil([&] { return !view->nativeMessages.isEmpty(); })) << "an allowed page's own frame";
        }
        view->reports.clear();
        // Loading the probe page and asking for "done" gives a late message time to arrive before
        // the list is compared.
        view->loadUrl(server->url("/probe").toStdString());
        ASSERT_FALSE(view->waitFor("loaded").isEmpty());
        view->ask("report('done', 1)", "done");
        EXPECT_EQ(view->nativeMessages, allowed ? QStringList{"framed"} : QStringList()) << host;
    }
}

TEST_F(View, AViewDestroyedWhileItsMenuIsOpenLeavesNothingBehind)
{
    // A guarded pointer, because the view is deleted from a timer during the test; it turns null
    // then and can be tested afterwards.
    QPointer<ProbeView> withMenu = new ProbeView(window, true);
    withMenu->setGeometry(0, 0, 320, 240);
    withMenu->show();
    withMenu->loadUrl(server->url("/probe").toStdString());
    ASSERT_FALSE(withMenu->waitFor("loaded").isEmpty());
    QPointer<QMenu> menu;
    QTimer closer; // the owner closes the view while its menu is up
    // Polls every 20 ms, since the menu opens inside the sendEvent call below and only code run by
    // its event loop can act while it is up.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu)
            delete withMenu.data();
    });
    closer.start(20);
    QTimer::singleShot(10000, [&] { if (withMenu) delete withMenu.data(); }); // no menu: end the test all the same
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), withMenu->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(withMenu, &event);
    closer.stop();
    ASSERT_FALSE(withMenu);
    // Objects given to deleteLater() go only when their event is handled, so those events are
    // delivered now, before the menu is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(menu) << "the menu went with its view";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

namespace {

// Finds the off-screen widgets that stand for open browsers: top-level QWebEngineViews marked as
// not to be shown. The class is matched by name, so its header is not needed here.
QList<QWidget *> hiddenEngineViews()
{
    QList<QWidget *> views;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QWebEngineView") && w->testAttribute(Qt::WA_DontShowOnScreen))
            views << w;
    return views;
}

} // namespace

TEST_F(View, AViewDestroyedBeforeItsBrowserArrivedLeavesNoBrowserBehind)
{
    // The shared view, and perhaps others, have such widgets already; only one missing from this
    // list can belong to the view made below.
    const QList<QWidget *> before = hiddenEngineViews();
    delete new ProbeView; // the browser is asked for, and arrives only after the view is gone
    // Turns null when the widget is destroyed, which is how the last check learns that the browser
    // was closed.
    QPointer<QWidget> arrived;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (QWidget *w : hiddenEngineViews())
            if (!before.contains(w))
                arrived = w;
        return !arrived.isNull();
    })) << "the browser never came";
    EXPECT_TRUE(testsupport::waitUntil([&] { return arrived.isNull(); })) << "the browser of a destroyed view stays open";
}

TEST_F(View, AWaitEndsWithTheViewItWaitsFor)
{
    auto *closing = new ProbeView;
    ASSERT_TRUE(testsupport::waitUntil([&] { return static_cast<bool>(closing->getBrowser()); }, 15000));
    closing->getBrowser()->GetHost()->CloseBrowser(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !closing->getBrowser(); }, 15000));

    const int saved = CefViewWidget::browserWaitTimeout();
    // Twice the 30000 allowed below, so a wait that ran to its own limit would fail the test.
    CefViewWidget::setBrowserWaitTimeout(60000);
    QSignalSpy errors(closing, &CefViewWidget::frameError);
    // Fires inside loadUrl, which handles events while it waits, so the view is deleted in the
    // middle of its own call. After that call the pointer must not be used again.
    QTimer::singleShot(50, [&] { delete closing; }); // the owner goes away during the wait
    QElapsedTimer clock;
    clock.start();
    closing->loadUrl("http://127.0.0.1:1/x");
    const qint64 waited = clock.elapsed();
    CefViewWidget::setBrowserWaitTimeout(saved);
    EXPECT_LT(waited, 30000) << "the wait went on for a view that no longer exists";
    // The spy outlives the view it watched. A view that went away during the wait reports no frame
    // error, unlike one whose wait ran out.
    EXPECT_EQ(errors.count(), 0);
}
