// The open class's co-streaming rules: the second-screen check before co-streaming begins, the
// area its screen sharing shows, and the marks of the hands-up list. Pure functions.
#pragma once

#include "screenlist.h"

#include <QRect>
#include <QSet>
#include <QString>

#include <optional>

struct PublicClassQueryHandsUpUserList;

namespace openclassrules {

enum class ScreenRefusal {
    None,
    NotRightOfMain, // the second screen's left edge is negative
    NotTopAligned,  // its top edge is not 0
};

// Only in recording mode 2 (second screen) on a desktop of several screens: the first screen in
// index order that is not the primary one is examined, the others are not.
ScreenRefusal secondScreenCheck(int recordingMode, const ScreenList &screens);

// What the teacher's screen sharing shows: in recording mode 2 on several screens the first
// screen that is not the primary one (none: nothing is shared), otherwise the recording area.
std::optional<QRect> sharedArea(int recordingMode, const ScreenList &screens, const QRect &recordingArea);

// Each entry's two client flags: on stage (the current student's entry) and greyed (its user
// went on stage since co-streaming began).
void markHandsUpList(PublicClassQueryHandsUpUserList &page, const QString &currentStudent,
                     const QSet<QString> &stagedUsers);

} // namespace openclassrules
