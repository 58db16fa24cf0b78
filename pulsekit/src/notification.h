// The notification object the facade builds for one delivery.
#pragma once

#include <pulsekit/inotification.h>

class Notification : public INotification
{
public:
    Notification(const QString &name, void *body);

    const QString &getName() const override;
    void setName(const QString &name) override;
    void *getBody() const override;
    void setBody(void *body) override;
    QString getType() const override;
    void setType(const QString &type) override;

private:
    QString m_name;
    void *m_body; // never owned
    QString m_type;
};
