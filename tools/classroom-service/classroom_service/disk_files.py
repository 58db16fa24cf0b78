"""The cloud disk's stored files on the HTTPS side, served at their download addresses.

  GET /disk/files/<n>/<name>      the bytes of a file put there (404 for anything else)

Control commands:
  disk_file_put  name, text | base64   stores a file -> {"download_url", "md5", "size"}
  disk_files                           the stored files: name, download_url, md5, size
"""

import base64
import hashlib
import urllib.parse

from aiohttp import web

PREFIX = "/disk/files/"


class DiskFiles:
    def __init__(self, https_side):
        self.https = https_side
        self.files = {}   # path -> (name, bytes)
        https_side.get_handlers.append(self.serve)

    def serve(self, request):
        if not request.path.startswith(PREFIX):
            return None
        kept = self.files.get(request.path)
        if kept is None:
            return web.Response(status=404, text="no such file")
        return web.Response(status=200, body=kept[1], content_type="application/octet-stream")

    def _describe(self, path):
        name, data = self.files[path]
        return {"name": name, "download_url": self.https.url(urllib.parse.quote(path)),
                "md5": hashlib.md5(data).hexdigest(), "size": len(data)}

    def cmd_disk_file_put(self, request):
        name = str(request["name"])
        if "base64" in request:
            data = base64.b64decode(request["base64"])
        else:
            data = str(request.get("text", "")).encode("utf-8")
        path = "%s%d/%s" % (PREFIX, len(self.files) + 1, name)
        self.files[path] = (name, data)
        return self._describe(path)

    def cmd_disk_files(self, request):
        return {"files": [self._describe(path) for path in self.files]}
