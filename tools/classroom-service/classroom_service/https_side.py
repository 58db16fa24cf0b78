"""The HTTPS side: the login domain's and the service domain's requests, over TLS on 127.0.0.1.

Login domain (unsigned; replies {"success", "errorCode", "info", "data"}):
  POST /api/auth/pwdkey.vpage         mobile                      a password key for the next login
  POST /api/auth/login.vpage          mobile, password            the password enciphered with that key
                                      mobile, loginType=1, smsCaptcha    or the SMS code
  POST /api/captcha/sms.vpage         mobile                      sends a code ("sms_code" tells it)
  GET  /api/profile/loadstudents.vpage?studentId=..&auth_token=..  a parent's students
Service domain (signed: "app_id", "timestamp" and "sign", the HMAC-SHA256 of the other
parameters sorted by key, with the signing key; replies {"code", "msg", "data"}):
  POST /i/session/get                 app_id, nickname, user_id, avatar_url, user_type, sign, timestamp
  POST /i/temporary-room/aync-course  app_id, live_id, sign, timestamp     -> "wait_time"
  POST /i/temporary-room/copy-course  app_id, avatar_url, live_id, nickname, sign, timestamp, user_id
                                                                           -> the join data
  POST /i/logical/common-file/upload  multipart/form-data, the file as "common_file", the header
                                      "message-token" a token of any lesson's room -> {"data": {"uri"}}
                                      (unsigned; the file is kept and served at /common-file/<n>)
  POST <--stats-path>                 the class statistics: app_id, timestamp, device_type, live_id,
                                      user_id, user_type, ip, content (a JSON array of samples), sign
  POST /i/live-monitor/api/v1/public-class/teacher-netlog
                                      the open class's network log: app_id, band_width, ip, live_id,
                                      log_type, packet_lost, timestamp, user_id, sign
                                      (both kept as they arrived, with the verdict on their sign, for
                                      the control port's "quality_posts")
The log service (device_logs.py): the device-log upload and the log daemon's report.
The cloud disk's files at their download addresses (disk_files.py), through `get_handlers`.
Pages (pages.py): the schedule page behind the auth token, the temporary-classroom page of a
session, the avatars.
Pictures (media_pictures.py): the video covers, through the GET handlers in `get_handlers`.
The update (update_side.py): the signed version check, the status report and the packages.
The courseware exercise report page (report_page.py): "/js-pc/" behind a room's token, and what
the page reports of itself at "/js-pc/report".

Every request is logged as an "https_request" event (an upload without its bytes: a
"common_file_upload" event tells the file's name, size and first bytes) (method, path, query, fields in order, the
body as sent, content type) and its answer as "https_reply" (path, status, forced). The control
port steers the next replies of a path (https_control.py).
"""

import asyncio
import email.parser
import email.policy
import hashlib
import hmac
import json
import secrets
import time
import urllib.parse

from aiohttp import web

from . import accounts as accounts_module
from .pages import Pages

# A signed request's timestamp may be this far from the service's clock.
SIGN_WINDOW_MS = 10 * 60 * 1000
UPLOAD_PATH = "/i/logical/common-file/upload"
# The statistics' path unless --stats-path names another (the local tavora.ini's "/http/ag_log_st").
DEFAULT_STATS_PATH = "/i/live-monitor/api/v1/rtc-quality"
NETWORK_LOG_PATH = "/i/live-monitor/api/v1/public-class/teacher-netlog"
UNAUTHORISED_CODE = 401


def sign_text(params):
    """The signed text: every parameter but "sign", sorted by key, key=value joined by "&"."""
    return "&".join("%s=%s" % (k, params[k]) for k in sorted(params) if k != "sign")


def sign(params, key):
    return hmac.new(key.encode("utf-8"), sign_text(params).encode("utf-8"), hashlib.sha256).hexdigest()


class Settings:
    """What the control port may change."""

    def __init__(self):
        self.wait_time = 1   # seconds the course synchronisation asks the client to wait

    def update(self, values):
        for key, value in values.items():
            if not hasattr(self, key):
                raise KeyError("unknown https setting %s" % key)
            setattr(self, key, value)

    def as_dict(self):
        return dict(vars(self))


