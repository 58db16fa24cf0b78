"""The courseware's pictures: the page pictures of classical courseware and the thumbnails of
interactive courseware pages, drawn with Pillow (python3-pil) as JPEG and PNG.

Every picture follows from its courseware id and page alone, so two calls give the same bytes.
The thumbnail size (120 x 90) is what the object-storage resize query asks for.
"""

import hashlib
import io

from PIL import Image, ImageDraw, ImageFont

THUMBNAIL_SIZE = (120, 90)
FONT_FILES = ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
              "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")

# Grounds of the courseware, picked by the courseware id.
GROUNDS = [(0x1f, 0x6f, 0xb2), (0x2e, 0x8b, 0x57), (0x8e, 0x44, 0xad), (0xc0, 0x56, 0x1e), (0x16, 0x7d, 0x7f)]


def ground_of(courseware_id):
    return GROUNDS[hashlib.sha256(courseware_id.encode("utf-8")).digest()[0] % len(GROUNDS)]


def _font(size):
    for path in FONT_FILES:
        try:
            return ImageFont.truetype(path, size)
        except OSError:
            continue
    return ImageFont.load_default()


def _page(courseware_id, title, page, count, size):
    width, height = size
    picture = Image.new("RGB", size, ground_of(courseware_id))
    draw = ImageDraw.Draw(picture)
    margin = max(4, width // 24)
    draw.rounded_rectangle((margin, margin, width - margin, height - margin), radius=margin,
                           fill=(0xfa, 0xfa, 0xf5))
    draw.text((margin * 2, margin * 2), title, fill=ground_of(courseware_id), font=_font(max(8, height // 12)))
    number = _font(max(10, height // 3))
    text = str(page)
    box = draw.textbbox((0, 0), text, font=number)
    draw.text(((width - (box[2] - box[0])) // 2, (height - (box[3] - box[1])) // 2), text,
              fill=(0x30, 0x30, 0x30), font=number)
    draw.text((margin * 2, height - margin * 2 - max(8, height // 16)), "%d / %d" % (page, count),
              fill=(0x70, 0x70, 0x70), font=_font(max(8, height // 16)))
    return picture


def _encoded(picture, kind):
    out = io.BytesIO()
    picture.save(out, format=kind, quality=85) if kind == "JPEG" else picture.save(out, format=kind)
    return out.getvalue()


class Pictures:
    """The pictures, made once each and kept."""

    def __init__(self):
        self._kept = {}

    def page(self, courseware_id, title, page, count, size, small=False):
        """A classical courseware page as JPEG: its full size, or the thumbnail."""
        key = ("page", courseware_id, page, count, tuple(size), small)
        if key not in self._kept:
            picture = _page(courseware_id, title, page, count, THUMBNAIL_SIZE if small else size)
            self._kept[key] = _encoded(picture, "JPEG")
        return self._kept[key]

    def thumbnail(self, courseware_id, title, page, count):
        """An interactive courseware page's thumbnail as PNG."""
        key = ("thumbnail", courseware_id, page, count)
        if key not in self._kept:
            self._kept[key] = _encoded(_page(courseware_id, title, page, count, THUMBNAIL_SIZE), "PNG")
        return self._kept[key]
