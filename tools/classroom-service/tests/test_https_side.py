"""The HTTPS side against real TLS clients: its throwaway CA, the login rules, the signed requests.

Run by CTest (classroom_service_https_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import base64
import hashlib
import hmac
import json
import os
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request

import test_rtc_room as rtc
from servicecase import ServiceCase

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from classroom_service.accounts import CASTER_MOBILE, PARENT_MOBILE, encipher  # noqa: E402

KEYS = {0: "app-local-test", 1: "sign-key-test", 3: "student-token-key", 4: "teacher-token-key"}
PASSWORD = "p&ss=w+rd 1"


def signed(params):
    text = "&".join("%s=%s" % (k, params[k]) for k in sorted(params))
    return dict(params, sign=hmac.new(KEYS[1].encode(), text.encode(), hashlib.sha256).hexdigest())


class HttpsSideTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        keys = os.path.join(cls.folder.name, "keys.ini")
        with open(keys, "w") as out:
            out.write("[keys]\n" + "".join("%d=%s\n" % item for item in KEYS.items()))
        args = [rtc.SERVICE, "--stdin-quits", "--ca-dir", os.path.join(cls.folder.name, "ca"), "--keys-file", keys,
                "--account-password", PASSWORD]
        if rtc.SCHEMA_DIR:
            args += ["--schema-dir", rtc.SCHEMA_DIR]
        cls.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        cls.ports = json.loads(cls.process.stdout.readline())
        cls.control_lines = rtc.Lines(cls.ports["control_port"])
        with open(cls.ports["ca_file"], "rb") as der:
            cls.context = ssl.create_default_context(cadata=ssl.DER_cert_to_PEM_cert(der.read()))

    @classmethod
    def tearDownClass(cls):
        cls.control_lines.close()
        cls.process.stdin.close()
        cls.process.wait(10)
        cls.process.stdout.close()
        cls.folder.cleanup()

    def setUp(self):
        self.control("https_reset")

    def control(self, cmd, **args):
        args["cmd"] = cmd
        self.control_lines.send(args)
        answer = self.control_lines.read()
        self.assertTrue(answer["ok"], answer)
        return answer

    def url(self, path, host="127.0.0.1"):
        return "https://%s:%d%s" % (host, self.ports["https_port"], path)

    def post(self, path, fields, host="127.0.0.1", context=None):
        body = urllib.parse.urlencode(fields).encode()
        with urllib.request.urlopen(self.url(path, host), body, timeout=10, context=context or self.context) as reply:
            return json.loads(reply.read())

    def login_by_password(self, mobile, password=PASSWORD):
        key = self.post("/api/auth/pwdkey.vpage", {"mobile": mobile})["data"]["pwdkey"]
        return self.post("/api/auth/login.vpage", {"mobile": mobile, "password": encipher(password, key)})

    def test_the_certificate_holds_for_both_names_and_only_under_its_ca(self):
        for host in ("127.0.0.1", "localhost"):
            self.assertTrue(self.post("/api/auth/pwdkey.vpage", {"mobile": CASTER_MOBILE}, host)["success"])
        with self.assertRaises(urllib.error.URLError) as refused:
            self.post("/api/auth/pwdkey.vpage", {"mobile": CASTER_MOBILE}, context=ssl.create_default_context())
        self.assertIsInstance(refused.exception.reason, ssl.SSLCertVerificationError)

    def test_password_logins(self):
        teacher = self.login_by_password(CASTER_MOBILE)
        self.assertTrue(teacher["success"], teacher)
        self.assertEqual(teacher["data"]["teacher"]["uid"], 1001)
        self.assertTrue(teacher["data"]["teacher"]["caster"])
        schedule = urllib.parse.unquote(teacher["data"]["commonUrlList"]["schedule"])
        self.assertTrue(schedule.startswith("https://127.0.0.1:"), schedule)

        parent = self.login_by_password(PARENT_MOBILE)
        self.assertEqual([s["uid"] for s in parent["data"]["studentList"]], [2001, 2002, 2003])
        self.assertNotIn("teacher", parent["data"])

        # A key serves one attempt; wrong passwords count up to "too many" (90).
        codes = [self.login_by_password(CASTER_MOBILE, "wrong")["errorCode"] for _ in range(5)]
        self.assertEqual(codes, ["20", "20", "20", "20", "90"])
        replay = self.post("/api/auth/login.vpage", {"mobile": CASTER_MOBILE, "password": encipher(PASSWORD, "00" * 16)})
        self.assertFalse(replay["success"])

    def test_sms_codes(self):
        self.assertTrue(self.post("/api/captcha/sms.vpage", {"mobile": CASTER_MOBILE})["success"])
        again = self.post("/api/captcha/sms.vpage", {"mobile": CASTER_MOBILE})
        self.assertEqual(again["errorCode"], 50)
        self.assertGreater(again["data"]["cdSecs"], 0)
        code = self.control("sms_code", mobile=CASTER_MOBILE)["code"]
        fields = {"mobile": CASTER_MOBILE, "loginType": "1", "smsCaptcha": code}
        self.assertTrue(self.post("/api/auth/login.vpage", fields)["success"])
        self.assertEqual(self.post("/api/auth/login.vpage", fields)["errorCode"], "21")  # used up

    def test_students_by_auth_token(self):
        ticket = self.login_by_password(PARENT_MOBILE)["data"]["ticket"]
        stamp = str(int(time.time() * 1000))
        sign = hashlib.md5(("app_id=qt_stu&ticket=%s&time=%s&uid=2003%s" % (ticket, stamp, KEYS[3])).encode()).hexdigest()
        token = base64.b64encode(('{"app_id":"qt_stu","uid":2003,"time":%s,"sign":"%s"}' % (stamp, sign)).encode())
        for auth, expected in ((token.decode(), True), (base64.b64encode(b'{"app_id":"qt_stu"}').decode(), False)):
            query = urllib.parse.urlencode({"studentId": "2003", "auth_token": auth})
            with urllib.request.urlopen(self.url("/api/profile/loadstudents.vpage?" + query), timeout=10,
                                        context=self.context) as reply:
                self.assertEqual(json.loads(reply.read())["success"], expected)

    def auth_token(self, mobile, uid, app_id="qt_teacher"):
        ticket = self.login_by_password(mobile)["data"]["ticket"]
        stamp = str(int(time.time() * 1000))
        key = KEYS[3] if app_id == "qt_stu" else KEYS[4]
        sign = hashlib.md5(("app_id=%s&ticket=%s&time=%s&uid=%s%s" % (app_id, ticket, stamp, uid, key)).encode()).hexdigest()
        return base64.b64encode(('{"app_id":"%s","uid":%s,"time":%s,"sign":"%s"}'
                                 % (app_id, uid, stamp, sign)).encode()).decode()

    def get(self, path):
        try:
            with urllib.request.urlopen(self.url(path), timeout=10, context=self.context) as reply:
                return reply.status, reply.headers.get_content_type(), reply.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers.get_content_type(), error.read()

    @staticmethod
    def page_lessons(page):
        text = page.decode()
        start = text.index("var lessons = ") + len("var lessons = ")
        return json.loads(text[start:text.index(";\n", start)])

    def test_schedule_page_behind_the_auth_token(self):
        token = self.auth_token(CASTER_MOBILE, 1001)
        cases = [
            (token, 200),
            ("", 401),
            (base64.b64encode(b'{"app_id":"qt_teacher","uid":1001,"time":1,"sign":"x"}').decode(), 401),
            (self.auth_token(CASTER_MOBILE, 2001), 401),   # a uid that is not the account's
        ]
        for auth, status in cases:
            code, kind, _ = self.get("/pages/schedule?" + urllib.parse.urlencode({"auth_token": auth}))
            self.assertEqual((code, kind), (status, "text/html"), auth)

        _, _, page = self.get("/pages/schedule?" + urllib.parse.urlencode({"auth_token": token}))
        lessons = self.page_lessons(page)
        self.assertEqual(len(lessons), 1)
        join = lessons[0]["join"]
        self.assertEqual((join["live_id"], join["user_id"], join["user_type"], join["nickname"]),
                         ("live-20481", "1001", 3, "Lin Wei"))
        unsigned = {k: str(v) for k, v in join.items() if k != "sign"}
        self.assertEqual(signed(unsigned)["sign"], join["sign"])
        self.assertIn(b'class="prepare"', page)

        self.control("set_lessons", uid=1001, lessons=[
            {"live_id": "live-1", "course_name": "A <b>", "begin_time": 1700000000000},
            {"live_id": "live-2", "course_name": "B", "begin_time": 1700003600000, "prepare": True}])
        _, _, page = self.get("/pages/schedule?" + urllib.parse.urlencode({"auth_token": token}))
        self.assertEqual([l["join"]["live_id"] for l in self.page_lessons(page)], ["live-1", "live-2"])
        self.assertIn(b"A &lt;b&gt;", page)
        self.control("set_lessons", uid=1001)

    def test_temporary_classroom_page_of_a_session(self):
        now = str(int(time.time() * 1000))
        fields = signed({"app_id": KEYS[0], "nickname": "Lin Wei", "user_id": "1001", "avatar_url": "",
                         "user_type": "3", "timestamp": now})
        session = self.post("/i/session/get", fields)["data"]["session_id"]
        code, _, page = self.get("/pages/temp-classroom?session_id=%s&type=teacher" % session)
        self.assertEqual(code, 200)
        self.assertEqual(self.page_lessons(page)[0]["join"]["user_id"], "1001")
        self.assertEqual(self.get("/pages/temp-classroom?session_id=s-0&type=teacher")[0], 404)

    def test_avatars(self):
        for path, status in (("/avatar/1001.png", 200), ("/avatar/2003.png", 200), ("/avatar/9.png", 404),
                             ("/avatar/..%2f.png", 404)):
            code, kind, body = self.get(path)
            self.assertEqual(code, status, path)
            if status == 200:
                self.assertEqual((kind, body[:8]), ("image/png", b"\x89PNG\r\n\x1a\n"))

    def dns(self, index, fields):
        body = urllib.parse.urlencode(fields).encode()
        try:
            with urllib.request.urlopen("http://127.0.0.1:%d/dns" % self.ports["dns_ports"][index], body,
                                        timeout=10) as reply:
                return reply.status, json.loads(reply.read())
        except urllib.error.HTTPError as error:
            return error.code, None

    def test_http_dns_servers(self):
        self.assertEqual(len(self.ports["dns_ports"]), 3)
        ask = {"q": "msn.classroom.local", "uid": "127.0.0.1", "output": "json"}
        self.control("dns_set", mode="answer", addresses=["127.0.0.5", "127.0.0.6"])
        self.assertEqual(self.dns(0, ask), (200, {"addressList": ["127.0.0.5", "127.0.0.6"], "ip": "127.0.0.1"}))
        self.control("dns_set", index=1, mode="fail")
        self.control("dns_set", index=[2], mode="empty", report_ip=False)
        self.assertEqual(self.dns(1, ask), (503, None))
        self.assertEqual(self.dns(2, ask), (200, {"addressList": []}))
        self.control("dns_set", mode="answer", addresses=["127.0.0.1"], report_ip=True)
        with self.assertRaises(Exception):
            self.control_lines.send({"cmd": "dns_set", "mode": "sometimes"})
            answer = self.control_lines.read()
            self.assertTrue(answer["ok"], answer)

    def test_signed_requests(self):
        now = str(int(time.time() * 1000))
        good = signed({"app_id": KEYS[0], "live_id": "live-20481", "timestamp": now})
        cases = [
            (good, 0),
            (dict(good, sign="0" * 64), 401),
            (dict(good, app_id="other"), 401),
            (signed({"app_id": KEYS[0], "live_id": "live-20481", "timestamp": "1000"}), 401),
        ]
        for fields, code in cases:
            self.assertEqual(self.post("/i/temporary-room/aync-course", fields)["code"], code, fields)
        copy = signed({"app_id": KEYS[0], "avatar_url": "https://a/b.png?x=1&y=2", "live_id": "live-20481",
                       "nickname": "Lin Wei", "timestamp": now, "user_id": "1001"})
        join = self.post("/i/temporary-room/copy-course", copy)["data"]
        self.assertEqual((join["live_id"], join["user_id"], join["avatar_url"]),
                         ("live-20481", "1001", "https://a/b.png?x=1&y=2"))

    def test_forced_replies(self):
        self.control("https_force", path="/api/captcha/sms.vpage", error_code=50, info="wait", cd_secs=42)
        self.control("https_force", path="/api/captcha/sms.vpage", body="<html>busy</html>", status=503)
        self.assertEqual(self.post("/api/captcha/sms.vpage", {"mobile": CASTER_MOBILE})["data"], {"cdSecs": 42})
        with self.assertRaises(urllib.error.HTTPError) as failed:
            self.post("/api/captcha/sms.vpage", {"mobile": CASTER_MOBILE})
        self.assertEqual((failed.exception.code, failed.exception.read()), (503, b"<html>busy</html>"))
        self.control("https_force", path="/api/auth/pwdkey.vpage", no_data=True)
        self.assertEqual(self.post("/api/auth/pwdkey.vpage", {"mobile": CASTER_MOBILE}), {"success": True})
        self.assertTrue(self.post("/api/captcha/sms.vpage", {"mobile": CASTER_MOBILE})["success"])


if __name__ == "__main__":
    unittest.main()


class AvatarsOnTheHttpsSide(ServiceCase):
    """The members' pictures, and the addresses that --serve-avatars points at them."""

    SERVICE_ARGS = ("--serve-avatars",)

    def url(self, path, host="127.0.0.1"):
        return "https://%s:%d%s" % (host, self.ports["https_port"], path)

    def get(self, path, host="127.0.0.1"):
        return urllib.request.urlopen(self.url(path, host), timeout=10, context=self.context)

    def test_a_members_picture_is_a_png_of_its_own(self):
        with self.get("/avatar/2001.png") as reply:
            self.assertEqual(reply.headers["Content-Type"], "image/png")
            first = reply.read()
        self.assertTrue(first.startswith(b"\x89PNG\r\n\x1a\n"))
        with self.get("/avatar/2001.png", host="localhost") as reply:
            self.assertEqual(reply.read(), first, "the same picture under the other name")
        with self.get("/avatar/1001.png") as reply:
            self.assertNotEqual(reply.read(), first)

    def test_an_unknown_member_is_not_found(self):
        for path in ("/avatar/9999.png", "/avatar/2001.gif", "/avatar/"):
            with self.subTest(path=path), self.assertRaises(urllib.error.HTTPError) as refused:
                self.get(path)
            self.assertEqual(refused.exception.code, 404)

    def test_the_room_and_the_accounts_point_here(self):
        members = self.control("room")["room"]["members"]
        self.assertTrue(members)
        for member in members:
            self.assertEqual(member["avatar_url"], self.url("/avatar/%s.png" % member["user_id"]))
        for account in self.control("https_status")["accounts"]:
            for person in account["persons"]:
                self.assertEqual(person["avatar"], self.url("/avatar/%d.png" % person["uid"]))