class HttpsSide:
    def __init__(self, events, accounts, lessons, host="127.0.0.1", stats_path=DEFAULT_STATS_PATH):
        self.events = events
        self.accounts = accounts
        self.lessons = lessons
        self.host = host
        self.port = 0
        self.settings = Settings()
        self.forced = {}          # path -> [reply spec, ...], the next replies of that path
        self.synchronised = set()  # live ids whose course synchronisation was asked for
        self.common_files = {}    # name -> (content type, bytes) of the uploaded files
        # Multipart paths: their requests are logged without their bytes.
        self.upload_paths = {UPLOAD_PATH}
        self.stats_path = stats_path
        # What the statistics and the network log received, in order (see _keep_quality_post).
        self.quality_posts = {"statistics": [], "network_log": []}
        self._runner = None
        self.pages = Pages(self)
        # Callables (request) -> a response (or a coroutine that sends one), or None for a GET path
        # they do not serve.
        self.get_handlers = []
        self.routes = {
            ("POST", "/api/auth/pwdkey.vpage"): self._pwdkey,
            ("POST", "/api/auth/login.vpage"): self._login,
            ("POST", "/api/captcha/sms.vpage"): self._sms,
            ("GET", "/api/profile/loadstudents.vpage"): self._load_students,
            ("POST", "/i/session/get"): self._session_get,
            ("POST", "/i/temporary-room/aync-course"): self._aync_course,
            ("POST", "/i/temporary-room/copy-course"): self._copy_course,
            ("POST", UPLOAD_PATH): self._common_file_upload,
            ("POST", stats_path): self._statistics,
            ("POST", NETWORK_LOG_PATH): self._network_log,
            ("GET", "/pages/schedule"): self.pages.schedule,
            ("GET", "/pages/temp-classroom"): self.pages.temp_classroom,
        }

    @property
    def room(self):
        """The first lesson's room: the one of the temporary classroom and of the default schedule."""
        return self.lessons.default.room

    def url(self, path=""):
        return "https://%s:%d%s" % (self.host, self.port, path)

    async def start(self, port, ssl_context):
        app = web.Application()
        app.router.add_route("*", "/{tail:.*}", self._serve)
        self._runner = web.AppRunner(app, access_log=None)
        await self._runner.setup()
        site = web.TCPSite(self._runner, self.host, port, ssl_context=ssl_context, reuse_address=True)
        await site.start()
        self.port = site._server.sockets[0].getsockname()[1]
        return self.port

    async def stop(self):
        if self._runner is not None:
            await self._runner.cleanup()

    # -- the frame ---------------------------------------------------------------------

    async def _serve(self, request):
        raw = await request.read()
        request["raw"] = raw
        is_upload = request.path in self.upload_paths
        body = "" if is_upload else raw.decode("utf-8", "replace")
        query = request.query_string
        is_form = request.method == "POST" and not is_upload
        fields = urllib.parse.parse_qsl(body if is_form else query, keep_blank_values=True)
        self.events.add("https_request", method=request.method, path=request.path, query=query,
                        fields=[[k, v] for k, v in fields], body=body,
                        content_type=request.headers.get("Content-Type", ""), host=request.host)
        params = dict(fields)
        if request.path == "/pages/click" and request.method == "POST":
            return self.pages.click(request, body)
        if request.path.startswith("/common-file/") and request.method == "GET":
            return self._common_file(request)
        for handler in self.get_handlers if request.method == "GET" else ():
            reply = handler(request)
            if asyncio.iscoroutine(reply):
                reply = await reply
            if reply is not None:
                self.events.add("https_reply", path=request.path, status=reply.status, forced=False)
                return reply
        if request.path.startswith("/avatar/") and request.method == "GET":
            picture = self.pages.avatar(request)
            self.events.add("https_reply", path=request.path, status=picture.status, forced=False)
            return picture
        handler = self.routes.get((request.method, request.path))
        forced = self._next_forced(request.path)

        if forced and forced.get("delay_ms"):
            await asyncio.sleep(int(forced["delay_ms"]) / 1000.0)
        status, payload = 200, None
        if forced and self._replaces_answer(forced):
            payload = self._forced_payload(forced, request.path)
        elif handler is None:
            status, payload = 404, {"success": False, "info": "no such interface"}
        else:
            payload = handler(request, params)
        if isinstance(payload, web.Response):
            self.events.add("https_reply", path=request.path, status=payload.status, forced=False)
            return payload
        if forced and forced.get("no_data") and isinstance(payload, dict):
            payload.pop("data", None)
        if forced and "status" in forced:
            status = int(forced["status"])
        text = payload if isinstance(payload, str) else json.dumps(payload, ensure_ascii=False)
        self.events.add("https_reply", path=request.path, status=status, forced=bool(forced))
        content_type = "application/json" if not isinstance(payload, str) else "text/plain"
        return web.Response(status=status, text=text, content_type=content_type, charset="utf-8")

    def _next_forced(self, path):
        queue = self.forced.get(path)
        if not queue:
            return None
        spec = queue.pop(0)
        if not queue:
            del self.forced[path]
        return spec

    @staticmethod
    def _replaces_answer(spec):
        return any(key in spec for key in ("body", "json", "error_code", "code"))

    @staticmethod
    def _forced_payload(spec, path):
        if "body" in spec:
            return str(spec["body"])
        if "json" in spec:
            return spec["json"]
        if "error_code" in spec:
            payload = {"success": False, "errorCode": spec["error_code"], "info": spec.get("info", "refused")}
            if "cd_secs" in spec:
                payload["data"] = {"cdSecs": int(spec["cd_secs"])}
            return payload
        return {"code": spec["code"], "msg": spec.get("msg", "refused")}

    def force(self, spec):
        path = spec["path"]
        if not any(path == p for _, p in self.routes):
            raise KeyError("no interface %s" % path)
        self.forced.setdefault(path, []).append({k: v for k, v in spec.items() if k not in ("cmd", "path")})
        return {"queued": len(self.forced[path])}

    # -- login domain ------------------------------------------------------------------

    @staticmethod
    def _refused(code, info, data=None):
        payload = {"success": False, "errorCode": code, "info": info}
        if data is not None:
            payload["data"] = data
        return payload

    def _pwdkey(self, request, params):
        mobile = params.get("mobile", "")
        if self.accounts.account(mobile) is None:
            return self._refused("10", "this phone number has no account")
        return {"success": True, "data": {"pwdkey": self.accounts.issue_pwdkey(mobile)}}

    def _login(self, request, params):
        mobile = params.get("mobile", "")
        if self.accounts.account(mobile) is None:
            return self._refused("10", "this phone number has no account")
        if params.get("loginType") == "1":
            if not self.accounts.check_sms(mobile, params.get("smsCaptcha", "")):
                return self._refused("21", "wrong verification code")
        elif not self.accounts.check_password(mobile, params.get("password", "")):
            if self.accounts.note_password_error(mobile) >= accounts_module.PASSWORD_ERRORS_LIMIT:
                return self._refused("90", "too many password errors")
            return self._refused("20", "wrong phone number or password")
        base = "https://%s" % request.host
        return {"success": True, "errorCode": "0", "info": "", "data": self.accounts.login_data(mobile, base)}

    def _sms(self, request, params):
        mobile = params.get("mobile", "")
        if self.accounts.account(mobile) is None:
            return self._refused("10", "this phone number has no account")
        code, left = self.accounts.send_sms(mobile)
        if code is None:
            return self._refused(50, "a code was sent a moment ago", {"cdSecs": left})
        self.events.add("sms_sent", mobile=mobile)
        return {"success": True, "data": {"cdSecs": accounts_module.SMS_COOLDOWN_SECS}}

    def _load_students(self, request, params):
        account = self.accounts.auth_token_account(params.get("auth_token", ""))
        if account is None or account.kind != "parent":
            return {"success": False, "info": "auth_token is not valid"}
        if not any(str(p["uid"]) == params.get("studentId", "") for p in account.persons):
            return {"success": False, "info": "not a student of this account"}
        return {"success": True, "data": {"studentList": [self.accounts.encoded(p) for p in account.persons]}}

    # -- service domain ----------------------------------------------------------------

    def _sign_error(self, params):
        """The refusal of a signed request whose app id, time or sign is wrong; None when right."""
        app_id, key = self.accounts.keys.get(0, ""), self.accounts.keys.get(1, "")
        if not app_id or not key:
            return {"code": 500, "msg": "the service has no keys (--keys-file)"}
        if params.get("app_id") != app_id:
            return {"code": 401, "msg": "unknown app_id"}
        try:
            stamp = int(params.get("timestamp", ""))
        except ValueError:
            return {"code": 401, "msg": "timestamp is no number"}
        if abs(time.time() * 1000 - stamp) > SIGN_WINDOW_MS:
            return {"code": 401, "msg": "timestamp out of range"}
        if not hmac.compare_digest(sign(params, key), params.get("sign", "")):
            return {"code": 401, "msg": "sign mismatch"}
        return None

    def _session_get(self, request, params):
        error = self._sign_error(params)
        if error:
            return error
        if not params.get("user_id"):
            return {"code": 400, "msg": "user_id is empty"}
        session_id = "s-" + secrets.token_hex(8)
        self.pages.note_session(session_id, params)
        return {"code": 0, "msg": "", "data": {"session_id": session_id}}

    def _aync_course(self, request, params):
        error = self._sign_error(params)
        if error:
            return error
        live_id = params.get("live_id", "")
        if not live_id:
            return {"code": 400, "msg": "live_id is empty"}
        self.synchronised.add(live_id)
        return {"code": 0, "msg": "", "data": {"wait_time": int(self.settings.wait_time)}}

    def _copy_course(self, request, params):
        error = self._sign_error(params)
        if error:
            return error
        if params.get("live_id", "") not in self.synchronised:
            return {"code": 2, "msg": "the course was not synchronised"}
        teacher = next((m for m in self.room.members.values() if m.user_type == 3), None)
        join = {"nickname": params.get("nickname", ""), "user_id": params.get("user_id", ""),
                "avatar_url": params.get("avatar_url", ""), "user_type": teacher.user_type if teacher else 3,
                "live_id": self.room.live_id, "room_index": 1, "timestamp": int(time.time() * 1000),
                "app_id": self.accounts.keys.get(0, "")}
        join["sign"] = sign({k: str(v) for k, v in join.items()}, self.accounts.keys.get(1, ""))
        return {"code": 0, "msg": "", "data": join}

    # -- class statistics --------------------------------------------------------------

    def _keep_quality_post(self, kind, request, params):
        """The form as it arrived (fields in order), the verdict on its sign, and for the
        statistics the samples of its "content"; the answer {"code", "msg"}."""
        body = request["raw"].decode("utf-8", "replace")
        fields = urllib.parse.parse_qsl(body, keep_blank_values=True)
        error = self._sign_error(params)
        post = {"fields": [[k, v] for k, v in fields], "sign_ok": error is None,
                "error": error["msg"] if error else "", "at_ms": int(time.time() * 1000)}
        if kind == "statistics":
            try:
                post["content"] = json.loads(params.get("content", ""))
            except ValueError:
                post["content"] = None
        self.quality_posts[kind].append(post)
        self.events.add("quality_post", kind=kind, sign_ok=post["sign_ok"])
        return error or {"code": 0, "msg": ""}

    def _statistics(self, request, params):
        return self._keep_quality_post("statistics", request, params)

    def _network_log(self, request, params):
        return self._keep_quality_post("network_log", request, params)

    # -- common files ------------------------------------------------------------------

    def _common_file_upload(self, request, params):
        """The file of the form's "common_file" part, from a member of a lesson's room (the
        token its join got, in the "message-token" header); its address comes back as "uri"."""
        token = request.headers.get("message-token", "")
        classroom = self.lessons.by_token(token)
        if classroom is None:
            self.events.add("common_file_upload", accepted=False, token_known=False)
            return {"code": UNAUTHORISED_CODE, "msg": "unknown message token"}
        content_type = request.headers.get("Content-Type", "")
        form = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + request["raw"])
        part = next((p for p in (form.iter_parts() if form.is_multipart() else [])
                     if p.get_param("name", header="content-disposition") == "common_file"), None)
        if part is None:
            self.events.add("common_file_upload", accepted=False, token_known=True)
            return {"code": 400, "msg": "no common_file in the form"}
        data = part.get_payload(decode=True) or b""
        name = "%d-%s" % (len(self.common_files) + 1, urllib.parse.quote(part.get_filename() or "file", safe=".-_{}"))
        self.common_files[name] = (part.get_content_type(), data)
        uri = self.url("/common-file/" + name)
        self.events.add("common_file_upload", accepted=True, token_known=True, user_id=classroom.room.tokens[token],
                        live_id=classroom.room.live_id,
                        file_name=part.get_filename() or "", size=len(data), head_hex=data[:8].hex(), uri=uri)
        return {"code": 0, "msg": "", "data": {"uri": uri}}

    def _common_file(self, request):
        name = request.path[len("/common-file/"):]
        kept = self.common_files.get(name)
        if kept is None:
            self.events.add("https_reply", path=request.path, status=404, forced=False)
            return web.Response(status=404, text="no such file")
        self.events.add("https_reply", path=request.path, status=200, forced=False)
        return web.Response(status=200, body=kept[1], content_type=kept[0])
