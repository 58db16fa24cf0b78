"""The log service on the HTTPS side: the device-log upload and the log daemon's report.

  POST /i/device/log/upload     multipart/form-data: the signed fields app_id, client_type,
                                computer_unique_sign, log_file_md5, timestamp, user_id, version and
                                sign, and the file as "log_file" (a log archive, a dump or a crash
                                report). The sign is checked with the --keys-file keys and
                                "log_file_md5" against the file's bytes; every upload is kept with
                                the verdicts -> {"code": 0, "msg": ""}, or {"code", "msg"} of the
                                first refusal
  POST /i/frontend/log/report   the log daemon's form: module, log_content (a JSON array of
                                report records), client_time, client_info (a JSON object) and
                                client_ip, percent-encoded -> {"code": 0, "msg": ""}; each post is
                                kept with its decoded records

Control commands:
  device_logs  [since]            the uploads from index since on: the form's fields in order,
                                  sign_ok, md5_ok, error, the file's name, size and md5, and for a
                                  zip archive the names of its entries ("entries", in order)
  device_log_file  index [entry]  one upload's file (or one entry of its archive) as base64
  log_reports  [since]            the log daemon's posts from index since on: the field names in
                                  order, module, records (the decoded log_content, null when it is
                                  no JSON), client_time, client_info (decoded, and as its text in
                                  client_info_text), client_ip, at_ms
  device_logs_reset               forgets the uploads and the posts
"""

import base64
import email.parser
import email.policy
import hashlib
import io
import json
import time
import urllib.parse
import zipfile

UPLOAD_PATH = "/i/device/log/upload"
REPORT_PATH = "/i/frontend/log/report"
FILE_FIELD = "log_file"
# The fields the uploader signs, besides "sign".
SIGNED_FIELDS = ("app_id", "client_type", "computer_unique_sign", "log_file_md5", "timestamp", "user_id", "version")


def zip_entries(data):
    """The entry names of a zip archive in order, None when the bytes are no archive."""
    try:
        with zipfile.ZipFile(io.BytesIO(data)) as archive:
            return [info.filename for info in archive.infolist()]
    except (zipfile.BadZipFile, ValueError):
        return None


class DeviceLogs:
    def __init__(self, https_side):
        self.https = https_side
        self.uploads = []   # each: the record of device_logs plus "data" (the bytes)
        self.reports = []   # the log daemon's posts, as log_reports lists them
        https_side.routes[("POST", UPLOAD_PATH)] = self._upload
        https_side.routes[("POST", REPORT_PATH)] = self._report
        https_side.upload_paths.add(UPLOAD_PATH)

    # -- the HTTPS side ----------------------------------------------------------------

    def _upload(self, request, params):
        content_type = request.headers.get("Content-Type", "")
        form = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + request["raw"])
        fields, data, file_name, has_file = [], b"", "", False
        for part in form.iter_parts() if form.is_multipart() else []:
            name = part.get_param("name", header="content-disposition")
            if name == FILE_FIELD:
                has_file = True
                data = part.get_payload(decode=True) or b""
                file_name = part.get_filename() or ""
            elif name is not None:
                fields.append([name, (part.get_payload(decode=True) or b"").decode("utf-8", "replace")])
        values = dict(fields)
        error = None
        if not has_file:
            error = {"code": 400, "msg": "no %s in the form" % FILE_FIELD}
        missing = [name for name in SIGNED_FIELDS + ("sign",) if name not in values]
        if error is None and missing:
            error = {"code": 400, "msg": "missing fields: " + ", ".join(missing)}
        sign_error = self.https._sign_error(values)
        md5 = hashlib.md5(data).hexdigest()
        md5_ok = values.get("log_file_md5", "") == md5
        if error is None:
            error = sign_error
        if error is None and not md5_ok:
            error = {"code": 400, "msg": "log_file_md5 does not match the file"}
        record = {"fields": fields, "sign_ok": sign_error is None, "md5_ok": md5_ok,
                  "error": error["msg"] if error else "", "file_name": file_name, "size": len(data), "md5": md5,
                  "entries": zip_entries(data), "at_ms": int(time.time() * 1000)}
        self.uploads.append(dict(record, data=data))
        self.https.events.add("device_log_upload", file_name=file_name, size=len(data), accepted=error is None)
        return error or {"code": 0, "msg": ""}

    def _report(self, request, params):
        body = request["raw"].decode("utf-8", "replace")
        fields = urllib.parse.parse_qsl(body, keep_blank_values=True)
        values = dict(fields)

        def decoded(name):
            try:
                return json.loads(values.get(name, ""))
            except ValueError:
                return None

        post = {"field_names": [name for name, _ in fields], "module": values.get("module", ""),
                "records": decoded("log_content"), "client_time": values.get("client_time", ""),
                "client_info": decoded("client_info"), "client_info_text": values.get("client_info", ""),
                "client_ip": values.get("client_ip", ""),
                "at_ms": int(time.time() * 1000)}
        self.reports.append(post)
        records = post["records"]
        self.https.events.add("log_report", records=len(records) if isinstance(records, list) else -1)
        return {"code": 0, "msg": ""}

    # -- control commands --------------------------------------------------------------

    def cmd_device_logs(self, request):
        since = int(request.get("since", 0))
        return {"uploads": [{k: v for k, v in upload.items() if k != "data"} for upload in self.uploads[since:]]}

    def cmd_device_log_file(self, request):
        upload = self.uploads[int(request["index"])]
        data = upload["data"]
        if "entry" in request:
            with zipfile.ZipFile(io.BytesIO(data)) as archive:
                data = archive.read(str(request["entry"]))
        return {"base64": base64.b64encode(data).decode("ascii"), "size": len(data)}

    def cmd_log_reports(self, request):
        return {"reports": self.reports[int(request.get("since", 0)):]}

    def cmd_device_logs_reset(self, request):
        self.uploads.clear()
        self.reports.clear()
        return {}
