// Notifications the interaction controller observes whose senders are features still to come;
// each with its body type. A sender that comes names them in its own notifications header.
#pragma once

#include <wirelink/context.h>

namespace notify {

// A student went on the stage or left it: a stage record, which the answer-race statistics are
// handed while they show.
struct UserStageUp { static constexpr const char *name = "user_stage_up"; using Body = Context; };
struct UserStageDown { static constexpr const char *name = "user_stage_down"; using Body = Context; };

} // namespace notify
