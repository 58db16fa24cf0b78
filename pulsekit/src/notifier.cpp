/*
 * Fetches the facade at construction, creating it if none exists yet.
 */
#include <pulsekit/notifier.h>

#include <pulsekit/facade.h>

Notifier::Notifier()
    : m_facade(Facade::getInstance())
{
}

void Notifier::sendNotification(const QString &name, void *body)
{
    m_facade->sendNotification(name, body);
}
