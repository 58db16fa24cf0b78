/*
 * Stores a copy of the name and the bare body pointer; the type starts empty because the
 * constructor takes none, until setType is called.
 */
#include "notification.h"

Notification::Notification(const QString &name, void *body)
    : m_name(name)
    , m_body(body)
{
}

const QString &Notification::getName() const { return m_name; }
void Notification::setName(const QString &name) { m_name = name; }
void *Notification::getBody() const { return m_body; }
void Notification::setBody(void *body) { m_body = body; }
QString Notification::getType() const { return m_type; }
void Notification::setType(const QString &type) { m_type = type; }
