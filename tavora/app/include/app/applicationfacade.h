// The program's facade: started once, it runs the start command that registers every feature.
#pragma once

#include <pulsekit/facade.h>

class ApplicationFacade : public Facade
{
public:
    // Created and started on the first call (GUI thread, before the event loop); the same object
    // afterwards. It shares the framework's model, view and controller with every Notifier.
    static ApplicationFacade *instance();

protected:
    void initializeModel() override;
    // Runs the start command once: every feature's proxy and mediator get registered.
    void initializeController() override;
    void initializeView() override;

private:
    ApplicationFacade() = default;

    static ApplicationFacade *m_pInstance; // never deleted
};
