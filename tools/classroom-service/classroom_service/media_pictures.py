"""The covers of the lesson's videos that the HTTPS side serves.

  GET /media-thumbs/<video's img_relative_path>_<n>.jpg    the video's n-th cover (1 to its
                                          thumb_num, at least 1), a JPEG of 320 x 180

A cover is drawn on first use (Pillow) with the video's name, and the same address always gives
the same bytes; anything else under the path is a 404. With --serve-media-pictures the room's
thumbnail base address points here, so that a video's cover address (the thumbnail base, its
img_relative_path and "_1.jpg") names its picture on this side. (The interactive courseware's
page thumbnails are the courseware hosts', courseware_side.py.) Every lesson's videos are served,
and with --serve-media-pictures every lesson's thumbnail base address points here.
"""

import hashlib
import io
import re

from aiohttp import web

from .courseware_pictures import _font

COVER_PREFIX = "/media-thumbs/"
COVER_SIZE = (320, 180)
GROUNDS = [(0x2c, 0x6e, 0xa8), (0xc2, 0x5b, 0x2e), (0x2f, 0x8f, 0x5b), (0x7b, 0x4a, 0xa8), (0xa8, 0x3a, 0x55)]


def cover(video, number):
    """A video's cover: a shaded ground of its own colour, a play mark, its name and number."""
    from PIL import Image, ImageDraw
    width, height = COVER_SIZE
    ground = GROUNDS[hashlib.sha256(video.get("video_id", "").encode("utf-8")).digest()[0] % len(GROUNDS)]
    image = Image.new("RGB", COVER_SIZE, ground)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        shade = int(60 * y / height)
        draw.line([(0, y), (width, y)], fill=tuple(max(0, c - shade) for c in ground))
    cx, cy = width // 2, height // 2 - 12
    draw.ellipse([cx - 30, cy - 30, cx + 30, cy + 30], fill=(255, 255, 255))
    draw.polygon([(cx - 10, cy - 16), (cx + 18, cy), (cx - 10, cy + 16)], fill=ground)
    draw.text((16, height - 44), video.get("video_name", ""), font=_font(20), fill=(255, 255, 255))
    draw.text((width - 40, 12), "#%d" % number, font=_font(14), fill=(255, 255, 255))
    out = io.BytesIO()
    image.save(out, "JPEG", quality=88)
    return out.getvalue()


class MediaPictures:
    def __init__(self, https_side, lessons):
        self.https = https_side
        self.lessons = lessons
        self._drawn = {}  # path -> JPEG bytes

    def point_here(self):
        """Every lesson's video covers are addressed on this side from now on."""
        self.lessons.every_room(lambda classroom: setattr(classroom.room, "thumbnail_base_url",
                                                          self.https.url(COVER_PREFIX)))

    def serve(self, request):
        """The cover of a GET path under the prefix (a 404 when there is none), None for other paths."""
        if request.method != "GET" or not request.path.startswith(COVER_PREFIX):
            return None
        path = request.path
        if path not in self._drawn:
            drawn = self._cover(path[len(COVER_PREFIX):])
            if drawn is None:
                return web.Response(status=404, text="no such picture")
            self._drawn[path] = drawn
        return web.Response(status=200, body=self._drawn[path], content_type="image/jpeg")

    def _cover(self, rest):
        match = re.fullmatch(r"(.*)_([0-9]+)\.jpg", rest)
        if not match:
            return None
        relative, number = match.group(1), int(match.group(2))
        for video in (v for classroom in self.lessons.all() for v in classroom.room.videos):
            if video.get("img_relative_path") == relative and 1 <= number <= max(1, int(video.get("thumb_num", 1))):
                return cover(video, number)
        return None
