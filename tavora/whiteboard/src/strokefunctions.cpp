// The stroke arithmetic of the pencil, in the precision the stroke's widths were tuned with.
#include "strokefunctions.h"

#include <cmath>

namespace stroke {

namespace {

// b.time - a.time without overflow for any two times; its magnitude as an unsigned number.
qint64 timeDifference(const PenPoint &a, const PenPoint &b)
{
    // Unsigned subtraction wraps where signed overflow would be undefined; the cast back restores
    // the sign for ordinary times.
    return qint64(quint64(b.time) - quint64(a.time));
}

quint64 magnitude(qint64 difference)
{
    // Negated as unsigned because the lowest qint64 has no positive counterpart; it gives 2^63
    // here.
    return difference < 0 ? quint64(0) - quint64(difference) : quint64(difference);
}

} // namespace

float strokeDistance(const PenPoint &a, const PenPoint &b)
{
    const float dx = float(b.x - a.x);
    const float dy = float(b.y - a.y);
    return std::sqrt(dx * dx + dy * dy);
}

float strokeSpeed(const PenPoint &a, const PenPoint &b)
{
    const quint64 elapsed = magnitude(timeDifference(a, b));
    if (elapsed == 0)
        return 1.0f;
    return strokeDistance(a, b) / float(elapsed);
}

float strokeSine(const PenPoint &a, const PenPoint &b)
{
    const float distance = strokeDistance(a, b);
    if (distance > -1e-6f && distance < 1e-6f)
        return 0.0f;
    return std::abs(float(b.y - std::trunc(a.y))) / distance;
}

bool isSampleWorthKeeping(const PenPoint &a, const PenPoint &b, int minimumDistance, qint64 minimumInterval)
{
    if (float(minimumDistance) > strokeDistance(a, b))
        return false;
    // The difference is signed, so with a positive interval a sample timed before a is dropped
    // too.
    return timeDifference(a, b) >= minimumInterval;
}

float strokeWidthForSpeed(const PenPoint &a, const PenPoint &b, int samplesBefore, double base)
{
    float speed = strokeSpeed(a, b);
    if (speed > 1.0f)
        speed = 1.0f;
    // With base 4, 5 pixels in 20 ms are speed 0.25 and aim at width 1.5 x 4 = 6. Coming from
    // width 4, the limit below allows a change of 5 x 0.2 = 1 early in the stroke, giving 5, and
    // 0.25 later, giving 4.25.
    float width = float(double((1.0f - speed) * 2.0f) * base);

    const float rate = samplesBefore <= 4 ? 0.2f : 0.05f;
    const float change = strokeDistance(a, b) * rate;
    if (std::abs(width - a.pressure) > change)
        width = width > a.pressure ? a.pressure + change : a.pressure - change;

    // Clamping comes last, so the range wins over the limited change: with base 4, a previous
    // width of 1 jumps to 2 at once.
    if (width < 0.5 * base)
        width = float(0.5 * base);
    if (width > 2 * base)
        width = float(2 * base);
    return width;
}

} // namespace stroke
