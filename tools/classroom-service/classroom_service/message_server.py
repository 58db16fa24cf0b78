"""The message server: the framed TCP connection of the client; the protocol families answer on it."""

import asyncio
import datetime
import socket
import struct

from google.protobuf import json_format
from google.protobuf.message import DecodeError

from . import framing

# Frames up to this size are logged with their bytes, so that a test can compare them.
LOGGED_FRAME_BYTES = 64 * 1024


class Settings:
    """How the server answers; the control server changes these while it runs."""

    def __init__(self):
        self.join_code = 0          # result code of join-room and re-join answers
        self.join_msg = "refused"   # their text when the code is not 0
        self.groups = [1, 2]        # the groups of a join-room answer
        self.pong_user_size = None  # None: the members in the room (online_count)
        self.answer_pings = True
        self.compress = "auto"      # responses: "auto" (above 65 bytes), "always", "never"
        self.clock_offset_ms = 0    # the service's clock ahead of the machine's (negative: behind)

    def update(self, values):
        for key, value in values.items():
            if not hasattr(self, key):
                raise KeyError("unknown setting %s" % key)
            setattr(self, key, value)

    def as_dict(self):
        return dict(vars(self))


class Session:
    def __init__(self, number, reader, writer):
        self.number = number
        self.reader = reader
        self.writer = writer
        self.cutter = framing.FrameCutter()
        self.joined = False
        self.user_id = ""
        self.token = "token-%d" % number
        self.closing = False
        self.closed = asyncio.Event()  # wakes the session's loop, stalled or not

    def close(self, reset=False):
        self.closing = True
        self.closed.set()
        if reset:
            sock = self.writer.get_extra_info("socket")
            if sock is not None:
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.writer.transport.abort()
        else:
            self.writer.close()

    @property
    def peer(self):
        peer = self.writer.get_extra_info("peername")
        return "%s:%d" % (peer[0], peer[1]) if peer else ""


