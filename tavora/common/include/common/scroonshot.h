// Classroom screen shots: the courseware window, the recording screen or the recorded rectangle,
// taken after a delay, with a shutter sound when asked.
#pragma once

#include <QObject>
#include <QPixmap>

class QSound;
class QTimer;

namespace corekit {

class ScroonShot : public QObject
{
    Q_OBJECT

public:
    // The delay runs from start to the capture, and again from the capture to re-activating
    // the main window. The sound is "catch.wav" beside the programs.
    ScroonShot(int delayMs, bool playSound);
    ~ScroonShot() override;

    void setPlaySound(bool playSound);
    // Restarts the delay. wholeWindow: the courseware window (in the open class recorded on a
    // second screen, that screen) instead of the recorded rectangle. toClipboard: the picture
    // also goes to the clipboard. Without a courseware window a whole-window shot does nothing.
    void start(bool toClipboard, bool wholeWindow);

signals:
    void signalImagePrinted(QPixmap picture);

private:
    void capture();
    bool recordingScreenShot() const;

    QTimer *m_pTimer = nullptr; // owned
    QSound *m_pSound = nullptr; // owned
    int m_delayMs;
    bool m_wholeWindow = false;
    bool m_toClipboard = false;
    bool m_playSound;
};

} // namespace corekit
