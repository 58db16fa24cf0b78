"""The update's side of the service against real TLS clients: the signed check with and without an
offer, an offer given once, the packages with their length, cut short and slowed, and the kept
status reports.

Run by CTest (classroom_service_update_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import hashlib
import hmac
import http.client
import json
import os
import tempfile
import time
import urllib.parse
import urllib.request

from servicecase import ServiceCase

KEYS = {0: "app-update-test", 1: "sign-key-update"}
CURRENT = 100000001  # 1.0.0.1


def signed_text(params):
    params = dict(params, app_id=KEYS[0], timestamp=str(int(time.time() * 1000)))
    text = "&".join("%s=%s" % (k, params[k]) for k in sorted(params))
    sign = hmac.new(KEYS[1].encode(), text.encode(), hashlib.sha256).hexdigest()
    return urllib.parse.urlencode(sorted(params.items()) + [("sign", sign)])


class UpdateSideTest(ServiceCase):
    @classmethod
    def setUpClass(cls):
        cls.files = tempfile.TemporaryDirectory()
        keys = os.path.join(cls.files.name, "keys.ini")
        with open(keys, "w") as out:
            out.write("[keys]\n" + "".join("%d=%s\n" % item for item in KEYS.items()))
        cls.SERVICE_ARGS = ("--keys-file", keys)
        super().setUpClass()
        cls.package = os.path.join(cls.files.name, "tavora increment.zip")
        cls.package_bytes = os.urandom(200 * 1024)
        with open(cls.package, "wb") as out:
            out.write(cls.package_bytes)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.files.cleanup()

    def setUp(self):
        self.control("update_reset")

    def check(self, query=None):
        path = self.ports["update_check_path"]
        query = query or signed_text({"client_type": "2", "current_version": str(CURRENT), "os_type": "1",
                                      "user_id": "1001"})
        url = "https://127.0.0.1:%d%s?%s" % (self.ports["https_port"], path, query)
        with urllib.request.urlopen(url, timeout=10, context=self.context) as reply:
            return json.loads(reply.read())

    def download(self, url):
        """The status, the announced length and the bytes that came before the end or a cut."""
        parts = urllib.parse.urlsplit(url)
        connection = http.client.HTTPSConnection(parts.hostname, parts.port, context=self.context, timeout=20)
        try:
            connection.request("GET", parts.path)
            reply = connection.getresponse()
            length = int(reply.getheader("Content-Length", "-1"))
            received = b""
            try:
                while True:
                    chunk = reply.read1(65536)
                    if not chunk:
                        break
                    received += chunk
            except (http.client.IncompleteRead, ConnectionError) as cut:
                received += getattr(cut, "partial", b"")
            return reply.status, length, received
        finally:
            connection.close()

    def test_without_an_offer_the_current_version_is_the_latest(self):
        answer = self.check()
        self.assertEqual(answer["code"], 0)
        self.assertEqual(answer["data"]["version_number"], CURRENT)
        self.assertFalse(answer["data"]["can_smart_update"])
        self.assertEqual(answer["data"]["url"], "")
        checks = self.control("update_checks")["checks"]
        self.assertEqual([k for k, _ in checks[0]["fields"]],
                         ["app_id", "client_type", "current_version", "os_type", "timestamp", "user_id", "sign"])
        self.assertTrue(checks[0]["sign_ok"])
        self.assertFalse(checks[0]["offered"])

    def test_a_wrong_sign_is_refused_and_kept(self):
        query = signed_text({"client_type": "2", "current_version": str(CURRENT), "os_type": "1", "user_id": ""})
        answer = self.check(query.replace("client_type=2", "client_type=1"))
        self.assertEqual(answer["code"], 401)
        self.assertNotIn("data", answer)
        self.assertEqual(self.control("update_checks")["checks"][0]["error"], "sign mismatch")

    def test_an_offer_once_then_up_to_date_and_its_package_with_its_length(self):
        offer = self.control("update_offer", increment=self.package, version_number=CURRENT + 1,
                             version_name="1.0.0.2", force_update_version=CURRENT, description="Faster pages",
                             strategy_id="s-7", once=True)["offer"]
        self.assertTrue(offer["can_smart_update"])
        self.assertEqual(offer["size"], len(self.package_bytes))
        self.assertEqual(offer["smart_update_md5"], hashlib.md5(self.package_bytes).hexdigest())
        self.assertTrue(offer["smart_update_url"].endswith("/tavora%20increment.zip"), offer)
        first = self.check()["data"]
        self.assertEqual({k: first[k] for k in offer}, offer)
        self.assertEqual(self.check()["data"]["version_number"], CURRENT)
        self.assertEqual([c["offered"] for c in self.control("update_checks")["checks"]], [True, False])
        self.assertEqual(self.download(offer["smart_update_url"]), (200, len(self.package_bytes), self.package_bytes))

    def test_the_announced_values_can_lie_and_the_whole_package_is_the_url(self):
        offer = self.control("update_offer", whole=self.package, version_number=CURRENT + 5,
                             md5="0" * 32, url="https://localhost:1/x.zip", size=7)["offer"]
        self.assertFalse(offer["can_smart_update"])
        self.assertEqual((offer["md5"], offer["url"], offer["size"]), ("0" * 32, "https://localhost:1/x.zip", 7))
        self.assertEqual(self.check()["data"]["url"], "https://localhost:1/x.zip")
        self.assertEqual(self.check()["data"]["md5"], "0" * 32)  # not once: always offered

    def test_a_download_cut_short_and_a_slow_one(self):
        cut = self.control("update_offer", increment=self.package, version_number=CURRENT + 1,
                           drop_after=50000)["offer"]
        status, length, received = self.download(cut["smart_update_url"])
        self.assertEqual((status, length), (200, len(self.package_bytes)))
        self.assertLess(len(received), len(self.package_bytes))
        slow = self.control("update_offer", increment=self.package, version_number=CURRENT + 1,
                            rate=400 * 1024)["offer"]
        started = time.monotonic()
        self.assertEqual(self.download(slow["smart_update_url"])[2], self.package_bytes)
        self.assertGreater(time.monotonic() - started, 0.3)

    def test_status_reports_are_kept_with_their_verdict(self):
        url = "https://127.0.0.1:%d/i/version/download-install-status" % self.ports["https_port"]
        body = signed_text({"current_version": "1.0.0.1", "status": "1", "strategy_id": "s-7", "user_id": ""})
        with urllib.request.urlopen(url, body.encode(), timeout=10, context=self.context) as reply:
            self.assertEqual(json.loads(reply.read())["code"], 0)
        with urllib.request.urlopen(url, body.replace("status=1", "status=2").encode(), timeout=10,
                                    context=self.context) as reply:
            self.assertEqual(json.loads(reply.read())["code"], 401)
        reports = self.control("update_reports")["reports"]
        self.assertEqual([r["sign_ok"] for r in reports], [True, False])
        self.assertEqual([k for k, _ in reports[0]["fields"]],
                         ["app_id", "current_version", "status", "strategy_id", "timestamp", "user_id", "sign"])
