"""The courseware exercise report page of the HTTPS side, the page the teacher's client shows in
its report dialog while a question of interactive courseware runs.

  GET  /js-pc/?html_name=assistant_report&user_type=3&page_type=3&window_id=..&token=..
             &courseware_exercise_id=..&questions_count=..
                          the report page; 401 unless the token is one of a room's, 404 for
                          another html_name
  POST /js-pc/report      what the page did and got, as JSON, logged as a "report_page" event

The client's ini names "https://<host>:<port>/js-pc" as "/js_pc_api_server/domain". The page asks
for the exercise status, and for the analysis of each question of the running exercise, through
the client: it builds each request frame itself (two header bytes and a RequestPackage whose
header carries "window_id", the RequestMessage with the token) and hands it over as
{"msg_type": "socket_proxy_request", "data": {"protobuf": <Base64>}}. The answers come back as
{"msg_type": "socket_proxy_response", "data": {"msg_type", "protobuf", "window_id"}}; the page
decodes them (gzip included) and shows the exercises, the pages published and the answers to each
question. It asks again every five seconds and on its refresh button. Every message it sends and
every one it gets is reported to /js-pc/report ("sent", "message", "status", "analysis"), so that
a test sees what reached the page.
"""

import json

from aiohttp import web

PAGE_PATH = "/js-pc/"
REPORT_PATH = "/js-pc/report"

PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Exercise report</title>
<style>
body { margin: 0; font-family: sans-serif; background: #f3f7fa; color: #25475c; }
header { height: 55px; background: #00807a; color: #fff; display: flex; align-items: center; padding: 0 28px; }
header h1 { font-size: 20px; margin: 0; flex: 1; }
header button { border: 0; border-radius: 14px; padding: 6px 18px; background: #ff8a1f; color: #fff; font-size: 14px; }
main { padding: 20px 28px; }
p.state { font-size: 15px; margin: 0 0 16px; }
table { border-collapse: collapse; background: #fff; width: 100%%; box-shadow: 0 1px 3px rgba(0,0,0,.12); }
th, td { text-align: left; padding: 10px 14px; border-bottom: 1px solid #e3eaef; font-size: 14px; }
th { background: #dfeef3; }
.bar { height: 10px; background: #e3eaef; border-radius: 5px; width: 160px; display: inline-block; vertical-align: middle; }
.bar span { display: block; height: 10px; background: #2f8f5b; border-radius: 5px; }
h2 { font-size: 16px; margin: 22px 0 10px; }
</style></head>
<body>
<header><h1>Exercise report</h1><button id="refresh">refresh</button></header>
<main>
<p class="state" id="state">Asking the classroom for the exercise&hellip;</p>
<table><thead><tr><th>Question</th><th>Answered</th><th>Right</th><th></th></tr></thead>
<tbody id="questions"></tbody></table>
<h2>Exercises of the lesson</h2>
<table><thead><tr><th>Exercise</th><th>Courseware</th><th>Page</th><th>Countdown</th></tr></thead>
<tbody id="exercises"></tbody></table>
</main>
<script>
(function () {
  'use strict';
  var STATUS_REQ = %(status_req)d, STATUS_RES = %(status_res)d;
  var ANALYSIS_REQ = %(analysis_req)d, ANALYSIS_RES = %(analysis_res)d;
  var query = new URLSearchParams(location.search);
  var windowId = query.get('window_id') || '';
  var token = query.get('token') || '';
  var exerciseId = query.get('courseware_exercise_id') || '';
  var questionCount = parseInt(query.get('questions_count') || '0', 10) || 0;
  var serial = 0;
  var answers = {};

  function report(what) {
    what.window_id = windowId;
    navigator.sendBeacon('%(report_path)s', JSON.stringify(what));
  }

  // -- protobuf, as little of it as the page needs ----------------------------------
  function varint(value, out) {
    while (value > 127) { out.push((value %% 128) + 128); value = Math.floor(value / 128); }
    out.push(value);
  }
  function utf8(text) { return Array.from(new TextEncoder().encode(text)); }
  function bytesField(number, bytes, out) { varint(number * 8 + 2, out); varint(bytes.length, out); bytes.forEach(function (b) { out.push(b); }); }
  function numberField(number, value, out) { varint(number * 8, out); varint(value, out); }

  function frameOf(msgType, member, body) {
    var message = [];
    bytesField(1, utf8(token), message);
    bytesField(member, body, message);
    var entry = [];
    bytesField(1, utf8('window_id'), entry);
    bytesField(2, utf8(windowId), entry);
    var head = [];
    numberField(1, msgType, head);
    bytesField(2, utf8('report-' + windowId + '-' + (++serial)), head);
    bytesField(11, entry, head);
    var pack = [];
    bytesField(1, head, pack);
    bytesField(2, message, pack);
    var frame = [0, 0].concat(pack);   // not compressed, a package
    var text = '';
    frame.forEach(function (b) { text += String.fromCharCode(b); });
    return btoa(text);
  }

  function fields(bytes) {
    var out = {}, at = 0;
    function next() {
      var value = 0, scale = 1, b;
      do { b = bytes[at++]; value += (b & 127) * scale; scale *= 128; } while (b & 128 && at < bytes.length);
      return value;
    }
    while (at < bytes.length) {
      var key = next(), number = Math.floor(key / 8), wire = key %% 8, value;
      if (wire === 0) value = next();
      else if (wire === 2) { var length = next(); value = bytes.slice(at, at + length); at += length; }
      else if (wire === 5) { value = bytes.slice(at, at + 4); at += 4; }
      else if (wire === 1) { value = bytes.slice(at, at + 8); at += 8; }
      else break;
      (out[number] = out[number] || []).push(value);
    }
    return out;
  }
  function text(bytes) { return bytes ? new TextDecoder().decode(new Uint8Array(bytes)) : ''; }
  function first(map, number, fallback) { return map[number] ? map[number][0] : fallback; }

  function send(msgType, member, body) {
    var message = { msg_type: 'socket_proxy_request', data: { protobuf: frameOf(msgType, member, body) } };
    report({ kind: 'sent', msg_type: msgType });
    if (window.__tavoraNative)
      window.__tavoraNative.sendMsg2Native(JSON.stringify(message));
  }

  function ask() {
    send(STATUS_REQ, 168, []);
    for (var index = 0; index < questionCount && exerciseId; ++index) {
      var body = [];
      bytesField(1, utf8(exerciseId), body);
      numberField(2, index, body);
      send(ANALYSIS_REQ, 167, body);
    }
  }

  // -- what comes back ----------------------------------------------------------------
  function cell(row, value) { var td = document.createElement('td'); td.textContent = value; row.appendChild(td); }

  function showStatus(status) {
    var running = text(first(status, 1));
    document.getElementById('state').textContent = running
      ? 'Question running: ' + running + ' (' + questionCount + ' questions on this page)'
      : 'No question is running.';
    var table = document.getElementById('exercises');
    table.textContent = '';
    var list = (status[2] || []).map(fields);
    list.forEach(function (item) {
      var row = document.createElement('tr');
      cell(row, text(first(item, 1)));
      cell(row, text(first(item, 2)));
      cell(row, String(first(item, 3, 0)));
      cell(row, first(item, 4, 0) + ' s');
      table.appendChild(row);
    });
    report({ kind: 'status', running: running, exercises: list.length,
             pages: list.map(function (item) { return first(item, 3, 0); }) });
  }

  function showAnalysis(analysis) {
    var index = first(analysis, 2, 0);
    answers[index] = { done: first(analysis, 3, 0), right: first(analysis, 4, 0), online: first(analysis, 5, 0) };
    var table = document.getElementById('questions');
    table.textContent = '';
    Object.keys(answers).sort(function (a, b) { return a - b; }).forEach(function (key) {
      var a = answers[key], row = document.createElement('tr');
      cell(row, 'Question ' + (Number(key) + 1));
      cell(row, a.done + ' of ' + a.online);
      cell(row, String(a.right));
      var td = document.createElement('td'), bar = document.createElement('div'), fill = document.createElement('span');
      bar.className = 'bar';
      fill.style.width = (a.done ? Math.round(100 * a.right / a.done) : 0) + '%%';
      bar.appendChild(fill); td.appendChild(bar); row.appendChild(td);
      table.appendChild(row);
    });
    report({ kind: 'analysis', question_index: index, completion_count: answers[index].done,
             correct_count: answers[index].right });
  }

  function unpack(bytes) {
    var body = bytes.slice(2);
    if (!(bytes[0] & 128))
      return Promise.resolve(body);
    var stream = new Blob([new Uint8Array(body)]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer().then(function (buffer) { return Array.from(new Uint8Array(buffer)); });
  }

  function received(message) {
    var data = (message && message.data) || {};
    report({ kind: 'message', msg_type: message && message.msg_type, reply_window_id: String(data.window_id || ''),
             reply_type: data.msg_type });
    if (!message || message.msg_type !== 'socket_proxy_response' || !data.protobuf)
      return;
    var raw = atob(data.protobuf), bytes = [];
    for (var i = 0; i < raw.length; ++i) bytes.push(raw.charCodeAt(i));
    unpack(bytes).then(function (body) {
      var logical = fields(first(fields(body), 3, []));
      if (logical[STATUS_RES - 1]) showStatus(fields(logical[STATUS_RES - 1][0]));
      if (logical[ANALYSIS_RES - 1]) showAnalysis(fields(logical[ANALYSIS_RES - 1][0]));
    });
  }

  window.__tavoraJs = { sendMsg2Js: received };
  document.getElementById('refresh').addEventListener('click', ask);
  ask();
  setInterval(ask, 5000);
})();
</script>
</body></html>
"""


class ReportPage:
    def __init__(self, https_side, lessons, schema):
        self.https = https_side
        self.lessons = lessons
        mt = schema.msg_type
        self.types = {"status_req": mt.GET_COURSEWARE_EXERCISE_STATUS_REQ,
                      "status_res": mt.GET_COURSEWARE_EXERCISE_STATUS_RES,
                      "analysis_req": mt.GET_COURSEWARE_EXERCISE_ANALYSIS_REQ,
                      "analysis_res": mt.GET_COURSEWARE_EXERCISE_ANALYSIS_RES}
        https_side.routes[("GET", PAGE_PATH)] = self.page
        https_side.routes[("POST", REPORT_PATH)] = self.note

    def url(self):
        """The "/js_pc_api_server/domain" of this side."""
        return self.https.url(PAGE_PATH.rstrip("/"))

    def _known_token(self, token):
        return self.lessons.by_token(token) is not None

    def page(self, request, params):
        if params.get("html_name") != "assistant_report":
            self.https.events.add("page_refused", path=request.path, reason="html_name")
            return web.Response(status=404, text="<!DOCTYPE html><p>No such page.</p>", content_type="text/html",
                                charset="utf-8")
        if not self._known_token(params.get("token", "")):
            self.https.events.add("page_refused", path=request.path, reason="token")
            return web.Response(status=401, text="<!DOCTYPE html><p>Please enter the classroom again.</p>",
                                content_type="text/html", charset="utf-8")
        self.https.events.add("page_served", path=request.path, html_name="assistant_report",
                              window_id=params.get("window_id", ""),
                              courseware_exercise_id=params.get("courseware_exercise_id", ""),
                              questions_count=params.get("questions_count", ""))
        text = PAGE % dict(self.types, report_path=REPORT_PATH)
        return web.Response(text=text, content_type="text/html", charset="utf-8")

    def note(self, request, params):
        try:
            what = json.loads(request["raw"].decode("utf-8", "replace"))
        except ValueError:
            what = {}
        if not isinstance(what, dict):
            what = {}
        self.https.events.add("report_page", **{k: v for k, v in what.items() if k not in ("event", "seq", "t")})
        return web.Response(status=204)
