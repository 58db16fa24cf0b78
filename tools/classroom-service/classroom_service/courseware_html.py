"""The courseware hosts' pages (courseware_side.py).

The viewer page of classical courseware shows one page picture and, over it, the page's animation
steps as numbered boxes that appear one by one. Native code drives it through window.__tavoraJs:
  gotoStep(step, page[, domSelector])   shows that page at that step and answers, through the
                                        bridge, {"msgType": "pptSlideChangeFinished",
                                        "data": {"num": page, "steps": the page's step count}}
  mediaPause()                          pauses the page's media (it has none)
A click on the page's "next" area shows the next step and sends {"msgType": "pptStepChange",
"data": {"num", "step", "domSelector": "#<the area's id>"}}; past the last step it turns the
page as gotoStep does. On load it sends "pptInitalFinish" (width, height, totalNum) and
"pptLoadingEnd"; it starts on the page of its "start_num" query.

The frames page of interactive courseware implements window.webCourseware:
  pageListRes(list)    the page list (page_urls, current_page, current_step, question_index,
                       url_params); shows the current page in its frame
  gotoSlide(n), nextSlide(), prevSlide(), innerGotoIndex(i)
and sends, keyed by "msg_type" through the bridge's sendMsg2Native: "reactive_page_list_req" on
load, "reactive_init_finished" (steps_count, page_num) when a page is shown,
"reactive_step_load_begin" (current_step, is_question, is_last_step, page_num) and
"reactive_step_load_end" (current_step, page_num) for every step, "reactive_page_all_load" after
the first page, and "reactive_submit_answer" from its "submit" button.

Every call native code makes, and every message a page sends, is reported by the page to
/courseware/call (a beacon), so a test sees exactly what reached the page.
"""

import html
import json

COMMON_SCRIPT = """
  function note(fn, args) {
    navigator.sendBeacon('/courseware/call', JSON.stringify({ page: PAGE_KIND, fn: fn, args: args }));
  }
  function bridge() { return window.__tavoraNative; }
"""

