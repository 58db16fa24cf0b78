// The answer handlers of the dispatch: one family of message types each, asked in a fixed order.
#pragma once

#include <wirelink/context.h>
#include <wirelink/kodectypes.h>

#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>

class SocketWorker;
class WireLink;

// What a handler may act on besides the package: the client's signals and flags, and the
// worker's joined flag.
struct AnswerScope
{
    WireLink *link = nullptr;
    SocketWorker *worker = nullptr;
};

// One family's turning of answers and broadcasts into result records. For a type of its
// family a handler appends the type's name and number (and what else its family logs) to
// the report lists and, for most types, creates the record, which the caller owns. It
// returns true exactly when it created a record; for a type outside its family it returns
// false and touches nothing.
class AnswerHandler
{
public:
    virtual ~AnswerHandler() = default;
    virtual bool process(const AnswerScope &scope, kodec::ResponsePackage *package, QStringList &keys,
                         QList<QVariant> &values, Context *&record) = 0;
};

namespace answerchain {

// The places of the chain, in the order the dispatch asks them.
enum Family {
    JoinRoom,
    PPt,
    Chat,
    Reward,
    QuestionBank,
    Video,
    Ovn,
    Interactive,
    Player,
    Other,
    FamilyCount
};

using Factory = std::unique_ptr<AnswerHandler> (*)();

// Registers the factory of a family's handler; a family has one. Called while the library
// loads, through WIRELINK_ANSWER_FAMILY.
bool registerFamily(Family family, Factory factory);
// A new handler of the family, or null while no file of the family is built in.
std::unique_ptr<AnswerHandler> create(Family family);

// The schema's texts are UTF-8.
inline QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace answerchain

// Puts a family's handler into the chain from its own source file:
//     WIRELINK_ANSWER_FAMILY(Chat, ChatAnswers)
#define WIRELINK_ANSWER_FAMILY(family, Handler)                                                            \
    namespace {                                                                                            \
    [[maybe_unused]] const bool registered##Handler = answerchain::registerFamily(                         \
        answerchain::family, []() -> std::unique_ptr<AnswerHandler> { return std::make_unique<Handler>(); }); \
    }
