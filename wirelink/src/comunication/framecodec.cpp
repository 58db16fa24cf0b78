// Frames of the message-server connection: their bytes, the gzip of bodies and what a received frame holds.
#include "framecodec.h"

#include <QScopeGuard>

#include "kodec.pb.h"
#include "logical.pb.h"

#include <libdeflate.h>

#include <climits>
#include <cstring>
#include <new>

namespace {

// Shifts instead of copying memory, so the result does not depend on the host's byte order: 300
// (0x12C) becomes 00 00 01 2C. FrameCodec::readBigEndian32 is the inverse.
void putBigEndian32(char *out, quint32 value)
{
    out[0] = char((value >> 24) & 0xFF);
    out[1] = char((value >> 16) & 0xFF);
    out[2] = char((value >> 8) & 0xFF);
    out[3] = char(value & 0xFF);
}

// Fills exactly kPrefixSize bytes. length must already include the two header bytes but not its
// own four.
void putPrefix(char *out, quint32 length, quint8 header0)
{
    putBigEndian32(out, length);
    out[4] = char(header0);
    out[5] = 0;
}

// An uncompressed frame of a message, serialized straight behind its prefix.
template <typename Message>
QByteArray plainFrame(quint8 header0, const Message &message)
{
    // Must come before the serializing below, which relies on the sizes this call caches in the
    // message; the message may not change in between.
    const size_t size = message.ByteSizeLong();
    if (size > size_t(INT_MAX - FrameCodec::kPrefixSize))
        return QByteArray();
    QByteArray out(FrameCodec::kPrefixSize + int(size), Qt::Uninitialized);
    // A 10-byte message gives a length of 12 in an array of 16 bytes.
    putPrefix(out.data(), quint32(size) + FrameCodec::kHeaderSize, header0);
    message.SerializeWithCachedSizesToArray(reinterpret_cast<quint8 *>(out.data()) + FrameCodec::kPrefixSize);
    return out;
}

} // namespace

// Defaulted here rather than in the header, because destroying the unique_ptr members needs the
// complete message types, which the header only declares.
FrameCodec::Decoded::Decoded() = default;
FrameCodec::Decoded::~Decoded() = default;
FrameCodec::Decoded::Decoded(Decoded &&) noexcept = default;
FrameCodec::Decoded &FrameCodec::Decoded::operator=(Decoded &&) noexcept = default;

FrameCodec::FrameCodec() = default;

FrameCodec::~FrameCodec()
{
    // Either pointer may still be null when nothing was compressed or inflated; libdeflate ignores
    // null here.
    libdeflate_free_compressor(m_compressor);
    libdeflate_free_decompressor(m_decompressor);
}

quint8 FrameCodec::headerByte(int kind, bool compressed)
{
    // Only the low three bits of kind survive. A plain KindFree gives 0x30, a compressed
    // KindPackage 0x80.
    return quint8((compressed ? kCompressedBit : 0) | ((kind & 0x07) << 4));
}

QByteArray FrameCodec::frame(quint8 header0, const char *body, int size)
{
    // Keeps the sum below from overflowing int; a refused size gives an empty array, which no
    // valid frame is.
    if (size < 0 || size > INT_MAX - kPrefixSize)
        return QByteArray();
    QByteArray out(kPrefixSize + size, Qt::Uninitialized);
    putPrefix(out.data(), quint32(size) + kHeaderSize, header0);
    // An empty body may come with a null pointer, which memcpy must not get. Such a frame is 6
    // bytes long with a length of 2.
    if (size > 0)
        std::memcpy(out.data() + kPrefixSize, body, size_t(size));
    return out;
}

QByteArray FrameCodec::frame(quint8 header0, const QByteArray &body)
{
    return frame(header0, body.constData(), body.size());
}

QByteArray FrameCodec::withLength(const QByteArray &frameWithoutLength)
{
    QByteArray out(kLengthFieldSize, Qt::Uninitialized);
    // The size is taken as it is, because the input already holds the header bytes: 12 bytes in
    // give a length of 12 and 16 bytes out.
    putBigEndian32(out.data(), quint32(frameWithoutLength.size()));
    out.append(frameWithoutLength);
    return out;
}

bool FrameCodec::packageFrame(const kodec::RequestPackage &package, QByteArray *out)
{
    const size_t size = package.ByteSizeLong();
    // 65 bytes still travel plain, 66 are compressed. The small case is written straight into its
    // frame.
    if (size <= size_t(kCompressAbove)) {
        *out = plainFrame(headerByte(KindPackage, false), package);
        return true;
    }
    if (size > size_t(INT_MAX))
        return false;
    // Compression needs the whole message in one block, so it is serialized here first. Failing to
    // get the memory becomes false, and *out is left as it was.
    QByteArray serialized;
    try {
        serialized.resize(int(size));
    } catch (const std::bad_alloc &) {
        return false;
    }
    package.SerializeWithCachedSizesToArray(reinterpret_cast<quint8 *>(serialized.data()));
    return packageFrame(serialized.constData(), serialized.size(), out);
}

bool FrameCodec::packageFrame(const char *serialized, int size, QByteArray *out)
{
    if (size <= kCompressAbove) {
        *out = frame(headerByte(KindPackage, false), serialized, size);
        return true;
    }
    // Room for the prefix is left in front so that the compressed body never has to be moved. The
    // prefix is filled last, as the length is known only then.
    QByteArray framed(kPrefixSize, Qt::Uninitialized);
    if (!compress(serialized, size_t(size), &framed, kPrefixSize))
        return false;
    // Everything behind the length field counts: a 120-byte frame gets a length of 116.
    putPrefix(framed.data(), quint32(framed.size() - kLengthFieldSize), headerByte(KindPackage, true));
    *out = std::move(framed);
    return true;
}

