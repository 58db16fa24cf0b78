// Frames of the message-server connection: their bytes, the gzip of bodies and what a received frame holds.
#pragma once

#include <wirelink/wirelink_global.h>

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <memory>

struct libdeflate_compressor;
struct libdeflate_decompressor;

namespace kodec {
class Cmd;
class Free;
class RequestPackage;
class ResponsePackage;
} // namespace kodec

// A frame is a 4-byte big-endian length, two header bytes and the body; the length counts
// the header bytes and the body as it travels. Header byte 0 holds the gzip flag (bit 7)
// and the body kind (bits 6 to 4). One codec serves one thread: it keeps its libdeflate
// state between frames instead of setting it up for each one.
class WIRELINK_EXPORT FrameCodec
{
public:
    enum BodyKind {
        KindPackage = 0, // RequestPackage to the server, ResponsePackage from it
        KindCmd = 1,
        KindFree = 3,
    };

    static constexpr int kLengthFieldSize = 4;
    static constexpr int kHeaderSize = 2;
    static constexpr int kPrefixSize = kLengthFieldSize + kHeaderSize;
    // Serialized packages above this many bytes travel as gzip; commands and free frames never do.
    static constexpr int kCompressAbove = 65;
    static constexpr int kCompressionLevel = 6;
    static constexpr quint8 kCompressedBit = 0x80;
    // The largest inflated body accepted, as the gzip trailer announces it.
    static constexpr quint32 kMaxInflatedSize = 0x300000;
    // The largest length field accepted; anything above is a broken or hostile stream and is
    // refused before a byte is buffered for it.
    static constexpr quint32 kMaxFrameLength = 16u * 1024u * 1024u;
    // Receive buffers up to this size are kept from one frame to the next rather than
    // allocated for each; larger ones are given back once their frame is handled.
    static constexpr int kKeptBufferSize = 64 * 1024;

    enum class InflateResult {
        Ok,
        TooShort,          // fewer than the 4 bytes of a gzip trailer's size field
        TooLarge,          // the trailer announces more than kMaxInflatedSize
        InsufficientSpace, // the member inflates to more than the trailer announces
        Failed,            // any other refusal of libdeflate (bad data, short output, bad CRC)
    };

    // A received frame, inflated and parsed. Exactly one of the messages is set when the
    // status names its kind; the holder owns it until it releases it.
    struct WIRELINK_EXPORT Decoded
    {
        enum class Status { Package, Cmd, Free, Skipped, InflateFailed, ParseFailed };

        Decoded();
        ~Decoded();
        Decoded(Decoded &&) noexcept;
        Decoded &operator=(Decoded &&) noexcept;

        Status status = Status::Skipped;
        int kind = 0;
        bool compressed = false;
        InflateResult inflate = InflateResult::Ok;
        int inflateCode = 0; // libdeflate's result when inflating failed in libdeflate
        std::unique_ptr<kodec::ResponsePackage> package;
        std::unique_ptr<kodec::Cmd> cmd;
        std::unique_ptr<kodec::Free> free;
    };

    FrameCodec();
    ~FrameCodec();
    FrameCodec(const FrameCodec &) = delete;
    FrameCodec &operator=(const FrameCodec &) = delete;

    // The wire's byte orders: the length field is big-endian; gzip trailers and laser
    // positions are little-endian.
    static quint32 readBigEndian32(const char *in)
    {
        const auto *b = reinterpret_cast<const unsigned char *>(in);
        return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
    }
    static quint32 readLittleEndian32(const char *in)
    {
        const auto *b = reinterpret_cast<const unsigned char *>(in);
        return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
    }

    static quint8 headerByte(int kind, bool compressed);
    static int kindOf(quint8 header0) { return (header0 >> 4) & 0x07; }
    static bool isCompressed(quint8 header0) { return (header0 & kCompressedBit) != 0; }

    // The length field, the header bytes header0 and 0, and the body as given.
    static QByteArray frame(quint8 header0, const char *body, int size);
    static QByteArray frame(quint8 header0, const QByteArray &body);
    // A frame given without its length field (header bytes and body as they travel), behind it.
    static QByteArray withLength(const QByteArray &frameWithoutLength);

    // A request package's frame: the serialized package as it is when it has at most
    // kCompressAbove bytes, one gzip member of it otherwise. False, and no frame, when the
    // package cannot be serialized or its compression buffer cannot be had.
    bool packageFrame(const kodec::RequestPackage &package, QByteArray *frame);
    bool packageFrame(const char *serialized, int size, QByteArray *frame);
    // Frames of kind 1 and 3, never compressed.
    static QByteArray cmdFrame(const kodec::Cmd &cmd);
    static QByteArray freeFrame(const kodec::Free &free);

    // One gzip member (no optional header fields) of the bytes at level 6, written into out
    // behind its first `offset` bytes, which are kept; out ends with the member. False when
    // the output buffer for libdeflate's bound cannot be allocated.
    bool compress(const char *data, std::size_t size, QByteArray *out, int offset = 0);

    // Inflates one gzip member into a buffer of exactly the size its trailer announces,
    // which the member must fill exactly. code receives libdeflate's result when it refused;
    // consumed, when given, the bytes the member took (bytes behind it are not looked at).
    InflateResult decompress(const char *data, std::size_t size, QByteArray *out, int *code = nullptr,
                             std::size_t *consumed = nullptr);

    // Inflates the body when header0 says so, then parses it by kind. Kinds other than 0, 1
    // and 3 are Skipped. A Cmd is accepted whatever its parse gave: its tp decides.
    Decoded decode(quint8 header0, const char *body, int size);

private:
    libdeflate_compressor *m_compressor = nullptr;     // made on first use
    libdeflate_decompressor *m_decompressor = nullptr; // made on first use
    QByteArray m_inflated; // decode()'s inflated body; valid until the next decode()
};
