/*
 * Holds what the view reads when it registers a mediator, its name and its interests keyed by
 * priority, and passes deliveries on to handleNotification.
 */
#include <pulsekit/mediator.h>

const QString Mediator::MEDIATOR_NAME = QStringLiteral("Mediator");

// An empty name falls back to the shared default, so two unnamed mediators would use the same
// registry key.
Mediator::Mediator(QString name)
    : m_mediatorName(name.isEmpty() ? MEDIATOR_NAME : std::move(name))
{
}

Mediator::~Mediator() = default;

void Mediator::appendNotification(const QString &notificationName, int priority)
{
    // QMultiMap keeps equal keys newest first, which is the delivery order wanted.
    m_interests.insert(priority, notificationName);
}

IViewComponent *Mediator::getViewComponent() const { return m_viewComponent; }
void Mediator::setViewComponent(IViewComponent *viewComponent) { m_viewComponent = viewComponent; }
QString Mediator::getMediatorName() const { return m_mediatorName; }
const QMultiMap<int, QString> &Mediator::getListNotificationInterests() const { return m_interests; }

void Mediator::notifyObserver(INotification *notification)
{
    handleNotification(notification);
}
