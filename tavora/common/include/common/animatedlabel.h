// A label that shows a list of pictures one after another, as a frame animation.
#pragma once

#include <QLabel>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QVector>

class ButtonIcon;

// The first pass always runs over the whole list. Then, with loop, the whole list repeats or,
// with a frame range, only the range; without loop the label stops on the frame it reached.
// curPlayLoopFinished() comes once at every pass end; at the end of the first pass it follows
// firstPlayLoopFinished().
class AnimatedLabel : public QLabel
{
    Q_OBJECT

public:
    AnimatedLabel(const QStringList &picturePaths, QWidget *parent = nullptr, bool autoPlay = false);
    // The painted pictures are copied as plain pictures; the caller keeps the originals.
    AnimatedLabel(const QVector<ButtonIcon *> &pictures, QWidget *parent = nullptr, bool autoPlay = false);

    void start();
    // Back on the first frame, the timer stopped and disconnected; start() connects it again.
    void stop();
    // From the first frame; the timer runs on only while playing.
    void restart();
    bool isPlaying() const;
    // Takes effect at the next start or restart.
    void setFramesPerSecond(int framesPerSecond);
    void setLoop(bool loop);
    // (-1, -1) is the whole list; a range outside the list stops the animation where it is.
    void setFrameRange(int first, int last);
    int currentIndex() const;
    void setCurrentIndex(int index);

signals:
    void firstPlayLoopFinished();
    void curPlayLoopFinished();
    void click();

public slots:
    void changeImage();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void init(bool autoPlay);
    void runTimer();

    QList<QPixmap> m_frames;
    int m_nCurrentIndex = 0;
    QTimer m_timer{this}; // a child, so that its state can be looked at
    int m_nFramesPerSecond = 20;
    bool m_bLoop = true;
    bool m_bFirstPassDone = false;
    QPair<int, int> m_frameRange{-1, -1};
    bool m_bPlaying = false;
};
