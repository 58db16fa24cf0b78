// The media player's place in the dispatch's chain.
#include "answerchain.h"

namespace {

// The player's answers and broadcasts are turned into records by the courseware and chat
// families (status and location queries, the status and location broadcasts); the answers to
// its own requests need none. The place stays in the chain, after the interactions and before
// the last family.
bool processMsgPlayer(const kodec::ResponsePackage &, QStringList &, QList<QVariant> &, Context *&record)
{
    record = nullptr;
    return false;
}

} // namespace

WIRELINK_ANSWER_FAMILY(Player, processMsgPlayer)
