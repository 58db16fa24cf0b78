// Plays one reward animation form for a fixed time while its caller waits.
#include "animatedctrl.h"

#include <QWidget>

AnimatedCtrl::AnimatedCtrl(QWidget *target)
    : m_pTarget(target)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // the whole time, not 5 % less
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timer.stop();
        m_loop.exit(0);
    });
}

AnimatedCtrl::~AnimatedCtrl()
{
    delete m_pTarget.data();
}

void AnimatedCtrl::play(QPoint pos)
{
    if (m_pTarget) {
        m_pTarget->lower();
        m_pTarget->show();
        if (pos != QPoint(-1, -1))
            m_pTarget->move(pos);
        QMetaObject::invokeMethod(m_pTarget.data(), "startAnimation", Qt::DirectConnection);
    }
    m_timer.start(PlayMs);
    m_loop.exec();
}