class MessageServer:
    def __init__(self, schema, events, host="127.0.0.1"):
        self.schema = schema
        self.events = events
        self.host = host
        self.port = 0
        self.settings = Settings()
        self.sessions = {}
        self._server = None
        self._next_session = 1
        self._running = asyncio.Event()  # cleared while stalled
        self._running.set()
        # Request handlers by message type, handler(session, package, request): the table
        # that the protocol families fill (families.Classroom), one family a type.
        self.request_handlers = {}
        # For a request that no handler takes and whose header carries "window_id": a web
        # page's request that the client passed on.
        self.page_request_handler = None
        # Called with a session whose stay ends: the leave command or a lost connection.
        self.on_left = None
        # The online count the pongs carry: the classroom counts its members in the room (the
        # connected clients and the members the control port plays); without one, the joined sessions.
        self.online_count = lambda: sum(1 for s in self.sessions.values() if s.joined)
        # Called with a session and each free frame (kodec.Free) it sends.
        self.on_free = None
        # The rooms, one a lesson (families.Lessons): a session belongs to the room its join chose
        # (by the join's live id; a re-join by its token), before that to the default room. Each
        # room answers its sessions with its own table and keeps its broadcasts among them.
        self.default_room = None
        self.choose_room = None           # live id -> a room's server view
        self.choose_room_by_token = None  # token -> a room's server view, or None
        # The signing key of the join data (keys.ini's index 1); a join whose sign is not the
        # HMAC-SHA256 of its fields under it is refused. None: signs are not checked.
        self.join_sign_key = None

    # -- listening --------------------------------------------------------------------

    async def start(self, port=0):
        self._server = await asyncio.start_server(self._serve, self.host, port, reuse_address=True)
        self.port = self._server.sockets[0].getsockname()[1]
        return self.port

    @property
    def listening(self):
        return self._server is not None

    async def set_listening(self, on):
        """Closes or reopens the listening socket on the same port; connections stay."""
        if on and not self._server:
            await self.start(self.port)
        elif not on and self._server:
            self._server.close()
            self._server = None
        self.events.add("listen", on=bool(on))

    def set_stalled(self, on):
        """While stalled nothing is read or answered; what arrives waits in the buffers."""
        if on:
            self._running.clear()
        else:
            self._running.set()
        self.events.add("stall", on=bool(on))

    # -- connections ------------------------------------------------------------------

    async def _serve(self, reader, writer):
        session = Session(self._next_session, reader, writer)
        self._next_session += 1
        self.sessions[session.number] = session
        self.events.add("connect", session=session.number, peer=session.peer)
        try:
            while not session.closing:
                await self._until_running(session)
                if session.closing:
                    break
                data = await reader.read(65536)
                if not data:
                    break
                await self._until_running(session)
                if session.closing:
                    break
                for frame in session.cutter.feed(data):
                    self._on_frame(session, frame)
                if session.cutter.error:
                    self.events.add("framing_error", session=session.number, error=session.cutter.error)
                    break
                await writer.drain()
        except (ConnectionError, OSError):
            pass
        except Exception as error:  # a fault of the service itself: visible to the test
            self.events.add("service_error", session=session.number, error="%s: %s" % (type(error).__name__, error))
            raise
        finally:
            self._leave(session)
            self.sessions.pop(session.number, None)
            writer.close()
            self.events.add("disconnect", session=session.number)

    async def _until_running(self, session):
        """Returns when the server is not stalled, or the session is being closed."""
        if self._running.is_set() or session.closing:
            return
        waiters = [asyncio.ensure_future(self._running.wait()), asyncio.ensure_future(session.closed.wait())]
        _, pending = await asyncio.wait(waiters, return_when=asyncio.FIRST_COMPLETED)
        for waiter in pending:
            waiter.cancel()

    def select(self, number=None):
        """One session by number, or every session when no number is given."""
        if number is None:
            return list(self.sessions.values())
        session = self.sessions.get(number)
        if not session:
            raise KeyError("no session %s" % number)
        return [session]

    def room_of(self, session):
        """The server view of the session's room: its join's, else the default room's (or the
        server itself when it runs without rooms)."""
        return getattr(session, "room_server", None) or self.default_room or self

    def _leave(self, session):
        room = self.room_of(session)
        if room.on_left:
            room.on_left(session)
        session.joined = False

    def drop(self, number=None, mode="close"):
        for session in self.select(number):
            session.close(reset=(mode == "reset"))
            self.events.add("drop", session=session.number, mode=mode)

    # -- sending ----------------------------------------------------------------------

    def send_raw(self, session, data, what="raw", withhold=False, **fields):
        """withhold: the bytes carry a credential; the event says they were withheld instead."""
        session.writer.write(data)
        event = {"session": session.number, "what": what, "length": len(data)}
        if getattr(session, "played", False):
            event["played"] = True
        if withhold:
            event["withheld"] = True
        elif len(data) <= LOGGED_FRAME_BYTES:
            event["hex"] = data.hex()
        event.update(fields)
        self.events.add("sent", **event)
        return data

    def _compress(self, body, compress):
        if compress is None:
            mode = self.settings.compress
            return mode == "always" or (mode == "auto" and len(body) > framing.COMPRESS_ABOVE)
        return bool(compress)

    def send_package(self, session, package, compress=None, withhold=False):
        body = package.SerializeToString()
        frame = framing.encode_frame(framing.KIND_PACKAGE, body, self._compress(body, compress))
        return self.send_raw(session, frame, "package", withhold=withhold, msg_type=package.head_frame.msg_type)

    def send_cmd(self, session, tp, d=b"", ct=None, compress=False):
        cmd = self.schema.kodec.Cmd(tp=tp, d=d, ct=ct if ct is not None else julian_day())
        frame = framing.encode_frame(framing.KIND_CMD, cmd.SerializeToString(), compress)
        return self.send_raw(session, frame, "cmd", tp=tp)

    def send_cmd_flood(self, session, tp, d, count):
        """`count` copies of one command frame written at once: a server that floods its client."""
        cmd = self.schema.kodec.Cmd(tp=tp, d=d, ct=julian_day())
        frame = framing.encode_frame(framing.KIND_CMD, cmd.SerializeToString(), False)
        return self.send_raw(session, frame * count, "flood", tp=tp, count=count)

    def send_free(self, session, tp, d=b"", ct=None, compress=False):
        free = self.schema.kodec.Free(tp=tp, d=d, ct=ct if ct is not None else julian_day())
        frame = framing.encode_frame(framing.KIND_FREE, free.SerializeToString(), compress)
        return self.send_raw(session, frame, "free", tp=tp)

    def broadcast(self, package, exclude=None):
        """To every joined session of the room but `exclude`."""
        for session in list(self.sessions.values()):
            if session.joined and session is not exclude and not session.closing:
                self.send_package(session, package)

    def send_to_user(self, user_id, package):
        """To the joined sessions of one user; nobody when the user is not connected."""
        for session in list(self.sessions.values()):
            if session.joined and session.user_id == user_id and not session.closing:
                self.send_package(session, package)

    def response(self, msg_type, msg_no="", to_user="", code=0, msg=""):
        package = self.schema.logical.ResponsePackage()
        package.head_frame.msg_type = msg_type
        package.head_frame.msg_no = msg_no
        package.head_frame.msg_to_user_id = to_user
        package.result_frame.code = code
        package.result_frame.msg = msg
        return package

    def build_push(self, request):
        """A response package from a test's description (message as JSON of ResponseMessage)."""
        package = self.response(int(request["msg_type"]), request.get("msg_no", ""), request.get("to_user", ""),
                                int(request.get("code", 0)), request.get("msg", ""))
        package.head_frame.msg_from_user_id = request.get("from_user", "")
        for key, value in (request.get("extended_fields") or {}).items():
            package.head_frame.extended_fields[key] = value
        if request.get("message"):
            json_format.ParseDict(request["message"], package.logical_frame)
        return package

    # -- receiving --------------------------------------------------------------------

    def _on_frame(self, session, frame):
        base = {"session": session.number, "kind": frame.kind, "compressed": frame.compressed,
                "length": len(frame.raw)}
        if len(frame.raw) <= LOGGED_FRAME_BYTES:
            base["hex"] = frame.raw.hex()
        try:
            body = frame.body()
        except framing.InflateError as error:
            self.events.add("bad_frame", error=str(error), **base)
            return
        if frame.kind == framing.KIND_PACKAGE:
            self._on_package(session, body, base)
        elif frame.kind == framing.KIND_CMD:
            self._on_cmd(session, body, base)
        elif frame.kind == framing.KIND_FREE:
            free = self.schema.kodec.Free()
            try:
                free.ParseFromString(body)
            except DecodeError as error:
                self.events.add("bad_frame", error=str(error), **base)
                return
            self.events.add("free", tp=free.tp, ct=free.ct, d=free.d.hex(), **base)
            room = self.room_of(session)
            if room.on_free:
                room.on_free(session, free)
        else:
            self.events.add("frame", **base)

    def _on_package(self, session, body, base):
        logical = self.schema.logical
        package = logical.RequestPackage()
        request = logical.RequestMessage()
        try:
            package.ParseFromString(body)
            request.ParseFromString(package.logical_frame)
        except Exception as error:  # a broken package is logged, the connection goes on
            self.events.add("bad_frame", error=str(error), **base)
            return
        head = package.head_frame
        client_info = None
        if head.HasField("client_info"):
            client_info = json_format.MessageToDict(head.client_info, preserving_proto_field_name=True)
        self.events.add(
            "request", msg_type=head.msg_type, msg_type_name=self.schema.msg_type_name(head.msg_type),
            msg_no=head.msg_no, from_user=head.msg_from_user_id, to_user=head.msg_to_user_id,
            device_type=head.device_type, version=head.version, ip=head.ip, client_info=client_info,
            extended_fields=dict(head.extended_fields), token=request.token,
            member=request.WhichOneof("msg_req") or "", body_hex=package.logical_frame.hex(),
            body=json_format.MessageToDict(request, preserving_proto_field_name=True, use_integers_for_enums=True),
            **base)
        type_name = self.schema.msg_type_name(head.msg_type)
        if type_name == "JOIN_ROOM_REQ" and self.choose_room:
            session.room_server = self.choose_room(request.join_room.live_id)
        elif type_name == "RE_JOIN_REQ" and self.choose_room_by_token:
            session.room_server = self.choose_room_by_token(request.token) or self.room_of(session)
        room = self.room_of(session)
        handler = room.request_handlers.get(head.msg_type)
        if handler is None and head.extended_fields.get("window_id"):
            handler = room.page_request_handler
        if handler:
            handler(session, package, request)

    def _on_cmd(self, session, body, base):
        kodec = self.schema.kodec
        cmd = kodec.Cmd()
        try:
            cmd.ParseFromString(body)
        except Exception as error:
            self.events.add("bad_frame", error=str(error), **base)
            return
        fields = {"tp": cmd.tp, "ct": cmd.ct, "d": cmd.d.hex()}
        if cmd.tp == kodec.Cmd.PING:
            ping = kodec.Cmd.Ping()
            try:
                ping.ParseFromString(cmd.d)
            except DecodeError as error:
                self.events.add("bad_frame", error=str(error), **base)
                return
            fields["group_id"] = ping.groupId
        self.events.add("cmd", **fields, **base)
        if cmd.tp == kodec.Cmd.PING and self.settings.answer_pings:
            size = self.settings.pong_user_size
            if size is None:
                size = self.room_of(session).online_count()
            pong = kodec.Cmd.Pong(userSize=int(size))
            self.send_cmd(session, kodec.Cmd.PONG, pong.SerializeToString())
        elif cmd.tp == kodec.Cmd.LEAVEROOM:
            # The room is left: the server ends the connection.
            self._leave(session)
            session.close()


def julian_day():
    """Today's local date as a Julian day number, as the client stamps its commands."""
    return datetime.date.today().toordinal() + 1721425
