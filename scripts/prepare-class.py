#!/usr/bin/env python3
"""Starts the local classroom service and prepares tavora's application folder for a class against it.

    scripts/prepare-class.py --run-dir DIR [--build-dir DIR] [--six-seat] [--guide]

What `./scripts/run` and the walkthrough test share, so that the test meets the class a person
meets. In the run folder: a keys.ini of local random keys (made once, only this user may read
it), the "ca" folder into which the service writes its throwaway CA, a tavora.ini made once that
points at the service (its ports and HTTPS addresses written anew on every start), and the page
shown while there is no courseware, default.html. The service runs with the run folder's keys
and CA folder, serves the avatars, the courseware and the media pictures of every lesson, and its
students answer races and votes by themselves; its output goes to classroom-service.log there.
On its schedule the teacher has two lessons under way now: a small class, which is a six-seat
class (class type 2), and an open class (class type 3). With --six-seat the small class's four
students are in its RTC room from the start, as audience until the teacher's client seats them.

Once all is ready, one JSON line on standard output tells the ports, the teacher's account, the
lessons and the played student (a test reads it); --guide also prints, on standard error, what a
person needs: the account and the classroom-ctl commands that play the students. Then it waits
until standard input closes or SIGTERM, SIGINT or SIGHUP comes, and ends the service. The service
reads its standard input from this script, so it ends with the script however the script ends.
"""

import argparse
import configparser
import json
import os
import secrets
import select
import shutil
import signal
import socket
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SERVICE = os.path.join(ROOT, "tools", "classroom-service", "classroom-service")
CTL = "tools/classroom-service/classroom-ctl"

# The teacher's lessons on the schedule page: (live id, class type, course name).
SMALL_CLASS = ("live-20482", 2, "Small class: Simple machines")
OPEN_CLASS = ("live-20483", 3, "Open class: Light and shadow")
LESSONS = (SMALL_CLASS, OPEN_CLASS)
# The password of the service's login accounts (a local stand-in's, printed by --guide).
DEFAULT_PASSWORD = "lesson-2048"
# How long the service may take to listen on a busy machine (an interpreter's start, a CA's key).
START_SECONDS = 90


def parse_args(argv):
    parser = argparse.ArgumentParser(prog="prepare-class.py", description=__doc__.splitlines()[0],
                                     epilog="\n".join(__doc__.splitlines()[2:]),
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--run-dir", required=True, help="tavora's application folder")
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build"),
                        help="the build folder (its generated schema and bin/default.html)")
    parser.add_argument("--six-seat", action="store_true",
                        help="the small class's students are in its RTC room from the start")
    parser.add_argument("--guide", action="store_true", help="print the account and the commands for a person")
    return parser.parse_args(argv)


def make_keys(path):
    """The application id, the signing key, the saved-password key and the two ticket keys."""
    if os.path.exists(path):
        return
    lines = ["[keys]", "0=local-" + secrets.token_hex(6)] + ["%d=%s" % (i, secrets.token_hex(16)) for i in (1, 2, 3, 4)]
    descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(descriptor, "w") as out:
        out.write("\n".join(lines) + "\n")


def make_update_key(run_dir, bin_dir):
    """The update signing key pair, made once: packages for this installation are signed with the
    private key (tools/update-package), which stays in the run folder; the public key goes beside
    the programs."""
    private = os.path.join(run_dir, "update-signing-key.pem")
    if not os.path.exists(private):
        old = os.umask(0o077)
        try:
            subprocess.run(["openssl", "genpkey", "-algorithm", "ed25519", "-out", private], check=True)
        finally:
            os.umask(old)
    subprocess.run(["openssl", "pkey", "-in", private, "-pubout", "-out", os.path.join(bin_dir, "update-key.pem")],
                   check=True)


def service_arguments(args, run_dir, password):
    arguments = [SERVICE, "--schema-dir", os.path.join(args.build_dir, "tools", "classroom-service", "schema"),
                 "--ca-dir", os.path.join(run_dir, "ca"), "--keys-file", os.path.join(run_dir, "keys.ini"),
                 "--account-password", password, "--serve-avatars", "--serve-courseware", "--serve-media-pictures",
                 "--students-answer-after-ms", "3000", "--six-seat-lesson", SMALL_CLASS[0], "--stdin-quits"]
    return arguments + (["--six-seat"] if args.six_seat else [])


def start_service(arguments, log_path):
    """The service, started, and its ports once it listens (the first line holding them)."""
    with open(log_path, "wb") as log:
        service = subprocess.Popen(arguments, stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT,
                                   start_new_session=False)
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline:
        with open(log_path, "rb") as log:
            for line in log:
                if b'"control_port"' in line:
                    return service, json.loads(line)
        if service.poll() is not None:
            break
        time.sleep(0.05)
    with open(log_path, "rb") as log:
        sys.stderr.write(log.read().decode("utf-8", "replace"))
    service.kill()
    raise SystemExit("prepare-class: the service did not start")


