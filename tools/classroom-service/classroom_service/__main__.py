"""Starts the classroom service: python3 -m classroom_service [--port N] [--control-port N] [--https-port N] ...

Prints one JSON line with the ports it listens on, then serves until it is told to quit,
its standard input closes (with --stdin-quits) or it gets SIGTERM, SIGINT or SIGHUP.
"""

import argparse
import asyncio
import json
import signal
import sys

import configparser
import os

from . import (avatars, device_logs, disk_files, dns_control, families, https_control, https_side, media_pictures,
               object_store, rtc_control, screen_record, sixseat, tls, update_side)
from . import schema as schema_module
from .accounts import Accounts
from .control import ControlServer
from .courseware_side import CoursewareControl, CoursewareSide
from .dns_control import DnsControl
from .dns_side import DnsSide
from .events import EventLog
from .families import FAMILIES, Classroom, Lessons
from .families.base import declarations
from .https_control import HttpsControl
from .https_side import HttpsSide
from .message_server import MessageServer
from .report_page import ReportPage
from .rtc_control import RtcControl
from .rtc_room import RtcRoom
from .sixseat import SixSeatControl

# The RTC room's App ID unless --rtc-app-id names another (the local tavora.ini holds the same).
DEFAULT_RTC_APP_ID = "5e0c7d2a9b814f36a1d8c4e27f90b653"
# The password of the login accounts unless --account-password names another.
DEFAULT_ACCOUNT_PASSWORD = "lesson-2048"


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
                                     epilog="\n\n".join((families_text(), rtc_control.__doc__.strip(),
                                                             sixseat.__doc__.strip(), https_control.__doc__.strip(),
                                                             device_logs.__doc__.strip(), disk_files.__doc__.strip(),
                                                             screen_record.__doc__.strip(),
                                                             update_side.__doc__.strip(),
                                                             object_store.ObjectStoreControl.__doc__.strip(),
                                                             dns_control.__doc__.strip())),
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=0, help="message-server port, 0 for any free one")
    parser.add_argument("--control-port", type=int, default=0, help="control port, 0 for any free one")
    parser.add_argument("--schema-dir", help="folder of the generated kodec_pb2, msg_type_pb2 and logical_pb2")
    parser.add_argument("--proto-dir", default=schema_module.DEFAULT_PROTO_DIR,
                        help="schema files to generate from when no --schema-dir is given")
    parser.add_argument("--rtc-port", type=int, default=0, help="RTC room signalling port, 0 for any free one")
    parser.add_argument("--rtc-relay-port", type=int, default=0, help="RTC room UDP relay port, 0 for any free one")
    parser.add_argument("--rtc-app-id", default=DEFAULT_RTC_APP_ID, help="the App ID the RTC room admits")
    parser.add_argument("--https-port", type=int, default=0, help="HTTPS port of the login and service domains, 0 for any free one")
    parser.add_argument("--ca-dir", help="the client's \"ca\" folder: the throwaway CA's certificate (DER) is written there")
    parser.add_argument("--keys-file", help="keys.ini ([keys] 0 app id, 1 signing key, 3 and 4 auth-token keys) "
                                            "that the signed requests and auth tokens are checked with")
    parser.add_argument("--stats-path", default=https_side.DEFAULT_STATS_PATH,
                        help="path of the class statistics on the HTTPS side (the client's \"/http/ag_log_st\"; "
                             "default %s)" % https_side.DEFAULT_STATS_PATH)
    parser.add_argument("--dns-servers", type=int, default=3,
                        help="number of HTTP-DNS servers (plain HTTP, each on a free port; default 3)")
    parser.add_argument("--account-password", default=DEFAULT_ACCOUNT_PASSWORD,
                        help="the password of the login accounts (default %s)" % DEFAULT_ACCOUNT_PASSWORD)
    parser.add_argument("--serve-avatars", action="store_true",
                        help="point every lesson's and the accounts' avatar addresses at the pictures the HTTPS side "
                             "serves (it serves them in any case)")
    parser.add_argument("--serve-courseware", action="store_true",
                        help="point every lesson's courseware addresses (page base address, interactive courseware "
                             "host and frames page) at the first courseware host (it serves them in any case)")
    parser.add_argument("--serve-media-pictures", action="store_true",
                        help="point every lesson's video cover addresses at the pictures the HTTPS side draws (it "
                             "serves them in any case)")
    parser.add_argument("--students-answer-after-ms", type=int, default=0,
                        help="the played students answer races and votes by themselves this long after a start "
                             "(0, the default: only when the control port says so)")
    parser.add_argument("--six-seat-lesson", metavar="LIVE_ID",
                        help="the lesson of the six-seat commands that name none (default: the first room's)")
    parser.add_argument("--six-seat", action="store_true",
                        help="the six-seat lesson is a six-seat class (class type 2) whose students join its RTC "
                             "room at start, as audience until the teacher's window list seats them")
    parser.add_argument("--stdin-quits", action="store_true",
                        help="end when standard input closes (the parent that started it is gone)")
    return parser.parse_args(argv)


