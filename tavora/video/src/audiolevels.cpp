// The microphone meter.
#include "audiolevels.h"

#include "audiolevelsiodevice.h"

#include <pusherlink/devicesetting.h>

#include <QAudioDeviceInfo>
#include <QAudioInput>
#include <QtDebug>

// Opens the selected microphone and turns its sound into a stream of level signals. QAudioInput
// writes raw blocks into an AudioLevelsIODevice, whose volumeValue reaches slot_volumeValue and is
// passed on unless the meter is muted. The format is made of the first entry of each list the
// device reports. When a list is empty, both pointers stay null and no signal is ever emitted.
AudioLevels::AudioLevels(QObject *parent)
    : QObject(parent)
{
    const QAudioDeviceInfo device = DeviceSetting::instance()->selectedMicrophoneInfo();
    const QList<int> rates = device.supportedSampleRates();
    const QList<int> channels = device.supportedChannelCounts();
    const QList<int> sizes = device.supportedSampleSizes();
    const QStringList codecs = device.supportedCodecs();
    if (rates.isEmpty() || channels.isEmpty() || sizes.isEmpty() || codecs.isEmpty())
        return;   // no usable microphone: a meter that stays silent

    QAudioFormat format;
    format.setSampleRate(rates.first());
    format.setChannelCount(channels.first());
    format.setSampleSize(sizes.first());
    format.setCodec(codecs.first());
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::UnSignedInt);
    qDebug() << "sample rate" << format.sampleRate();
    qDebug() << "sample size" << format.sampleSize();
    qDebug() << "sample type" << format.sampleType();

    m_pInput = new QAudioInput(device, format, this);
    // In bytes, and it has to come before start(), after which QAudioInput ignores a new size.
    m_pInput->setBufferSize(256);
    // The sink gets the size and type from the finished format, because the blocks themselves
    // don't say how to decode them.
    m_pDevice = new AudioLevelsIODevice(format.sampleSize(), format.sampleType(), this);
    // Must be open for writing before start(), since the input pushes its data into this device.
    m_pDevice->open(QIODevice::WriteOnly);
    connect(m_pDevice, &AudioLevelsIODevice::volumeValue, this, &AudioLevels::slot_volumeValue);
    m_pInput->start(m_pDevice);
}

AudioLevels::~AudioLevels()
{
    // Stopped before the sink is closed, so that no block is written to a closed device. Both
    // pointers are null if the constructor returned early.
    if (m_pInput)
        m_pInput->stop();
    if (m_pDevice)
        m_pDevice->close();
}

void AudioLevels::setMeterFlag(bool muted)
{
    m_bMuted = muted;
}

void AudioLevels::slot_volumeValue(float value, float max)
{
    // Muting sends no final 0: a listener that should drop to zero has to do so itself.
    if (!m_bMuted)
        emit volumeValue(value, max);
}