def write_ini(path, ports):
    """tavora.ini: made once with the local service's address; the message port, the HTTPS
    addresses of the login and service domains and the courseware hosts follow every start."""
    ini = configparser.ConfigParser(interpolation=None)
    ini.optionxform = str
    if os.path.exists(path):
        ini.read(path, encoding="utf-8")
    defaults = {
        "msn": {"domain": ports["host"], "use-ips": "1", "ips": ports["host"]},
        # The updater finds what tavora downloaded in the update folder the ini names.
        "http": {"domain": ports["host"], "update-forder": "update"},
        "appInfo": {"client-type": "2"},
        "logreport": {"locallog": "1"},
        "agora": {"appid": ports["rtc_app_id"]},   # the App ID the service's RTC room admits
    }
    for group, keys in defaults.items():
        if not ini.has_section(group):
            ini.add_section(group)
        for key, value in keys.items():
            ini[group].setdefault(key, value)
    https = "https://%s:%d" % (ports["host"], ports["https_port"])
    hosts = ports["courseware_ports"]
    every_start = {
        "msn": {"port": str(ports["message_port"])},
        # The class statistics go to the path the service serves them at.
        # The version check at start and from the menu asks the service.
        "http": {"domain": https, "ag_log_st": ports["stats_path"], "update-check": ports["update_check_path"]},
        "server": {"teacher-login-domain": https, "student-login-domain": https},
        "tempclassroom": {"domain": https + "/pages/temp-classroom"},
        # The log daemon posts the run's report records to the service's log server.
        "logreport": {"domain": https},
        # The two courseware hosts are 127.0.0.1 on two ports: the domain label of the
        # courseware-host pattern is the address's end before the port, so that the switch to the
        # other host rewrites it.
        "cdn": {"ppt_cn": "%s:%d" % (ports["host"], hosts["ppt_cn"]),
                "ppt_int": "%s:%d" % (ports["host"], hosts["ppt_int"]), "domain_label": "0.1"},
        # The exercise report page, on the service's HTTPS side (the dialog loads it over https only).
        "js_pc_api_server": {"domain": ports["report_domain"]},
    }
    for group, keys in every_start.items():
        if not ini.has_section(group):
            ini.add_section(group)
        for key, value in keys.items():
            ini[group][key] = value
    with open(path, "w", encoding="utf-8") as out:
        ini.write(out, space_around_delimiters=False)


class Control:
    """The service's control port: one JSON request a line, one answer a line."""

    def __init__(self, ports):
        self.connection = socket.create_connection((ports["host"], ports["control_port"]), timeout=30)
        self.lines = self.connection.makefile()

    def ask(self, cmd, **fields):
        self.connection.sendall((json.dumps(dict(fields, cmd=cmd)) + "\n").encode())
        answer = json.loads(self.lines.readline())
        if not answer.get("ok"):
            raise SystemExit("prepare-class: the service refused %s: %s" % (cmd, answer.get("error")))
        return answer

    def close(self):
        self.connection.close()


def put_lessons_on_the_schedule(control):
    """The lessons' rooms (both under way now), listed on the teacher's schedule page; the
    class, as the test and the guide need it."""
    room = control.ask("room")["room"]
    accounts = control.ask("https_status")["accounts"]
    teacher = next(m for m in room["members"] if m["user_type"] == 3)
    shown = []
    for live_id, class_type, name in LESSONS:
        lesson = control.ask("set_room", lesson=live_id, class_type=class_type, course_name=name)["room"]
        shown.append({"live_id": live_id, "course_name": name, "begin_time": lesson["begin_time"]})
    control.ask("set_lessons", uid=int(teacher["user_id"]), lessons=shown)
    account = next(a for a in accounts if a["kind"] == "teacher" and a["persons"][0].get("caster")
                   and str(a["persons"][0]["uid"]) == teacher["user_id"])
    present = [m for m in room["members"] if m["user_type"] == 1 and m["user_id"] in room["present"]]
    return {"teacher": {"mobile": account["mobile"], "name": account["persons"][0]["realName"],
                        "user_id": teacher["user_id"]},
            "lessons": [{"live_id": live_id, "class_type": class_type, "course_name": name, "kind": kind}
                        for (live_id, class_type, name), kind in zip(LESSONS, ("small", "open"))],
            "students": [{"user_id": m["user_id"], "nickname": m["nickname"]} for m in present]}


