"""The courseware hosts: two HTTPS listeners on 127.0.0.1 ("ppt_cn" and "ppt_int", one port each,
the certificate of the HTTPS side) that serve every lesson's courseware alike (a courseware id
names the first lesson's of that id, the first room's before the others).

  GET|HEAD /ppt/<id>/<id>.html[?start_num=N]   the viewer page of a classical courseware (its page
                                               pictures with their animation steps)
           /ppt/<id>/image/<page>.jpg          a page picture; with the object-storage resize query
                                               (x-oss-process=image/resize,...) the 120 x 90 one
           /frames/                            the interactive courseware's frames page
           /reactive/<id>/<folder>/index.html  a page of an interactive courseware; the folder is
                                               the page's name or its number ("01", "02", ...)
           /reactive/<id>/<folder>/assets/thumbnail.png   its thumbnail
  POST     /courseware/call                    what a page's script was called with (its own beacon)

Path segments are percent-decoded one by one, so an id holding "/", "?" or "#" names one
courseware and nothing else. Empty segments are skipped (a base address ending in "/" followed
by "/" + id). A host told "down" answers 404 to everything (courseware_host_down).

Events: "courseware_request" (host, method, path as sent, query, status) for every request and
"courseware_page_call" (page, fn, args) for every call a page script reports.
"""

import json
import urllib.parse

from aiohttp import web

from . import courseware_html
from .courseware_pictures import Pictures
from .families.courseware import CoursewareFamily

HOSTS = ("ppt_cn", "ppt_int")
RESIZE_QUERY = "x-oss-process"


