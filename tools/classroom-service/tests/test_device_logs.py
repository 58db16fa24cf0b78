"""The log service and the cloud disk's files on the HTTPS side, against a real TLS client.

Run by CTest (classroom_service_device_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import base64
import hashlib
import hmac
import io
import json
import time
import urllib.error
import urllib.parse
import urllib.request
import uuid
import zipfile

from servicecase import ServiceCase

KEYS = {0: "app-log-test", 1: "sign-key-log-test"}


def multipart(fields, file_name, data):
    boundary = uuid.uuid4().hex
    parts = []
    for name, value in fields.items():
        parts.append(('--%s\r\nContent-Disposition: form-data; name="%s"\r\n\r\n%s\r\n'
                      % (boundary, name, value)).encode())
    parts.append(('--%s\r\nContent-Disposition: form-data; name="log_file"; filename="%s"\r\n'
                  'Content-Type: application/octet-stream\r\n\r\n' % (boundary, file_name)).encode() + data + b"\r\n")
    parts.append(("--%s--\r\n" % boundary).encode())
    return b"".join(parts), "multipart/form-data; boundary=" + boundary


def signed_fields(data, md5=None):
    fields = {"app_id": KEYS[0], "client_type": "2", "computer_unique_sign": "ABCD", "log_file_md5": md5 or
              hashlib.md5(data).hexdigest(), "timestamp": str(int(time.time() * 1000)), "user_id": "1001",
              "version": "1.0.0.1"}
    text = "&".join("%s=%s" % (k, fields[k]) for k in sorted(fields))
    fields["sign"] = hmac.new(KEYS[1].encode(), text.encode(), hashlib.sha256).hexdigest()
    return fields


def archive(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as zipped:
        for name, data in entries:
            zipped.writestr(name, data)
    return out.getvalue()


class DeviceLogsTest(ServiceCase):
    KEYS = KEYS

    def setUp(self):
        self.control("device_logs_reset")

    def request(self, path, body=None, content_type=None):
        url = "https://127.0.0.1:%d%s" % (self.ports["https_port"], path)
        request = urllib.request.Request(url, body, {"Content-Type": content_type} if content_type else {})
        with urllib.request.urlopen(request, timeout=10, context=self.context) as reply:
            return reply.read()

    def upload(self, fields, file_name, data):
        body, content_type = multipart(fields, file_name, data)
        return json.loads(self.request("/i/device/log/upload", body, content_type))

    def test_an_upload_is_checked_and_kept_with_its_entries(self):
        data = archive([("tavora-2024-01-02.log", b"main log\n"), ("pusher.log", b"pusher\n")])
        self.assertEqual(self.upload(signed_fields(data), "2024-01-02_10-00-00-000_logs.zip", data)["code"], 0)
        dump = b"\x7fELF not really a dump"
        self.assertEqual(self.upload(signed_fields(dump, md5="0" * 32), "a.dmp", dump)["code"], 400)
        wrong_sign = dict(signed_fields(dump), sign="f" * 64)
        self.assertEqual(self.upload(wrong_sign, "a.dmp", dump)["code"], 401)

        uploads = self.control("device_logs")["uploads"]
        self.assertEqual(len(uploads), 3)
        first = uploads[0]
        self.assertEqual([name for name, _ in first["fields"]],
                         ["app_id", "client_type", "computer_unique_sign", "log_file_md5", "timestamp", "user_id",
                          "version", "sign"])
        self.assertTrue(first["sign_ok"] and first["md5_ok"])
        self.assertEqual(first["entries"], ["tavora-2024-01-02.log", "pusher.log"])
        self.assertEqual(first["file_name"], "2024-01-02_10-00-00-000_logs.zip")
        entry = self.control("device_log_file", index=0, entry="tavora-2024-01-02.log")
        self.assertEqual(base64.b64decode(entry["base64"]), b"main log\n")
        self.assertEqual((uploads[1]["md5_ok"], uploads[1]["sign_ok"], uploads[1]["entries"]), (False, True, None))
        self.assertEqual((uploads[2]["md5_ok"], uploads[2]["sign_ok"]), (True, False))
        self.assertEqual(base64.b64decode(self.control("device_log_file", index=2)["base64"]), dump)

    def test_the_log_report_keeps_each_posts_records(self):
        records = [{"category": "ACTION", "content": {"actionname": "a & b = c"}}, {}]
        info = '{"deviceID":"ABCD","version":"1.0.0.1"}'
        body = ("module=pcclient&log_content=%s&client_time=1700000000000&client_info=%s&client_ip=10.0.0.7"
                % (urllib.parse.quote(json.dumps(records, separators=(",", ":")), safe=""),
                   urllib.parse.quote(info, safe="")))
        answer = json.loads(self.request("/i/frontend/log/report", body.encode(), "application/x-www-form-urlencoded"))
        self.assertEqual(answer["code"], 0)
        reports = self.control("log_reports")["reports"]
        self.assertEqual(len(reports), 1)
        post = reports[0]
        self.assertEqual(post["field_names"], ["module", "log_content", "client_time", "client_info", "client_ip"])
        self.assertEqual((post["module"], post["records"], post["client_time"], post["client_ip"]),
                         ("pcclient", records, "1700000000000", "10.0.0.7"))
        self.assertEqual((post["client_info"], post["client_info_text"]), (json.loads(info), info))

    def test_a_cloud_disk_file_is_served_at_its_download_address(self):
        data = bytes(range(256)) * 10
        put = self.control("disk_file_put", name="Light and shadow.pptx", base64=base64.b64encode(data).decode())
        self.assertEqual((put["size"], put["md5"]), (len(data), hashlib.md5(data).hexdigest()))
        path = urllib.parse.urlsplit(put["download_url"]).path
        self.assertEqual(self.request(path), data)
        with self.assertRaises(urllib.error.HTTPError) as missing:
            self.request("/disk/files/99/none.ppt")
        self.assertEqual(missing.exception.code, 404)
        self.assertEqual([f["name"] for f in self.control("disk_files")["files"]], ["Light and shadow.pptx"])
