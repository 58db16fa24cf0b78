// The fixture of the client core's tests: the classroom service, the one WireLink of the process and its processors.
#pragma once

#include "recordingprocessor.h"

#include <testsupport/classroomservice.h>
#include <testsupport/qtprinters.h>

#include <wirelink/joinroominfo.h>
#include <wirelink/wirelink.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SocketWorker;

// The tests' door to what the program cannot reach.
class WireLinkTestAccess
{
public:
    static SocketWorker *worker(WireLink *link) { return link->m_pSocketWorker; }
    static QString send(WireLink *link, int type, const std::string &msgNo, const std::string &from,
                        const std::string &to);
    // A request on the builders' road, for the types whose builders belong to no family yet.
    static QString request(WireLink *link, kodec::MsgType type, const std::function<void(kodec::RequestMessage &)> &fill)
    {
        return link->sendRequest(type, fill);
    }
};

// One request a builder sent, as a table of a family's requests lists it.
struct RequestCase
{
    kodec::MsgType type;
    const char *member;     // the member of the body's oneof; empty: the token alone
    QByteArray memberBytes; // the member field, tag and length included
    QJsonObject report;     // the builder's own record; empty: none
};

// WireLink is a singleton: every test of a program shares it. Each test gets a fresh
// service, and leaves the client unregistered, out of the room and disconnected.
class ClientTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Fills the room record as the service's teacher (and lets `as` change it: another user),
    // joins, waits for the answer and, as the login step does, keeps its token and groups in the
    // room record. The answer's record is returned.
    JoinRoomInfo joinRoom(const std::function<void(JoinRoomInfo *)> &as = nullptr);
    bool isJoined() const;

    // Registers `processor` (kept by the fixture) for the types; it logs into `deliveries`.
    RecordingProcessor *processor(const QString &name, const QVector<kodec::MsgType> &types);
    // Waits until `count` deliveries of the type are logged.
    bool waitForDeliveries(int type, int count = 1, int timeoutMs = 10000);
    QList<Delivery> deliveriesOf(int type) const;

    // The service's request events of the type from `since` on; waits for `count` of them.
    QJsonArray waitRequests(int type, int count = 1, int since = 0, int timeoutMs = 10000);
    QJsonArray requests(int type, int since = 0);
    // Pushes a response package: message is the JSON of a ResponseMessage.
    QJsonObject push(int type, const QJsonObject &message = {}, const QJsonObject &extra = {});
    // The service plays a member in the room who sends a request: message is the JSON of a
    // RequestMessage.
    void play(const QString &userId, int type, const QJsonObject &message = {});

    // Each case against the requests the service got from `since` on and the builders' records
    // from `mark` on, the cases of one type in the order they were sent: the member, the body's
    // bytes (the token, then the member), sent by the teacher to nobody.
    void expectRequests(const QList<RequestCase> &cases, int since, qint64 mark);

    // One step of a course against the service: what the test does (null: the step before did
    // it), the type whose next delivery must carry the record's fields (recordfields.h; empty:
    // none), and that type's next dispatch report (empty: none).
    struct Step
    {
        const char *what;
        std::function<void()> act;
        kodec::MsgType type;
        QJsonObject record;
        QJsonObject report;
    };
    // Runs the steps in order, each waiting for its record; the reports are read once, at the end
    // (a report is written before the processors are called, and packages arrive in order).
    // Whatever the steps do not list reached nobody of `types` and left no report. A step of a
    // type of `types` without a record went on through the whole chain: its report comes twice,
    // the interactions' and the dispatch's. So does every report of `types` when they are the
    // interactions' own (interactions true): the family reports whatever it is asked about.
    void runSteps(const std::vector<Step> &steps, const QVector<kodec::MsgType> &types, bool interactions = false);

    // Report records of a category since the test began.
    QList<QJsonObject> reports(const QString &category);
    // The MSG records of the dispatch (they begin with "msgname") whose msgType is the type.
    QList<QJsonObject> dispatchReports(int type);

    ClassroomService service;
    WireLink *link = nullptr;
    QList<Delivery> deliveries;
    std::vector<std::unique_ptr<RecordingProcessor>> processors;
    qint64 reportMark = 0;
};

// The avatar address the classroom service gives its members (%1: the user id).
inline const QString kAvatar = QStringLiteral("https://cdn.classroom.local/avatar/%1.png");

// The service's room as its control port shows it.
inline QJsonObject roomState(ClassroomService &service)
{
    return service.call(QStringLiteral("room")).value(QStringLiteral("room")).toObject();
}

inline QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toVariant().toString();
}
inline QJsonObject object(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toObject();
}
inline QJsonObject content(const QJsonObject &record)
{
    return object(record, "content");
}
// The request body's member as the service decoded it.
inline QJsonObject member(const QJsonObject &request, const char *name)
{
    return object(object(request, "body"), name);
}
// The report records of the request builders (their msgname ends in _REQ) of one name.
inline QList<QJsonObject> builderReports(const QList<QJsonObject> &records, const QString &name)
{
    QList<QJsonObject> found;
    for (const QJsonObject &r : records) {
        if (text(content(r), "msgname") == name)
            found << content(r);
    }
    return found;
}
// A "MSG" record's content: the type's name and number, then the fields.
inline QJsonObject msgReport(const char *name, int type, QJsonObject fields = {})
{
    fields.insert(QStringLiteral("msgname"), QString::fromLatin1(name));
    fields.insert(QStringLiteral("msgType"), type);
    return fields;
}
