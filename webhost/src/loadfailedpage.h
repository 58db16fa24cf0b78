// The program's own page for a frame whose load failed, shown in place of the engine's.
#pragma once

#include <QString>

namespace loadfailedpage {

// What a view's face says beyond the reason: its own title (empty: the general one) and, for a view
// whose owner has a reload control of its own, a line pointing there instead of the retry button.
struct Texts
{
    QString title;
    QString hint;
    bool retryButton = true;
};

// The reason the face gives for an engine error code (ERR_HTTP_RESPONSE_CODE_FAILURE for an error
// status), in the user's language.
QString reason(int errorCode);

// The whole page: translated texts, all escaped; no address, no error name. The retry button carries
// the attribute the renderer watches ("data-tavora-retry"); the root element is marked
// data-tavora-page="load-failed".
QString html(int errorCode, const Texts &texts);

} // namespace loadfailedpage
