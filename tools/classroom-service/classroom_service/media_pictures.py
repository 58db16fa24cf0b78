"""The pictures of the lesson's media and interactive courseware that the HTTPS side serves.

  GET /media-thumbs/<video's img_relative_path>_<n>.jpg    the video's n-th cover (1 to its
                                          thumb_num, at least 1), a JPEG of 320 x 180
  GET <interactive courseware's base_url>01/assets/thumbnail.png    the courseware's first page,
                                          a PNG of 240 x 180

The pictures are drawn on first use (python3-pil), each with the resource's name, and the same
address always gives the same bytes. Anything else under these paths is a 404. With
--serve-media-pictures the room's thumbnail base address points here, so that a video's cover
address (the thumbnail base, its img_relative_path and "_1.jpg") names its picture on this side;
an interactive courseware's thumbnail lies under the room's reactive host followed by its base_url.
"""

import hashlib
import io
import re

from aiohttp import web

from .families.courseware import CoursewareFamily

COVER_PREFIX = "/media-thumbs/"
COVER_SIZE = (320, 180)
THUMBNAIL_SIZE = (240, 180)
FIRST_PAGE_THUMBNAIL = "01/assets/thumbnail.png"
FONT_FILES = ("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
GROUNDS = [(0x2c, 0x6e, 0xa8), (0xc2, 0x5b, 0x2e), (0x2f, 0x8f, 0x5b), (0x7b, 0x4a, 0xa8), (0xa8, 0x3a, 0x55)]


def _font(size):
    from PIL import ImageFont
    for path in FONT_FILES:
        try:
            return ImageFont.truetype(path, size)
        except OSError:
            continue
    return ImageFont.load_default()


def _ground(key):
    return GROUNDS[hashlib.sha256(key.encode("utf-8")).digest()[0] % len(GROUNDS)]


def cover(video, number):
    """A video's cover: a ground of its own colour, a play mark and its name and number."""
    from PIL import Image, ImageDraw
    width, height = COVER_SIZE
    ground = _ground(video.get("video_id", ""))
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


def first_page(courseware):
    """An interactive courseware's first page: a title band with its name over a page of lines."""
    from PIL import Image, ImageDraw
    width, height = THUMBNAIL_SIZE
    ground = _ground(courseware.get("courseware_id", ""))
    image = Image.new("RGB", THUMBNAIL_SIZE, (0xfb, 0xf7, 0xee))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, width, 52], fill=ground)
    draw.text((14, 14), courseware.get("courseware_name", ""), font=_font(20), fill=(255, 255, 255))
    for i in range(4):
        y = 76 + i * 22
        draw.rounded_rectangle([20, y, width - 20 - (i % 2) * 60, y + 10], radius=5, fill=(0xd9, 0xd2, 0xc3))
    draw.ellipse([width - 62, height - 62, width - 18, height - 18], outline=ground, width=4)
    out = io.BytesIO()
    image.save(out, "PNG")
    return out.getvalue()


class MediaPictures:
    def __init__(self, https_side, classroom):
        self.https = https_side
        self.classroom = classroom
        self._drawn = {}  # path -> (content type, bytes)

    def point_here(self):
        """Video covers are addressed on this side from now on."""
        self.classroom.room.thumbnail_base_url = self.https.url(COVER_PREFIX)

    def serve(self, request):
        """The picture of a GET path, a 404 for an unknown one under our paths, None otherwise."""
        if request.method != "GET":
            return None
        path = request.path
        if path.startswith(COVER_PREFIX):
            return self._reply(path, lambda: self._cover(path[len(COVER_PREFIX):]))
        if path.endswith("/" + FIRST_PAGE_THUMBNAIL):
            return self._reply(path, lambda: self._first_page(path[:-len(FIRST_PAGE_THUMBNAIL)]))
        return None

    def _reply(self, path, draw):
        if path not in self._drawn:
            drawn = draw()
            if drawn is None:
                return web.Response(status=404, text="no such picture")
            self._drawn[path] = drawn
        content_type, data = self._drawn[path]
        return web.Response(status=200, body=data, content_type=content_type)

    def _cover(self, rest):
        match = re.fullmatch(r"(.*)_([0-9]+)\.jpg", rest)
        if not match:
            return None
        relative, number = match.group(1), int(match.group(2))
        for video in self.classroom.room.videos:
            if video.get("img_relative_path") == relative and 1 <= number <= max(1, int(video.get("thumb_num", 1))):
                return "image/jpeg", cover(video, number)
        return None

    def _first_page(self, base_path):
        family = self.classroom.family(CoursewareFamily)
        for courseware in family.courseware_config:
            if courseware.get("base_url") == base_path:
                return "image/png", first_page(courseware)
        return None
