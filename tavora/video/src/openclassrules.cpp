// The open class's co-streaming rules.
#include "openclassrules.h"

#include <corekit/globalenum.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>

namespace openclassrules {

namespace {

// The first screen in index order that is not the primary one.
std::optional<QRect> firstOtherScreen(const ScreenList &screens)
{
    for (int i = 0; i < screens.geometries.size(); ++i) {
        // Compares positions in the list: with primary 0 the screen at index 1 is returned, with
        // primary 1 the one at index 0.
        if (i != screens.primary)
            return screens.geometries.at(i);
    }
    return std::nullopt;
}

bool onSeveralScreens(int recordingMode, const ScreenList &screens)
{
    return recordingMode == GlobalEnum::RecordingFull && screens.geometries.size() > 1;
}

} // namespace

ScreenRefusal secondScreenCheck(int recordingMode, const ScreenList &screens)
{
    if (!onSeveralScreens(recordingMode, screens))
        return ScreenRefusal::None;
    const std::optional<QRect> second = firstOtherScreen(screens);
    // Two or more screens include one that is not primary, so this only guards the dereferences
    // below.
    if (!second)
        return ScreenRefusal::None;
    // The left edge is tested first: a screen at (-1920, 200) breaks both rules and is reported as
    // NotRightOfMain. A left edge of 0 passes.
    if (second->left() < 0)
        return ScreenRefusal::NotRightOfMain;
    if (second->top() != 0)
        return ScreenRefusal::NotTopAligned;
    return ScreenRefusal::None;
}

std::optional<QRect> sharedArea(int recordingMode, const ScreenList &screens, const QRect &recordingArea)
{
    if (onSeveralScreens(recordingMode, screens))
        return firstOtherScreen(screens);
    return recordingArea;
}

void markHandsUpList(PublicClassQueryHandsUpUserList &page, const QString &currentStudent,
                     const QSet<QString> &stagedUsers)
{
    for (HandsUpUserInfo &entry : page.user_list) {
        // Without the empty test, an entry with an empty id would count as on stage while nobody
        // is. Both flags are overwritten, so a page can be marked again.
        entry.is_on_stage = !currentStudent.isEmpty() && entry.user_id == currentStudent;
        entry.is_greyed = stagedUsers.contains(entry.user_id);
    }
}

} // namespace openclassrules