def guide(ports, password, class_info, six_seat):
    """What a person needs, on standard error."""
    def say(text=""):
        print(text, file=sys.stderr)
    teacher = class_info["teacher"]
    say("Local teacher account: phone number %s, password %s (%s, user %s)"
        % (teacher["mobile"], password, teacher["name"], teacher["user_id"]))
    for lesson in class_info["lessons"]:
        say("Lesson %s \"%s\" (class type %d)" % (lesson["live_id"], lesson["course_name"], lesson["class_type"]))
    if six_seat:
        say("The small class's four students are in its RTC room: once the class begins, the teacher's client")
        say("seats them, and each sends a moving ball of a colour of its own and a tone of its own.")
    say("Classroom service on %s: message port %d, HTTPS %d, control port %d, RTC room %d (relay %d)"
        % (ports["host"], ports["message_port"], ports["https_port"], ports["control_port"], ports["rtc_port"],
           ports["rtc_relay_port"]))
    student, others = class_info["students"][0], class_info["students"][1:]
    small, open_class = SMALL_CLASS[0], OPEN_CLASS[0]
    ctl = "  %s --port %d " % (CTL, ports["control_port"])
    say("In class, play a student (%s) with classroom-ctl; lesson=%s is the small class, lesson=%s the open"
        % (student["nickname"], small, open_class))
    say("class:")
    say(ctl + "chat lesson=%s user_id=%s content='Good morning!'" % (small, student["user_id"]))
    say(ctl + "hand lesson=%s user_id=%s up=1" % (small, student["user_id"]))
    say(ctl + "draw lesson=%s user_id=%s ppt_id=ppt-501 page_num=1 type=4 points='[[100,100],[400,300]]'"
        % (small, student["user_id"]))
    say(ctl + "laser lesson=%s x=5000 y=5000" % small)
    say("Grant that student drawing on the courseware as the teacher would, and revoke it:")
    say(ctl + "grant lesson=%s user_id=%s" % (small, student["user_id"]))
    say(ctl + "grant lesson=%s user_id=%s granted=false" % (small, student["user_id"]))
    say("The small class's students join its RTC room and leave it (its sender stops):")
    say(ctl + "six_seat_fill")
    say(ctl + "six_seat_leave user_id=%s" % student["user_id"])
    say("In the open class (%s), once the teacher began co-streaming, %s raises a hand with a camera and"
        % (open_class, student["nickname"]))
    say("a voice; picked in the hands-up tab, the student joins the RTC channel and goes up:")
    say(ctl + "stage_hand lesson=%s user_id=%s video=ball audio=tone" % (open_class, student["user_id"]))
    if others:
        say("A student who comes into the channel unpicked is let down at the next check; the picked one")
        say("drops off the stage:")
        say(ctl + "stage_stray lesson=%s user_id=%s" % (open_class, others[0]["user_id"]))
        say(ctl + "stage_offline lesson=%s user_id=%s" % (open_class, student["user_id"]))
    say("The log daemon (watchkeeper) posts this run's report records to the service every 3 s; the logs and")
    say("dumps the helper uploads when tavora ends or crashes are kept there too:")
    say(ctl + "log_reports since=0")
    say(ctl + "device_logs")
    say("A client joined as a student follows the teacher the service plays (the page, then a whiteboard):")
    say(ctl + "turn_page lesson=%s ppt_id=ppt-501 page_num=2" % small)
    say(ctl + "switch_board lesson=%s board_id=2" % small)
    say("Offer an update at the next start, to a copied installation (tavora/update/README.md):")
    say(ctl + "update_offer increment=<package.zip> version_number=100000002 once=true")


def wait_for_the_end(service):
    """Until standard input closes, a signal ends the wait, or the service ends by itself."""
    ended = []
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda number, _: ended.append(number))
    while not ended and service.poll() is None:
        readable, _, _ = select.select([sys.stdin.fileno()], [], [], 0.2)
        if readable:
            try:
                if not os.read(sys.stdin.fileno(), 4096):
                    return
            except OSError:
                return


def stop(service):
    if service.poll() is None:
        try:
            service.stdin.close()   # --stdin-quits
        except OSError:
            pass
        try:
            service.wait(10)
        except subprocess.TimeoutExpired:
            service.kill()
            service.wait(5)


def main(argv):
    args = parse_args(argv)
    run_dir = os.path.abspath(args.run_dir)
    os.makedirs(os.path.join(run_dir, "ca"), exist_ok=True)
    os.makedirs(os.path.join(run_dir, "log"), exist_ok=True)
    make_keys(os.path.join(run_dir, "keys.ini"))
    bin_dir = os.path.join(args.build_dir, "bin")
    make_update_key(run_dir, bin_dir)
    password = os.environ.get("TAVORA_ACCOUNT_PASSWORD", DEFAULT_PASSWORD)
    # A signal before the service listens ends the preparation at once.
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, signal.default_int_handler)
    service_log = os.path.join(run_dir, "classroom-service.log")
    service = None
    try:
        service, ports = start_service(service_arguments(args, run_dir, password), service_log)
        write_ini(os.path.join(run_dir, "tavora.ini"), ports)
        # The page shown while there is no courseware, and the players' media and live pages.
        for page in ("default.html", "meida-player.html", "m3u8-player.html"):
            shutil.copyfile(os.path.join(bin_dir, page), os.path.join(run_dir, page))
        control = Control(ports)
        try:
            class_info = put_lessons_on_the_schedule(control)
        finally:
            control.close()
        if args.guide:
            guide(ports, password, class_info, args.six_seat)
        ready = dict(class_info, ports=ports, password=password, run_dir=run_dir, service_log=service_log,
                     rtc_room="%s:%d" % (ports["host"], ports["rtc_port"]),
                     six_seat_lesson=SMALL_CLASS[0] if args.six_seat else "")
        print(json.dumps(ready), flush=True)
        wait_for_the_end(service)
    except KeyboardInterrupt:
        pass
    finally:
        if service is not None:
            stop(service)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
