"""The object store of the recordings: multipart uploads over HTTPS on a port of its own (the
certificate of the HTTPS side), admitted by the temporary credentials that the HTTPS side hands
out at "/i/oss-token/get" (screen_record.py).

Addresses are path-style, https://127.0.0.1:<port>/<bucket>/<key>, the key percent-encoded. Every
request carries "Date" (RFC 1123, GMT, within 15 minutes of the store's clock), the credentials'
token as "x-oss-security-token" and "Authorization: OSS <access key id>:<signature>", the
signature being the Base64 of the HMAC-SHA1 under the key secret of

    method \\n Content-MD5 \\n Content-Type \\n Date \\n
    each x-oss-* header as lower-case name:value \\n, in name order
    /<bucket>/<key> and, when there are any, "?" and the sub-resources partNumber, uploadId and
    uploads that the query holds, in name order, as name=value (a bare name without a value)
    joined by "&"

  POST   /<b>/<k>?uploads                     initiate: <InitiateMultipartUploadResult> with <UploadId>
  PUT    /<b>/<k>?partNumber=N&uploadId=U     one part (1..10000), its Content-MD5 required and checked;
                                              the part's ETag ('"' upper-case MD5 '"') as a header
  GET    /<b>/<k>?uploadId=U[&max-parts=M][&part-number-marker=P]
                                              the parts above P, at most M (1000; less when capped):
                                              <ListPartsResult> with IsTruncated, NextPartNumberMarker
                                              and Part entries (PartNumber, LastModified, ETag, Size)
  POST   /<b>/<k>?uploadId=U                  complete: the body <CompleteMultipartUpload> lists
                                              (PartNumber, ETag) in ascending order; the object is
                                              those parts' bytes in that order
  DELETE /<b>/<k>?uploadId=U                  abort: 204, the parts are dropped
  PUT    /<b>/<k>                             one object in one request (Content-MD5 checked when sent)

A refusal is <Error> with Code, Message and RequestId: 403 InvalidAccessKeyId (credentials it never
issued), SecurityTokenExpired, InvalidSecurityToken, SignatureDoesNotMatch, RequestTimeTooSkewed;
400 InvalidDigest and BadDigest (Content-MD5 missing or wrong), InvalidArgument, MalformedXML,
InvalidPart, InvalidPartOrder; 404 NoSuchBucket, NoSuchUpload; 500 InternalError (a forced fault).
Parts and objects are files in a temporary folder of the store, removed when it stops. Secrets
(key secrets, tokens, signatures) reach no event.

Events: "oss_request" (method, op, bucket, key, part, status, error) for every request, and
"oss_part_dropped" (key, part) for a connection cut during a part.
"""

import asyncio
import base64
import datetime
import email.utils
import hashlib
import hmac
import os
import secrets
import tempfile
import time
import urllib.parse
import xml.etree.ElementTree as ElementTree
from xml.sax.saxutils import escape

from aiohttp import web

from . import https_side

BUCKET = "tavora-recordings"
SUB_RESOURCES = ("partNumber", "uploadId", "uploads")
MAX_PARTS_PER_PAGE = 1000
MAX_PART_NUMBER = 10000
DATE_WINDOW_S = 15 * 60


def now_ms():
    return int(time.time() * 1000)


def string_to_sign(method, headers, bucket, key, query):
    """The text the client signs (see the module's text); headers: a case-insensitive mapping."""
    oss_headers = sorted((name.lower(), value.strip()) for name, value in headers.items()
                         if name.lower().startswith("x-oss-"))
    resource = "/%s/%s" % (bucket, key)
    subs = sorted((name, value) for name, value in query if name in SUB_RESOURCES)
    if subs:
        resource += "?" + "&".join(name if value == "" else "%s=%s" % (name, value) for name, value in subs)
    return "%s\n%s\n%s\n%s\n%s%s" % (method, headers.get("Content-MD5", ""), headers.get("Content-Type", ""),
                                     headers.get("Date", ""), "".join("%s:%s\n" % h for h in oss_headers),
                                     resource)


def signature(secret, text):
    return base64.b64encode(hmac.new(secret.encode("utf-8"), text.encode("utf-8"), hashlib.sha1).digest()).decode()


class StoreError(Exception):
    def __init__(self, status, code, message):
        super().__init__(message)
        self.status, self.code, self.message = status, code, message


