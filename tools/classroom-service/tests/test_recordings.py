"""The recording upload's side of the service against real TLS clients: the credentials, lessons
and notices of the HTTPS side, and the object store's multipart calls with their signatures,
digests, paging, assembly, abort and the faults of the control port.

Run by CTest (classroom_service_recordings_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import base64
import email.utils
import hashlib
import hmac
import http.client
import json
import os
import re
import time
import urllib.parse
import urllib.request

from servicecase import ServiceCase

KEYS = {0: "app-recordings-test", 1: "sign-key-recordings"}


def signed_query(params):
    params = dict(params, app_id=KEYS[0], timestamp=str(int(time.time() * 1000)))
    text = "&".join("%s=%s" % (k, params[k]) for k in sorted(params))
    sign = hmac.new(KEYS[1].encode(), text.encode(), hashlib.sha256).hexdigest()
    return urllib.parse.urlencode(sorted(params.items()) + [("sign", sign)])


class Store:
    """A client of the object store that signs as the client's kit does."""

    def __init__(self, case, credentials):
        self.case, self.credentials = case, credentials
        parts = urllib.parse.urlsplit(credentials["end_point"])
        self.host, self.port = parts.hostname, parts.port
        self.bucket = credentials["bucket_name"]

    def request(self, method, key, query="", body=b"", md5=True, content_type="", secret=None, token=None):
        headers = {"Date": email.utils.formatdate(usegmt=True),
                   "x-oss-security-token": self.credentials["security_token"] if token is None else token}
        if content_type:
            headers["Content-Type"] = content_type
        if md5 and body:
            headers["Content-MD5"] = base64.b64encode(hashlib.md5(body).digest()).decode()
        pairs = urllib.parse.parse_qsl(query, keep_blank_values=True)
        subs = sorted((k, v) for k, v in pairs if k in ("partNumber", "uploadId", "uploads"))
        resource = "/%s/%s" % (self.bucket, key)
        if subs:
            resource += "?" + "&".join(k if v == "" else "%s=%s" % (k, v) for k, v in subs)
        text = "%s\n%s\n%s\n%s\nx-oss-security-token:%s\n%s" % (
            method, headers.get("Content-MD5", ""), content_type, headers["Date"], headers["x-oss-security-token"],
            resource)
        key_secret = self.credentials["access_key_secret"] if secret is None else secret
        digest = hmac.new(key_secret.encode(), text.encode(), hashlib.sha1).digest()
        headers["Authorization"] = "OSS %s:%s" % (self.credentials["access_key_id"], base64.b64encode(digest).decode())
        connection = http.client.HTTPSConnection(self.host, self.port, context=self.case.context, timeout=10)
        try:
            path = "/%s/%s" % (self.bucket, urllib.parse.quote(key))
            connection.request(method, path + ("?" + query if query else ""), body=body, headers=headers)
            reply = connection.getresponse()
            return reply.status, reply.getheader("ETag"), reply.read().decode()
        finally:
            connection.close()

    @staticmethod
    def text(xml, tag):
        found = re.search("<%s>(.*?)</%s>" % (tag, tag), xml)
        return found.group(1) if found else None

    def initiate(self, key):
        status, _, body = self.request("POST", key, "uploads")
        self.case.assertEqual(status, 200, body)
        return self.text(body, "UploadId")

    def part(self, key, upload_id, number, data, **kwargs):
        return self.request("PUT", key, "partNumber=%d&uploadId=%s" % (number, upload_id), data, **kwargs)

    def complete(self, key, upload_id, parts):
        body = "<CompleteMultipartUpload>%s</CompleteMultipartUpload>" % "".join(
            "<Part><PartNumber>%d</PartNumber><ETag>%s</ETag></Part>" % p for p in parts)
        return self.request("POST", key, "uploadId=" + upload_id, body.encode(), content_type="application/xml")


