// Plays one reward animation form for a fixed time while its caller waits, then deletes it.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QWidget;

// play() runs a local event loop: timers, notifications and server messages go on meanwhile, so
// a second animation can start inside the first (the outer play then returns once the inner one
// has). Nothing of the caller's may be held across the call that those could change. The form is
// owned by the controller and deleted with it, unless its parent deleted it first.
class AnimatedCtrl : public QObject
{
    Q_OBJECT

public:
    static constexpr int PlayMs = 4000;

    explicit AnimatedCtrl(QWidget *target);
    ~AnimatedCtrl() override;

    // Shows the form below its siblings, at pos unless pos is (-1, -1), starts its animation
    // (its slot startAnimation()), and returns after PlayMs.
    void play(QPoint pos);

private:
    QPointer<QWidget> m_pTarget;
    QTimer m_timer;
    QEventLoop m_loop;
};
