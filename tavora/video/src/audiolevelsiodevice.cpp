// The microphone's level sink.
#include "audiolevelsiodevice.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

// Reduces each block of raw samples to a single peak level. Data written to the device arrives in
// writeData, which steps through the block, has sampleLevel decode the samples it picks with the
// size and type stored here, and emits the largest result. Nothing is buffered or carried over
// from one block to the next.
AudioLevelsIODevice::AudioLevelsIODevice(int sampleSize, QAudioFormat::SampleType sampleType, QObject *parent)
    : QIODevice(parent)
    , m_nSampleSize(sampleSize)
    , m_sampleType(sampleType)
{
}

// Centres the sample and divides it by a hundredth of the half range, so that all formats share
// one scale. Signed 16-bit 16384 gives 16384 / 327.68 + 0.01 = 50.01; unsigned 8-bit 192 gives 64
// / 1.28 + 0.01, the same. The caller guarantees that sampleSize / 8 bytes can be read.
float AudioLevelsIODevice::sampleLevel(const char *data, int sampleSize, QAudioFormat::SampleType sampleType)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    // The sample centred on 0, in units of the scale's half range (8 bits: 128).
    float centred = 0;
    float halfRange = 128;
    // A size without a case, such as 24, yields 0.
    switch (sampleSize) {
    case 8:
        centred = sampleType == QAudioFormat::SignedInt ? float(qint8(bytes[0])) : float(bytes[0]) - 128.0f;
        break;
    case 16:
        halfRange = 32768;
        centred = sampleType == QAudioFormat::SignedInt ? float(qFromLittleEndian<qint16>(bytes))
                                                        : float(qFromLittleEndian<quint16>(bytes)) - 32768.0f;
        break;
    case 32:
        if (sampleType == QAudioFormat::Float) {
            float value;
            const quint32 bits = qFromLittleEndian<quint32>(bytes);
            // Copies the bit pattern once the byte order is settled; a pointer cast would break
            // the aliasing rules.
            std::memcpy(&value, &bits, sizeof value);
            centred = value;
            halfRange = 1;
        } else {
            halfRange = 2147483648.0f;
            // The unsigned case subtracts in double because a float has only 24 significant bits:
            // 2147483649 would round to 2147483648 and the difference of 1 would vanish.
            centred = sampleType == QAudioFormat::SignedInt ? float(qFromLittleEndian<qint32>(bytes))
                                                            : float(double(qFromLittleEndian<quint32>(bytes)) - 2147483648.0);
        }
        break;
    default:
        return 0;
    }
    // For 8-bit unsigned samples exactly |(b - 128) / 1.28 + 0.01|.
    return std::fabs(centred / (halfRange / 100.0f) + 0.01f);
}

qint64 AudioLevelsIODevice::readData(char *, qint64)
{
    return -1;
}

qint64 AudioLevelsIODevice::writeData(const char *data, qint64 length)
{
    // One sample every sampleSize bytes, read whole; a block too short for one gives 0.
    const int bytesPerSample = m_nSampleSize / 8;
    float peak = 0;
    if (m_nSampleSize > 0 && bytesPerSample > 0) {
        // A 256-byte block of 16-bit samples gives 16 readings, at offsets 0, 16 and so on up to
        // 240.
        const qint64 count = length / m_nSampleSize;
        for (qint64 i = count - 1; i >= 0; --i) {
            const qint64 offset = qint64(m_nSampleSize) * i;
            if (offset + bytesPerSample > length)
                continue;
            peak = qMax(peak, sampleLevel(data + offset, m_nSampleSize, m_sampleType));
        }
    }
    // Emitted for every block, even an empty one, which reports 0.
    emit volumeValue(peak, 100.0f);
    // Claims the whole block, so that the writer sees no short write and has nothing to send
    // again.
    return length;
}
