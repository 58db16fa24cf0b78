"""Writes seed inputs for the frame fuzzer, framed by the classroom service's own code.

Usage: make_seeds.py <corpus folder>. Each seed is one read-size byte and a stream of
frames: packages plain and compressed, commands, a free frame, a skipped kind.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "classroom-service"))

from classroom_service import framing, schema  # noqa: E402


def main(folder):
    os.makedirs(folder, exist_ok=True)
    s = schema.load(proto_dir=os.path.join(HERE, "..", "src", "comunication"))
    answer = s.logical.ResponsePackage()
    answer.head_frame.msg_type = s.msg_type.JOIN_ROOM_RES
    answer.head_frame.msg_no = "{00000000-0000-4000-8000-000000000000}"
    answer.head_frame.extended_fields["window_id"] = "w1"
    answer.logical_frame.join_room.token = "token"
    answer.logical_frame.join_room.groups.extend([3, 65535])
    chat = s.logical.ResponsePackage()
    chat.head_frame.msg_type = s.msg_type.CHAT_BROADCAST
    chat.logical_frame.chat_broadcast.content = "x" * 300
    kick = s.kodec.Cmd(tp=s.kodec.Cmd.KICK, d=s.kodec.Cmd.Kick(userId="u", reason="r").SerializeToString())
    pong = s.kodec.Cmd(tp=s.kodec.Cmd.PONG, d=s.kodec.Cmd.Pong(userSize=(1 << 32) + 5).SerializeToString())
    laser = s.kodec.Free(tp=s.kodec.Free.LASERPEN, d=bytes.fromhex("0100000002000000"))

    seeds = {
        "package_plain": framing.encode_frame(framing.KIND_PACKAGE, answer.SerializeToString()),
        "package_gzip": framing.encode_frame(framing.KIND_PACKAGE, chat.SerializeToString(), compress=True),
        "commands": framing.encode_frame(framing.KIND_CMD, kick.SerializeToString())
                    + framing.encode_frame(framing.KIND_CMD, pong.SerializeToString(), compress=True),
        "free_and_skipped": framing.encode_raw(0x20, b"kind two")
                            + framing.encode_frame(framing.KIND_FREE, laser.SerializeToString()),
        "empty_package": framing.encode_raw(0x00, b""),
    }
    for name, stream in seeds.items():
        for read_size in (0, 6, 255):
            with open(os.path.join(folder, "%s_%d" % (name, read_size)), "wb") as f:
                f.write(bytes([read_size]) + stream)


if __name__ == "__main__":
    main(sys.argv[1])
