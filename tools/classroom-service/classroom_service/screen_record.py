"""The recording upload's interfaces on the HTTPS side (service domain, signed as https_side.py
tells; the values of queries and forms percent-encoded, the sign over the decoded values):

  GET  /i/oss-token/get                     app_id, timestamp, sign -> temporary credentials of the
                                            object store (object_store.py): access_key_id,
                                            access_key_secret, security_token, bucket_name,
                                            end_point (the store's address), duration_seconds,
                                            bucket_domain (the bucket's address)
  GET  /proxy/api/i/screen-record/live-info app_id, live_id, timestamp, sign -> the lesson of the
                                            live id: _id, course_name, begin_time (ISO 8601, UTC),
                                            permit_upload, list [{file_name, status}] (the files it
                                            was told of, status 2 = held); an unknown id: code 404
  POST /proxy/api/i/screen-record/upload-notify   app_id, bucket_domain, file_name, live_id, status,
                                            timestamp, video_url, sign -> {code 0}; every notice is
                                            kept; a signed one sets the file's status in the list, so
                                            a success notice (2) marks the file held
  POST /proxy/api/i/screen-record/file-record/begin-record   app_id, file_name, live_id, timestamp,
                                            sign: the pusher's notice that a local recording began
  POST /proxy/api/i/screen-record/file-record/end-record     app_id, file_name, file_size (MiB),
                                            live_id, timestamp, sign: that it ended
                                            (both -> {code 0}; a wrong app id, time or sign -> 401, a
                                            missing field -> 400; each one that arrives is a
                                            "record_notice" event: kind "begin" or "end", its fields
                                            in order, sign_ok, error, and live_id, file_name and
                                            file_size as it gave them)

The lessons are the message server's rooms (course name, begin time), then the schedule page's
lessons, all permitted, unless the control port set a live id's lesson (record_lesson). Neither
the credentials' request nor its answer is written to an event beyond the path and the status.

Control commands:
  record_lesson  live_id [, course_name, begin_time (ISO text, or ms), permit_upload, files
                 [{file_name, status}]]     sets the lesson a live id answers with (status 2 when
                                            a file gives none)
  record_forget  live_id                    the live id answers as unknown (code 404)
  upload_notices [since]                    the kept notices from index since on: fields in order,
                                            sign_ok, error, object_held (the store holds the object
                                            that video_url names)
  record_reset                              forgets the set lessons, the files and the notices
"""

import time
import urllib.parse

OSS_TOKEN_PATH = "/i/oss-token/get"
LIVE_INFO_PATH = "/proxy/api/i/screen-record/live-info"
UPLOAD_NOTIFY_PATH = "/proxy/api/i/screen-record/upload-notify"
BEGIN_RECORD_PATH = "/proxy/api/i/screen-record/file-record/begin-record"
END_RECORD_PATH = "/proxy/api/i/screen-record/file-record/end-record"
# The fields each recording notice needs besides its sign.
RECORD_NOTICE_FIELDS = {"begin": ("app_id", "file_name", "live_id", "timestamp"),
                        "end": ("app_id", "file_name", "file_size", "live_id", "timestamp")}
UNKNOWN_LIVE_CODE = 404


def iso_utc(ms):
    return time.strftime("%Y-%m-%dT%H:%M:%S.000Z", time.gmtime(int(ms) / 1000))


