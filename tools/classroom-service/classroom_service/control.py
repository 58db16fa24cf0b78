"""The control server: one JSON object a line in, one JSON object a line out.

Every request has "cmd"; every answer has "ok" and, when it is false, "error".

  status                                  sessions, listening state, settings
  set       {settings...}                 join_code, join_msg, groups, pong_user_size, answer_pings, compress
  room                                    the room: lesson, members, live state, stage, privileges, media,
                                          and the fields of every family's state
  set_room  {fields...}                   change the room's lesson data or live state (Room.SETTABLE) or
                                          a field a family owns (its `settable`)
  lessons                                 the live ids of the rooms: the default room's first

The message server keeps one room a lesson: a join goes into the room of its live id (made
when new, with the default room's lesson data under that live id), a re-join into the room of
its token, and a room's broadcasts reach its own sessions only. "room", "set_room", "as_user"
and the families' commands take "lesson" (a live id) for another room than the default one;
set_room of a lesson with class_type 2 or 3 and no times puts it around the present.
With --keys-file a join whose "sign" is not the HMAC-SHA256 (key 1) of its other fields,
sorted by key as key=value joined by "&", is refused with code 401, "sign mismatch".
  events    since, where                  events from seq `since` whose fields equal `where`
  wait      where, count, since, timeout_ms   blocks until `count` such events exist ("found" tells)
  push      msg_type, message, code, msg, msg_no, to_user, from_user, extended_fields, compress, session
                                          a ResponsePackage (message: JSON of ResponseMessage)
  kick      user_id, reason, d (hex, replaces the Kick), close, session
  send_cmd  tp, d (hex), ct, compress, session
  send_free tp, d (hex), ct, compress, session
  flood     tp, d (hex), count, session      `count` copies of one command frame in one write
  raw       hex, session                  bytes as they are
  as_user   user_id, msg_type, message    a request as a member in the room sends it (message: JSON of
                                          RequestMessage), answered by its family as a client's request;
                                          what goes to that member is logged only ("sent", "played")
  drop      mode ("close" or "reset"), session
  stall     on                            stop (or resume) reading and answering
  listen    on                            close (or reopen) the listening socket
  quit

The families add commands of their own (marked @command in classroom_service/families/):
"enter" and "leave" (user_id) move a member the service plays into or out of the room;
classroom-service --help lists them all.

Events (the "events" and "wait" commands): "request" for every request package a client sent,
with its header (msg_type, msg_type_name, msg_no, from_user, to_user, ...), the token, the
member set ("member"), the decoded body ("body"), the body's bytes as hex ("body_hex") and
the whole frame's ("hex"); "sent" for every frame the service wrote ("played": to a member it
plays; "withheld" instead of "hex": the frame carries a credential); "played" for a request run
by "as_user"; "connect", "disconnect", "cmd", "free" and
the like for the rest.

Modules with control commands of their own (the RTC room's, rtc_control.py; the HTTPS side's, https_control.py;
the courseware hosts', courseware_side.py) are in `extensions`.
"""

import asyncio
import json

from google.protobuf import json_format

# Fields that name a member: a user id typed as a number (classroom-ctl sends 2001 as JSON's
# number) is the member's id text all the same.
USER_ID_FIELDS = ("user_id", "to_user", "from_user")


def with_user_ids_as_text(request):
    """The request with every member-naming field that came as a whole number made text."""
    return {key: str(value) if key in USER_ID_FIELDS and isinstance(value, int) and not isinstance(value, bool)
            else value for key, value in request.items()}


