"""The update's interfaces on the HTTPS side (service domain, signed as https_side.py tells; the values
of queries and forms percent-encoded, the sign over the decoded values):

  GET  /i/version/update-check      app_id, client_type, current_version (a.b.c.d as the number
                                    a*10^8 + b*10^6 + c*10^3 + d), os_type, timestamp, user_id, sign
                                    -> {"code": 0, "data": {version_number, version_name,
                                    force_update_version, description, size, strategy_id, url, md5,
                                    can_smart_update, smart_update_url, smart_update_md5}}: the offer
                                    the control port set, or, without one, the current version
                                    itself (nothing newer)
  POST /i/version/download-install-status   app_id, current_version, status, strategy_id,
                                    timestamp, user_id, sign -> {"code": 0}; every report is kept
  GET  /update/packages/<n>/<name>  an offered package's bytes, with their length

The check path is announced as "update_check_path" in the service's first line (the client's
"/http/update-check"); https_force works on it and on the report's path.

Control commands:
  update_offer   increment (a file: the increment package tools/update-package made), whole (a
                 file: the whole package), smart (true: the increment package, the default when one
                 is given), version_number, version_name, force_update_version, description,
                 strategy_id, once (true: only the next check gets the offer), and what to announce
                 instead of the truth: size, url, md5, smart_update_url, smart_update_md5; and how the
                 packages travel: rate (bytes a second), drop_after (bytes sent, then the connection
                 is cut)
  update_clear   no offer: every check finds its version the latest
  update_checks  [since]            the checks received: query, fields in order, sign_ok, error,
                                    offered (whether the answer carried an offer)
  update_reports [since]            the status reports received: fields in order, sign_ok, error
  update_reset                      forgets the offer, the checks, the reports and the packages
"""

import asyncio
import hashlib
import os
import time
import urllib.parse

from aiohttp import web

CHECK_PATH = "/i/version/update-check"
STATUS_PATH = "/i/version/download-install-status"
PACKAGE_PREFIX = "/update/packages/"
CHUNK_BYTES = 16 * 1024


class UpdateSide:
    def __init__(self, https):
        self.https = https
        self.offer = None     # the next checks' offer (update_offer), or None
        self.packages = {}    # "<n>/<name>" -> (bytes, rate, drop_after)
        self.checks = []
        self.reports = []
        https.routes[("GET", CHECK_PATH)] = self._check
        https.routes[("POST", STATUS_PATH)] = self._status
        https.get_handlers.append(self._package)

    # -- the offer -----------------------------------------------------------------------

    def set_offer(self, request):
        travel = (request.get("rate"), request.get("drop_after"))
        offer = {"version_number": int(request.get("version_number", 0)),
                 "version_name": str(request.get("version_name", "")),
                 "force_update_version": int(request.get("force_update_version", 0)),
                 "description": str(request.get("description", "")),
                 "strategy_id": str(request.get("strategy_id", "")),
                 "url": "", "md5": "", "smart_update_url": "", "smart_update_md5": "", "size": 0}
        sizes = {}
        for kind, url_key, md5_key in (("whole", "url", "md5"), ("increment", "smart_update_url", "smart_update_md5")):
            if not request.get(kind):
                continue
            with open(request[kind], "rb") as package:
                data = package.read()
            name = "%d/%s" % (len(self.packages) + 1, os.path.basename(request[kind]))
            self.packages[name] = (data, travel)
            offer[url_key] = self.https.url(PACKAGE_PREFIX + urllib.parse.quote(name))
            offer[md5_key] = hashlib.md5(data).hexdigest()
            sizes[kind] = len(data)
        offer["can_smart_update"] = bool(request.get("smart", bool(request.get("increment"))))
        offer["size"] = sizes.get("increment" if offer["can_smart_update"] else "whole", 0)
        for key in ("size", "url", "md5", "smart_update_url", "smart_update_md5"):
            if key in request:
                offer[key] = int(request[key]) if key == "size" else str(request[key])
        self.offer = {"data": offer, "once": bool(request.get("once", False))}
        return offer

    # -- the interfaces ------------------------------------------------------------------

    def _fields(self, request):
        text = request.rel_url.raw_query_string if request.method == "GET" else request["raw"].decode("utf-8", "replace")
        return [[k, v] for k, v in urllib.parse.parse_qsl(text, keep_blank_values=True)]

    def _check(self, request, params):
        error = self.https._sign_error(params)
        check = {"query": request.rel_url.raw_query_string, "fields": self._fields(request), "sign_ok": error is None,
                 "error": error["msg"] if error else "", "offered": False, "at_ms": int(time.time() * 1000)}
        self.checks.append(check)
        if error:
            self.https.events.add("update_check", sign_ok=False, offered=False)
            return error
        if self.offer is not None:
            data = dict(self.offer["data"])
            check["offered"] = True
            if self.offer["once"]:
                self.offer = None
        else:
            try:
                current = int(params.get("current_version", "0"))
            except ValueError:
                current = 0
            data = {"version_number": current, "version_name": "", "force_update_version": 0, "description": "",
                    "size": 0, "strategy_id": "", "url": "", "md5": "", "can_smart_update": False,
                    "smart_update_url": "", "smart_update_md5": ""}
        self.https.events.add("update_check", sign_ok=True, offered=check["offered"])
        return {"code": 0, "msg": "", "data": data}

    def _status(self, request, params):
        error = self.https._sign_error(params)
        report = {"fields": self._fields(request), "sign_ok": error is None, "error": error["msg"] if error else "",
                  "at_ms": int(time.time() * 1000)}
        self.reports.append(report)
        self.https.events.add("update_status", status=params.get("status", ""), sign_ok=report["sign_ok"])
        return error or {"code": 0, "msg": ""}

    def _package(self, request):
        """The package's bytes as a stream of chunks (a coroutine), or None for another path."""
        if not request.path.startswith(PACKAGE_PREFIX):
            return None
        kept = self.packages.get(request.path[len(PACKAGE_PREFIX):])
        if kept is None:
            return web.Response(status=404, text="no such package")
        return self._send(request, *kept)

    async def _send(self, request, data, travel):
        rate, drop_after = travel
        response = web.StreamResponse(status=200, headers={"Content-Type": "application/zip"})
        response.content_length = len(data)
        await response.prepare(request)
        end = len(data) if drop_after is None else min(len(data), int(drop_after))
        sent = 0
        while sent < end:
            chunk = data[sent:min(end, sent + CHUNK_BYTES)]
            await response.write(chunk)
            sent += len(chunk)
            if rate:
                await asyncio.sleep(len(chunk) / float(rate))
        dropped = sent < len(data)
        self.https.events.add("update_download", path=request.path, sent=sent, size=len(data), dropped=dropped)
        if dropped:
            request.transport.abort()
            return response
        await response.write_eof()
        return response


class UpdateControl:
    def __init__(self, side):
        self.side = side

    def cmd_update_offer(self, request):
        return {"offer": self.side.set_offer(request)}

    def cmd_update_clear(self, request):
        self.side.offer = None
        return {}

    def cmd_update_checks(self, request):
        return {"checks": self.side.checks[int(request.get("since", 0)):]}

    def cmd_update_reports(self, request):
        return {"reports": self.side.reports[int(request.get("since", 0)):]}

    def cmd_update_reset(self, request):
        side = self.side
        side.offer = None
        side.packages.clear()
        side.checks.clear()
        side.reports.clear()
        return {}
