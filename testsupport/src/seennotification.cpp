/*
 * Notes down every notification handed to it as its name, a description made by the caller's
 * function and whether it had a body, and stays registered with the facade from its constructor to
 * its destructor.
 */
#include <testsupport/seennotification.h>

#include <pulsekit/facade.h>
#include <pulsekit/inotification.h>

namespace testsupport {

DescribingRecorder::DescribingRecorder(const QString &mediatorName, const QStringList &names, Describe describe)
    : Mediator(mediatorName)
    , m_describe(std::move(describe))
{
    for (const QString &name : names)
        appendNotification(name, 0);
    Facade::getInstance()->registerMediator(this);
}

DescribingRecorder::~DescribingRecorder()
{
    Facade::getInstance()->removeMediator(getMediatorName());
}

void DescribingRecorder::handleNotification(INotification *notification)
{
    // Only the presence of a body is kept, not the pointer itself.
    seen.append({notification->getName(), m_describe(notification), notification->getBody() != nullptr});
}

} // namespace testsupport
