// Probe pages and the view that collects their reports.
#include "probe.h"
#include <testsupport/waituntil.h>

#include <QImage>
#include <QJsonDocument>
#include <QTest>


// Builds a page that reports its events as JSON messages and gathers them on the C++ side, so a
// test can wait for what the page saw. Page script calls report, the text arrives in
// onSendMessage, and the parsed objects pile up in reports, which waitFor, count and ask search by
// kind. waitFor also accepts reports that came earlier; ask takes only those added after its
// script was sent. Nothing here removes entries, so positions in the list stay valid between
// polls. Colours are checked on a grab of the widget, apart from the reports.
QByteArray probePage(const QString &background)
{
    // %1 is the only marker that arg fills; the sign in 100% is left alone because no digit
    // follows it.
    return QString(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>probe</title>
<style>html,body{margin:0;height:100%;background:%1;overflow:hidden}</style></head><body>
<input id="field" style="position:absolute;left:10px;top:10px;width:200px;height:24px">
<div id="hand" style="position:absolute;left:300px;top:10px;width:80px;height:40px;cursor:pointer;background:#ffff00"></div>
<script>
var replies = 0, lastReply = null;
function report(kind, data) { __tavoraNative.sendMessage(JSON.stringify({kind: kind, data: data})); }
window.__tavoraJs = { sendMsg2Js: function (o) { report('js', o); } };
__tavoraNative.onreply = function (code) { replies++; lastReply = code; };
['mousedown', 'mouseup'].forEach(function (t) {
  document.addEventListener(t, function (e) {
    report(t, {x: e.clientX, y: e.clientY, button: e.button, detail: e.detail});
  }, true);
});
['keydown', 'keypress', 'keyup'].forEach(function (t) {
  document.addEventListener(t, function (e) {
    report(t, {key: e.key, code: e.keyCode, target: e.target.id || e.target.tagName});
  }, true);
});
document.addEventListener('contextmenu', function () { report('contextmenu', {}); }, true);
document.addEventListener('wheel', function (e) { report('wheel', {dx: e.deltaX, dy: e.deltaY}); },
                          {capture: true, passive: true});
document.getElementById('field').addEventListener('input', function (e) { report('input', e.target.value); });
document.getElementById('field').addEventListener('focus', function () { report('focus', 'field'); });
document.getElementById('field').addEventListener('blur', function () { report('blur', 'field'); });
window.addEventListener('resize', function () { report('resize', {w: innerWidth, h: innerHeight}); });
report('loaded', {href: location.href, w: innerWidth, h: innerHeight});
// Input reaches a new page only once it has painted: after the second animation frame it has.
requestAnimationFrame(function () { requestAnimationFrame(function () { report('painted', 1); }); });
</script></body></html>)")
        .arg(background)
        .toUtf8();
}

void ProbeView::onSendMessage(const QString &message)
{
    // Text that is not a JSON object is kept as an empty object, so the list still grows by one.
    reports.append(QJsonDocument::fromJson(message.toUtf8()).object());
}

void ProbeView::onJsNotify(int type, QString text)
{
    notifications.append({type, text});
}

void ProbeView::onSendMsg2Native(const QString &message)
{
    // Recorded first, then passed on so that the view's normal handling still happens.
    nativeMessages.append(message);
    PluginWebEngineView::onSendMsg2Native(message);
}

int ProbeView::count(const QString &kind) const
{
    int n = 0;
    for (const QJsonObject &r : reports)
        n += r.value("kind").toString() == kind;
    return n;
}

QJsonObject ProbeView::waitFor(const QString &kind, int timeoutMs, std::function<bool(const QJsonObject &)> match)
{
    QJsonObject found;
    // seen lives outside the lambda, so a poll goes on where the last one stopped and match is not
    // run twice on a report.
    int seen = 0;
    (void)testsupport::waitUntil(
        [&] {
            for (; seen < reports.size(); ++seen) {
                const QJsonObject &r = reports[seen];
                if (r.value("kind").toString() == kind && (!match || match(r))) {
                    found = r;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    // A match holds at least its kind, so an empty object means time-out.
    if (found.isEmpty()) {
        QStringList kinds;
        for (const QJsonObject &r : reports)
            kinds << r.value("kind").toString();
        qWarning() << "no" << kind << "report; the page reported:" << kinds;
    }
    return found;
}

QJsonObject ProbeView::ask(const QString &script, const QString &kind, int timeoutMs)
{
    // Taken before the script runs: an older report of the same kind must not pass for the answer.
    const int before = reports.size();
    ExecuteJavaScript(script);
    QJsonObject found;
    (void)testsupport::waitUntil(
        [&] {
            for (int i = before; i < reports.size(); ++i)
                if (reports[i].value("kind").toString() == kind) {
                    found = reports[i];
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

QColor ProbeView::centreColour()
{
    // The render handler is private to the widget: its image is what the widget paints.
    const QImage shot = grab().toImage();
    // A failed grab gives an invalid colour, which equals no valid one, so waitForCentreColour
    // goes on waiting.
    return shot.isNull() ? QColor() : QColor(shot.pixel(shot.width() / 2, shot.height() / 2));
}

bool ProbeView::waitForCentreColour(const QColor &colour, int timeoutMs)
{
    return testsupport::waitUntil([&] { return centreColour() == colour; }, timeoutMs);
}
