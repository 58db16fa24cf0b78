"""The open class against a real teacher: a message-server client and an RTC client in the lesson's
channel see the stage's simulated students come and go; the class statistics and the network log
of the HTTPS side check the sign of what arrives and keep it.

Run by CTest (classroom_service_openclass_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import hashlib
import hmac
import json
import os
import tempfile
import time
import urllib.parse
import urllib.request

import test_rtc_room as rtc
from servicecase import ServiceCase
from test_whiteboard import MT, Client

VIDEO, AUDIO = 96, 111
KEYS = {0: "app-openclass-test", 1: "sign-key-openclass"}
STATS_PATH = "/i/test/rtc-stat"
NETLOG_PATH = "/i/live-monitor/api/v1/public-class/teacher-netlog"


def signed_form(fields, key=KEYS[1]):
    """The fields in their order, then "sign" over them sorted by name."""
    text = "&".join("%s=%s" % (k, v) for k, v in sorted(fields))
    return list(fields) + [("sign", hmac.new(key.encode(), text.encode(), hashlib.sha256).hexdigest())]


class OpenClassStageTest(ServiceCase):
    # Without keys: the clients of this test join unsigned.
    SERVICE_ARGS = ("--rtc-app-id", rtc.APP_ID)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.teacher = Client(cls.ports["message_port"], "1001", 3)
        cls.control_lines.send({"cmd": "room"})
        cls.channel = "%s-communication" % cls.control_lines.read()["room"]["live_id"]
        cls.media = rtc.Client(cls, cls.channel, 1001, role=1)

    @classmethod
    def tearDownClass(cls):
        cls.media.close()
        cls.teacher.close()
        super().tearDownClass()

    def setUp(self):
        self.control("set_room", class_type=3)
        self.stage_id = self.request("PUBLIC_CLASS_START_STAGE_UP_REQ", "public_class_start_stage_up_req", {}) \
            .public_class_start_stage_up_res.stage_id
        self.media.received(0.2)

    def tearDown(self):
        self.request("PUBLIC_CLASS_STOP_STAGE_UP_REQ", "public_class_stop_stage_up_req", {"stage_id": self.stage_id})
        self.assertTrue(self.until(lambda: not self.students()))

    def request(self, type_name, member, fields):
        answer = self.teacher.request(MT.Value(type_name), member, fields)
        self.assertEqual(answer.result_frame.code, 0, answer)
        return self.teacher.answer_of(answer)

    def students(self):
        return [s for s in self.control("stage_students")["students"] if s["uid"]]

    def streams_settle(self, expected, timeout=20):
        """Waits until the teacher's socket receives exactly these (uid, payload type) streams."""
        deadline = time.monotonic() + timeout
        seen = None
        while time.monotonic() < deadline:
            seen = {(int.from_bytes(p[8:12], "big"), p[1] & 0x7F) for p in self.media.received(1.5)}
            if seen == expected:
                return
        self.assertEqual(seen, expected)

    def stage_up_broadcast(self):
        package = self.teacher.wait(lambda kind, p: kind == 0 and p.head_frame.msg_type ==
                                    MT.Value("PUBLIC_CLASS_USER_STAGE_UP_BROADCAST"), timeout=15)
        return self.teacher.answer_of(package).public_class_user_stage_up_broadcast

    def test_a_picked_student_joins_the_channel_goes_up_and_leaves_when_let_down(self):
        self.control("stage_hand", user_id="2002", video="#00ff00", audio="tone")
        self.request("PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ", "public_class_pick_hands_up_user_to_stage_req",
                     {"stage_id": self.stage_id, "user_id": "2002", "channel_teacher_id": 1001})
        self.media.signal.wait_for("user_joined", timeout=15, uid=2002)
        up = self.stage_up_broadcast()
        self.assertEqual((up.stage_id, up.user_info.user_id, up.channel_user_id), (self.stage_id, "2002", 2002))
        self.streams_settle({(2002, VIDEO), (2002, AUDIO)})
        self.assertEqual([(s["user_id"], s["role"], s["stray"]) for s in self.students()], [("2002", 1, False)])

        self.request("PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ", "public_class_let_user_stage_down_req",
                     {"stage_id": self.stage_id, "user_id": "2002"})
        self.media.signal.wait_for("user_offline", timeout=15, uid=2002, reason=0)
        self.assertEqual(self.students(), [])
        self.streams_settle(set())

    def test_strays_join_without_a_pick_and_the_stubborn_one_stays_when_let_down(self):
        self.control("stage_stray", user_id="2003", video="none", audio="tone")
        self.control("stage_stray", user_id="2004", video="none", audio="tone", stays=True)
        for uid in (2003, 2004):
            self.media.signal.wait_for("user_joined", timeout=15, uid=uid)
        for user_id in ("2003", "2004"):
            self.request("PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ", "public_class_let_user_stage_down_req",
                         {"stage_id": self.stage_id, "user_id": user_id})
        self.media.signal.wait_for("user_offline", timeout=15, uid=2003, reason=0)
        self.assertEqual([(s["user_id"], s["stray"], s["stays"]) for s in self.students()], [("2004", True, True)])
        self.control("rtc_leave", channel=self.channel, uid=2004)
        self.media.signal.wait_for("user_offline", timeout=15, uid=2004, reason=0)

    def test_a_student_offline_on_the_stage_drops_out_and_the_teacher_hears_it(self):
        self.control("stage_hand", user_id="2001", video="none", audio="tone")
        self.request("PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ", "public_class_pick_hands_up_user_to_stage_req",
                     {"stage_id": self.stage_id, "user_id": "2001", "channel_teacher_id": 1001})
        self.stage_up_broadcast()
        self.control("stage_offline", user_id="2001")
        told = self.teacher.wait(lambda kind, p: kind == 0 and p.head_frame.msg_type ==
                                 MT.Value("PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P"), timeout=15)
        self.assertEqual(self.teacher.answer_of(told).public_class_stage_user_off_line_p2p.user_id, "2001")
        self.media.signal.wait_for("user_offline", timeout=15, uid=2001, reason=1)

    def test_stopping_the_stage_takes_its_students_out(self):
        self.control("stage_hand", user_id="2002", video="none", audio="silence")
        self.request("PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ", "public_class_pick_hands_up_user_to_stage_req",
                     {"stage_id": self.stage_id, "user_id": "2002", "channel_teacher_id": 1001})
        self.media.signal.wait_for("user_joined", timeout=15, uid=2002)
        self.control("stage_stray", user_id="2003", video="none", audio="silence")
        self.media.signal.wait_for("user_joined", timeout=15, uid=2003)
        # tearDown stops the stage and waits until nobody is left.


