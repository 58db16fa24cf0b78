// The main window's blue ground below the title band: a wavy top edge and rising bubbles.
#pragma once

#include <QAbstractAnimation>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QWidget>

class AnimatedLabel;
class QPropertyAnimation;
class QTimer;

// A bubble rises every ten seconds from one of the start points near the bottom corners, unless
// the client type is 3 (the recording client): there the bubbles stay hidden and no timer or
// animation exists. The wave of the top edge is random, made once at construction.
class Background : public QWidget
{
    Q_OBJECT

public:
    Background(int width, int height, QWidget *parent);
    ~Background() override;

public slots:
    void onTimer();
    void stateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState);
    bool isEnableAnimation();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildGroundPath();

    int m_nWidth;
    int m_nHeight;
    QList<AnimatedLabel *> m_bubbles;
    AnimatedLabel *m_pCurrentBubble = nullptr;
    QPropertyAnimation *m_pRiseAnimation = nullptr; // child; null without animation
    QTimer *m_pRiseTimer = nullptr;                 // child; null without animation
    QList<QPoint> m_startPoints;
    QPainterPath m_groundPath;
};
