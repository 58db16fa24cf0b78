// The web dialog against a real page: messages both ways, show and hide, size, dragging, frame errors.
#include <corekit/logdbmanager.h>
#include <corekit/nativeandjsondlg.h>

#include <webhost/pluginwebengineview.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// The page answers every native message with {"echo": <what it got>} and sends two messages of
// its own as soon as it runs.
const char kPage[] = R"(<!doctype html><html><body style="margin:0;background:#fff">
<script>
window.__tavoraJs = { sendMsg2Js: function (o) { __tavoraNative.sendMsg2Native(JSON.stringify({echo: o})); } };
__tavoraNative.sendMsg2Native('{"msg_type":"first","data":{"n":1}}');
__tavoraNative.sendMsg2Native('second, not JSON at all');
</script></body></html>)";

// Each test gets its own temporary folder holding kPage as a file, so the browser loads it through
// a file URL and needs no web server. The helpers open a dialog on that page and wait for what it
// sends.
class WebDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pages.isValid());
        QFile page(m_pages.filePath("dialog.html"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(kPage);
        // Closing flushes the text to disk before any test lets the browser read it.
        page.close();
        m_url = QUrl::fromLocalFile(page.fileName()).toString();
    }

    // A shown dialog whose page has sent its two opening messages.
    std::unique_ptr<NativeAndJsonDlg> openDialog(QSignalSpy **messages)
    {
        // The caller receives two things to own: the returned dialog and the raw spy handed out
        // through the pointer argument, which the tests put into a unique_ptr at once.
        auto dialog = std::make_unique<NativeAndJsonDlg>(QSize(400, 300), 7, nullptr);
        *messages = new QSignalSpy(dialog.get(), &NativeAndJsonDlg::sigRecJsJson);
        dialog->move(100, 100);
        dialog->show();
        // Loading comes after the spy is connected, since the page sends its two messages as soon
        // as its script runs and an earlier load could lose them.
        dialog->loadUrl(m_url);
        waitForMessages(**messages, 2);
        return dialog;
    }

    // The count is the spy's total since its creation, not the number of further messages: after
    // the two opening ones, a single answer is awaited with 3. Waiting runs the event loop in
    // slices of up to 100 ms and gives up silently after 15 seconds, so callers have to check the
    // count themselves.
    static void waitForMessages(QSignalSpy &spy, int count)
    {
        QElapsedTimer clock;
        clock.start();
        while (spy.count() < count && clock.elapsed() < 15000)
            spy.wait(100);
    }

    // Gives null when the dialog has no such child, which is why the tests assert the result
    // before using it.
    static PluginWebEngineView *viewOf(NativeAndJsonDlg &dialog)
    {
        return dialog.findChild<PluginWebEngineView *>();
    }

    QTemporaryDir m_pages;
    QString m_url;
};

TEST_F(WebDialog, PageMessagesArriveInOrderUnchangedAndJsonReachesThePageAsIs)
{
    QSignalSpy *raw = nullptr;
    auto dialog = openDialog(&raw);
    // Declared after the dialog, so the spy is destroyed first, while the object it watches still
    // exists.
    std::unique_ptr<QSignalSpy> messages(raw);
    // Stops here if the page stayed silent, because at(0) and at(1) below need both entries.
    ASSERT_GE(messages->count(), 2);
    EXPECT_EQ(messages->at(0).at(0).toString(), R"({"msg_type":"first","data":{"n":1}})");
    EXPECT_EQ(messages->at(1).at(0).toString(), "second, not JSON at all");
    EXPECT_EQ(dialog->getDlgType(), 7);
    // The page that spoke is the one the dialog shows.
    EXPECT_EQ(dialog->pageUrl(), m_url);

    // Handed over as a script expression: the page receives the object itself, not a quoted text.
    dialog->sendJsonToJs(R"({"msg_type":"hello","data":{"list":[1,2],"text":"a \"b\""}})");
    waitForMessages(*messages, 3);
    // Exactly three: the two opening messages plus one echo, so a message delivered twice would
    // fail here.
    ASSERT_EQ(messages->count(), 3);
    EXPECT_EQ(messages->at(2).at(0).toString(),
              R"({"echo":{"msg_type":"hello","data":{"list":[1,2],"text":"a \"b\""}}})");
}

