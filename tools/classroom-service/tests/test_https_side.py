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
