// The cutter of the received byte stream into whole frames, for reads that split or join frames.
#pragma once

#include <wirelink/wirelink_global.h>

#include <QByteArray>
#include <QtGlobal>

// Bytes are appended as they arrive; next() hands out one whole frame at a time and keeps
// whatever does not yet form one. A frame's pointers stay valid until the next call of
// next(), append() or clear(). A read that arrives while nothing is pending is kept as it
// is, shared rather than copied (unless it only refers to bytes it does not own): a read of
// whole frames costs no copy, and a frame that is the whole read travels on as that array.
class WIRELINK_EXPORT FrameReader
{
public:
    struct Frame
    {
        quint32 length = 0;        // the length field: header bytes plus body
        quint8 header0 = 0;
        const char *data = nullptr; // the whole frame, length field first
        int size = 0;               // length + 4

        const char *body() const { return data + 6; }
        int bodySize() const { return int(length) - 2; }
        QByteArray bytes() const { return QByteArray(data, size); }
    };

    enum class Status {
        NeedMore,  // no whole frame is buffered
        Ready,     // *frame is the next frame
        BadLength, // the length field is below 2 or above the maximum; the stream is unusable
    };

    void append(const char *data, int size);
    void append(const QByteArray &bytes);

    // After BadLength every later call answers BadLength until clear().
    Status next(Frame *frame);

    // The bytes of a frame handed out by the latest next(): the buffered array itself when the
    // frame is all of it, a copy otherwise.
    QByteArray bytesOf(const Frame &frame) const;

    // Forgets every byte, and a bad length; the start of a new connection.
    void clear();

    // Bytes buffered that no frame handed out has covered yet.
    int pending() const { return m_buffer.size() - m_offset; }
    // The length field that made the stream unusable.
    quint32 badLength() const { return m_badLength; }

private:
    void compact();

    QByteArray m_buffer;
    int m_offset = 0; // bytes of m_buffer already handed out as frames
    bool m_broken = false;
    quint32 m_badLength = 0;
};
