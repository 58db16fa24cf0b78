// What the courseware mediator's concerns ask of the room again and again: its state as the
// data singleton keeps it, and the "ACTION" record of a teacher's doing.
#pragma once

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>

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

// The record's "function" and "actionname" come first, then the further keys with their values.
inline void actionRecord(const QString &function, const QString &action, const QStringList &keys = {},
                         const QVariantList &values = {})
{
    CoreKit::Instance()->logReport(QStringList{QStringLiteral("function"), QStringLiteral("actionname")} + keys,
                                   QVariantList{function, action} + values, QStringLiteral("ACTION"));
}

} // namespace pptroom
