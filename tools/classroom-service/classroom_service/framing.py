"""Frames of the message-server connection, written apart from the client's own codec.

A frame is a 4-byte big-endian length, two header bytes and a body. The length counts the
two header bytes and the body as it travels. Header byte 0: bit 7 says the body is one gzip
member, bits 6 to 4 give the body kind; header byte 1 is 0.
"""

import gzip
import struct
import zlib

KIND_PACKAGE = 0  # RequestPackage from the client, ResponsePackage to it
KIND_CMD = 1
KIND_FREE = 3

COMPRESSED_BIT = 0x80
HEADER_SIZE = 2
MAX_FRAME_LENGTH = 16 * 1024 * 1024
MAX_INFLATED_SIZE = 3 * 1024 * 1024
# Bodies longer than this travel compressed when the server is left to choose.
COMPRESS_ABOVE = 65


class InflateError(Exception):
    """A compressed body that does not inflate within the limits."""


def header_byte(kind, compressed):
    return (COMPRESSED_BIT if compressed else 0) | ((kind & 0x07) << 4)


def gzip_member(data):
    # mtime 0 keeps the bytes reproducible; level 6 is what the client uses too.
    return gzip.compress(data, compresslevel=6, mtime=0)


def encode_frame(kind, body, compress=False):
    """The whole frame of a body given uncompressed; compress turns it into a gzip member."""
    payload = gzip_member(body) if compress else bytes(body)
    return encode_raw(header_byte(kind, compress), payload)


def encode_raw(header0, payload, header1=0):
    """A frame of a payload exactly as given, under any header bytes."""
    return struct.pack(">I", len(payload) + HEADER_SIZE) + bytes([header0 & 0xFF, header1 & 0xFF]) + payload


def inflate(payload, limit=MAX_INFLATED_SIZE):
    """The bytes of one gzip member, refused when they would exceed the limit."""
    inflater = zlib.decompressobj(wbits=16 + zlib.MAX_WBITS)
    try:
        out = inflater.decompress(payload, limit + 1)
    except zlib.error as error:
        raise InflateError(str(error)) from error
    if len(out) > limit:
        raise InflateError("inflated body above %d bytes" % limit)
    if not inflater.eof:
        raise InflateError("gzip member incomplete")
    if inflater.unused_data:
        raise InflateError("%d bytes behind the gzip member" % len(inflater.unused_data))
    return out


class Frame:
    __slots__ = ("header0", "header1", "payload", "raw")

    def __init__(self, header0, header1, payload, raw):
        self.header0 = header0
        self.header1 = header1
        self.payload = payload  # the body as it travelled
        self.raw = raw          # the whole frame, length field included

    @property
    def kind(self):
        return (self.header0 >> 4) & 0x07

    @property
    def compressed(self):
        return bool(self.header0 & COMPRESSED_BIT)

    def body(self):
        """The body, inflated when it travelled compressed."""
        return inflate(self.payload) if self.compressed else self.payload


class FrameCutter:
    """Cuts a received byte stream into frames, whatever the reads look like."""

    def __init__(self, max_length=MAX_FRAME_LENGTH):
        self._buffer = bytearray()
        self._max_length = max_length
        self.error = None  # set once the stream broke; no frame follows

    def feed(self, data):
        """Adds received bytes; returns the frames they complete, in order. A bad length
        ends the stream: the frames before it are returned and error tells why."""
        if self.error:
            return []
        self._buffer += data
        frames = []
        view = self._buffer
        pos = 0
        while len(view) - pos >= 4:
            (length,) = struct.unpack_from(">I", view, pos)
            if length < HEADER_SIZE or length > self._max_length:
                self.error = "frame length %d out of range" % length
                self._buffer.clear()
                return frames
            end = pos + 4 + length
            if end > len(view):
                break
            raw = bytes(view[pos:end])
            frames.append(Frame(raw[4], raw[5], raw[6:], raw))
            pos = end
        del self._buffer[:pos]
        return frames

    @property
    def pending(self):
        return len(self._buffer)
