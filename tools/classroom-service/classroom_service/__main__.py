"""Starts the classroom service: python3 -m classroom_service [--port N] [--control-port N] ...

Prints one JSON line with the ports it listens on, then serves until it is told to quit,
its standard input closes (with --stdin-quits) or it gets SIGTERM/SIGINT.
"""

import argparse
import asyncio
import json
import signal
import sys

from . import families, rtc_control
from . import schema as schema_module
from .control import ControlServer
from .events import EventLog
from .families import FAMILIES, Classroom
from .families.base import declarations
from .message_server import MessageServer
from .rtc_control import RtcControl
from .rtc_room import RtcRoom

# The RTC room's App ID unless --rtc-app-id names another (the local tavora.ini holds the same).
DEFAULT_RTC_APP_ID = "5e0c7d2a9b814f36a1d8c4e27f90b653"


def families_text():
    """The families and what each answers, for --help."""
    lines = ["protocol families (classroom_service/families/, one module each):"]
    for family in FAMILIES:
        types, commands = [], []
        for _, type_names, name in declarations(family):
            types.extend(type_names)
            if name:
                commands.append(name)
        lines.append("  %s: %s" % (family.name, ", ".join(types)))
        if commands:
            lines.append("    control commands: %s" % ", ".join(commands))
    lines.append("")
    lines.append(families.__doc__.strip())
    return "\n".join(lines)


def parse_args(argv):
    parser = argparse.ArgumentParser(prog="classroom-service", description=__doc__.splitlines()[0],
                                     epilog=families_text() + "\n\n" + rtc_control.__doc__.strip(), formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=0, help="message-server port, 0 for any free one")
    parser.add_argument("--control-port", type=int, default=0, help="control port, 0 for any free one")
    parser.add_argument("--schema-dir", help="folder of the generated kodec_pb2, msg_type_pb2 and logical_pb2")
    parser.add_argument("--proto-dir", default=schema_module.DEFAULT_PROTO_DIR,
                        help="schema files to generate from when no --schema-dir is given")
    parser.add_argument("--rtc-port", type=int, default=0, help="RTC room signalling port, 0 for any free one")
    parser.add_argument("--rtc-relay-port", type=int, default=0, help="RTC room UDP relay port, 0 for any free one")
    parser.add_argument("--rtc-app-id", default=DEFAULT_RTC_APP_ID, help="the App ID the RTC room admits")
    parser.add_argument("--students-answer-after-ms", type=int, default=0,
                        help="the played students answer races and votes by themselves this long after a start "
                             "(0, the default: only when the control port says so)")
    parser.add_argument("--stdin-quits", action="store_true",
                        help="end when standard input closes (the parent that started it is gone)")
    return parser.parse_args(argv)


async def serve(args):
    schema = schema_module.load(args.schema_dir, args.proto_dir)
    events = EventLog()
    message_server = MessageServer(schema, events, args.host)
    classroom = Classroom(message_server)
    classroom.update({"students_answer_after_ms": args.students_answer_after_ms})
    control = ControlServer(message_server, events, args.host, classroom)
    await message_server.start(args.port)
    await control.start(args.control_port)
    rtc_room = RtcRoom(events, args.host, args.rtc_app_id)
    await rtc_room.start(args.rtc_port, args.rtc_relay_port)
    control.extensions.append(RtcControl(rtc_room))

    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, control.finished.set)
    if args.stdin_quits:
        loop.add_reader(sys.stdin.fileno(), lambda: sys.stdin.buffer.read1(4096) or control.finished.set())

    print(json.dumps({"host": args.host, "message_port": message_server.port, "control_port": control.port,
                      "rtc_port": rtc_room.port, "rtc_relay_port": rtc_room.relay.port,
                      "rtc_app_id": args.rtc_app_id}), flush=True)
    await control.finished.wait()
    await rtc_room.stop()


def main(argv=None):
    asyncio.run(serve(parse_args(sys.argv[1:] if argv is None else argv)))


if __name__ == "__main__":
    main()
