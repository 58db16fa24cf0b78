// A window with one browser view: shows a local page (or a given address) through the off-screen browser,
// echoes what the page sends to native code back to the page, and can save a screenshot of the screen.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <cef/cef_app.h>
#include <webhost/bridgeorigins.h>
#include <webhost/cefclient_app.h>
#include <webhost/pluginwebengineview.h>

// Sets up Qt, then the browser library, then a window whose view and status label are tied
// together by signals. A message from the page goes to the label and back to the page as an echo.
// With the screenshot option two timers press the page's button and save the picture, which ends
// the event loop; otherwise it runs until the window is closed. The browser library is shut down
// last.
int main(int argc, char **argv)
{
    // Qt reads both attributes while the application object is constructed, so they have to be set
    // before it.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("webhost-demo");

    QCommandLineParser parser;
    parser.setApplicationDescription("Shows a page in the off-screen browser view.");
    parser.addHelpOption();
    QCommandLineOption urlOption("url", "Address to show instead of the built-in page.", "url");
    QCommandLineOption hostOption("allow-host", "Service host whose pages may use the bridge.", "host");
    QCommandLineOption shotOption("screenshot", "Save a screenshot of the screen to <file> and quit.", "file");
    parser.addOptions({urlOption, hostOption, shotOption});
    parser.process(app);

    CefEnableHighDPISupport();
    CefMainArgs mainArgs(argc, argv);
    CefRefPtr<cefclient_app> cefApp = new cefclient_app;
    // In the browser process this gives -1 at once and main goes on. In a child process it returns
    // when the child's work is done, and that code ends the program before any window is made.
    const int exitCode = CefExecuteProcess(mainArgs, cefApp, nullptr);
    if (exitCode >= 0)
        return exitCode;
    CefSettings settings;
    settings.windowless_rendering_enabled = 1;
    // The browser library runs its message loop on a thread of its own, so app.exec below does not
    // have to pump it.
    settings.multi_threaded_message_loop = 1;
    settings.locale = "zh-CN";
    settings.accept_language_list = "zh-CN";
    CefInitialize(mainArgs, settings, cefApp, nullptr);
    BridgeOrigins::Instance().setServiceHosts(parser.values(hostOption));

    int result = 0;
    {
        // The enclosing block destroys the window, and with it the view, before CefShutdown is
        // called.
        QWidget window;
        window.setWindowTitle("webhost demo");
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *view = new PluginWebEngineView(&window, false, true);
        auto *status = new QLabel("Waiting for the page…", &window);
        status->setContentsMargins(10, 6, 10, 6);
        layout->addWidget(view, 1);
        layout->addWidget(status);

        // With view as the context object the lambda runs in the view's thread, even when the
        // signal comes from another, and the connection ends with the view.
        QObject::connect(view, &PluginWebEngineView::sigRecieveJsMsg, view, [view, status](const QString &json) {
            status->setText("Page sent: " + json);
            // A message {"a":1} goes back as {"data":{"a":1},"msg_type":"echo"}. Text that is not
            // a JSON object still gets an echo, with empty data.
            QJsonObject echo{{"msg_type", "echo"}, {"data", QJsonDocument::fromJson(json.toUtf8()).object()}};
            view->sendMsg2Js(QString::fromUtf8(QJsonDocument(echo).toJson(QJsonDocument::Compact)));
        });
        QObject::connect(view, &CefViewWidget::frameError, status, &QLabel::setText);

        window.resize(900, 560);
        window.show();
        if (parser.isSet(urlOption)) {
            view->loadUrl(parser.value(urlOption).toStdString());
        } else {
            QFile page(":/webhost-demo/demo.html");
            page.open(QIODevice::ReadOnly);
            const QString base = QUrl::fromLocalFile(QDir::current().absoluteFilePath("demo.html")).toString();
            view->setHtml(QString::fromUtf8(page.readAll()), base);
        }

        if (parser.isSet(shotOption)) {
            const QString file = parser.value(shotOption);
            // Let the page load and a few frames arrive, press its button (a script click, so that the
            // page's message goes through the bridge and back), then grab the screen.
            QTimer::singleShot(2500, view, [view] {
                view->ExecuteJavaScript("document.getElementById('send').click()");
            });
            // Both timers start together, so the picture is taken about 1.5 s after the click,
            // which leaves time for the echo.
            QTimer::singleShot(4000, &app, [&window, file, &result] {
                const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0).copy(window.frameGeometry());
                result = shot.save(file, nullptr, 0) ? 0 : 1; // PNG at the highest compression
                QApplication::quit();
            });
        }
        // The result starts at 0 and becomes 1 if the picture cannot be saved; a non-zero code
        // from the event loop also gives 1.
        result = app.exec() == 0 ? result : 1;
    }
    CefShutdown();
    return result;
}