VIEWER = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>%(title)s</title>
<style>
html, body { margin: 0; height: 100%%; background: #202020; overflow: hidden; }
#stage { position: relative; width: 100%%; height: 100%%; }
#picture { width: 100%%; height: 100%%; object-fit: contain; display: block; }
.step { position: absolute; right: 4%%; width: 18%%; height: 9%%; border-radius: 8px; background: #ffb300;
        color: #202020; font: bold 20px sans-serif; display: flex; align-items: center; justify-content: center;
        visibility: hidden; }
#next { position: absolute; left: 0; bottom: 0; width: 100%%; height: 30%%; cursor: pointer; }
</style></head>
<body><div id="stage"><img id="picture" alt=""><div id="steps"></div><div id="next"></div></div>
<script>
(function () {
  'use strict';
  var PAGE_KIND = 'viewer';
  var model = %(model)s;
  %(common)s
  function send(type, data) {
    var text = JSON.stringify({ msgType: type, data: data });
    note('send', [text]);
    if (bridge())
      bridge().sendMessage(text);
  }
  var query = new URLSearchParams(location.search);
  var page = clampPage(Number(query.get('start_num')) || 1);
  var step = 0;
  function clampPage(p) { return Math.max(1, Math.min(model.count, Math.floor(p) || 1)); }
  function stepsOf(p) { return model.steps[p - 1] || 0; }
  function show() {
    var picture = document.getElementById('picture');
    picture.src = 'image/' + page + '.jpg';
    var box = document.getElementById('steps');
    box.innerHTML = '';
    for (var k = 0; k < stepsOf(page); ++k) {
      var item = document.createElement('div');
      item.className = 'step';
      item.id = 'step-' + page + '-' + (k + 1);
      item.style.top = (8 + k * 12) + '%%';
      item.textContent = 'step ' + (k + 1);
      item.style.visibility = k < step ? 'visible' : 'hidden';
      box.appendChild(item);
    }
    document.body.setAttribute('data-page', page);
    document.body.setAttribute('data-step', step);
  }
  function finished() { send('pptSlideChangeFinished', { num: page, steps: stepsOf(page) }); }
  window.__tavoraJs = {
    gotoStep: function (s, p, selector) {
      note('gotoStep', Array.prototype.slice.call(arguments));
      page = clampPage(p);
      step = Math.max(0, Math.min(stepsOf(page), Math.floor(s) || 0));
      show();
      finished();
    },
    mediaPause: function () { note('mediaPause', Array.prototype.slice.call(arguments)); }
  };
  document.getElementById('next').addEventListener('click', function () {
    if (step < stepsOf(page)) {
      ++step;
      show();
      send('pptStepChange', { num: page, step: step, domSelector: '#step-' + page + '-' + step });
    } else if (page < model.count) {
      ++page;
      step = 0;
      show();
      finished();
    }
  });
  show();
  send('pptInitalFinish', { width: model.width, height: model.height, totalNum: model.count });
  send('pptLoadingEnd', {});
})();
</script></body></html>
"""

FRAMES = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>interactive courseware</title>
<style>
html, body { margin: 0; height: 100%%; background: #f4f1ea; overflow: hidden; font-family: sans-serif; }
#page { border: 0; width: 100%%; height: 100%%; display: block; }
#bar { position: absolute; right: 12px; bottom: 12px; }
#bar button { border: 0; border-radius: 18px; padding: 10px 22px; margin-left: 10px; background: #00a38c; color: #fff;
              font: 18px sans-serif; }
#waiting { position: absolute; top: 45%%; width: 100%%; text-align: center; color: #7a7a7a; }
</style></head>
<body><p id="waiting">waiting for the page list</p><iframe id="page"></iframe>
<div id="bar"><button id="step">next step</button><button id="submit">submit</button></div>
<script>
(function () {
  'use strict';
  var PAGE_KIND = 'frames';
  %(common)s
  function msg(type, data) {
    var text = JSON.stringify({ msg_type: type, data: data });
    note('send', [text]);
    if (bridge())
      bridge().sendMsg2Native(text);
  }
  var urls = [], page = 1, step = 0, inner = 0, steps = 1, question = false, allLoaded = false;
  function clampPage(p) { return Math.max(1, Math.min(urls.length, Math.floor(p) || 1)); }
  function loadStep() {
    msg('reactive_step_load_begin', { current_step: step, is_question: question, is_last_step: step >= steps - 1,
                                      page_num: page });
    msg('reactive_step_load_end', { current_step: step, page_num: page });
  }
  function show() {
    if (!urls.length)
      return;
    document.getElementById('waiting').style.display = 'none';
    var frame = document.getElementById('page');
    frame.onload = function () {
      var body = frame.contentDocument && frame.contentDocument.body;
      steps = body ? Number(body.getAttribute('data-steps')) || 1 : 1;
      question = body ? body.getAttribute('data-question') === 'true' : false;
      step = Math.max(0, Math.min(steps - 1, step));
      msg('reactive_init_finished', { steps_count: steps, page_num: page });
      loadStep();
      if (!allLoaded) {
        allLoaded = true;
        msg('reactive_page_all_load', {});
      }
    };
    frame.src = urls[page - 1];
    document.body.setAttribute('data-page', page);
  }
  window.webCourseware = {
    pageListRes: function (list) {
      note('pageListRes', [list]);
      urls = (list && list.page_urls) || [];
      page = clampPage(list.current_page);
      step = Math.max(0, Math.floor(list.current_step) || 0);
      inner = Math.max(0, Math.floor(list.question_index) || 0);
      show();
    },
    gotoSlide: function (n) { note('gotoSlide', Array.prototype.slice.call(arguments)); page = clampPage(n); step = 0; show(); },
    nextSlide: function () { note('nextSlide', []); if (page < urls.length) { ++page; step = 0; show(); } },
    prevSlide: function () { note('prevSlide', []); if (page > 1) { --page; step = 0; show(); } },
    innerGotoIndex: function (i) { note('innerGotoIndex', Array.prototype.slice.call(arguments)); inner = i; }
  };
  document.getElementById('step').addEventListener('click', function () {
    if (step < steps - 1) { ++step; loadStep(); }
  });
  document.getElementById('submit').addEventListener('click', function () { msg('reactive_submit_answer', {}); });
  msg('reactive_page_list_req', {});
})();
</script></body></html>
"""

REACTIVE_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>%(name)s</title>
<style>
body { margin: 0; padding: 40px 56px; font-family: sans-serif; background: #fffdf6; color: #3b3b3b; }
h1 { margin: 0 0 8px; font-size: 44px; color: #00806e; }
p { margin: 0 0 28px; font-size: 20px; color: #8a8a8a; }
li { margin-bottom: 16px; font-size: 30px; }
</style></head>
<body data-steps="%(steps)d" data-question="%(question)s">
<h1>%(courseware)s</h1><p>page %(page)d / %(count)d &middot; %(name)s</p>
<ol>%(questions)s</ol>
</body></html>
"""


def _script_json(value):
    return json.dumps(value).replace("</", "<\\/")


def viewer_page(ppt, steps):
    model = {"id": ppt["ppt_id"], "count": int(ppt["page_num"]), "steps": steps,
             "width": int(ppt.get("original_width") or 0), "height": int(ppt.get("original_height") or 0)}
    return VIEWER % {"title": html.escape(ppt.get("ppt_name", "")), "model": _script_json(model),
                     "common": COMMON_SCRIPT}


def frames_page():
    return FRAMES % {"common": COMMON_SCRIPT}


def reactive_page(courseware, index):
    page = courseware["page_list"][index]
    questions = page.get("courseware_questions", [])
    items = "".join("<li>%s question</li>" % html.escape(q.get("question_type", "")) for q in questions)
    return REACTIVE_PAGE % {"name": html.escape(page.get("page_name", "")), "steps": 1 + len(questions),
                            "question": "true" if questions else "false",
                            "courseware": html.escape(courseware.get("courseware_name", "")),
                            "page": index + 1, "count": int(courseware.get("page_count", 0)),
                            "questions": items}
