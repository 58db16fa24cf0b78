// A browser driven through its own handlers on real pages: the paint buffer, downloads and pop-ups.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QPointer>
#include <QTimer>

#include <cef/cef_frame.h>

#include <testsupport/waituntil.h>
#include "direct.h"
#include <testsupport/localhttpserver.h>
#include "probe.h"

namespace {

// Finds the visible windows that the engine opened for pop-ups. The class name is compared
// exactly, so a view with its own meta-object, such as ProbeView, is not counted, nor is one
// marked as not shown on screen.
QList<QWidget *> popupWindows()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (QByteArray(w->metaObject()->className()) == "QWebEngineView" && w->isVisible() &&
            !w->testAttribute(Qt::WA_DontShowOnScreen))
            windows << w;
    return windows;
}

// Answers the save dialog with a path as a user would, recording what it offered.
class SaveDialogUser : public QObject
{
public:
    explicit SaveDialogUser(const QString &answer) : m_answer(answer)
    {
        // Timers keep firing while a modal dialog is open, even if it runs an event loop of its
        // own, so polling can find and answer it.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            offered = dialog->selectedFiles().value(0);
            // Counts the ticks that found a dialog: one tick that closes it gives 1, a second
            // dialog would give 2.
            ++shown;
            // Typed into the name field, as a user would; the dialog's folder view loads on its own time.
            if (auto *name = dialog->findChild<QLineEdit *>("fileNameEdit"))
                name->setText(m_answer);
            // Called by name because accept is protected in QFileDialog.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        m_timer.start(50);
    }
    QString offered;
    int shown = 0;

private:
    QString m_answer;
    QTimer m_timer;
};

class Browser : public ::testing::Test
{
protected:
    // One server serves the whole suite; the tests only read payload and add routes.
    static void SetUpTestSuite()
    {
        server = new LocalHttpServer;
        ASSERT_TRUE(server->start());
        server->routePage("/probe", probePage("#3366cc"));
        // The page closes itself after 300 ms, which leaves a polling test time to see its window
        // first.
        server->routePage("/popup", "<html><body>pop-up<script>setTimeout(function(){ window.close(); }, 300);</script></body></html>");
        LocalHttpServer::Reply file;
        // Only the low byte of i * 7 is kept: i 36 gives 252, i 37 gives 259, so 3. The bytes run
        // through all 256 values before repeating, so a text conversion on the way would show in
        // the comparison.
        for (int i = 0; i < 65536; ++i)
            file.body.append(char(i * 7));
        file.contentType = "application/octet-stream";
        // An attachment is saved instead of shown, which is what makes the request a download;
        // report.bin is the name later expected in the dialog.
        file.headers.append(qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"report.bin\"")));
        server->route("/file.bin", file);
        payload = file.body;
    }
    static void TearDownTestSuite() { delete server; }

    static LocalHttpServer *server;
    static QByteArray payload;
};

LocalHttpServer *Browser::server = nullptr;
QByteArray Browser::payload;

} // namespace

TEST_F(Browser, PaintBufferHoldsThePagesPixels)
{
    DirectBrowser browser(server->url("/probe"));
    ASSERT_GE(browser.waitForMessage("loaded"), 0);
    // The page can report loaded before its first frame has arrived, so the colour is polled. The
    // point lies outside the page's input field and yellow box.
    EXPECT_TRUE(testsupport::waitUntil([&] { return browser.pixelAt(200, 150) == QColor("#3366cc").rgb(); }, 15000));
    QImage &image = browser.render->lockImage();
    const QSize size = image.size();
    const QImage::Format format = image.format();
    // Released before the checks, because pixelAt below takes the same lock.
    browser.render->unlockImage();
    // The image is in device pixels: at a ratio of 1.5, 400 by 300 becomes 600 by 450.
    EXPECT_EQ(size, QSize(400, 300) * browser.hostWidget.devicePixelRatioF());
    EXPECT_EQ(format, QImage::Format_ARGB32);
    EXPECT_EQ(browser.pixelAt(320, 20), QColor("#ffff00").rgb()) << "the page's yellow box";
}

