// The requests a web page may have the client send on its behalf.
#pragma once

#include <wirelink/wirelink_global.h>

namespace webpagerequests {

// The pages hosted in the classroom (the courseware exercise report, the group competition,
// the praise lists and the question bank) run their own operations through the client's
// connection; nothing else may be sent in the client's name: no room, class, chat, stage or
// reward operation.
WIRELINK_EXPORT bool isAllowed(int msgType);

} // namespace webpagerequests