class RecordingsTest(ServiceCase):
    @classmethod
    def setUpClass(cls):
        import tempfile
        cls.keys_folder = tempfile.TemporaryDirectory()
        keys = os.path.join(cls.keys_folder.name, "keys.ini")
        with open(keys, "w") as out:
            out.write("[keys]\n" + "".join("%d=%s\n" % item for item in KEYS.items()))
        cls.SERVICE_ARGS = ("--keys-file", keys)
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.keys_folder.cleanup()

    def setUp(self):
        self.control("oss_reset")
        self.control("record_reset")

    def get(self, path, params):
        url = "https://127.0.0.1:%d%s?%s" % (self.ports["https_port"], path, signed_query(params))
        with urllib.request.urlopen(url, timeout=10, context=self.context) as reply:
            return json.loads(reply.read())

    def notify(self, fields, query=None):
        url = "https://127.0.0.1:%d/proxy/api/i/screen-record/upload-notify" % self.ports["https_port"]
        with urllib.request.urlopen(url, (query or signed_query(fields)).encode(), timeout=10,
                                    context=self.context) as reply:
            return json.loads(reply.read())

    def store(self):
        return Store(self, self.get("/i/oss-token/get", {})["data"])

    # -- the HTTPS side -----------------------------------------------------------------

    def test_credentials_are_signed_and_name_the_store(self):
        answer = self.get("/i/oss-token/get", {})
        self.assertEqual(answer["code"], 0)
        data = answer["data"]
        self.assertEqual(data["end_point"], "https://127.0.0.1:%d" % self.ports["object_store_port"])
        self.assertEqual(data["bucket_domain"], data["end_point"] + "/" + data["bucket_name"])
        self.assertEqual(data["duration_seconds"], 3600)
        for key in ("access_key_id", "access_key_secret", "security_token"):
            self.assertTrue(data[key])
        url = "https://127.0.0.1:%d/i/oss-token/get?app_id=%s&timestamp=1" % (self.ports["https_port"], KEYS[0])
        with urllib.request.urlopen(url, timeout=10, context=self.context) as reply:
            refused = json.loads(reply.read())
        self.assertNotEqual(refused["code"], 0)
        self.assertNotIn("data", refused)

    def test_lessons_of_rooms_set_lessons_and_unknown_ids(self):
        room = self.control("room")["room"]
        known = self.get("/proxy/api/i/screen-record/live-info", {"live_id": room["live_id"]})
        self.assertEqual(known["code"], 0)
        self.assertEqual(known["data"]["_id"], room["live_id"])
        self.assertEqual(known["data"]["course_name"], room["course_name"])
        self.assertTrue(known["data"]["permit_upload"])
        self.assertEqual(known["data"]["list"], [])
        self.assertRegex(known["data"]["begin_time"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.000Z$")

        self.control("record_lesson", live_id="rec 1&x", course_name="Reading", begin_time="2024-03-01T08:00:00.000Z",
                     permit_upload=False, files=[{"file_name": "1.flv", "status": 2}, {"file_name": "2.flv", "status": 1}])
        lesson = self.get("/proxy/api/i/screen-record/live-info", {"live_id": "rec 1&x"})["data"]
        self.assertEqual(lesson, {"_id": "rec 1&x", "course_name": "Reading", "begin_time": "2024-03-01T08:00:00.000Z",
                                  "permit_upload": False, "list": [{"file_name": "1.flv", "status": 2},
                                                                   {"file_name": "2.flv", "status": 1}]})
        unknown = self.get("/proxy/api/i/screen-record/live-info", {"live_id": "no-such-live"})
        self.assertEqual(unknown["code"], 404)
        self.control("record_forget", live_id=room["live_id"])
        self.assertEqual(self.get("/proxy/api/i/screen-record/live-info", {"live_id": room["live_id"]})["code"], 404)

    def test_notices_are_kept_and_a_success_marks_the_file_held(self):
        self.control("record_lesson", live_id="rec-2", course_name="Maths")
        store = self.store()
        upload_id = store.initiate("rec-2/100.flv")
        _, etag, _ = store.part("rec-2/100.flv", upload_id, 1, b"x" * 10)
        self.assertEqual(store.complete("rec-2/100.flv", upload_id, [(1, etag)])[0], 200)
        fields = {"bucket_domain": store.credentials["bucket_domain"], "file_name": "100.flv", "live_id": "rec-2",
                  "video_url": "rec-2/100.flv"}
        self.assertEqual(self.notify(dict(fields, status="1"))["code"], 0)
        self.assertEqual(self.notify(dict(fields, status="2"))["code"], 0)
        self.assertEqual(self.notify(dict(fields, file_name="200.flv", video_url="rec-2/200.flv", status="3"))["code"], 0)
        lesson = self.get("/proxy/api/i/screen-record/live-info", {"live_id": "rec-2"})["data"]
        self.assertEqual(lesson["list"], [{"file_name": "100.flv", "status": 2}, {"file_name": "200.flv", "status": 3}])

        forged = signed_query(dict(fields, status="2")).replace("status=2", "status=3")
        self.assertEqual(self.notify({}, forged)["code"], 401)
        notices = self.control("upload_notices")["notices"]
        self.assertEqual([n["sign_ok"] for n in notices], [True, True, True, False])
        self.assertEqual([n["object_held"] for n in notices], [True, True, False, True])
        self.assertEqual([k for k, _ in notices[0]["fields"]],
                         ["app_id", "bucket_domain", "file_name", "live_id", "status", "timestamp", "video_url", "sign"])

    def record_notice(self, kind, query):
        url = "https://127.0.0.1:%d/proxy/api/i/screen-record/file-record/%s-record" % (self.ports["https_port"], kind)
        with urllib.request.urlopen(url, query.encode(), timeout=10, context=self.context) as reply:
            return json.loads(reply.read())

    def test_recording_notices_are_checked_and_become_events(self):
        since = self.control("events")["next_seq"]
        begin = {"file_name": "1700000000000.flv", "live_id": "rec-4"}
        self.assertEqual(self.record_notice("begin", signed_query(begin)), {"code": 0, "msg": ""})
        end = dict(begin, file_size="1.5")
        self.assertEqual(self.record_notice("end", signed_query(end))["code"], 0)
        forged = signed_query(end).replace("file_size=1.5", "file_size=2")
        self.assertEqual(self.record_notice("end", forged)["code"], 401)
        self.assertEqual(self.record_notice("end", signed_query(begin))["code"], 400, "no file_size")
        stranger = signed_query(begin).replace("app_id=" + KEYS[0], "app_id=another-app")
        self.assertEqual(self.record_notice("begin", stranger)["code"], 401)

        events = self.control("wait", where={"event": "record_notice"}, count=5, since=since)["events"]
        self.assertEqual([(e["kind"], e["sign_ok"]) for e in events],
                         [("begin", True), ("end", True), ("end", False), ("end", False), ("begin", False)])
        self.assertEqual([k for k, _ in events[1]["fields"]],
                         ["app_id", "file_name", "file_size", "live_id", "timestamp", "sign"])
        self.assertEqual((events[1]["live_id"], events[1]["file_name"], events[1]["file_size"]),
                         ("rec-4", "1700000000000.flv", "1.5"))
        self.assertEqual(events[2]["error"], "sign mismatch")
        self.assertEqual(events[3]["error"], "missing file_size")
        self.assertEqual(events[4]["error"], "unknown app_id")

    # -- the object store ---------------------------------------------------------------

    def test_multipart_upload_assembles_the_parts_over_listing_pages(self):
        store = self.store()
        key = "rec-3/1700000000000.flv"
        chunks = [os.urandom(1000), os.urandom(1000), os.urandom(123)]
        upload_id = store.initiate(key)
        etags = []
        for number, chunk in enumerate(chunks, 1):
            status, etag, body = store.part(key, upload_id, number, chunk)
            self.assertEqual(status, 200, body)
            self.assertEqual(etag, '"%s"' % hashlib.md5(chunk).hexdigest().upper())
            etags.append((number, etag))
        self.control("oss_set", list_page_cap=2)
        _, _, first = store.request("GET", key, "uploadId=%s&max-parts=1000&part-number-marker=0" % upload_id)
        self.assertEqual((store.text(first, "IsTruncated"), store.text(first, "NextPartNumberMarker")), ("true", "2"))
        self.assertEqual(re.findall("<PartNumber>(\\d+)</PartNumber>", first), ["1", "2"])
        _, _, second = store.request("GET", key, "uploadId=%s&max-parts=1000&part-number-marker=2" % upload_id)
        self.assertEqual(store.text(second, "IsTruncated"), "false")
        self.assertEqual(re.findall("<PartNumber>(\\d+)</PartNumber>", second), ["3"])

        self.assertEqual(store.complete(key, upload_id, [etags[1], etags[0]])[2].count("InvalidPartOrder"), 1)
        self.assertIn("InvalidPart<", store.complete(key, upload_id, [(1, '"00"')])[2])
        status, _, body = store.complete(key, upload_id, etags)
        self.assertEqual(status, 200, body)
        digest = self.control("oss_object", key=key)["object"]
        self.assertEqual(digest["md5"], hashlib.md5(b"".join(chunks)).hexdigest())
        self.assertEqual((digest["size"], digest["parts"]), (2123, 3))
        self.assertIn("NoSuchUpload", store.part(key, upload_id, 4, b"late")[2])

    def test_signatures_tokens_and_digests_are_checked(self):
        store = self.store()
        key = "rec-4/1.flv"
        upload_id = store.initiate(key)
        cases = [
            ({"secret": "not-the-secret"}, 403, "SignatureDoesNotMatch"),
            ({"token": "not-the-token"}, 403, "InvalidSecurityToken"),
            ({"md5": False}, 400, "InvalidDigest"),
        ]
        for kwargs, status, code in cases:
            with self.subTest(code=code):
                got, _, body = store.part(key, upload_id, 1, b"data", **kwargs)
                self.assertEqual((got, store.text(body, "Code")), (status, code))
        got, _, body = store.request("PUT", key, "partNumber=1&uploadId=" + upload_id, b"data",
                                     md5=False, content_type="")
        self.assertEqual(store.text(body, "Code"), "InvalidDigest")
        stranger = Store(self, dict(store.credentials, access_key_id="STS.never-issued"))
        self.assertEqual(store.text(stranger.part(key, upload_id, 1, b"data")[2], "Code"), "InvalidAccessKeyId")

        self.control("oss_expire", access_key_id=store.credentials["access_key_id"])
        got, _, body = store.part(key, upload_id, 1, b"data")
        self.assertEqual((got, store.text(body, "Code")), (403, "SecurityTokenExpired"))
        self.assertEqual(self.store().part(key, upload_id, 1, b"data")[0], 200)

    def test_abort_drops_the_upload(self):
        store = self.store()
        key = "rec-5/1.flv"
        upload_id = store.initiate(key)
        store.part(key, upload_id, 1, b"abc")
        self.assertEqual(store.request("DELETE", key, "uploadId=" + upload_id)[0], 204)
        status = self.control("oss_status")
        self.assertIn({"upload_id": upload_id, "bucket": status["bucket"], "key": key, "parts": [1]}, status["aborted"])
        self.assertNotIn(upload_id, [u["upload_id"] for u in status["uploads"]])
        self.assertEqual(store.text(store.request("DELETE", key, "uploadId=" + upload_id)[2], "Code"), "NoSuchUpload")

    def test_faults_of_the_control_port(self):
        store = self.store()
        key = "rec-6/1.flv"
        upload_id = store.initiate(key)
        self.control("oss_fail_part", part=1, times=2)
        self.assertEqual([store.part(key, upload_id, 1, b"abc")[0] for _ in range(3)], [500, 500, 200])
        self.control("oss_drop_part", part=2, times=1)
        with self.assertRaises((http.client.HTTPException, ConnectionError, OSError)):
            store.part(key, upload_id, 2, os.urandom(200000))
        self.assertEqual(store.part(key, upload_id, 2, b"def")[0], 200)
        self.control("oss_set", upload_id_length=1100)
        self.assertEqual(len(store.initiate("rec-6/2.flv")), 1100)

    def test_single_put(self):
        store = self.store()
        data = os.urandom(5000)
        self.assertEqual(store.request("PUT", "rec-7/whole.flv", "", data, content_type="application/octet-stream")[0],
                         200)
        self.assertEqual(self.control("oss_object", key="rec-7/whole.flv")["object"]["md5"], hashlib.md5(data).hexdigest())


if __name__ == "__main__":
    import unittest
    unittest.main()
