#include <app/applicationfacade.h>

#include "appstartcommand.h"

ApplicationFacade *ApplicationFacade::m_pInstance = nullptr;

ApplicationFacade *ApplicationFacade::instance()
{
    if (!m_pInstance) {
        m_pInstance = new ApplicationFacade;
        m_pInstance->startUp();
    }
    return m_pInstance;
}

void ApplicationFacade::initializeModel()
{
}

void ApplicationFacade::initializeController()
{
    // Created once, run once, never deleted: the commands live as long as the program.
    auto *start = new AppStartCommand;
    start->excute(nullptr);
}

void ApplicationFacade::initializeView()
{
}