class Settings(https_side.Settings):
    """What the control port may change (update and as_dict as the HTTPS side's)."""

    def __init__(self):
        self.credential_seconds = 3600  # lifetime of issued credentials
        self.list_page_cap = 0          # at most this many parts a listing reply (0: the client's max-parts)
        self.upload_id_length = 32      # hex digits of a new upload id


class ObjectStore:
    def __init__(self, events, host="127.0.0.1"):
        self.events = events
        self.host = host
        self.port = 0
        self.settings = Settings()
        self.credentials = {}   # access key id -> {"secret", "token", "expires_ms"}
        self.uploads = {}       # upload id -> {"bucket", "key", "parts": {number: {"etag", "size", "path", "at"}}}
        self.aborted = []       # {"upload_id", "bucket", "key", "parts"} in order
        self.objects = {}       # (bucket, key) -> {"path", "size", "md5", "etag", "parts"}
        self.part_faults = []   # {"part", "times", "status", "drop", "delay_ms"}: the next PUTs of that part number
        self._folder = None
        self._made = set()      # folders made in it
        self._runner = None

    def url(self, path=""):
        return "https://%s:%d%s" % (self.host, self.port, path)

    async def start(self, ssl_context, port=0):
        self._folder = tempfile.TemporaryDirectory(prefix="classroom-object-store-")
        app = web.Application(client_max_size=1024 ** 3)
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
        if self._folder is not None:
            self._folder.cleanup()

    # -- credentials --------------------------------------------------------------------

    def issue(self):
        """New temporary credentials with the settings' lifetime."""
        key_id = "STS." + secrets.token_hex(8)
        seconds = int(self.settings.credential_seconds)
        self.credentials[key_id] = {"secret": secrets.token_urlsafe(24), "token": secrets.token_urlsafe(48),
                                    "expires_ms": now_ms() + seconds * 1000}
        issued = self.credentials[key_id]
        return {"access_key_id": key_id, "access_key_secret": issued["secret"], "security_token": issued["token"],
                "bucket_name": BUCKET, "end_point": self.url(), "duration_seconds": seconds,
                "bucket_domain": self.url("/" + BUCKET)}

    def expire(self, key_id=None):
        """Ends the lifetime of one or of all issued credentials; how many."""
        chosen = [key_id] if key_id else list(self.credentials)
        for key in chosen:
            if key not in self.credentials:
                raise KeyError("no credentials %s" % key)
            self.credentials[key]["expires_ms"] = now_ms() - 1
        return len(chosen)

    def _authorise(self, request, bucket, key, query):
        auth = request.headers.get("Authorization", "")
        if not auth.startswith("OSS ") or ":" not in auth:
            raise StoreError(403, "AccessDenied", "the request is not signed")
        key_id, given = auth[4:].rsplit(":", 1)
        issued = self.credentials.get(key_id)
        if issued is None:
            raise StoreError(403, "InvalidAccessKeyId", "the access key id was never issued")
        if now_ms() >= issued["expires_ms"]:
            raise StoreError(403, "SecurityTokenExpired", "the credentials have expired")
        if not hmac.compare_digest(request.headers.get("x-oss-security-token", ""), issued["token"]):
            raise StoreError(403, "InvalidSecurityToken", "the security token does not belong to the key")
        try:
            sent = email.utils.parsedate_to_datetime(request.headers.get("Date", ""))
            skew = abs((datetime.datetime.now(datetime.timezone.utc) - sent).total_seconds())
        except (TypeError, ValueError):
            raise StoreError(403, "AccessDenied", "no valid Date header")
        if skew > DATE_WINDOW_S:
            raise StoreError(403, "RequestTimeTooSkewed", "the Date is too far from the store's clock")
        text = string_to_sign(request.method, request.headers, bucket, key, query)
        if not hmac.compare_digest(signature(issued["secret"], text), given):
            raise StoreError(403, "SignatureDoesNotMatch", "the signature does not match")

    # -- the frame ----------------------------------------------------------------------

    async def _serve(self, request):
        raw_path = request.raw_path.split("?", 1)[0]
        bucket, _, key = raw_path.lstrip("/").partition("/")
        bucket, key = urllib.parse.unquote(bucket), urllib.parse.unquote(key)
        query = urllib.parse.parse_qsl(request.query_string, keep_blank_values=True)
        params = dict(query)
        op, part = self._operation(request.method, params), params.get("partNumber", "")
        try:
            if not key:
                raise StoreError(400, "InvalidArgument", "no object key")
            self._authorise(request, bucket, key, query)
            if bucket != BUCKET:
                raise StoreError(404, "NoSuchBucket", "no bucket %s" % bucket)
            handler = getattr(self, "_" + op, None)
            if handler is None:
                raise StoreError(400, "InvalidArgument", "no such operation")
            response = await handler(request, bucket, key, params)
            error = ""
        except StoreError as refusal:
            response, error = self._error(refusal), refusal.code
        if response is None:  # the connection was cut
            return web.Response(status=500)
        self.events.add("oss_request", method=request.method, op=op, bucket=bucket, key=key, part=part,
                        status=response.status, error=error)
        return response

    @staticmethod
    def _operation(method, params):
        if method == "POST" and "uploads" in params:
            return "initiate"
        if method == "PUT" and "uploadId" in params:
            return "upload_part"
        if method == "PUT":
            return "put_object"
        if method == "GET" and "uploadId" in params:
            return "list_parts"
        if method == "POST" and "uploadId" in params:
            return "complete"
        if method == "DELETE" and "uploadId" in params:
            return "abort"
        return "unknown"

    @staticmethod
    def _xml(status, body):
        return web.Response(status=status, text='<?xml version="1.0" encoding="UTF-8"?>\n' + body,
                            content_type="application/xml", charset="utf-8")

    def _error(self, refusal):
        return self._xml(refusal.status, "<Error><Code>%s</Code><Message>%s</Message><RequestId>%s</RequestId></Error>"
                         % (refusal.code, escape(refusal.message), secrets.token_hex(12).upper()))

    def _upload(self, params, bucket, key):
        upload = self.uploads.get(params.get("uploadId", ""))
        if upload is None or upload["bucket"] != bucket or upload["key"] != key:
            raise StoreError(404, "NoSuchUpload", "no such upload")
        return upload

    def _path(self, *names):
        path = os.path.join(self._folder.name, *names)
        folder = os.path.dirname(path)
        if folder not in self._made:
            os.makedirs(folder, exist_ok=True)
            self._made.add(folder)
        return path

    @staticmethod
    def _checked_md5(request, data, required):
        """The body's MD5 digest, once its Content-MD5 (when sent, or required) matches."""
        digest = hashlib.md5(data).digest()
        given = request.headers.get("Content-MD5")
        if given is None and required:
            raise StoreError(400, "InvalidDigest", "a part needs its Content-MD5")
        if given is not None and given != base64.b64encode(digest).decode():
            raise StoreError(400, "BadDigest", "the Content-MD5 does not match the body")
        return digest

    # -- operations ---------------------------------------------------------------------

    async def _initiate(self, request, bucket, key, params):
        upload_id = secrets.token_hex((int(self.settings.upload_id_length) + 1) // 2)[:int(self.settings.upload_id_length)]
        self.uploads[upload_id] = {"bucket": bucket, "key": key, "parts": {}}
        return self._xml(200, "<InitiateMultipartUploadResult><Bucket>%s</Bucket><Key>%s</Key><UploadId>%s</UploadId>"
                              "</InitiateMultipartUploadResult>" % (escape(bucket), escape(key), upload_id))

    def _fault(self, number):
        for fault in self.part_faults:
            if fault["part"] == number and fault["times"] > 0:
                fault["times"] -= 1
                return fault
        return None

    async def _upload_part(self, request, bucket, key, params):
        upload = self._upload(params, bucket, key)
        try:
            number = int(params.get("partNumber", ""))
        except ValueError:
            number = 0
        if not 1 <= number <= MAX_PART_NUMBER:
            raise StoreError(400, "InvalidArgument", "part numbers are 1 to %d" % MAX_PART_NUMBER)
        fault = self._fault(number)
        if fault and fault["delay_ms"]:
            await asyncio.sleep(fault["delay_ms"] / 1000.0)
            upload = self._upload(params, bucket, key)  # it may have been aborted meanwhile
            fault = None
        if fault and fault["drop"]:
            await request.content.read(4096)
            self.events.add("oss_part_dropped", key=key, part=number)
            request.transport.abort()
            return None
        data = await request.read()
        if fault:
            raise StoreError(int(fault["status"]), "InternalError", "a fault the control port asked for")
        digest = self._checked_md5(request, data, True)
        path = self._path("uploads", hashlib.sha256(request.query["uploadId"].encode()).hexdigest(), str(number))
        descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        try:
            os.write(descriptor, data)
        finally:
            os.close(descriptor)
        etag = '"%s"' % digest.hex().upper()
        upload["parts"][number] = {"etag": etag, "size": len(data), "path": path, "at": now_ms()}
        return web.Response(status=200, headers={"ETag": etag})

    async def _list_parts(self, request, bucket, key, params):
        upload = self._upload(params, bucket, key)
        try:
            marker = int(params.get("part-number-marker") or 0)
            most = int(params.get("max-parts") or MAX_PARTS_PER_PAGE)
        except ValueError:
            raise StoreError(400, "InvalidArgument", "max-parts and part-number-marker are numbers")
        most = max(1, min(most, MAX_PARTS_PER_PAGE))
        if self.settings.list_page_cap > 0:
            most = min(most, int(self.settings.list_page_cap))
        numbers = sorted(n for n in upload["parts"] if n > marker)
        page, truncated = numbers[:most], len(numbers) > most
        items = []
        for number in page:
            part = upload["parts"][number]
            stamp = time.strftime("%Y-%m-%dT%H:%M:%S.000Z", time.gmtime(part["at"] / 1000))
            items.append("<Part><PartNumber>%d</PartNumber><LastModified>%s</LastModified><ETag>%s</ETag>"
                         "<Size>%d</Size></Part>" % (number, stamp, escape(part["etag"]), part["size"]))
        return self._xml(200, "<ListPartsResult><Bucket>%s</Bucket><Key>%s</Key><UploadId>%s</UploadId>"
                              "<PartNumberMarker>%d</PartNumberMarker><NextPartNumberMarker>%d</NextPartNumberMarker>"
                              "<MaxParts>%d</MaxParts><IsTruncated>%s</IsTruncated>%s</ListPartsResult>"
                         % (escape(bucket), escape(key), escape(params["uploadId"]), marker,
                            page[-1] if page else marker, most, "true" if truncated else "false", "".join(items)))

    async def _complete(self, request, bucket, key, params):
        upload = self._upload(params, bucket, key)
        try:
            root = ElementTree.fromstring(await request.read())
            listed = [(int(p.findtext("PartNumber", "")), p.findtext("ETag", "")) for p in root.findall("Part")]
        except (ElementTree.ParseError, ValueError):
            raise StoreError(400, "MalformedXML", "the completion is no part list")
        if root.tag != "CompleteMultipartUpload":
            raise StoreError(400, "MalformedXML", "the completion is no part list")
        numbers = [number for number, _ in listed]
        if numbers != sorted(set(numbers)):
            raise StoreError(400, "InvalidPartOrder", "parts must be listed once each, in ascending order")
        for number, etag in listed:
            part = upload["parts"].get(number)
            if part is None or part["etag"].strip('"').upper() != etag.strip('"').upper():
                raise StoreError(400, "InvalidPart", "part %d was not uploaded with that ETag" % number)
        path = self._path("objects", hashlib.sha256(("%s/%s" % (bucket, key)).encode()).hexdigest())
        whole, digests = hashlib.md5(), b""
        with open(path, "wb") as out:
            for number, _ in listed:
                with open(upload["parts"][number]["path"], "rb") as part_file:
                    data = part_file.read()
                out.write(data)
                whole.update(data)
                digests += hashlib.md5(data).digest()
        etag = '"%s-%d"' % (hashlib.md5(digests).hexdigest().upper(), len(listed))
        self.objects[(bucket, key)] = {"path": path, "size": os.path.getsize(path), "md5": whole.hexdigest(),
                                       "etag": etag, "parts": len(listed)}
        self._drop_upload(params["uploadId"])
        return self._xml(200, "<CompleteMultipartUploadResult><Location>%s</Location><Bucket>%s</Bucket><Key>%s</Key>"
                              "<ETag>%s</ETag></CompleteMultipartUploadResult>"
                         % (escape(self.url("/%s/%s" % (bucket, urllib.parse.quote(key)))), escape(bucket),
                            escape(key), escape(etag)))

    async def _abort(self, request, bucket, key, params):
        upload = self._upload(params, bucket, key)
        self.aborted.append({"upload_id": params["uploadId"], "bucket": bucket, "key": key,
                             "parts": sorted(upload["parts"])})
        self._drop_upload(params["uploadId"])
        return web.Response(status=204)

    async def _put_object(self, request, bucket, key, params):
        data = await request.read()
        digest = self._checked_md5(request, data, False)
        path = self._path("objects", hashlib.sha256(("%s/%s" % (bucket, key)).encode()).hexdigest())
        with open(path, "wb") as out:
            out.write(data)
        etag = '"%s"' % digest.hex().upper()
        self.objects[(bucket, key)] = {"path": path, "size": len(data), "md5": digest.hex(),
                                       "etag": etag, "parts": 0}
        return web.Response(status=200, headers={"ETag": etag})

    def _drop_upload(self, upload_id):
        upload = self.uploads.pop(upload_id)
        for part in upload["parts"].values():
            try:
                os.unlink(part["path"])
            except OSError:
                pass

    # -- what the control port shows ----------------------------------------------------

    def has_object(self, key, bucket=BUCKET):
        return (bucket, key) in self.objects

    def object_digest(self, key, bucket=BUCKET):
        kept = self.objects.get((bucket, key))
        if kept is None:
            raise LookupError("no object %s/%s" % (bucket, key))
        return {"bucket": bucket, "key": key, "size": kept["size"], "md5": kept["md5"], "etag": kept["etag"],
                "parts": kept["parts"]}

    def as_dict(self):
        return {"port": self.port, "url": self.url(), "bucket": BUCKET, "settings": self.settings.as_dict(),
                "credentials": len(self.credentials),
                "uploads": [{"upload_id": upload_id, "key": u["key"], "parts": sorted(u["parts"])}
                            for upload_id, u in self.uploads.items()],
                "aborted": self.aborted,
                "objects": [self.object_digest(key, bucket) for bucket, key in self.objects]}


class ObjectStoreControl:
    """The object store's control commands:

  oss_status                          port, url, bucket, settings, open uploads (upload_id, key,
                                      parts), aborted uploads, objects (key, size, md5, etag, parts)
  oss_set        credential_seconds, list_page_cap, upload_id_length
                                      lifetime of new credentials; at most this many parts a listing
                                      reply (0: no cap); the length of new upload ids
  oss_issue                           new credentials, as "/i/oss-token/get" gives them
  oss_expire     [access_key_id]      ends the lifetime of those credentials (of all without one)
  oss_fail_part  part, times [, status]   the next `times` uploads of part number `part` are refused
                                      with that status (500) and InternalError
  oss_drop_part  part, times          the next `times` uploads of that part lose their connection
                                      after a few bytes of the part
  oss_delay_part part, times, delay_ms  the next `times` uploads of that part are answered this much
                                      later (NoSuchUpload when the upload was aborted meanwhile)
  oss_object     key [, bucket]       the object's size, MD5 (hex), ETag and number of parts
  oss_reset                           forgets the faults and the settings' changes
"""

    def __init__(self, store):
        self.store = store

    def cmd_oss_status(self, request):
        return self.store.as_dict()

    def cmd_oss_set(self, request):
        self.store.settings.update({k: v for k, v in request.items() if k != "cmd"})
        return {"settings": self.store.settings.as_dict()}

    def cmd_oss_issue(self, request):
        return {"credentials": self.store.issue()}

    def cmd_oss_expire(self, request):
        return {"expired": self.store.expire(request.get("access_key_id"))}

    def _fault(self, request, drop=False, delay_ms=0):
        self.store.part_faults.append({"part": int(request["part"]), "times": int(request.get("times", 1)),
                                       "status": int(request.get("status", 500)), "drop": drop,
                                       "delay_ms": delay_ms})
        return {"faults": self.store.part_faults}

    def cmd_oss_fail_part(self, request):
        return self._fault(request)

    def cmd_oss_drop_part(self, request):
        return self._fault(request, drop=True)

    def cmd_oss_delay_part(self, request):
        return self._fault(request, delay_ms=int(request["delay_ms"]))

    def cmd_oss_object(self, request):
        return {"object": self.store.object_digest(request["key"], request.get("bucket", BUCKET))}

    def cmd_oss_reset(self, request):
        self.store.part_faults.clear()
        self.store.settings = Settings()
        return {"settings": self.store.settings.as_dict()}
