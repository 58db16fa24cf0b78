// The notifications that the feature of answer cards, votes, answer races, the further interactions and the examination bridge sends, each with its body type (app/notify.h).
#pragma once

namespace notify {
// None yet: they come with the feature.
} // namespace notify
