"""The HTTP-DNS servers: plain HTTP on 127.0.0.1, as the client's resolver speaks.

  POST /dns   q (the host name), uid (the client's address), output=json
              -> {"ip": the asking client's address, "addressList": [the message server's addresses]}

Each server has a mode the control port sets (dns_control.py): "answer" (the default), "fail"
(HTTP 503, no answer body), "empty" (an answer without addresses) or "hang" (no answer before
the client gives up). Every lookup is logged as a "dns_request" event (server, q, uid, mode).
"""

import asyncio
import urllib.parse

from aiohttp import web

MODES = ("answer", "fail", "empty", "hang")
# Long past the client's time-out of a lookup; the service answers nothing in that time.
HANG_SECS = 60


class DnsServer:
    def __init__(self, index, events, addresses, host):
        self.index = index
        self.events = events
        self.host = host
        self.port = 0
        self.mode = "answer"
        self.addresses = list(addresses)
        self.report_ip = True   # "ip" names the asking client's address
        self._runner = None

    async def start(self):
        app = web.Application()
        app.router.add_route("*", "/{tail:.*}", self._serve)
        self._runner = web.AppRunner(app, access_log=None)
        await self._runner.setup()
        site = web.TCPSite(self._runner, self.host, 0, reuse_address=True)
        await site.start()
        self.port = site._server.sockets[0].getsockname()[1]
        return self.port

    async def stop(self):
        if self._runner is not None:
            await self._runner.cleanup()

    async def _serve(self, request):
        body = (await request.read()).decode("utf-8", "replace")
        fields = dict(urllib.parse.parse_qsl(body or request.query_string, keep_blank_values=True))
        self.events.add("dns_request", server=self.index, method=request.method, path=request.path,
                        q=fields.get("q", ""), uid=fields.get("uid", ""), output=fields.get("output", ""),
                        mode=self.mode)
        if request.path != "/dns":
            return web.json_response({"error": "no such interface"}, status=404)
        if self.mode == "fail":
            return web.Response(status=503, text="lookup failed")
        if self.mode == "hang":
            await asyncio.sleep(HANG_SECS)
            return web.Response(status=504, text="too late")
        answer = {"addressList": [] if self.mode == "empty" else list(self.addresses)}
        if self.report_ip:
            answer["ip"] = request.remote or ""
        return web.json_response(answer)

    def as_dict(self):
        return {"index": self.index, "port": self.port, "mode": self.mode, "addresses": self.addresses,
                "report_ip": self.report_ip}


class DnsSide:
    def __init__(self, events, count, addresses, host="127.0.0.1"):
        self.servers = [DnsServer(i, events, addresses, host) for i in range(count)]

    async def start(self):
        return [await server.start() for server in self.servers]

    async def stop(self):
        for server in self.servers:
            await server.stop()

    @property
    def ports(self):
        return [server.port for server in self.servers]

    def set(self, request):
        """Changes the servers named by "index" (one, a list, or all when missing)."""
        index = request.get("index")
        chosen = self.servers if index is None else [self.servers[i] for i in
                                                     (index if isinstance(index, list) else [index])]
        mode = request.get("mode")
        if mode is not None and mode not in MODES:
            raise ValueError("mode must be one of %s" % ", ".join(MODES))
        for server in chosen:
            if mode is not None:
                server.mode = mode
            if "addresses" in request:
                server.addresses = [str(a) for a in request["addresses"]]
            if "report_ip" in request:
                server.report_ip = bool(request["report_ip"])
        return {"servers": [s.as_dict() for s in self.servers]}