TEST_F(WebDialog, HideAndShowAreSignalledAndResizingResizesTheView)
{
    NativeAndJsonDlg dialog(QSize(320, 200), 1, nullptr);
    PluginWebEngineView *view = viewOf(dialog);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), QSize(320, 200));
    EXPECT_EQ(view->pos(), QPoint(0, 0));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);

    QSignalSpy shown(&dialog, &NativeAndJsonDlg::sigHideOrShowEvent);
    dialog.show();
    dialog.hide();
    dialog.show();
    ASSERT_EQ(shown.count(), 3);
    // The signal's argument is true for hiding and false for showing, hence false, true, false for
    // show, hide, show.
    EXPECT_FALSE(shown.at(0).at(0).toBool());
    EXPECT_TRUE(shown.at(1).at(0).toBool());
    EXPECT_FALSE(shown.at(2).at(0).toBool());

    dialog.resetFixedSize(QSize(500, 260));
    EXPECT_EQ(dialog.size(), QSize(500, 260));
    EXPECT_EQ(view->size(), QSize(500, 260));
    // Equal minimum and maximum mean that the new size is also the fixed one and the user cannot
    // stretch the window.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

TEST_F(WebDialog, LeftPressOnThePageAndAMoveDragTheDialog)
{
    QSignalSpy *raw = nullptr;
    auto dialog = openDialog(&raw);
    std::unique_ptr<QSignalSpy> messages(raw);
    PluginWebEngineView *view = viewOf(*dialog);
    ASSERT_NE(view, nullptr);
    const QPoint start = dialog->pos();

    const QPoint local(50, 40);
    QMouseEvent press(QEvent::MouseButtonPress, local, view->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Events go straight to the view and are handled before sendEvent returns, so neither a real
    // mouse nor waiting is needed.
    QApplication::sendEvent(view, &press);
    const QPoint moved = local + QPoint(30, 20);
    // A move event names no button of its own; the held left button appears only in the set of
    // pressed buttons, as Qt reports it for a real drag.
    QMouseEvent move(QEvent::MouseMove, moved, view->mapToGlobal(local) + QPoint(30, 20), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, moved, view->mapToGlobal(local) + QPoint(30, 20), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);

    EXPECT_EQ(dialog->pos(), start + QPoint(30, 20));
}

TEST_F(WebDialog, FrameErrorsAreOnlyReported)
{
    struct Case
    {
        QString error;  // what the view signals
        QString logged; // what the report record holds: no secret of the address
    };
    const QString prefix = QString::fromUtf8("CefViewWidget::loadUrl，get frame is null,url:");
    // The first text has no query and must be logged unchanged. In the second only the values of
    // token and ticket become ***, while room=5 and the fragment #top stay readable.
    const Case cases[] = {
        {QStringLiteral("loadUrl: no frame for file:///x.html"), QStringLiteral("loadUrl: no frame for file:///x.html")},
        {prefix + "https://quiz.example/p?room=5&token=s3cret&ticket=t1#top",
         prefix + "https://quiz.example/p?room=5&token=***&ticket=***#top"},
    };
    // No page is loaded and the dialog is never shown; the errors are emitted directly from its
    // view.
    NativeAndJsonDlg dialog(QSize(200, 100), 2, nullptr);
    PluginWebEngineView *view = viewOf(dialog);
    ASSERT_NE(view, nullptr);
    const QSize before = dialog.size();
    for (const Case &c : cases)
        emit view->frameError(c.error);
    EXPECT_EQ(dialog.size(), before);
    EXPECT_FALSE(dialog.isVisible());

    logDBManager reader;
    QElapsedTimer clock;
    clock.start();
    QStringList logged;
    // The records are polled for up to 10 seconds, so the test does not depend on their being
    // readable right after the signal.
    while (logged.size() < int(std::size(cases)) && clock.elapsed() < 10000) {
        QJsonArray rows;
        reader.createDB();
        reader.queryLogData(rows);
        // Emptied on each round, otherwise one record read twice would already satisfy the
        // expected count of two.
        logged.clear();
        for (const QJsonValue &row : rows) {
            const QJsonObject record = row.toObject();
            const QJsonObject content = record.value("content").toObject();
            // Other records may share the log, so only those written for the frame error signal
            // are counted.
            if (record.value("category") == "JSCPP"
                && content.value("function") == "PluginWebEngineView::frameError signal")
                logged << content.value("strError").toString();
        }
        if (logged.size() < int(std::size(cases)))
            QTest::qWait(50);
    }
    // Looks for each text anywhere in the list, so the order of the rows does not matter.
    for (const Case &c : cases)
        EXPECT_TRUE(logged.contains(c.logged)) << c.logged.toStdString();
    for (const QString &text : logged)
        EXPECT_FALSE(text.contains("s3cret") || text.contains("t1#")) << text.toStdString();
}

} // namespace
