// libFuzzer target: random bytes through the stream cutter and the frame decoder, in random-sized reads.
#include "framecodec.h"
#include "framereader.h"

#include "kodec.pb.h"
#include "logical.pb.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// What the socket worker does with a decoded frame, short of emitting it.
void consume(FrameCodec::Decoded &decoded)
{
    if (decoded.package) {
        volatile int type = decoded.package->head_frame().msg_type();
        (void)type;
        volatile size_t fields = decoded.package->head_frame().extended_fields().size();
        (void)fields;
    }
    if (decoded.cmd) {
        if (decoded.cmd->tp() == kodec::Cmd_Type_KICK) {
            kodec::Cmd_Kick kick;
            kick.ParseFromString(decoded.cmd->d());
        } else if (decoded.cmd->tp() == kodec::Cmd_Type_PONG) {
            kodec::Cmd_Pong pong;
            pong.ParseFromString(decoded.cmd->d());
        }
    }
    // The receiver of a package or a Free owns it: hand it over and delete it as it would.
    delete decoded.package.release();
    delete decoded.free.release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FrameCodec codec; // one per thread, as in the worker: state carries over
    if (size == 0)
        return 0;

    // The first byte picks the read size, so frames split and joined in every way.
    const size_t chunk = size_t(data[0]) + 1;
    const char *stream = reinterpret_cast<const char *>(data + 1);
    const size_t length = size - 1;

    FrameReader reader;
    bool broken = false;
    for (size_t offset = 0; offset < length && !broken; offset += chunk) {
        const size_t n = length - offset < chunk ? length - offset : chunk;
        reader.append(stream + offset, int(n));
        FrameReader::Frame frame;
        for (;;) {
            const FrameReader::Status status = reader.next(&frame);
            if (status == FrameReader::Status::NeedMore)
                break;
            if (status == FrameReader::Status::BadLength) {
                broken = true;
                break;
            }
            if (frame.size != int(frame.length) + 4 || frame.bodySize() < 0)
                std::abort();
            FrameCodec::Decoded decoded = codec.decode(frame.header0, frame.body(), frame.bodySize());
            consume(decoded);
        }
    }

    // Writing side: whatever the bytes, a package frame of them reads back to them.
    if (length <= 64 * 1024) {
        QByteArray framed;
        if (!codec.packageFrame(stream, int(length), &framed))
            std::abort();
        FrameReader back;
        back.append(framed);
        FrameReader::Frame frame;
        if (back.next(&frame) != FrameReader::Status::Ready)
            std::abort();
        QByteArray body(frame.body(), frame.bodySize());
        if (FrameCodec::isCompressed(frame.header0)) {
            QByteArray inflated;
            if (codec.decompress(body.constData(), size_t(body.size()), &inflated) != FrameCodec::InflateResult::Ok)
                std::abort();
            body = inflated;
        }
        if (size_t(body.size()) != length || (length && std::memcmp(body.constData(), stream, length) != 0))
            std::abort();
    }
    return 0;
}
