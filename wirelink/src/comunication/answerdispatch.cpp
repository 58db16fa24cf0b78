// The processors registered by message type, and the dispatch of one answer's record to them.
#include "answerdispatch.h"

#include "logical.pb.h"

#include <memory>

void AnswerDispatch::add(const QVector<kodec::MsgType> &types, IMessageProcesser *processor)
{
    if (!processor)
        return;
    for (const kodec::MsgType type : types)
        m_processors.insert(type, processor);
}

void AnswerDispatch::remove(IMessageProcesser *processor)
{
    for (auto it = m_processors.begin(); it != m_processors.end();) {
        if (it.value() == processor)
            it = m_processors.erase(it);
        else
            ++it;
    }
}

void AnswerDispatch::dispatch(const kodec::ResponsePackage &package, QStringList keys, const AfterChain &afterChain,
                              const answerchain::Asked &asked)
{
    const kodec::MsgType type = package.head_frame().msg_type();
    QList<QVariant> values;
    // The one owner of the record, from the chain to the end of this call.
    const std::unique_ptr<Context> record = answerchain::process(package, keys, values, asked);
    if (afterChain)
        afterChain(record.get(), keys, values);
    if (!record)
        return;
    // QMultiMap::values gives the most recent insertion first.
    const QList<IMessageProcesser *> processors = m_processors.values(type);
    for (IMessageProcesser *processor : processors) {
        if (m_processors.contains(type, processor))
            processor->procMessage(type, record.get());
    }
}