class CoursewareSide:
    def __init__(self, events, lessons, host="127.0.0.1"):
        self.events = events
        self.lessons = lessons
        self.host = host
        self.ports = {}                        # host name -> port
        self.down = {name: False for name in HOSTS}
        self.pictures = Pictures()
        self._runner = None

    def families(self):
        """The courseware families of every lesson, the first room's first."""
        return [classroom.family(CoursewareFamily) for classroom in self.lessons.all()]

    def url(self, name, path=""):
        return "https://%s:%d%s" % (self.host, self.ports[name], path)

    def authority(self, name):
        return "%s:%d" % (self.host, self.ports[name])

    async def start(self, ssl_context):
        app = web.Application()
        app.router.add_route("*", "/{tail:.*}", self._serve)
        self._runner = web.AppRunner(app, access_log=None)
        await self._runner.setup()
        for name in HOSTS:
            site = web.TCPSite(self._runner, self.host, 0, ssl_context=ssl_context, reuse_address=True)
            await site.start()
            self.ports[name] = site._server.sockets[0].getsockname()[1]
        # Pictures are made once, at start, for the courseware the first room lists now (others
        # on first use).
        for ppt in self.families()[0].ppts:
            for page in range(1, int(ppt["page_num"]) + 1):
                self._page_picture(ppt, page, False)
                self._page_picture(ppt, page, True)

    def point_here(self):
        """Every lesson's courseware addresses name the first host, a lesson's made later too."""
        self.lessons.every_room(self._point)

    def _point(self, classroom):
        room = classroom.room
        room.reactive_host = self.url(HOSTS[0])
        room.reactive_frames_url = self.url(HOSTS[0], "/frames/")
        classroom.family(CoursewareFamily).ppt_base_url = self.url(HOSTS[0], "/ppt/")

    async def stop(self):
        if self._runner is not None:
            await self._runner.cleanup()

    def as_dict(self):
        return {name: {"port": self.ports.get(name, 0), "authority": self.authority(name) if name in self.ports else "",
                       "url": self.url(name) if name in self.ports else "", "down": self.down[name]}
                for name in HOSTS}

    # -- the frame ---------------------------------------------------------------------

    def _host_of(self, request):
        port = request.transport.get_extra_info("sockname")[1] if request.transport else 0
        return next((name for name, p in self.ports.items() if p == port), "")

    async def _serve(self, request):
        host = self._host_of(request)
        raw_path = request.raw_path.split("?", 1)[0]
        segments = [urllib.parse.unquote(s) for s in raw_path.split("/") if s]
        if request.method == "POST" and segments == ["courseware", "call"]:
            response = self._call(await request.read())
        elif self.down.get(host):
            response = web.Response(status=404, text="this courseware host is down")
        elif request.method not in ("GET", "HEAD"):
            response = web.Response(status=405, text="GET and HEAD only")
        else:
            response = self._route(segments, request.query)
        self.events.add("courseware_request", host=host, method=request.method, path=raw_path,
                        query=request.query_string, status=response.status)
        return response

    def _route(self, segments, query):
        if segments in (["frames"], ["frames", "index.html"]):
            return self._html(courseware_html.frames_page())
        if len(segments) == 3 and segments[0] == "ppt" and segments[2] == segments[1] + ".html":
            ppt = self._ppt(segments[1])
            return self._html(courseware_html.viewer_page(ppt, self._steps(ppt))) if ppt else self._missing()
        if len(segments) == 4 and segments[0] == "ppt" and segments[2] == "image" and segments[3].endswith(".jpg"):
            return self._picture(segments[1], segments[3][:-4], RESIZE_QUERY in query)
        if len(segments) >= 4 and segments[0] == "reactive":
            courseware = self._courseware(segments[1])
            index = self._page_index(courseware, segments[2]) if courseware else -1
            if index < 0:
                return self._missing()
            if segments[3:] == ["index.html"]:
                return self._html(courseware_html.reactive_page(courseware, index))
            if segments[3:] == ["assets", "thumbnail.png"]:
                body = self.pictures.thumbnail(courseware["courseware_id"], courseware.get("courseware_name", ""),
                                               index + 1, int(courseware.get("page_count", 0)))
                return web.Response(body=body, content_type="image/png")
        return self._missing()

    @staticmethod
    def _html(text):
        return web.Response(text=text, content_type="text/html", charset="utf-8")

    @staticmethod
    def _missing():
        return web.Response(status=404, text="no such courseware")

    # -- classical courseware --------------------------------------------------------

    def _ppt(self, ppt_id):
        return next((p for family in self.families() for p in family.ppts if p["ppt_id"] == ppt_id), None)

    @staticmethod
    def _steps(ppt):
        """Animation steps of each page, as the lesson gives them."""
        return CoursewareFamily.steps_of(ppt)

    def _page_picture(self, ppt, page, small):
        size = (int(ppt.get("original_width") or 1280), int(ppt.get("original_height") or 720))
        return self.pictures.page(ppt["ppt_id"], ppt.get("ppt_name", ""), page, int(ppt["page_num"]), size, small)

    def _picture(self, ppt_id, page_text, small):
        ppt = self._ppt(ppt_id)
        if ppt is None or not page_text.isdigit() or not 1 <= int(page_text) <= int(ppt["page_num"]):
            return self._missing()
        return web.Response(body=self._page_picture(ppt, int(page_text), small), content_type="image/jpeg")

    # -- interactive courseware ------------------------------------------------------

    def _courseware(self, courseware_id):
        return next((c for family in self.families() for c in family.courseware_config
                     if c["courseware_id"] == courseware_id), None)

    @staticmethod
    def _page_index(courseware, folder):
        pages = courseware.get("page_list", [])
        for i, page in enumerate(pages):
            if folder in (page.get("page_name"), "%02d" % (i + 1)):
                return i
        return -1

    # -- page calls ------------------------------------------------------------------

    def _call(self, body):
        try:
            call = json.loads(body.decode("utf-8"))
        except ValueError:
            call = {}
        if not isinstance(call, dict):
            call = {}
        self.events.add("courseware_page_call", page=call.get("page", ""), fn=call.get("fn", ""),
                        args=call.get("args", []))
        return web.Response(status=204)


class CoursewareControl:
    """courseware_hosts: the two hosts (port, authority, url, down).
    courseware_host_down host ("ppt_cn" or "ppt_int"), down (bool, default true): the host answers
    404 to everything while down."""

    def __init__(self, side):
        self.side = side

    def cmd_courseware_hosts(self, request):
        return {"hosts": self.side.as_dict()}

    def cmd_courseware_host_down(self, request):
        name = request.get("host", "")
        if name not in self.side.down:
            raise KeyError("no courseware host %s (%s)" % (name, ", ".join(HOSTS)))
        self.side.down[name] = bool(request.get("down", True))
        return {"hosts": self.side.as_dict()}
