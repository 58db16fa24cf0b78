/*
 * Single entry point that forwards mediator and observer calls to the view, command calls to the
 * controller and proxy calls to the model. It holds pointers to these three process-wide objects
 * and keeps no registry itself. They are fetched during construction, so the facade can be used as
 * soon as getInstance returns.
 */
#include <pulsekit/facade.h>

#include "controller.h"
#include "model.h"
#include "notification.h"
#include "view.h"

Facade *Facade::m_instance = nullptr;

Facade *Facade::getInstance()
{
    // The pointer is set only after the constructor returns, so nothing the constructor calls may
    // ask for the facade: that would start building another one.
    if (!m_instance)
        m_instance = new Facade;
    return m_instance;
}

Facade::Facade()
{
    // The qualified call binds to this class's version while the object is still under
    // construction.
    Facade::initializeFacade();
}

void Facade::startUp()
{
    initializeFacade();
}

void Facade::initializeFacade()
{
    // Running this again stores the same three pointers, so existing registrations survive a
    // startUp.
    initializeModel();
    initializeController();
    initializeView();
}

void Facade::initializeModel() { m_model = Model::getInstance(); }
void Facade::initializeController() { m_controller = Controller::getInstance(); }
void Facade::initializeView() { m_view = View::getInstance(); }

void Facade::sendNotification(const QString &name, void *body)
{
    // Lives on the stack for one synchronous delivery, so a receiver must not keep the pointer
    // after its handler returns.
    Notification notification(name, body);
    // Straight to the view: a subclass's notifyObservers override is not involved.
    m_view->notifyObservers(&notification);
}

void Facade::notifyObservers(INotification *notification) { m_view->notifyObservers(notification); }

void Facade::registerMediator(IMediator *mediator) { m_view->registerMediator(mediator); }
IMediator *Facade::retrieveMediator(const QString &mediatorName) { return m_view->retrieveMediator(mediatorName); }
bool Facade::hasMediator(const QString &mediatorName) { return m_view->hasMediator(mediatorName); }
void Facade::removeMediator(const QString &mediatorName) { m_view->removeMediator(mediatorName); }

void Facade::registerCommand(const QString &notificationName, ICommand *command)
{
    m_controller->registerCommand(notificationName, command);
}
bool Facade::hasCommand(const QString &notificationName) { return m_controller->hasCommand(notificationName); }
void Facade::removeCommand(const QString &notificationName) { m_controller->removeCommand(notificationName); }

void Facade::registerProxy(IProxy *proxy) { m_model->registerProxy(proxy); }
IProxy *Facade::retrieveProxy(const QString &proxyName) { return m_model->retrieveProxy(proxyName); }
bool Facade::hasProxy(const QString &proxyName) { return m_model->hasProxy(proxyName); }
void Facade::removeProxy(const QString &proxyName) { m_model->removeProxy(proxyName); }
