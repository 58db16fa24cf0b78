// A mediator of the test that notes the notifications of the given names, in the order they come.
#pragma once

#include <pulsekit/mediator.h>

#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

// Registered with the framework's facade while it lives. Among observers of one priority it
// runs before those registered earlier.
class NotificationRecorder : public Mediator
{
public:
    using BodyReader = std::function<QString(void *)>;
    explicit NotificationRecorder(const QStringList &names, BodyReader reader = {}, int priority = 0);
    ~NotificationRecorder() override;

    void handleNotification(INotification *notification) override;

    QStringList seen; // "name" or "name:body"
    // Called with each noted entry as it comes, to look at the state of that moment.
    std::function<void(const QString &entry)> whenSeen;

private:
    BodyReader m_reader;
};

} // namespace testsupport
