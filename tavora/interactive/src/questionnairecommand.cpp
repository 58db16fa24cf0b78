/*
 * Registers a new proxy and then a new mediator of the questionnaire with the facade when the
 * command runs.
 */
#include <interactive/questionnairecommand.h>

#include "questionnairemediator.h"
#include "questionnaireproxy.h"

#include <pulsekit/ifacade.h>

void QuestionnaireCommand::excute(INotification *)
{
    m_facade->registerProxy(new QuestionnaireProxy);
    m_facade->registerMediator(new QuestionnaireMediator);
}
