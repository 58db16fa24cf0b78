// What the courseware mediator's concerns ask of the room again and again: its state as the
// data singleton keeps it, the "ACTION" record of a teacher's doing and the plain "FLAG" record.
#pragma once

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <whiteboard/classroomkind.h>

#include <QStringList>
#include <QVariantList>

namespace pptroom {

inline DataSingleton *state()
{
    return DataSingleton::Instance();
}

inline bool classBegun()
{
    return state()->getLiveStatus() == GlobalEnum::LiveBegun;
}

inline bool onWhiteboard()
{
    return state()->getBoardStatus() == DataSingleton::BoardWhiteboard;
}

inline bool isSixSeat()
{
    return state()->getClassType() == GlobalEnum::ClassTypeOVS;
}

// What the floating controls are made for: the class type, client type and live status now.
inline ClassroomKind classroomKind()
{
    const DataSingleton *room = state();
    ClassroomKind kind;
    kind.classType = int(room->getClassType());
    kind.clientType = room->clientType();
    kind.liveStatus = int(room->getLiveStatus());
    return kind;
}

// The record's "function" and "actionname" come first, then the further keys with their values.
inline void actionRecord(const QString &function, const QString &action, const QStringList &keys = {},
                         const QVariantList &values = {})
{
    CoreKit::Instance()->logReport(QStringList{QStringLiteral("function"), QStringLiteral("actionname")} + keys,
                                   QVariantList{function, action} + values, QStringLiteral("ACTION"));
}

// A "FLAG" record naming only the function it was written in.
inline void flagRecord(const QString &function)
{
    CoreKit::Instance()->logReport({QStringLiteral("function")}, {function}, QStringLiteral("FLAG"));
}

} // namespace pptroom
