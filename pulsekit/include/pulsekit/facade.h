// The library's facade: forwards to the process-wide view, controller and model.
#pragma once

#include <pulsekit/ifacade.h>

class IController;
class IModel;
class IView;

class PULSEKIT_EXPORT Facade : public IFacade
{
public:
    static Facade *getInstance();

    void sendNotification(const QString &name, void *body) override;
    void notifyObservers(INotification *notification) override;

    void registerMediator(IMediator *mediator) override;
    IMediator *retrieveMediator(const QString &mediatorName) override;
    bool hasMediator(const QString &mediatorName) override;
    void removeMediator(const QString &mediatorName) override;

    void registerCommand(const QString &notificationName, ICommand *command) override;
    bool hasCommand(const QString &notificationName) override;
    void removeCommand(const QString &notificationName) override;

    void registerProxy(IProxy *proxy) override;
    IProxy *retrieveProxy(const QString &proxyName) override;
    bool hasProxy(const QString &proxyName) override;
    void removeProxy(const QString &proxyName) override;

protected:
    // Binds the facade to the three singletons with this class's own initializers,
    // so a subclass facade is usable even before its startUp() runs.
    Facade();

    // Runs the (possibly overridden) initializers; a subclass's instance accessor
    // calls it once right after construction.
    void startUp();

    virtual void initializeFacade();
    virtual void initializeModel();
    virtual void initializeController();
    virtual void initializeView();

    IView *m_view = nullptr;             // not owned
    IController *m_controller = nullptr; // not owned
    IModel *m_model = nullptr;           // not owned

private:
    static Facade *m_instance;
};
