// The hands-up list's rules.
#include "lianmairules.h"

namespace lianmairules {

int pageCount(int total)
{
    if (total <= 0)
        return 0;
    // 40 hands fill 2 pages, 41 start a third.
    return total / PageSize + (total % PageSize ? 1 : 0);
}

PageButtons pageButtons(int current, int count)
{
    // With no pages, this gives page 1 and both buttons disabled.
    if (current < 1 || current > count)
        current = 1;
    return PageButtons{current, current > 1 && current <= count, count > 1 && current < count};
}

bool takeStageUpClick(qint64 *lastClickMs, qint64 nowMs)
{
    // Exactly 2000 ms still counts as locked. After an accepted click at 10000, clicks at 11500
    // and 13000 are refused and one at 15001 passes.
    const bool locked = nowMs - *lastClickMs <= StageUpLockMs;
    *lastClickMs = nowMs;
    return !locked;
}

} // namespace lianmairules
