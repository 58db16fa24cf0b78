// The level of the chosen microphone, many times a second, from 0 to 100.
#pragma once

#include <QObject>

class AudioLevelsIODevice;
class QAudioInput;

// Listens from construction until destruction; muting only stops the signal.
class AudioLevels : public QObject
{
    Q_OBJECT

public:
    explicit AudioLevels(QObject *parent = nullptr);
    ~AudioLevels() override;

    // true: levels are not passed on.
    void setMeterFlag(bool muted);
    // Whether a microphone with a usable format is being listened to.
    bool isListening() const { return m_pInput != nullptr; }

signals:
    void volumeValue(float value, float max);

private slots:
    void slot_volumeValue(float value, float max);

private:
    AudioLevelsIODevice *m_pDevice = nullptr;
    QAudioInput *m_pInput = nullptr;
    bool m_bMuted = false;
};
