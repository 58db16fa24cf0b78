// The hands-up list's rules: pages of 20, the page buttons, and the lock between stage-up clicks.
#pragma once

#include <QtGlobal>

namespace lianmairules {

constexpr int PageSize = 20;
constexpr qint64 StageUpLockMs = 2000;

// Pages for the total of raised hands; a started page counts.
int pageCount(int total);

struct PageButtons
{
    int current;   // the page the list is on afterwards
    bool previous; // enabled
    bool next;     // enabled
};
// A current page outside 1..count goes back to page 1, and the buttons follow that page.
PageButtons pageButtons(int current, int count);

// Whether a stage-up click at `nowMs` may go out. Every click, refused or not, becomes the last
// one, so that clicking on keeps the list locked.
bool takeStageUpClick(qint64 *lastClickMs, qint64 nowMs);

} // namespace lianmairules
