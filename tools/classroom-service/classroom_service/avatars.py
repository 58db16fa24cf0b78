"""The people's pictures that the HTTPS side serves under /avatar/<user id>.png (pages.py).

Each has a picture of its own, drawn here as a PNG (48 x 48: a head and shoulders in white on a
ground whose colour follows from the user id). With --serve-avatars every lesson's and the login
accounts' avatar addresses point at them.
"""

import hashlib
import struct
import zlib

SIZE = 48
PREFIX = "/avatar/"

# Grounds a member's picture may have, picked by the user id.
GROUNDS = [(0x3f, 0x8f, 0xd8), (0xe0, 0x7a, 0x3c), (0x4c, 0xaf, 0x72), (0xb0, 0x5c, 0xc4), (0xd6, 0x4d, 0x6a),
           (0x2f, 0xa8, 0xa8), (0xc9, 0xa2, 0x27), (0x5a, 0x6b, 0xd6)]


def _png(width, height, rows):
    """A truecolour PNG of the rows (each a bytes object of width RGB triples)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def picture(user_id):
    """The member's picture: the same bytes for the same id."""
    ground = GROUNDS[hashlib.sha256(user_id.encode()).digest()[0] % len(GROUNDS)]
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            cx, cy = x + 0.5, y + 0.5
            head = (cx - 24) ** 2 + (cy - 19) ** 2 <= 9 ** 2
            shoulders = cy >= 32 and ((cx - 24) / 17) ** 2 + ((cy - 48) / 15) ** 2 <= 1
            row += bytes((0xff, 0xff, 0xff)) if head or shoulders else bytes(ground)
        rows.append(bytes(row))
    return _png(SIZE, SIZE, rows)


def point_here(https_side, lessons, accounts):
    """Every lesson's and the accounts' avatar addresses name the pictures served here."""
    base = https_side.url(PREFIX)
    lessons.every_room(lambda classroom: classroom.room.set_avatar_base(base))
    accounts.set_avatar_base(base)
