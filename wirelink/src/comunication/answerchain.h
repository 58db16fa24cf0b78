// The answer families of the dispatch: one family of message types each, asked in a fixed order.
#pragma once

#include <wirelink/context.h>
#include <wirelink/kodectypes.h>
#include <wirelink/wirelink_global.h>

#include <QList>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace answerchain {

// The families, in the order the dispatch asks them. This is the one list of them: a new family
// is an entry here and a file pair, wirelink_<family>.cpp (its requests, methods of WireLink)
// and <family>answers.cpp (its answer handler, put in its place with WIRELINK_ANSWER_FAMILY).
enum Family {
    JoinRoom,     // processMsgJoinRoom: the join-room and re-join answers
    PPt,          // processMsgPPt: courseware and whiteboard
    Chat,         // processMsgChat: chat and the user list
    Reward,       // processMsgReward
    QuestionBank, // processMsgQuestionBank
    Video,        // processMsgVideo: the RTC room and its windows, bans, hands, the public class's stage
    Stage,        // processMsgOvn: stage, privileges and windows
    Interactive,  // processMsgInteractive
    Player,       // processMsgPlayer: the shared media player
    Other,        // processMsgOther: live configuration, course information, class state
    FamilyCount
};

// A family's answer handler, pure: it reads the package and nothing else, and acts on nothing.
// For a type of its family it appends the type's name and number (and what else its family
// logs) to the report lists and, for most types, creates the record, which the caller owns; it
// returns true exactly when it created one. A type it only logs and a type outside its family
// give false; for the latter it touches nothing. What an answer does to the connection is
// WireLink's, after the chain.
using Handler = bool (*)(const kodec::ResponsePackage &package, QStringList &keys, QList<QVariant> &values,
                         Context *&record);

// Puts a family's handler in its place; a family has one. Called while the library loads,
// through WIRELINK_ANSWER_FAMILY, before any WireLink exists.
WIRELINK_EXPORT bool registerFamily(Family family, Handler handler);
// The family's handler, or null while no file of the family is built in.
WIRELINK_EXPORT Handler handler(Family family);

// Told after each family's handler has run: the family, the report lists as they stand then and
// the record it built (null when none). What a family's answer does beyond its record happens
// there, in the walk's order (WireLink::afterInteractiveAnswer).
using Asked = std::function<void(Family family, const QStringList &keys, const QList<QVariant> &values,
                                 const Context *record)>;

// The dispatch's walk: the families in order until one builds a record, which is returned
// (owned by the caller); null when none does. The report lists collect what every handler
// asked appended; asked, when given, hears of every family asked.
WIRELINK_EXPORT std::unique_ptr<Context> process(const kodec::ResponsePackage &package, QStringList &keys,
                                                 QList<QVariant> &values, const Asked &asked = {});

// The schema's texts are UTF-8.
inline QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// A 32-bit wire number is kept as its bits: one above the signed range reads as negative.
inline int bits(quint32 value)
{
    return qint32(value);
}

// Toward zero; a value the 32 bits cannot hold is held at their end rather than left
// undefined, and NaN gives 0.
inline qint32 truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(value);
}

} // namespace answerchain

// Puts a family's handler in the chain from its own source file:
//     WIRELINK_ANSWER_FAMILY(Chat, processMsgChat)
#define WIRELINK_ANSWER_FAMILY(family, handlerFunction)                                                    \
    namespace {                                                                                            \
    [[maybe_unused]] const bool registered_##handlerFunction =                                             \
        answerchain::registerFamily(answerchain::family, &handlerFunction);                                \
    }