class ControlServer:
    def __init__(self, message_server, events, host="127.0.0.1", classroom=None, lessons=None):
        self.server = message_server
        self.classroom = classroom
        self.lessons = lessons
        self.events = events
        self.host = host
        self.port = 0
        self._listener = None
        self.finished = asyncio.Event()
        self.extensions = []

    async def start(self, port=0):
        self._listener = await asyncio.start_server(self._serve, self.host, port, reuse_address=True)
        self.port = self._listener.sockets[0].getsockname()[1]
        return self.port

    async def _serve(self, reader, writer):
        try:
            while True:
                line = await reader.readline()
                if not line:
                    break
                try:
                    request = json.loads(line)
                    answer = await self.handle(request)
                    answer["ok"] = True
                except Exception as error:  # the test learns what it asked wrong
                    answer = {"ok": False, "error": "%s: %s" % (type(error).__name__, error)}
                writer.write(json.dumps(answer).encode() + b"\n")
                await writer.drain()
        except (ConnectionError, OSError):
            pass
        finally:
            writer.close()

    async def handle(self, request):
        request = with_user_ids_as_text(request)
        cmd = request.get("cmd")
        handler = getattr(self, "cmd_" + str(cmd), None)
        if handler is None and self.classroom is not None:
            handler = self._classroom(request).commands.get(cmd)
        for extension in self.extensions:
            handler = handler or getattr(extension, "cmd_" + str(cmd), None)
        if handler is None:
            raise ValueError("unknown cmd %r" % cmd)
        result = handler(request)
        if asyncio.iscoroutine(result):
            result = await result
        return result or {}

    # -- commands ---------------------------------------------------------------------

    def cmd_status(self, request):
        return {
            "message_port": self.server.port,
            "listening": self.server.listening,
            "sessions": [{"session": s.number, "peer": s.peer, "joined": s.joined, "user_id": s.user_id}
                         for s in self.server.sessions.values()],
            "settings": self.server.settings.as_dict(),
            "next_seq": self.events.next_seq,
        }

    def cmd_set(self, request):
        self.server.settings.update({k: v for k, v in request.items() if k != "cmd"})
        return {"settings": self.server.settings.as_dict()}

    def _classroom(self, request=None):
        """The room a request names by "lesson" (a live id; made when new), else the default room."""
        if self.classroom is None:
            raise LookupError("the service runs without a room")
        lesson = (request or {}).get("lesson")
        if lesson and self.lessons is not None:
            return self.lessons.classroom(str(lesson))
        return self.classroom

    def cmd_room(self, request):
        return {"room": self._classroom(request).as_dict()}

    def cmd_set_room(self, request):
        values = {k: v for k, v in request.items() if k not in ("cmd", "lesson")}
        if request.get("lesson") and self.lessons is not None:
            classroom = self.lessons.configure(str(request["lesson"]), values)
        else:
            classroom = self._classroom(request)
            classroom.update(values)
        return {"room": classroom.as_dict()}

    def cmd_lessons(self, request):
        return {"lessons": [c.room.live_id for c in self.lessons.all()] if self.lessons else []}

    def cmd_events(self, request):
        return {"events": self.events.query(int(request.get("since", 0)), request.get("where")),
                "next_seq": self.events.next_seq}

    async def cmd_wait(self, request):
        found, complete = await self.events.wait(request.get("where"), int(request.get("count", 1)),
                                                 int(request.get("since", 0)),
                                                 int(request.get("timeout_ms", 10000)))
        return {"events": found, "found": complete}

    def _sessions(self, request):
        sessions = self.server.select(request.get("session"))
        if not sessions:
            raise LookupError("no client is connected")
        return sessions

    def cmd_push(self, request):
        package = self.server.build_push(request)
        frames = [self.server.send_package(s, package, request.get("compress")).hex()
                  for s in self._sessions(request)]
        return {"frames": frames}

    def cmd_kick(self, request):
        kodec = self.server.schema.kodec
        if "d" in request:
            d = bytes.fromhex(request["d"])
        else:
            d = kodec.Cmd.Kick(userId=request.get("user_id", ""), reason=request.get("reason", "")).SerializeToString()
        sessions = self._sessions(request)
        frames = [self.server.send_cmd(s, kodec.Cmd.KICK, d).hex() for s in sessions]
        if request.get("close"):
            for s in sessions:
                s.close()
        return {"frames": frames}

    def cmd_send_cmd(self, request):
        d = bytes.fromhex(request.get("d", ""))
        frames = [self.server.send_cmd(s, int(request["tp"]), d, request.get("ct"),
                                       bool(request.get("compress", False))).hex()
                  for s in self._sessions(request)]
        return {"frames": frames}

    def cmd_send_free(self, request):
        d = bytes.fromhex(request.get("d", ""))
        frames = [self.server.send_free(s, int(request["tp"]), d, request.get("ct"),
                                        bool(request.get("compress", False))).hex()
                  for s in self._sessions(request)]
        return {"frames": frames}

    def cmd_flood(self, request):
        d = bytes.fromhex(request.get("d", ""))
        count = int(request["count"])
        sizes = [len(self.server.send_cmd_flood(s, int(request["tp"]), d, count)) for s in self._sessions(request)]
        return {"bytes": sizes}

    def cmd_as_user(self, request):
        body = self.server.schema.logical.RequestMessage()
        if request.get("message"):
            json_format.ParseDict(request["message"], body)
        self._classroom(request).play(request["user_id"], int(request["msg_type"]), body)
        return {}

    def cmd_raw(self, request):
        data = bytes.fromhex(request["hex"])
        for s in self._sessions(request):
            self.server.send_raw(s, data)
        return {}

    def cmd_drop(self, request):
        self.server.drop(request.get("session"), request.get("mode", "close"))
        return {}

    def cmd_stall(self, request):
        self.server.set_stalled(bool(request.get("on", True)))
        return {}

    async def cmd_listen(self, request):
        await self.server.set_listening(bool(request.get("on", True)))
        return {"listening": self.server.listening, "message_port": self.server.port}

    def cmd_quit(self, request):
        self.finished.set()
        return {}
