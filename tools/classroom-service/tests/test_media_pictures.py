"""The video covers of the HTTPS side.

Run by CTest (classroom_service_media_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import io
import unittest
import urllib.error
import urllib.request

from PIL import Image

from servicecase import ServiceCase


class MediaPictures(ServiceCase):
    SERVICE_ARGS = ("--serve-media-pictures",)

    def url(self, path):
        return "https://127.0.0.1:%d%s" % (self.ports["https_port"], path)

    def fetch(self, address):
        with urllib.request.urlopen(address, timeout=10, context=self.context) as reply:
            return reply.headers["Content-Type"], reply.read()

    def room(self):
        return self.control("room")["room"]

    def test_video_covers_at_the_address_the_client_builds(self):
        room = self.room()
        self.assertEqual(room["thumbnail_base_url"], self.url("/media-thumbs/"))
        for video in room["videos"]:
            address = room["thumbnail_base_url"] + video["img_relative_path"] + "_1.jpg"
            content_type, data = self.fetch(address)
            self.assertEqual(content_type, "image/jpeg")
            self.assertEqual(Image.open(io.BytesIO(data)).size, (320, 180))
            self.assertEqual(self.fetch(address)[1], data, "the same picture again")
            last = room["thumbnail_base_url"] + video["img_relative_path"] + "_%d.jpg" % video["thumb_num"]
            self.assertNotEqual(self.fetch(last)[1], data, "another cover of the same video")

    def test_a_video_added_through_the_control_port(self):
        before = self.room()
        self.control("set_room", videos=[{"video_id": "v-9", "video_name": "Added", "img_relative_path": "v-9/",
                                          "thumb_num": 1, "video_src_high": "v-9.mp4"}])
        try:
            self.assertEqual(self.fetch(self.url("/media-thumbs/v-9/_1.jpg"))[0], "image/jpeg")
        finally:
            self.control("set_room", videos=before["videos"])

    def test_unknown_pictures_are_not_found(self):
        room = self.room()
        video = room["videos"][0]
        for path in ("/media-thumbs/nothing/_1.jpg", "/media-thumbs/%s_0.jpg" % video["img_relative_path"],
                     "/media-thumbs/%s_%d.jpg" % (video["img_relative_path"], video["thumb_num"] + 1),
                     "/media-thumbs/%s_1.png" % video["img_relative_path"]):
            with self.subTest(path=path), self.assertRaises(urllib.error.HTTPError) as refused:
                self.fetch(self.url(path))
            self.assertEqual(refused.exception.code, 404)


class MediaPicturesNotPointed(ServiceCase):
    """Without the flag the room keeps its own thumbnail base; the pictures are served all the same."""

    def test_the_room_keeps_its_address(self):
        room = self.control("room")["room"]
        self.assertFalse(room["thumbnail_base_url"].startswith("https://127.0.0.1"))
        path = "/media-thumbs/%s_1.jpg" % room["videos"][0]["img_relative_path"]
        with urllib.request.urlopen("https://127.0.0.1:%d%s" % (self.ports["https_port"], path), timeout=10,
                                    context=self.context) as reply:
            self.assertEqual(reply.status, 200)


if __name__ == "__main__":
    unittest.main()