QByteArray FrameCodec::cmdFrame(const kodec::Cmd &cmd)
{
    return plainFrame(headerByte(KindCmd, false), cmd);
}

QByteArray FrameCodec::freeFrame(const kodec::Free &free)
{
    return plainFrame(headerByte(KindFree, false), free);
}

bool FrameCodec::compress(const char *data, std::size_t size, QByteArray *out, int offset)
{
    if (!m_compressor) {
        m_compressor = libdeflate_alloc_compressor(kCompressionLevel);
        if (!m_compressor)
            return false;
    }
    const size_t bound = libdeflate_gzip_compress_bound(m_compressor, size);
    // offset is tested first, so that INT_MAX - offset cannot overflow.
    if (offset < 0 || bound > size_t(INT_MAX - offset))
        return false;
    try {
        // Grown to libdeflate's worst case for this size, then cut to the bytes written; resizing
        // keeps the first offset bytes.
        out->resize(offset + int(bound));
    } catch (const std::bad_alloc &) {
        return false;
    }
    const size_t written = libdeflate_gzip_compress(m_compressor, data, size, out->data() + offset, bound);
    if (written == 0) // cannot happen within the bound; never send a truncated member
        return false;
    out->resize(offset + int(written));
    return true;
}

FrameCodec::InflateResult FrameCodec::decompress(const char *data, std::size_t size, QByteArray *out,
                                                 int *code, std::size_t *consumed)
{
    // Cleared up front, so the early returns below leave both defined; a code of 0 then means
    // libdeflate did not refuse.
    if (code)
        *code = 0;
    if (consumed)
        *consumed = 0;
    if (size < 4)
        return InflateResult::TooShort;
    // Gzip ends with the inflated size: 2C 01 00 00 reads as 300. Judging it here refuses an
    // oversized body before any room is made for it.
    const quint32 expected = readLittleEndian32(data + size - 4);
    if (expected > kMaxInflatedSize)
        return InflateResult::TooLarge;
    if (!m_decompressor) {
        m_decompressor = libdeflate_alloc_decompressor();
        if (!m_decompressor)
            return InflateResult::Failed;
    }
    out->resize(int(expected));
    // No actual-size pointer: the member must fill the buffer exactly, so a trailer that
    // does not tell the truth fails here rather than leaving stale bytes in the body.
    const libdeflate_result result = libdeflate_gzip_decompress_ex(m_decompressor, data, size, out->data(),
                                                                   expected, consumed, nullptr);
    if (result == LIBDEFLATE_SUCCESS)
        return InflateResult::Ok;
    if (code)
        *code = int(result);
    // Drops partial output. The earlier returns leave *out untouched, so its content counts only
    // after Ok.
    out->clear();
    return result == LIBDEFLATE_INSUFFICIENT_SPACE ? InflateResult::InsufficientSpace : InflateResult::Failed;
}

FrameCodec::Decoded FrameCodec::decode(quint8 header0, const char *body, int size)
{
    Decoded decoded;
    decoded.kind = kindOf(header0);
    decoded.compressed = isCompressed(header0);

    if (decoded.compressed) {
        if (m_inflated.capacity() == 0)
            m_inflated.reserve(4096); // reserved room is not given back by smaller bodies
        decoded.inflate = decompress(body, size_t(size), &m_inflated, &decoded.inflateCode);
        if (decoded.inflate != InflateResult::Ok) {
            decoded.status = Decoded::Status::InflateFailed;
            return decoded;
        }
        // From here body points into m_inflated. Parsing copies what it needs, so the result stays
        // valid once that buffer is reused or released.
        body = m_inflated.constData();
        size = m_inflated.size();
    }
    // The room of the usual small bodies is kept for the next frame; a large one's is not.
    const auto releaseLarge = qScopeGuard([this] {
        // Runs on leaving decode(), after the switch has finished with body; releasing earlier
        // would leave body dangling.
        if (m_inflated.capacity() > kKeptBufferSize)
            m_inflated = QByteArray();
    });

    switch (decoded.kind) {
    case KindPackage: {
        // Parsed in a local first, so a failed parse leaves decoded.package null.
        auto package = std::make_unique<kodec::ResponsePackage>();
        if (!package->ParseFromArray(body, size)) {
            decoded.status = Decoded::Status::ParseFailed;
            break;
        }
        decoded.package = std::move(package);
        decoded.status = Decoded::Status::Package;
        break;
    }
    case KindCmd:
        // Set before parsing, unlike the other kinds, because the command is handed out even when
        // the parse reports failure.
        decoded.cmd = std::make_unique<kodec::Cmd>();
        decoded.cmd->ParseFromArray(body, size); // the tp that was read decides
        decoded.status = Decoded::Status::Cmd;
        break;
    case KindFree: {
        auto free = std::make_unique<kodec::Free>();
        if (!free->ParseFromArray(body, size)) {
            decoded.status = Decoded::Status::ParseFailed;
            break;
        }
        decoded.free = std::move(free);
        decoded.status = Decoded::Status::Free;
        break;
    }
    default:
        decoded.status = Decoded::Status::Skipped;
        break;
    }
    return decoded;
}
