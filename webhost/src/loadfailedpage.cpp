// The failed-load page: the reason by error code, and the page in the program's colours and font.
#include "loadfailedpage.h"

#include <QCoreApplication>

#include <cef/cef_types.h>

namespace loadfailedpage {

namespace {

// The program's look: white ground, dark blue-grey titles, grey text, the yellow pill button of its
// dialogs with its orange caption, the teal of its title bands; its font first, then the CJK font of
// this system.
const char *const Style =
    "html,body{margin:0;height:100%;background:#ffffff;}"
    "body{display:flex;align-items:center;justify-content:center;overflow:hidden;"
    "font-family:'Microsoft YaHei','WenQuanYi Micro Hei',sans-serif;-webkit-user-select:none;cursor:default;}"
    ".face{text-align:center;padding:24px;max-width:560px;}"
    ".mark{width:96px;height:96px;margin:0 auto 20px;}"
    "h1{margin:0 0 10px;font-size:24px;font-weight:600;color:#25475c;}"
    ".reason{margin:0;font-size:17px;line-height:1.6;color:#64686d;}"
    ".hint{display:inline-block;margin:22px 0 0;padding:7px 18px;border-radius:18px;background:#eaf6f5;"
    "font-size:16px;line-height:1.6;color:#157f76;}"
    "button{margin-top:28px;min-width:136px;height:44px;padding:0 24px;border:0;border-radius:22px;"
    "background:#ffd54a;box-shadow:0 4px 0 #e6a526;color:#cf7214;font:inherit;font-size:17px;cursor:pointer;"
    "outline:none;}"
    "button:hover{background:#ffe17d;}"
    "button:active{background:#f2c02e;box-shadow:none;transform:translateY(2px);}";

// A teal disc with a cloud whose line breaks off: the connection that did not come through.
const char *const Mark =
    "<svg class=\"mark\" viewBox=\"0 0 88 88\" aria-hidden=\"true\">"
    "<circle cx=\"44\" cy=\"44\" r=\"44\" fill=\"#e3f4f2\"/>"
    "<path d=\"M30 56h28a10 10 0 0 0 1-19.9A15 15 0 0 0 30.4 33 11.5 11.5 0 0 0 30 56z\" fill=\"none\" "
    "stroke=\"#1a9e93\" stroke-width=\"4\" stroke-linejoin=\"round\"/>"
    "<path d=\"M39 39l10 10M49 39L39 49\" stroke=\"#1a9e93\" stroke-width=\"4\" stroke-linecap=\"round\"/>"
    "</svg>";

} // namespace

QString reason(int errorCode)
{
    const char *text;
    if (errorCode == ERR_NAME_NOT_RESOLVED || errorCode == -137) // -137: the resolver itself failed
        text = QT_TRANSLATE_NOOP("LoadFailedPage", "The server could not be found. Please check the network connection.");
    else if (errorCode == ERR_TIMED_OUT || errorCode == -118) // -118: the connection timed out
        text = QT_TRANSLATE_NOOP("LoadFailedPage", "The server did not answer in time.");
    else if (errorCode == ERR_INTERNET_DISCONNECTED)
        text = QT_TRANSLATE_NOOP("LoadFailedPage", "This computer is not connected to the network.");
    else if (errorCode == ERR_HTTP_RESPONSE_CODE_FAILURE)
        text = QT_TRANSLATE_NOOP("LoadFailedPage", "The server cannot provide this page right now.");
    else if (errorCode <= -200 && errorCode > -300) // the certificate errors
        text = QT_TRANSLATE_NOOP("LoadFailedPage", "The server's certificate is not trusted, so the page was not opened.");
    else if (errorCode <= -100 && errorCode > -200) // the connection errors
        text = QT_TRANSLATE_NOOP("LoadFailedPage", "The connection to the server failed.");
    else
        text = QT_TRANSLATE_NOOP("LoadFailedPage", "Something went wrong while loading the page.");
    return QCoreApplication::translate("LoadFailedPage", text);
}

QString html(int errorCode, const Texts &texts)
{
    const QString title =
        texts.title.isEmpty() ? QCoreApplication::translate("LoadFailedPage", "This page could not be loaded") : texts.title;
    QString page = QStringLiteral("<!DOCTYPE html><html data-tavora-page=\"load-failed\"><head><meta charset=\"utf-8\">"
                                  "<style>%1</style></head><body><div class=\"face\">%2<h1>%3</h1>"
                                  "<p class=\"reason\">%4</p>")
                       .arg(QLatin1String(Style), QLatin1String(Mark), title.toHtmlEscaped(),
                            reason(errorCode).toHtmlEscaped());
    if (!texts.hint.isEmpty()) {
        page += QStringLiteral("<p class=\"hint\">%1</p>").arg(texts.hint.toHtmlEscaped());
    } else if (texts.retryButton) {
        page += QStringLiteral("<button type=\"button\" data-tavora-retry>%1</button>")
                    .arg(QCoreApplication::translate("LoadFailedPage", "Try again").toHtmlEscaped());
    }
    return page + QStringLiteral("</div></body></html>");
}

} // namespace loadfailedpage
