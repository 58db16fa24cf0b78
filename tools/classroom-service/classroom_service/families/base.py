"""The frame of the protocol families: what a family module declares, and the one table it fills.

A family is a subclass of `Family` marked `@register`. In it:
  - a request handler is a method marked `@handles("CHAT_REQ", "STUDENT_CHAT_REQ")` (the request
    types by their schema names), called as handler(session, package, request);
  - a control-port command is a method marked `@command("enter")`, called with the request's
    JSON object and returning a JSON object (or None);
  - `settable` names the state fields it owns that the control commands "room" and "set_room"
    show and set (its own attributes), beside the room's;
  - `on_joined(session)` hears of a session that joined the room (its join answered with 0);
  - `on_left(session)` hears of a session whose stay ends;
  - `on_free(session, free)` hears of every free frame (kodec.Free) a session sends;
  - `on_rejoined(session)` hears of a session whose re-join was accepted (after its answer).
`Classroom` makes one object of every registered family over one room and fills the message
server's table of request handlers from them; a request type claimed twice stops the service
at start, so that two families never answer one type.
"""

import asyncio
import copy
import time

from google.protobuf import json_format

from ..events import now_ms
from ..room import Room

# Teacher-side operations; a student's session is refused them.
REFUSED_CODE = 403
REFUSED_MSG = "only the teacher or an assistant may do this"

# The registered family classes, in the order their modules were imported.
FAMILIES = []


def register(cls):
    """Class decorator: the family takes part in every service started from now on."""
    if cls not in FAMILIES:
        FAMILIES.append(cls)
    return cls


def handles(*type_names):
    """Method decorator: the method answers requests of these types."""
    def mark(method):
        method.handles = type_names
        return method
    return mark


def command(name):
    """Method decorator: the method serves the control-port command of this name."""
    def mark(method):
        method.command = name
        return method
    return mark


class PlayedSession:
    """A member whom the control port plays: its requests run through the families as a
    connected client's do; what is sent to it goes nowhere (logged as "sent" with "played")."""

    class _Nowhere:
        def write(self, data):
            pass

    played = True
    closing = False

    def __init__(self, user_id):
        self.number = 0
        self.user_id = user_id
        self.joined = True
        self.token = ""
        self.writer = self._Nowhere()


def answer_to(server, session, package, code=0, msg=""):
    """The answer to a request (see Family.answer)."""
    answer = server.response(package.head_frame.msg_type + 1, package.head_frame.msg_no, session.user_id, code, msg)
    for key, value in package.head_frame.extended_fields.items():
        answer.head_frame.extended_fields[key] = value
    return answer


def declarations(family_class):
    """(attribute name, request type names, command name or None) of each marked method."""
    for attribute in sorted(dir(family_class)):
        method = getattr(family_class, attribute)
        types, name = getattr(method, "handles", ()), getattr(method, "command", None)
        if types or name:
            yield attribute, types, name


