"""The frame of the protocol families: what a family module declares, and the one table it fills.

A family is a subclass of `Family` marked `@register`. In it:
  - a request handler is a method marked `@handles("CHAT_REQ", "STUDENT_CHAT_REQ")` (the request
    types by their schema names), called as handler(session, package, request);
  - a control-port command is a method marked `@command("enter")`, called with the request's
    JSON object and returning a JSON object (or None);
  - `settable` names the state fields it owns that the control commands "room" and "set_room"
    show and set (its own attributes), beside the room's;
  - `on_left(session)` hears of a session whose stay ends.
`Classroom` makes one object of every registered family over one room and fills the message
server's table of request handlers from them; a request type claimed twice stops the service
at start, so that two families never answer one type.
"""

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

    def on_left(self, session):
        """The session ended its stay (the leave command or a lost connection)."""

    def state(self):
        return {key: getattr(self, key) for key in self.settable}

    def update(self, values):
        for key, value in values.items():
            setattr(self, key, value)

    # -- helpers ----------------------------------------------------------------------

    def answer(self, session, package, code=0, msg=""):
        """The answer to a request: the next type, its message number, to the requester."""
        return self.server.response(package.head_frame.msg_type + 1, package.head_frame.msg_no, session.user_id,
                                    code, msg)

    def notice(self, msg_type, from_user=""):
        """A broadcast or peer-to-peer package of the type, sent in the name of from_user."""
        package = self.server.response(msg_type)
        package.head_frame.msg_from_user_id = from_user
        return package

    def is_staff(self, session):
        member = self.room.members.get(session.user_id)
        return member is not None and member.user_type in (2, 3)

    def refuse_unless_staff(self, session, package):
        """True, after an error answer, when the requester is no teacher or assistant."""
        if self.is_staff(session):
            return False
        self.server.send_package(session, self.answer(session, package, REFUSED_CODE, REFUSED_MSG))
        return True


class Classroom:
    """Every registered family over one room, installed into one message server."""

    def __init__(self, server, room=None):
        self.server = server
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
        server.request_handlers.update(table)
        server.page_request_handler = self._on_page_request
        server.on_left = self._on_left

    def _on_left(self, session):
        for family in self.families:
            family.on_left(session)

    def _on_page_request(self, session, package, request):
        """A web page's request that no family answers (its header carries "window_id"): its
        answer type, the same extended fields, an empty body, as the service routes a page's answers."""
        answer = self.server.response(package.head_frame.msg_type + 1, package.head_frame.msg_no, session.user_id)
        for key, value in package.head_frame.extended_fields.items():
            answer.head_frame.extended_fields[key] = value
        self.server.send_package(session, answer)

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