TEST_F(Browser, DownloadsAskWhereToSaveAndFinish)
{
    DirectBrowser browser(server->url("/probe"));
    ASSERT_GE(browser.waitForMessage("loaded"), 0);
    QSignalSpy started(browser.handler.get(), &cefclient_handler::starDownload);
    QSignalSpy progress(browser.handler.get(), &cefclient_handler::downloadProgress);
    QTemporaryDir dir;
    const QString target = dir.filePath("saved-report.bin");
    SaveDialogUser user(target);

    browser.handler->browser()->GetMainFrame()->ExecuteJavaScript("location.href = '/file.bin'", "", 0);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // In downloadProgress, argument 0 is the download's id, 1 the path, 2 whether it is
        // complete and 3 a byte count.
        return progress.count() > 0 && progress.last().at(2).toBool();
    }, 20000));
    EXPECT_EQ(user.shown, 1) << "the user is asked where to save";
    EXPECT_TRUE(user.offered.endsWith("report.bin")) << user.offered.toStdString();
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toString(), "report.bin");
    const int id = started.at(0).at(1).toInt();
    for (const QList<QVariant> &update : progress)
        EXPECT_EQ(update.at(0).toInt(), id);
    for (int i = 0; i + 1 < progress.count(); ++i)
        EXPECT_FALSE(progress.at(i).at(2).toBool()) << "only the last update is complete";
    EXPECT_EQ(progress.last().at(1).toString(), target);
    EXPECT_EQ(progress.last().at(3).value<int64>(), payload.size());
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), payload);
    EXPECT_TRUE(browser.handler->browser()) << "a download in the view's own browser closes nothing";
}

TEST_F(Browser, ADownloadInAnEmptyPopupClosesThePopupWhenDone)
{
    DirectBrowser browser(server->url("/probe"));
    ASSERT_GE(browser.waitForMessage("loaded"), 0);
    // Kept to compare at the end: the pop-up reports through the same handler, which must not take
    // the pop-up's browser for the view's.
    CefRefPtr<CefBrowser> view = browser.handler->browser();
    QSignalSpy progress(browser.handler.get(), &cefclient_handler::downloadProgress);
    QTemporaryDir dir;
    SaveDialogUser user(dir.filePath("from-popup.bin"));

    view->GetMainFrame()->ExecuteJavaScript("window.open('/file.bin')", "", 0);
    // The window must be seen open first; otherwise the later wait for no windows would pass
    // without a pop-up ever appearing.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !popupWindows().isEmpty(); }, 15000)) << "no pop-up window";
    ASSERT_TRUE(testsupport::waitUntil([&] { return progress.count() > 0 && progress.last().at(2).toBool(); }, 20000));
    EXPECT_TRUE(testsupport::waitUntil([&] { return popupWindows().isEmpty(); }, 15000)) << "the empty pop-up stays open";
    EXPECT_EQ(QFile(dir.filePath("from-popup.bin")).size(), payload.size());
    EXPECT_TRUE(browser.handler->browser()->IsSame(view)) << "the view keeps its browser";
}

TEST_F(Browser, ClosingAPopupLeavesTheViewWorking)
{
    QWidget window;
    window.resize(400, 300);
    auto *view = new ProbeView(&window);
    view->setGeometry(0, 0, 400, 300);
    window.show();
    view->loadUrl(server->url("/probe").toStdString());
    ASSERT_FALSE(view->waitFor("loaded").isEmpty());

    view->ExecuteJavaScript("window.open('/popup')");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !popupWindows().isEmpty(); }, 15000)) << "no pop-up window";
    ASSERT_TRUE(testsupport::waitUntil([&] { return popupWindows().isEmpty(); }, 15000)) << "the pop-up did not close";

    EXPECT_TRUE(view->getBrowser());
    // Uses the report function the probe page defined, so an answer proves that script still runs
    // and messages still come back.
    EXPECT_FALSE(view->ask("report('still-bridged', 1)", "still-bridged").isEmpty());
    // A new colour, unlike the old one, needs a fresh paint after the pop-up has gone.
    view->ExecuteJavaScript("document.body.style.background = '#118833'");
    EXPECT_TRUE(view->waitForCentreColour(QColor("#118833")));
}

namespace {

// A client that lets the engine's own menu through, to see what the engine offers.
class KeepsMenus : public cefclient_handler
{
public:
    using cefclient_handler::cefclient_handler;
    // The model is neither cleared nor passed to the base class, so the engine's items stay. Flags
    // and count are copied because the test looks at them after the call.
    void OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams> params,
                             CefRefPtr<CefMenuModel> model) override
    {
        flags.append(params->GetTypeFlags());
        counts.append(model->GetCount());
    }
    QList<int> flags;
    QList<int> counts;
};

QMenu *visibleMenu()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *menu = qobject_cast<QMenu *>(w);
        if (menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

// An option without a value attribute has its text as value, so choosing the second one sends
// change:two.
QByteArray selectPage()
{
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%;background:#3366cc}
select{position:absolute;left:20px;top:40px;width:160px;font-size:16px}</style></head><body>
<select id="s"><option>one</option><option>two</option><option>three</option><option>four</option></select>
<script>
document.getElementById('s').addEventListener('change', function (e) { __tavoraNative.sendMessage('change:' + e.target.value); });
__tavoraNative.sendMessage('loaded');
requestAnimationFrame(function () { requestAnimationFrame(function () { __tavoraNative.sendMessage('painted'); }); });
</script></body></html>)";
}

} // namespace

