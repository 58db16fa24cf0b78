// The texts under which the socket worker reports message types and command types.
#include "wirenames.h"

#include "msg_type.pb.h"

#include <vector>

namespace {

// Types above 682 that the reports still name.
constexpr int kLaterNamedTypes[] = {780, 790, 800, 840, 850, 860, 930, 931, 932, 933,
                                    940, 941, 951, 960, 961, 1310, 1311, 1320, 1321};
// The bound is inclusive: 682 is taken over in the first loop of buildMsgTypeNames, while 683,
// absent from kLaterNamedTypes, stays without a name.
constexpr int kLastContiguousType = 682;

// The names by type number; an empty entry for a type without one.
struct MsgTypeNames
{
    // Numbers between two named types hold null strings, so the vector's size is the highest named
    // number plus one, not the count of names.
    std::vector<QString> byNumber;
    int named = 0;

    void set(int number, const QString &name)
    {
        // A negative number would turn into a huge index in the casts below.
        if (number < 0)
            return;
        if (size_t(number) >= byNumber.size())
            byNumber.resize(size_t(number) + 1);
        // Must run before the assignment: an entry that is already filled, such as an alias or a
        // replaced name, is not counted again.
        if (byNumber[size_t(number)].isNull())
            ++named;
        byNumber[size_t(number)] = name;
    }
};

MsgTypeNames buildMsgTypeNames()
{
    MsgTypeNames names;
    const google::protobuf::EnumDescriptor *type = kodec::MsgType_descriptor();
    for (int i = 0; i < type->value_count(); ++i) {
        const google::protobuf::EnumValueDescriptor *value = type->value(i);
        if (value->number() <= kLastContiguousType)
            names.set(value->number(), QString::fromStdString(value->name()));
    }
    // FindValueByNumber gives null for a number the enum lacks; that type then simply stays
    // unnamed.
    for (int number : kLaterNamedTypes) {
        if (const auto *value = type->FindValueByNumber(number))
            names.set(number, QString::fromStdString(value->name()));
    }
    // The reports keep the older names of these two.
    names.set(640, QStringLiteral("GET_MEDIA_CHANGE_HISTORY_REQ"));
    // Both calls have to follow the loops, because the last set of a number wins.
    names.set(641, QStringLiteral("GET_MEDIA_CHANGE_HISTORY_RES"));
    return names;
}

const MsgTypeNames &msgTypeNames()
{
    // Built on the first call and constant afterwards; C++ guarantees that concurrent first
    // callers get one finished table.
    static const MsgTypeNames names = buildMsgTypeNames();
    return names;
}

} // namespace

QString WireNames::msgTypeName(int msgType)
{
    const std::vector<QString> &names = msgTypeNames().byNumber;
    return msgType >= 0 && size_t(msgType) < names.size() ? names[size_t(msgType)] : QString();
}

QString WireNames::cmdTypeName(int cmdType)
{
    switch (cmdType) {
    case 1: return QStringLiteral("Cmd_Type_UNAUTHORIZED");
    case 2: return QStringLiteral("Cmd_Type_PING");
    case 3: return QStringLiteral("Cmd_Type_PONG");
    case 4: return QStringLiteral("Cmd_Type_KICK");
    case 5: return QStringLiteral("Cmd_Type_LEAVEROOM");
    case 6: return QStringLiteral("Cmd_Type_CLOSED");
    default: return QString();
    }
}

int WireNames::msgTypeTableSize()
{
    return msgTypeNames().named;
}