def read_keys(path):
    """The key texts of a keys.ini by index ({} without a file)."""
    if not path:
        return {}
    if not os.path.exists(path):
        raise SystemExit("classroom-service: no keys file %s" % path)
    ini = configparser.ConfigParser(interpolation=None)
    ini.read(path, encoding="utf-8")
    return {int(k): v.strip().strip('"') for k, v in ini["keys"].items() if k.isdigit()} if ini.has_section("keys") else {}


async def serve(args):
    schema = schema_module.load(args.schema_dir, args.proto_dir)
    events = EventLog()
    message_server = MessageServer(schema, events, args.host)
    classroom = Classroom(message_server)
    classroom.update({"students_answer_after_ms": args.students_answer_after_ms})
    lessons = Lessons(message_server, classroom)
    control = ControlServer(message_server, events, args.host, classroom, lessons)
    await message_server.start(args.port)
    await control.start(args.control_port)
    rtc_room = RtcRoom(events, args.host, args.rtc_app_id)
    await rtc_room.start(args.rtc_port, args.rtc_relay_port)
    # The open class's stage sends its simulated students into the lesson's channel (stage_students.py).
    message_server.rtc_room = rtc_room
    control.extensions.append(RtcControl(rtc_room))
    six_seat = SixSeatControl(lessons, rtc_room, args.six_seat_lesson)
    control.extensions.append(six_seat)
    if args.six_seat:
        if args.six_seat_lesson:
            lessons.configure(args.six_seat_lesson, {"class_type": 2})
        else:
            classroom.update({"class_type": 2})
        await six_seat.students().fill({})

    ca, certificate, key = tls.make_certificates()
    ca_file = tls.write_ca(ca, args.ca_dir) if args.ca_dir else ""
    keys = read_keys(args.keys_file)
    accounts = Accounts(args.account_password, keys)
    if args.keys_file:
        message_server.join_sign_key = keys.get(1, "")
    https = HttpsSide(events, accounts, lessons, args.host, args.stats_path)
    await https.start(args.https_port, tls.server_context(certificate, key, ca))
    courseware = CoursewareSide(events, lessons, args.host)
    await courseware.start(tls.server_context(certificate, key, ca))
    if args.serve_courseware:
        courseware.point_here()
    control.extensions.append(CoursewareControl(courseware))
    if args.serve_avatars:
        avatars.point_here(https, lessons, accounts)
    report = ReportPage(https, lessons, schema)
    pictures = media_pictures.MediaPictures(https, lessons)
    https.get_handlers.append(pictures.serve)
    if args.serve_media_pictures:
        pictures.point_here()
    control.extensions.append(HttpsControl(https))
    control.extensions.append(device_logs.DeviceLogs(https))
    control.extensions.append(disk_files.DiskFiles(https))
    store = object_store.ObjectStore(events, args.host)
    await store.start(tls.server_context(certificate, key, ca))
    control.extensions.append(object_store.ObjectStoreControl(store))
    recordings = screen_record.ScreenRecord(https, store, lessons)
    control.extensions.append(screen_record.ScreenRecordControl(recordings))
    control.extensions.append(update_side.UpdateControl(update_side.UpdateSide(https)))
    dns = DnsSide(events, max(0, args.dns_servers), [args.host], args.host)
    await dns.start()
    control.extensions.append(DnsControl(dns))

    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        loop.add_signal_handler(sig, control.finished.set)
    if args.stdin_quits:
        loop.add_reader(sys.stdin.fileno(), lambda: sys.stdin.buffer.read1(4096) or control.finished.set())

    print(json.dumps({"host": args.host, "message_port": message_server.port, "control_port": control.port,
                      "rtc_port": rtc_room.port, "rtc_relay_port": rtc_room.relay.port,
                      "rtc_app_id": args.rtc_app_id, "https_port": https.port, "ca_file": ca_file,
                      "stats_path": https.stats_path, "update_check_path": update_side.CHECK_PATH,
                      "courseware_ports": courseware.ports, "report_domain": report.url(),
                      "dns_ports": dns.ports, "object_store_port": store.port}), flush=True)
    await control.finished.wait()
    await dns.stop()
    await store.stop()
    await courseware.stop()
    await https.stop()
    await rtc_room.stop()


def main(argv=None):
    asyncio.run(serve(parse_args(sys.argv[1:] if argv is None else argv)))


if __name__ == "__main__":
    main()