TEST_F(Browser, AMenuTheHandlerKeepsIsShownWithTheEnginesItems)
{
    // The handler belongs to DirectBrowser; keeps is a plain pointer to the same object and is
    // good while browser lives.
    KeepsMenus *keeps = nullptr;
    DirectBrowser browser(server->url("/probe"), QSize(400, 300), [&](auto page, auto render) {
        return keeps = new KeepsMenus(page, render);
    });
    ASSERT_GE(browser.waitForMessage("painted"), 0);
    browser.click(300, 200, MBT_RIGHT);
    ASSERT_TRUE(testsupport::waitUntil([] { return visibleMenu() != nullptr; })) << "no menu";
    QStringList items;
    for (QAction *a : visibleMenu()->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items, (QStringList{"&Back", "&Forward", "Re&load"}));
    // value(0) gives 0 when nothing was recorded, so the check fails instead of reading past the
    // list.
    EXPECT_TRUE(keeps->flags.value(0) & CM_TYPEFLAG_PAGE);
    visibleMenu()->close();

    browser.click(100, 22, MBT_RIGHT); // in the text field
    ASSERT_TRUE(testsupport::waitUntil([] { return visibleMenu() != nullptr; }));
    EXPECT_TRUE(keeps->flags.value(1) & CM_TYPEFLAG_EDITABLE);
    EXPECT_EQ(keeps->counts.value(1), 8) << "undo, redo, cut, copy, paste, select all and two separators";
    visibleMenu()->close();
}

TEST_F(Browser, SelectListsOpenInsideTheViewsPixels)
{
    server->routePage("/select", selectPage());
    DirectBrowser browser(server->url("/select"));
    ASSERT_GE(browser.waitForMessage("painted"), 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return browser.pixelAt(300, 200) == QColor("#3366cc").rgb(); }));
    QSignalSpy updates(browser.render.get(), &QCefOSRenderHandler::viewUpdated);

    browser.click(60, 50);
    // The list is painted below the select box, into the view's own pixels; no window reaches the screen.
    QRect list;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (const QList<QVariant> &u : updates) {
            const QRect r = u.at(0).toRect();
            // Tells the list from other paints: a full view update starts at top 0 and fails the
            // first test, and a repaint of a small spot fails the size tests. Of several matches
            // the last one wins.
            if (r.top() >= 55 && r.left() >= 15 && r.width() > 50 && r.height() > 40)
                list = r;
        }
        return !list.isEmpty() && browser.pixelAt(list.center().x(), list.center().y()) != QColor("#3366cc").rgb();
    })) << "no pop-up list painted";
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && QByteArray(w->metaObject()->className()).contains("RenderWidgetHostViewQtDelegate")) {
            EXPECT_TRUE(w->testAttribute(Qt::WA_DontShowOnScreen)) << "a pop-up list window reached the screen";
        }
    }

    // Choosing the second entry goes to the list itself.
    const int rowHeight = list.height() / 4;
    // With a list 80 high, a row is 20 and the click falls at 30 from the top, the middle of the
    // second of four rows.
    browser.click(list.left() + 20, list.top() + rowHeight + rowHeight / 2);
    EXPECT_GE(browser.waitForMessage("change:two"), 0);
    // Closed again: the view is painted over the list.
    EXPECT_TRUE(testsupport::waitUntil([&] { return browser.pixelAt(list.center().x(), list.bottom() - 2) == QColor("#3366cc").rgb(); }));
}

TEST_F(Browser, AViewDestroyedWhileTheSaveDialogIsOpenTakesTheDialogAlong)
{
    QWidget window;
    window.resize(400, 300);
    // The pointer clears itself when the view is deleted, which is what the wait below watches.
    // Deleting also takes the view out of window, so it is not deleted twice.
    QPointer<ProbeView> view = new ProbeView(&window);
    view->setGeometry(0, 0, 400, 300);
    window.show();
    view->loadUrl(server->url("/probe").toStdString());
    ASSERT_FALSE(view->waitFor("loaded").isEmpty());

    // The owner closes the view while the user still has the save dialog open.
    QPointer<QFileDialog> seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            // Kept before the view goes, so the test can see the dialog itself deleted.
            seen = dialog;
            // If the dialog runs its own event loop, this delete happens inside it, while the code
            // that opened the dialog has yet to return.
            delete view.data();
        }
    });
    closer.start(50);
    view->ExecuteJavaScript("location.href = '/file.bin'");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !view; }, 20000)) << "no save dialog";
    closer.stop();
    // Both must hold: the dialog object is gone, and no other modal window has been left in its
    // place.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !seen && !QApplication::activeModalWidget(); }));
}
