// The open class's small floating bar of the teacher's microphone level.
#pragma once

#include <corekit/imoduleview.h>

#include <QElapsedTimer>
#include <QWidget>

class AudioLevels;
class ProgressBar;

// The bar shows the highest level of each period of at least 100 ms.
class TeaMicProgress : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit TeaMicProgress(QWidget *parent = nullptr);

    // true: the microphone is muted and the bar keeps its value.
    void setMeterFlag(bool muted);
    // Moves the view to (x, y); the size stays.
    void setViewGeometry(int x, int y, int width, int height) override;

public slots:
    void slot_updateMicLevel(float value, float max);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProgressBar *m_pProgressBar;
    AudioLevels *m_pAudioLevels;

    // Shared by every bar of the process (it shows one).
    static int s_nPeak;
    static QElapsedTimer s_lastUpdate;
};
