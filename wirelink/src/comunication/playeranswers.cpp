// The media player's place in the dispatch's chain.
#include "answerchain.h"

namespace {

// The player's answers and broadcasts are turned into records by the courseware and chat
// families (status and location queries, the status and location broadcasts); the answers
// to its own requests need none. The place stays in the chain, after the interactions and
// before the last handler.
class PlayerAnswers : public AnswerHandler
{
public:
    bool process(const AnswerScope &, kodec::ResponsePackage *, QStringList &, QList<QVariant> &,
                 Context *&record) override
    {
        record = nullptr;
        return false;
    }
};

} // namespace

WIRELINK_ANSWER_FAMILY(Player, PlayerAnswers)