class Family:
    """Base of the family classes: the room, the server and the answer helpers they share."""

    name = ""
    settable = ()

    def __init__(self, classroom):
        self.classroom = classroom
        self.server = classroom.server
        self.schema = classroom.server.schema
        self.room = classroom.room

    # -- what the frame calls ---------------------------------------------------------

    def on_joined(self, session):
        """The session joined the room; the join's answer and announcement are out."""

    def on_left(self, session):
        """The session ended its stay (the leave command or a lost connection)."""

    def on_free(self, session, free):
        """The session sent a free frame (a kodec.Free)."""

    def on_rejoined(self, session):
        """The session is back in the room: its re-join was accepted and answered."""

    def state(self):
        return {key: getattr(self, key) for key in self.settable}

    def update(self, values):
        for key, value in values.items():
            setattr(self, key, value)

    # -- helpers ----------------------------------------------------------------------

    def server_now_ms(self):
        """The service's own clock in ms since the epoch: the machine's moved by the setting
        clock_offset_ms, so that a test can play a server whose clock is not the client's."""
        return now_ms() + float(self.server.settings.clock_offset_ms)

    def answer(self, session, package, code=0, msg=""):
        """The answer to a request: the next type, its message number, to the requester, with the
        request's extended fields (a web page's "window_id" routes the answer back to the page)."""
        return answer_to(self.server, session, package, code, msg)

    def answer_and_broadcast(self, session, package, message, answer_member, broadcast_type, broadcast_member):
        """message as the answer's member answer_member to the requester, and as the member
        broadcast_member of a broadcast of broadcast_type to the others of the room."""
        answer = self.answer(session, package)
        getattr(answer.logical_frame, answer_member).CopyFrom(message)
        self.server.send_package(session, answer)
        notice = self.notice(broadcast_type, session.user_id)
        getattr(notice.logical_frame, broadcast_member).CopyFrom(message)
        self.server.broadcast(notice, exclude=session)

    def notice(self, msg_type, from_user=""):
        """A broadcast or peer-to-peer package of the type, sent in the name of from_user."""
        package = self.server.response(msg_type)
        package.head_frame.msg_from_user_id = from_user
        return package

    def is_staff(self, session):
        member = self.room.members.get(session.user_id)
        return member is not None and member.user_type in (2, 3)

    def send_to_staff(self, package):
        """To the joined sessions of the teacher and the assistants."""
        for session in list(self.server.sessions.values()):
            if session.joined and not session.closing and self.is_staff(session):
                self.server.send_package(session, package)

    def in_room(self):
        """The members in the room now, in the room's order: the connected clients' users and
        the members the control port plays who are present."""
        return self.classroom.in_room()

    def played_students(self):
        """The students in the room whom no client plays: those the service answers for."""
        connected = {s.user_id for s in self.server.sessions.values() if s.joined and not s.closing}
        return [m for m in self.in_room() if m.user_type == 1 and m.user_id not in connected]

    @staticmethod
    def later(delay_ms, action):
        """Runs action on the service's loop delay_ms from now."""
        return asyncio.get_running_loop().call_later(delay_ms / 1000.0, action)

    def refuse(self, session, package, code, msg):
        """An error answer to the request."""
        self.server.send_package(session, self.answer(session, package, code, msg))

    def refuse_unless_staff(self, session, package):
        """True, after an error answer, when the requester is no teacher or assistant."""
        if self.is_staff(session):
            return False
        self.server.send_package(session, self.answer(session, package, REFUSED_CODE, REFUSED_MSG))
        return True

    def play_filled(self, user_id, type_name, fill):
        """Runs a request of the type as the member user_id sends it, its RequestMessage filled by
        fill(request): the students the service plays."""
        request = self.schema.logical.RequestMessage()
        fill(request)
        self.classroom.play(user_id, self.schema.msg_type.MsgType.Value(type_name), request)

    def play(self, user_id, type_name, message):
        """Runs a request of the type (its schema name), given as the JSON of a RequestMessage, as
        the member user_id sends it: the control commands that play a student."""
        request = self.schema.logical.RequestMessage()
        json_format.ParseDict(message, request)
        self.classroom.play(user_id, self.schema.msg_type.MsgType.Value(type_name), request)


class RoomServer:
    """The message server as one room's families see it: its sessions are the room's, its
    broadcasts and messages to a user stay inside the room, and it holds the room's own table of
    request handlers; everything else is the message server's."""

    def __init__(self, server):
        self._server = server
        self.request_handlers = {}
        self.page_request_handler = None
        self.on_left = None
        self.on_free = None
        self.online_count = lambda: 0

    def __getattr__(self, name):
        return getattr(self._server, name)

    @property
    def sessions(self):
        return {number: session for number, session in self._server.sessions.items()
                if self._server.room_of(session) is self}

    def broadcast(self, package, exclude=None):
        """To every joined session of the room but `exclude`."""
        for session in list(self.sessions.values()):
            if session.joined and session is not exclude and not session.closing:
                self._server.send_package(session, package)

    def send_to_user(self, user_id, package):
        """To the room's joined sessions of one user; nobody when the user is not connected."""
        for session in list(self.sessions.values()):
            if session.joined and session.user_id == user_id and not session.closing:
                self._server.send_package(session, package)


