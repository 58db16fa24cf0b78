// A processor for the client tests: it keeps a copy of every record it is given, in one log shared by several.
#pragma once

#include <wirelink/context.h>
#include <wirelink/ilaserprocesser.h>
#include <wirelink/imessageprocesser.h>

#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

// One call of a processor: who was called, with what type, the record's address (the same
// for every processor of one dispatch), a copy of it and its fields (recordfields.h), both
// taken during the call.
struct Delivery
{
    QString processor;
    int type = 0;
    const Context *address = nullptr;
    std::shared_ptr<Context> copy;
    QJsonObject fields;

    template <typename Record>
    const Record *as() const
    {
        return dynamic_cast<const Record *>(copy.get());
    }
};

class RecordingProcessor : public IMessageProcesser
{
public:
    RecordingProcessor(QString name, QList<Delivery> *log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }

    void procMessage(kodec::MsgType type, Context *record) override;

    // Runs after the copy is taken, still inside the dispatch.
    std::function<void(kodec::MsgType, Context *)> onCall;

private:
    QString m_name;
    QList<Delivery> *m_log;
};

class RecordingLaser : public ILaserProcesser
{
public:
    void procLaserPen(QPoint point) override { points.append(point); }
    QList<QPoint> points;
};

// A copy of the record as its most derived type among the records of the library.
std::shared_ptr<Context> copyRecord(const Context *record);