class ScreenRecord:
    def __init__(self, https, store, lessons):
        self.https = https
        self.store = store
        self.lessons = lessons      # the message server's rooms (families.Lessons)
        self.set_lessons = {}       # live id -> lesson (record_lesson), None for a forgotten one
        self.files = {}             # live id -> {file name: status}, in arrival order
        self.notices = []
        https.routes[("GET", OSS_TOKEN_PATH)] = self._oss_token
        https.routes[("GET", LIVE_INFO_PATH)] = self._live_info
        https.routes[("POST", UPLOAD_NOTIFY_PATH)] = self._upload_notify
        https.routes[("POST", BEGIN_RECORD_PATH)] = lambda request, params: self._record_notice("begin", request, params)
        https.routes[("POST", END_RECORD_PATH)] = lambda request, params: self._record_notice("end", request, params)

    # -- lessons ------------------------------------------------------------------------

    def lesson(self, live_id):
        """The lesson of a live id ({course_name, begin_time (ISO), permit_upload}), or None."""
        if live_id in self.set_lessons:
            return self.set_lessons[live_id]
        rooms = [c.room for c in self.lessons.all()] if self.lessons else [self.https.room]
        for room in rooms:
            if room.live_id == live_id:
                return {"course_name": room.course_name, "begin_time": iso_utc(room.begin_time),
                        "permit_upload": True}
        for scheduled in self.https.pages.lessons.values():
            for item in scheduled:
                if item["live_id"] == live_id:
                    return {"course_name": item["course_name"], "begin_time": iso_utc(item["begin_time"]),
                            "permit_upload": True}
        return None

    def set_lesson(self, request):
        live_id = str(request["live_id"])
        begin = request.get("begin_time", int(time.time() * 1000))
        lesson = {"course_name": str(request.get("course_name", "")),
                  "begin_time": iso_utc(begin) if isinstance(begin, (int, float)) else str(begin),
                  "permit_upload": bool(request.get("permit_upload", True))}
        self.set_lessons[live_id] = lesson
        if "files" in request:
            self.files[live_id] = {str(f["file_name"]): int(f.get("status", 2)) for f in request["files"]}
        return dict(lesson, live_id=live_id, list=self._file_list(live_id))

    def _file_list(self, live_id):
        return [{"file_name": name, "status": status} for name, status in self.files.get(live_id, {}).items()]

    # -- the interfaces -----------------------------------------------------------------

    def _oss_token(self, request, params):
        error = self.https._sign_error(params)
        if error:
            return error
        return {"code": 0, "msg": "", "data": self.store.issue()}

    def _live_info(self, request, params):
        error = self.https._sign_error(params)
        if error:
            return error
        live_id = params.get("live_id", "")
        lesson = self.lesson(live_id)
        if lesson is None:
            return {"code": UNKNOWN_LIVE_CODE, "msg": "no lesson with live id %s" % live_id}
        return {"code": 0, "msg": "", "data": {"_id": live_id, "course_name": lesson["course_name"],
                                              "begin_time": lesson["begin_time"],
                                              "permit_upload": lesson["permit_upload"],
                                              "list": self._file_list(live_id)}}

    def _upload_notify(self, request, params):
        fields = urllib.parse.parse_qsl(request["raw"].decode("utf-8", "replace"), keep_blank_values=True)
        error = self.https._sign_error(params)
        video_url = params.get("video_url", "")
        notice = {"fields": [[k, v] for k, v in fields], "sign_ok": error is None,
                  "error": error["msg"] if error else "", "object_held": self.store.has_object(video_url),
                  "at_ms": int(time.time() * 1000)}
        self.notices.append(notice)
        self.https.events.add("upload_notice", live_id=params.get("live_id", ""), file_name=params.get("file_name", ""),
                              status=params.get("status", ""), sign_ok=notice["sign_ok"])
        if error:
            return error
        live_id, name = params.get("live_id", ""), params.get("file_name", "")
        try:
            status = int(params.get("status", ""))
        except ValueError:
            return {"code": 400, "msg": "status is no number"}
        if not live_id or not name:
            return {"code": 400, "msg": "live_id and file_name are needed"}
        self.files.setdefault(live_id, {})[name] = status
        return {"code": 0, "msg": ""}

    def _record_notice(self, kind, request, params):
        """A local recording's begin or end, as the pusher tells it."""
        fields = urllib.parse.parse_qsl(request["raw"].decode("utf-8", "replace"), keep_blank_values=True)
        missing = [k for k in RECORD_NOTICE_FIELDS[kind] if not params.get(k)]
        error = {"code": 400, "msg": "missing " + ", ".join(missing)} if missing else self.https._sign_error(params)
        self.https.events.add("record_notice", kind=kind, fields=[[k, v] for k, v in fields], sign_ok=error is None,
                              error=error["msg"] if error else "", live_id=params.get("live_id", ""),
                              file_name=params.get("file_name", ""), file_size=params.get("file_size", ""))
        return error or {"code": 0, "msg": ""}


class ScreenRecordControl:
    def __init__(self, record):
        self.record = record

    def cmd_record_lesson(self, request):
        return {"lesson": self.record.set_lesson(request)}

    def cmd_record_forget(self, request):
        live_id = str(request["live_id"])
        self.record.set_lessons[live_id] = None
        self.record.files.pop(live_id, None)
        return {}

    def cmd_upload_notices(self, request):
        return {"notices": self.record.notices[int(request.get("since", 0)):]}

    def cmd_record_reset(self, request):
        self.record.set_lessons.clear()
        self.record.files.clear()
        self.record.notices.clear()
        return {}
