"""The web pages of the HTTPS side: the schedule page, the temporary-classroom page, avatars.

  GET /pages/schedule?auth_token=..     the lessons of the token's person (the token as the client
                                        makes it: accounts.auth_token_account); 401 without a valid one
  GET /pages/temp-classroom?session_id=..&type=..   the temporary classroom of a session that
                                        /i/session/get issued; 404 for any other
  GET /avatar/<uid>.png                 the picture of a person or of a member of a lesson's room (avatars.py)

The pages talk to the program through the bridge object window.__tavoraNative: "enter" sends
{"msgType": "enterLive", "data": <join data signed by the service>}, "prepare" sends
{"msgType": "prepare4Live", "data": {"live_id": ...}}. Every click is logged as a "page_click"
event by the page itself (a beacon to /pages/click), so a test sees what the page did.
"""

import html
import json
import time

from aiohttp import web

from . import avatars


PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>%(title)s</title>
<style>
body { margin: 0; font-family: sans-serif; background: #f3f7fa; color: #25475c; }
h1 { font-size: 22px; margin: 24px 32px 8px; }
p.who { margin: 0 32px 16px; color: #5b7a8c; }
ul { list-style: none; margin: 0 32px; padding: 0; }
li { background: #fff; border-radius: 10px; margin-bottom: 12px; padding: 16px 20px; display: flex;
     align-items: center; box-shadow: 0 1px 3px rgba(0,0,0,.12); }
li .course { flex: 1; }
li .course b { display: block; font-size: 17px; margin-bottom: 4px; }
li .course span { font-size: 13px; color: #6c8796; }
button { border: 0; border-radius: 16px; padding: 8px 20px; margin-left: 10px; font-size: 14px; cursor: pointer; }
button.enter { background: #ff8a1f; color: #fff; }
button.prepare { background: #dfeef3; color: #00807a; }
p.empty { margin: 0 32px; color: #6c8796; }
</style></head>
<body>
<h1>%(title)s</h1>
<p class="who">%(who)s</p>
%(body)s
<script>
(function () {
  'use strict';
  var lessons = %(lessons)s;
  function send(type, data) {
    var message = JSON.stringify({ msgType: type, data: data });
    navigator.sendBeacon('/pages/click', message);
    if (window.__tavoraNative)
      window.__tavoraNative.sendMessage(message);
  }
  document.querySelectorAll('button').forEach(function (button) {
    button.addEventListener('click', function () {
      var lesson = lessons[Number(button.getAttribute('data-index'))];
      if (button.className === 'enter')
        send('enterLive', lesson.join);
      else
        send('prepare4Live', { live_id: lesson.join.live_id });
    });
  });
})();
</script>
</body></html>
"""


class Pages:
    def __init__(self, side):
        self.side = side
        self.lessons = {}     # uid (text) -> [{"live_id", "course_name", "begin_time", "prepare"}]; none: the room's
        self.sessions = {}    # session id -> the /i/session/get fields it was issued for

    # -- what the pages show -----------------------------------------------------------

    def lessons_of(self, uid):
        if str(uid) in self.lessons:
            return self.lessons[str(uid)]
        room = self.side.room
        return [{"live_id": room.live_id, "course_name": room.course_name, "begin_time": room.begin_time,
                 "prepare": True}]

    def join_data(self, person, lesson, user_type, room_index=1):
        keys = self.side.accounts.keys
        join = {"live_id": lesson["live_id"], "app_id": keys.get(0, ""), "avatar_url": person.get("avatar", ""),
                "nickname": person.get("realName", ""), "room_index": room_index,
                "timestamp": int(time.time() * 1000), "user_id": str(person.get("uid", "")),
                "user_type": user_type}
        from .https_side import sign
        join["sign"] = sign({k: str(v) for k, v in join.items()}, keys.get(1, ""))
        return join

    def render(self, title, who, lessons, joins):
        if lessons:
            items = []
            for i, lesson in enumerate(lessons):
                begin = time.strftime("%Y-%m-%d %H:%M", time.localtime(int(lesson.get("begin_time", 0)) / 1000))
                buttons = '<button class="enter" data-index="%d">enter</button>' % i
                if lesson.get("prepare"):
                    buttons = '<button class="prepare" data-index="%d">prepare</button>' % i + buttons
                items.append('<li><div class="course"><b>%s</b><span>%s &middot; %s</span></div>%s</li>'
                             % (html.escape(lesson["course_name"]), html.escape(lesson["live_id"]), begin, buttons))
            body = "<ul>%s</ul>" % "".join(items)
        else:
            body = '<p class="empty">No lessons.</p>'
        script_lessons = json.dumps([{"join": j} for j in joins]).replace("</", "<\\/")
        text = PAGE % {"title": html.escape(title), "who": html.escape(who), "body": body, "lessons": script_lessons}
        return web.Response(text=text, content_type="text/html", charset="utf-8")

    # -- the routes --------------------------------------------------------------------

    def schedule(self, request, params):
        token = params.get("auth_token", "")
        found = self.side.accounts.auth_token_person(token)
        if found is None:
            self.side.events.add("page_refused", path=request.path, reason="auth_token")
            return web.Response(status=401, text="<!DOCTYPE html><p>Please sign in again.</p>",
                                content_type="text/html", charset="utf-8")
        account, person, app_id = found
        user_type = 1 if app_id == "qt_stu" else 3
        lessons = self.lessons_of(person["uid"])
        joins = [self.join_data(person, lesson, user_type) for lesson in lessons]
        self.side.events.add("page_served", path=request.path, uid=str(person["uid"]),
                             lessons=[l["live_id"] for l in lessons])
        return self.render("My lessons", person.get("realName", ""), lessons, joins)

    def note_session(self, session_id, params):
        self.sessions[session_id] = dict(params)

    def temp_classroom(self, request, params):
        session = self.sessions.get(params.get("session_id", ""))
        if session is None:
            self.side.events.add("page_refused", path=request.path, reason="session_id")
            return web.Response(status=404, text="<!DOCTYPE html><p>This classroom is gone.</p>",
                                content_type="text/html", charset="utf-8")
        person = {"uid": session.get("user_id", ""), "realName": session.get("nickname", ""),
                  "avatar": session.get("avatar_url", "")}
        try:
            user_type = int(session.get("user_type", "3"))
        except ValueError:
            user_type = 3
        room = self.side.room
        lesson = {"live_id": room.live_id, "course_name": "Temporary classroom", "begin_time": int(time.time() * 1000)}
        self.side.events.add("page_served", path=request.path, uid=person["uid"], lessons=[room.live_id])
        return self.render("Temporary classroom", person["realName"], [lesson],
                           [self.join_data(person, lesson, user_type)])

    def click(self, request, body):
        try:
            message = json.loads(body)
        except ValueError:
            message = {}
        self.side.events.add("page_click", msg_type=message.get("msgType", ""), data=message.get("data"))
        return web.Response(status=204)

    def avatar(self, request):
        """The picture of an account's person or of a room member (avatars.py); 404 for anybody else."""
        name = request.path.rsplit("/", 1)[-1]
        uid = name[:-4] if name.endswith(".png") else ""
        member = any(uid in classroom.room.members for classroom in self.side.lessons.all())
        if not uid or (uid not in self.side.accounts.known_uids() and not member):
            return web.Response(status=404, text="no such person")
        return web.Response(body=avatars.picture(uid), content_type="image/png")