class Classroom:
    """Every registered family over one room, installed into one message server as a room of its own."""

    def __init__(self, server, room=None):
        self.message_server = server
        self.server = RoomServer(server)
        if server.default_room is None:
            server.default_room = self.server
        self.room = room or Room()
        self.families = [cls(self) for cls in FAMILIES]
        self.commands = {}
        self._owners = {}  # a settable field -> the family that owns it
        table = {}
        msg_type = server.schema.msg_type
        for family in self.families:
            for attribute, type_names, name in declarations(type(family)):
                method = getattr(family, attribute)
                for type_name in type_names:
                    number = msg_type.MsgType.Value(type_name)
                    if number in table:
                        raise ValueError("%s is answered by two families (%s)" % (type_name, family.name))
                    table[number] = method
                if name:
                    if name in self.commands:
                        raise ValueError("control command %s is served twice (%s)" % (name, family.name))
                    self.commands[name] = method
            for key in family.settable:
                if key in self._owners or key in Room.SETTABLE:
                    raise ValueError("room field %s is owned twice (%s)" % (key, family.name))
                self._owners[key] = family
        self.server.request_handlers.update(table)
        self.server.page_request_handler = self._on_page_request
        self.server.on_left = self._on_left
        self.server.on_free = self._on_free
        self.server.online_count = lambda: len(self.in_room())

    def in_room(self):
        """The members in the room now, in the room's order: the connected clients' users and
        the members the control port plays who are present."""
        joined = {s.user_id for s in self.server.sessions.values() if s.joined and not s.closing}
        return [m for m in self.room.members.values() if m.user_id in joined or m.user_id in self.room.present]

    def family(self, cls):
        """The room's family of the class."""
        return next(f for f in self.families if isinstance(f, cls))

    def joined(self, session):
        """The room family's word that the session joined: every family hears it."""
        for family in self.families:
            family.on_joined(session)

    def _on_left(self, session):
        for family in self.families:
            family.on_left(session)

    def _on_free(self, session, free):
        for family in self.families:
            family.on_free(session, free)

    def rejoined(self, session):
        """Tells every family that the session's re-join was accepted (the room family calls it)."""
        for family in self.families:
            family.on_rejoined(session)

    def _on_page_request(self, session, package, request):
        """A web page's request that no family answers (its header carries "window_id"): an
        empty answer that goes back to the page."""
        self.server.send_package(session, answer_to(self.server, session, package))

    # -- the control port's view ------------------------------------------------------

    def as_dict(self):
        data = self.room.as_dict()
        for family in self.families:
            data.update(family.state())
        return data

    def update(self, values):
        for key in values:
            if key not in Room.SETTABLE and key not in self._owners:
                raise KeyError("unknown room field %s" % key)
        for key, value in values.items():
            if key in Room.SETTABLE:
                self.room.update({key: value})
            else:
                self._owners[key].update({key: value})

    def play(self, user_id, msg_type, request):
        """Runs a request as the member user_id, in the room, sends it: through the family that
        answers its type, as a connected client's request."""
        if user_id not in self.room.present:
            raise LookupError("%s is not in the room (enter first)" % user_id)
        handler = self.server.request_handlers.get(msg_type)
        if handler is None:
            raise LookupError("no family answers message type %d" % msg_type)
        package = self.server.schema.logical.RequestPackage()
        package.head_frame.msg_type = msg_type
        package.head_frame.msg_from_user_id = user_id
        package.logical_frame = request.SerializeToString()
        self.server.events.add("played", user_id=user_id, msg_type=msg_type,
                               msg_type_name=self.server.schema.msg_type_name(msg_type))
        session = PlayedSession(user_id)
        session.room_server = self.server
        handler(session, package, request)


class Lessons:
    """The rooms of the message server, one a lesson: the default room (the first lesson), and a
    room for every other live id that a join names or the control port sets ("lesson")."""

    def __init__(self, server, default):
        self.server = server
        self.default = default
        self.rooms = {}
        # What every room gets, the default one and each one made later (every_room).
        self._setups = []
        server.choose_room = lambda live_id: self.classroom(live_id).server
        server.choose_room_by_token = self._by_token

    def every_room(self, setup):
        """Runs setup(classroom) on every room there is and on every room made from now on: the
        sides that serve a room's addresses (courseware, pictures, avatars) point each lesson at
        themselves, not only the first."""
        self._setups.append(setup)
        for classroom in self.all():
            setup(classroom)

    def classroom(self, live_id=None):
        """The lesson's room; made on first use, its lesson data the default's with this live id.
        A lesson of class type 2 or 3 runs around the present unless its times are set."""
        if not live_id or live_id == self.default.room.live_id:
            return self.default
        classroom = self.rooms.get(live_id)
        if classroom is None:
            room = Room()
            # The first room's lesson data (its pictures' and courseware's addresses among them);
            # the live state starts anew.
            for key in Room.SETTABLE:
                if key not in ("live_id", "live_status", "count_down", "present"):
                    setattr(room, key, copy.deepcopy(getattr(self.default.room, key)))
            room.live_id = live_id
            room.set_avatar_base(self.default.room.avatar_base)
            classroom = Classroom(self.server, room)
            classroom.update({k: v for k, v in self.default.as_dict().items()
                              if k in ("students_answer_after_ms",)})
            self.rooms[live_id] = classroom
            for setup in self._setups:
                setup(classroom)
        return classroom

    def configure(self, live_id, values):
        """set_room for one lesson: a class type of 2 or 3 given without times puts the lesson
        around the present (begun 5 minutes ago, 40 minutes to go)."""
        classroom = self.classroom(live_id)
        values = dict(values)
        if int(values.get("class_type", 0)) in (2, 3) and "begin_time" not in values and "end_time" not in values:
            now = int(time.time() * 1000)
            values["begin_time"] = now - 5 * 60 * 1000
            values["end_time"] = now + 40 * 60 * 1000
        classroom.update(values)
        return classroom

    def all(self):
        return [self.default] + list(self.rooms.values())

    def by_token(self, token):
        """The room that gave the message token, or None."""
        return next((c for c in self.all() if token and token in c.room.tokens), None)

    def _by_token(self, token):
        classroom = self.by_token(token)
        return classroom.server if classroom else None
