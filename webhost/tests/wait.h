// Waiting for a condition with a deadline in a real event loop, so that the browser's messages flow at full
// speed (a polling loop that sleeps between rounds slows every message hop down).
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 15000)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer check;
    QElapsedTimer clock;
    clock.start();
    bool met = false;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            met = true;
        if (met || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    check.start(5);
    loop.exec();
    return met;
}
