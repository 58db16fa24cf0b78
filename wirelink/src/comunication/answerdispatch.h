// The processors registered by message type, and the dispatch of one answer's record to them.
#pragma once

#include "answerchain.h"

#include <wirelink/context.h>
#include <wirelink/imessageprocesser.h>
#include <wirelink/kodectypes.h>
#include <wirelink/wirelink_global.h>

#include <QList>
#include <QMultiMap>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

// Owned by WireLink, on the GUI thread. Kept apart from the socket and the reports so that
// the record's lifetime can be checked on its own (the sanitizer build of the dispatch).
class WIRELINK_EXPORT AnswerDispatch
{
public:
    // One entry per element of types, duplicates included. Processors are not owned.
    void add(const QVector<kodec::MsgType> &types, IMessageProcesser *processor);
    // Removes every entry of the processor, whatever its type.
    void remove(IMessageProcesser *processor);

    // What the chain made of a package: its record (null when none) and the report lists. The
    // record may be completed here from what the handlers do not see (the user context).
    using AfterChain = std::function<void(Context *record, const QStringList &keys, const QList<QVariant> &values)>;

    // A package that passed the result-code filter: the answer chain builds its record and the
    // report lists (keys starts as given), telling asked of every family it asks; afterChain sees
    // them; then every processor registered for the type gets the record, most recently
    // registered first; then the record is deleted, once, after the last processor has returned.
    // A processor may register and remove others while it runs: the walk is over a snapshot, and
    // one removed meanwhile is not called.
    void dispatch(const kodec::ResponsePackage &package, QStringList keys, const AfterChain &afterChain,
                  const answerchain::Asked &asked = {});

private:
    QMultiMap<kodec::MsgType, IMessageProcesser *> m_processors;
};
