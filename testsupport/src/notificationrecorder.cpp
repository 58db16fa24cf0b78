/*
 * Registers with the facade as a mediator for the given names and keeps a text entry for each
 * notification it handles, until the destructor removes it.
 */
#include <testsupport/notificationrecorder.h>

#include <pulsekit/facade.h>
#include <pulsekit/inotification.h>

#include <QUuid>

namespace testsupport {

// The UUID makes the mediator name unique, so recorders can live side by side and each removes
// only itself.
NotificationRecorder::NotificationRecorder(const QStringList &names, BodyReader reader, int priority)
    : Mediator(QStringLiteral("recorder-") + QUuid::createUuid().toString())
    , m_reader(std::move(reader))
{
    for (const QString &name : names)
        appendNotification(name, priority);
    Facade::getInstance()->registerMediator(this);
}

NotificationRecorder::~NotificationRecorder()
{
    Facade::getInstance()->removeMediator(getMediatorName());
}

void NotificationRecorder::handleNotification(INotification *notification)
{
    QString entry = notification->getName();
    // Without a reader or a body the entry is the bare name.
    if (m_reader && notification->getBody())
        entry += QLatin1Char(':') + m_reader(notification->getBody());
    seen.append(entry);
    if (whenSeen)
        whenSeen(entry);
}

} // namespace testsupport
