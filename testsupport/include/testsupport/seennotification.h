// A test mediator that notes notifications with the parts of their bodies that tell the cases
// apart, for comparing with an expected list.
#pragma once

#include <testsupport/qtprinters.h>

#include <pulsekit/mediator.h>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

namespace testsupport {

// One notification as it was sent: its name, whether it had a body, and the fields of the body
// that tell the cases apart at that moment.
struct SeenNotification
{
    QString name;
    QJsonObject body;
    bool hasBody = true;
};

inline void PrintTo(const SeenNotification &seen, std::ostream *os)
{
    *os << seen.name.toStdString() << (seen.hasBody ? "" : " (null)");
    if (!seen.body.isEmpty())
        ::PrintTo(seen.body, os);
}

inline bool operator==(const SeenNotification &a, const SeenNotification &b)
{
    return a.name == b.name && a.body == b.body && a.hasBody == b.hasBody;
}

// Registered with the framework's facade under its name while it lives; notes the notifications
// of the given names in the order they come, each body read by `describe` while it is delivered.
class DescribingRecorder : public Mediator
{
public:
    using Describe = std::function<QJsonObject(const INotification *)>;
    DescribingRecorder(const QString &mediatorName, const QStringList &names, Describe describe);
    ~DescribingRecorder() override;

    void handleNotification(INotification *notification) override;

    QList<SeenNotification> seen;

private:
    Describe m_describe;
};

} // namespace testsupport
