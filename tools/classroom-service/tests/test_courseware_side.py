"""The courseware hosts against real TLS clients that trust only the service's CA: the viewer page,
the page pictures and their resize, the frames page and the interactive pages by name and number,
HEAD requests, path segments decoded one by one, a host told to answer 404, and the room's
addresses pointing at the first host.

Run by CTest (classroom_service_courseware_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import io
import unittest
import urllib.error
import urllib.request

from PIL import Image

from servicecase import ServiceCase


class CoursewareSideTest(ServiceCase):
    SERVICE_ARGS = ("--serve-courseware",)

    def fetch(self, host, path, method="GET"):
        url = "https://127.0.0.1:%d%s" % (self.ports["courseware_ports"][host], path)
        request = urllib.request.Request(url, method=method)
        try:
            with urllib.request.urlopen(request, context=self.context, timeout=10) as reply:
                return reply.status, reply.headers.get("Content-Type", ""), reply.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers.get("Content-Type", ""), error.read()

    def test_pages_and_pictures(self):
        cases = [
            ("/ppt/ppt-501/ppt-501.html?start_num=3", 200, "text/html"),
            ("/ppt//ppt-502/ppt-502.html", 200, "text/html"),
            ("/ppt/ppt-501/image/15.jpg", 200, "image/jpeg"),
            ("/ppt/ppt-501/image/16.jpg", 404, "text/plain"),
            ("/ppt/ppt-999/ppt-999.html", 404, "text/plain"),
            ("/frames/", 200, "text/html"),
            ("/reactive/cw-71/quiz-1/index.html", 200, "text/html"),
            ("/reactive/cw-71/03/index.html", 200, "text/html"),
            ("/reactive/cw-71/02/assets/thumbnail.png", 200, "image/png"),
            ("/reactive/cw-71/04/index.html", 404, "text/plain"),
            # One segment, decoded: no way up and out of the courseware.
            ("/ppt/..%2Fframes/..%2Fframes.html", 404, "text/plain"),
            ("/ppt/ppt-501%2Fimage/1.jpg", 404, "text/plain"),
        ]
        for path, status, kind in cases:
            got = self.fetch("ppt_int", path)
            self.assertEqual(got[0], status, path)
            self.assertTrue(got[1].startswith(kind), (path, got[1]))

    def test_the_resize_query_answers_the_small_picture(self):
        sizes = {}
        for query in ("", "?x-oss-process=image/resize,m_fill,h_90,w_120"):
            status, _, body = self.fetch("ppt_cn", "/ppt/ppt-502/image/2.jpg" + query)
            self.assertEqual(status, 200)
            sizes[query] = Image.open(io.BytesIO(body)).size
        self.assertEqual(sizes[""], (1024, 768))
        self.assertEqual(sizes["?x-oss-process=image/resize,m_fill,h_90,w_120"], (120, 90))
        status, _, body = self.fetch("ppt_cn", "/reactive/cw-71/01/assets/thumbnail.png")
        self.assertEqual(Image.open(io.BytesIO(body)).size, (120, 90))

    def test_head_and_a_host_told_to_answer_404(self):
        path = "/ppt/ppt-501/ppt-501.html"
        status, _, body = self.fetch("ppt_cn", path, "HEAD")
        self.assertEqual((status, body), (200, b""))
        self.control("courseware_host_down", host="ppt_cn")
        try:
            self.assertEqual(self.fetch("ppt_cn", path, "HEAD")[0], 404)
            self.assertEqual(self.fetch("ppt_cn", path)[0], 404)
            self.assertEqual(self.fetch("ppt_int", path, "HEAD")[0], 200)
        finally:
            self.control("courseware_host_down", host="ppt_cn", down=False)
        self.assertEqual(self.fetch("ppt_cn", path, "HEAD")[0], 200)
        self.control_lines.send({"cmd": "courseware_host_down", "host": "ppt_elsewhere"})
        self.assertFalse(self.control_lines.read()["ok"])

    def test_the_room_points_at_the_first_host(self):
        room = self.control("room")["room"]
        first = "https://127.0.0.1:%d" % self.ports["courseware_ports"]["ppt_cn"]
        self.assertEqual(room["reactive_host"], first)
        self.assertEqual(room["reactive_frames_url"], first + "/frames/")


if __name__ == "__main__":
    unittest.main()
