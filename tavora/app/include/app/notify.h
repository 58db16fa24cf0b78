// Typed sending and reading of notifications. A notification type names its text and its body
// type once, in the <feature>notifications.h of the feature that sends it:
//
//     namespace notify {
//     struct ComunicationIp { static constexpr const char *name = "comunication_ip"; using Body = QString; };
//     }
//
// Senders write notify::send<notify::ComunicationIp>(&ip); receivers compare the name with
// notify::is<N> and read the body with notify::bodyOf<N>, so a name cannot meet the wrong cast.
// Underneath the body stays the framework's void*: it belongs to the sender for the delivery
// only, and a receiver copies what it keeps.
#pragma once

#include <pulsekit/facade.h>
#include <pulsekit/inotification.h>

#include <QLatin1String>
#include <QString>

#include <type_traits>

namespace notify {

template <class N>
QString nameOf()
{
    return QString::fromLatin1(N::name);
}

template <class N>
bool is(const INotification *notification)
{
    return notification && notification->getName() == QLatin1String(N::name);
}

// A notification without a body.
template <class N>
std::enable_if_t<std::is_void_v<typename N::Body>> send()
{
    Facade::getInstance()->sendNotification(nameOf<N>(), nullptr);
}

// A notification with its body; delivered synchronously, so the body may live on the stack.
template <class N, class B = typename N::Body>
std::enable_if_t<!std::is_void_v<B>> send(B *body)
{
    Facade::getInstance()->sendNotification(nameOf<N>(), body);
}

// The body of a notification of type N; null for another notification or none.
template <class N, class B = typename N::Body>
std::enable_if_t<!std::is_void_v<B>, B *> bodyOf(const INotification *notification)
{
    return is<N>(notification) ? static_cast<B *>(notification->getBody()) : nullptr;
}

} // namespace notify