class QualityPostsTest(ServiceCase):
    """The HTTPS side's two quality endpoints, with the service's key texts from a keys file."""

    @classmethod
    def setUpClass(cls):
        # The keys file must exist before the service starts.
        cls.keys_folder = tempfile.TemporaryDirectory()
        keys = os.path.join(cls.keys_folder.name, "keys.ini")
        with open(keys, "w") as out:
            out.write("[keys]\n" + "".join("%d=%s\n" % item for item in KEYS.items()))
        cls.SERVICE_ARGS = ("--keys-file", keys, "--stats-path", STATS_PATH)
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.keys_folder.cleanup()

    def post(self, path, fields):
        body = urllib.parse.urlencode(fields).encode()
        url = "https://127.0.0.1:%d%s" % (self.ports["https_port"], path)
        with urllib.request.urlopen(url, body, timeout=10, context=self.context) as reply:
            return json.loads(reply.read())

    def test_signed_posts_are_kept_with_their_verdict(self):
        self.control("https_reset")
        now = str(int(time.time() * 1000))
        content = json.dumps([{"gather_time": 1, "log_body": {"rxQuality": 1, "txQuality": 2, "uid": 0},
                               "log_type": "onNetworkQuality"}], separators=(",", ":"))
        stats = [("app_id", KEYS[0]), ("timestamp", now), ("device_type", "pc"), ("live_id", "live-1"),
                 ("user_id", "1001"), ("user_type", "3"), ("ip", "127.0.0.1"), ("content", content)]
        self.assertEqual(self.post(STATS_PATH, signed_form(stats)), {"code": 0, "msg": ""})
        self.assertEqual(self.post(STATS_PATH, signed_form(stats, "another key"))["code"], 401)
        netlog = [("app_id", KEYS[0]), ("band_width", "600"), ("ip", "127.0.0.1"), ("live_id", "live-1"),
                  ("log_type", "public-class"), ("packet_lost", "5"), ("timestamp", now), ("user_id", "1001")]
        self.assertEqual(self.post(NETLOG_PATH, signed_form(netlog)), {"code": 0, "msg": ""})

        posts = self.control("quality_posts")
        self.assertEqual([(p["sign_ok"], p["error"]) for p in posts["statistics"]], [(True, ""), (False, "sign mismatch")])
        self.assertEqual(posts["statistics"][0]["content"], json.loads(content))
        self.assertEqual([k for k, _ in posts["statistics"][0]["fields"]], [k for k, _ in stats] + ["sign"])
        self.assertEqual([[k, v] for k, v in netlog], posts["network_log"][0]["fields"][:-1])
        self.assertTrue(posts["network_log"][0]["sign_ok"])
        self.assertEqual(self.control("quality_posts", kind="network_log", since=1), {"ok": True, "network_log": []})
