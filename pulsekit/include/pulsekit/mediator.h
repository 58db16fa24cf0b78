// Base of every feature mediator: a name, a view component and notification interests.
#pragma once

#include <pulsekit/imediator.h>
#include <pulsekit/iobserver.h>
#include <pulsekit/notifier.h>

class PULSEKIT_EXPORT Mediator : public Notifier, public IMediator, public IObserver
{
public:
    explicit Mediator(QString name);
    Mediator(const Mediator &) = default;
    Mediator &operator=(const Mediator &) = default;
    ~Mediator() override;

    // Called by a subclass constructor, before registration: interests added after
    // registration take effect only at a later registration.
    void appendNotification(const QString &notificationName, int priority);

    IViewComponent *getViewComponent() const override;
    void setViewComponent(IViewComponent *viewComponent) override;
    QString getMediatorName() const override;
    const QMultiMap<int, QString> &getListNotificationInterests() const override;

    void notifyObserver(INotification *notification) override;

protected:
    static const QString MEDIATOR_NAME;

private:
    QString m_mediatorName;
    IViewComponent *m_viewComponent = nullptr; // not owned
    QMultiMap<int, QString> m_interests;
};
