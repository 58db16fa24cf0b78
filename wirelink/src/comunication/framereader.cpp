// The cutter of the received byte stream into whole frames, for reads that split or join frames.
#include "framereader.h"

#include "framecodec.h"

void FrameReader::append(const char *data, int size)
{
    if (m_broken || size <= 0)
        return;
    compact();
    // Reserved room survives the buffer's emptying below, so that a read of small frames
    // costs no allocation of its own.
    if (m_buffer.capacity() < FrameCodec::kKeptBufferSize)
        m_buffer.reserve(FrameCodec::kKeptBufferSize);
    m_buffer.append(data, size);
}

void FrameReader::append(const QByteArray &bytes)
{
    if (m_broken || bytes.isEmpty())
        return;
    // An array over bytes it does not own (capacity 0) may not outlive the call: it is copied.
    if (pending() == 0 && bytes.capacity() > 0) {
        m_buffer = bytes;
        m_offset = 0;
        return;
    }
    append(bytes.constData(), bytes.size());
}

QByteArray FrameReader::bytesOf(const Frame &frame) const
{
    if (frame.data == m_buffer.constData() && frame.size == m_buffer.size())
        return m_buffer;
    return frame.bytes();
}

FrameReader::Status FrameReader::next(Frame *frame)
{
    if (m_broken)
        return Status::BadLength;
    const int available = pending();
    if (available < FrameCodec::kLengthFieldSize) {
        compact();
        return Status::NeedMore;
    }
    const char *p = m_buffer.constData() + m_offset;
    const quint32 length = FrameCodec::readBigEndian32(p);
    // Judged before waiting for the body, so a hostile length never makes the buffer grow
    // towards it; with the maximum far below 2^31 the frame size cannot overflow.
    if (length < quint32(FrameCodec::kHeaderSize) || length > FrameCodec::kMaxFrameLength) {
        m_broken = true;
        m_badLength = length;
        m_buffer.clear();
        m_offset = 0;
        return Status::BadLength;
    }
    const int frameSize = int(length) + FrameCodec::kLengthFieldSize;
    if (available < frameSize) {
        compact();
        return Status::NeedMore;
    }
    frame->length = length;
    frame->header0 = quint8(p[4]);
    frame->data = m_buffer.constData() + m_offset;
    frame->size = frameSize;
    m_offset += frameSize;
    return Status::Ready;
}

void FrameReader::clear()
{
    m_buffer.clear();
    m_offset = 0;
    m_broken = false;
    m_badLength = 0;
}

void FrameReader::compact()
{
    // Whole frames leave the buffer together once a read has been worked through, rather
    // than one by one, so that many small frames in one read cost no quadratic copying.
    if (m_offset == 0)
        return;
    if (m_offset == m_buffer.size()) {
        // A read kept as it came, still shared with its frame, is let go rather than emptied.
        if (!m_buffer.isDetached() || m_buffer.capacity() > FrameCodec::kKeptBufferSize)
            m_buffer = QByteArray(); // gives back the room a large frame took
        else
            m_buffer.resize(0);
    } else {
        m_buffer.remove(0, m_offset);
    }
    m_offset = 0;
}
