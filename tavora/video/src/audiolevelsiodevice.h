// The sink the microphone writes into: the level of every block of samples it receives.
#pragma once

#include <QAudioFormat>
#include <QIODevice>

// Opened write-only; reading always fails. Levels run from 0 (centre) to 100 (full scale).
class AudioLevelsIODevice : public QIODevice
{
    Q_OBJECT

public:
    explicit AudioLevelsIODevice(int sampleSize, QAudioFormat::SampleType sampleType = QAudioFormat::UnSignedInt,
                                 QObject *parent = nullptr);

    // The level of one little-endian sample at the start of data (of the device's size and type),
    // with silence at 0.01.
    static float sampleLevel(const char *data, int sampleSize, QAudioFormat::SampleType sampleType);

signals:
    void volumeValue(float value, float max);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 length) override;

private:
    // Per device: two meters of different formats must not decode each other's blocks.
    const int m_nSampleSize;
    const QAudioFormat::SampleType m_sampleType;
};
