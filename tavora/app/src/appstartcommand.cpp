#include "appstartcommand.h"

#include "applicationcommand.h"

#include <chat/chatcommand.h>
#include <clouddisk/clouddiskcommand.h>
#include <greenscreen/greenscreencommand.h>
#include <interactive/interactivecommand.h>
#include <interactive/questionbankproxytea.h>
#include <interactive/questionnairecommand.h>
#include <login/livestatuscommand.h>
#include <login/logincommand.h>
#include <player/playercommand.h>
#include <ppt/pptcommand.h>
#include <reward/rewardcommand.h>
#include <setting/settingcommand.h>
#include <update/updatecommand.h>
#include <video/staticcommand.h>
#include <video/videocommand.h>

#include <quizdock/questionbankcommand.h>

AppStartCommand::AppStartCommand()
{
    initializeMacroCommand();
}

// One line a feature; each command registers its proxy before its mediator, so a mediator finds
// its proxy. The commands are never deleted.
void AppStartCommand::initializeMacroCommand()
{
    addSubCommand(new ApplicationCommand);
    addSubCommand(new PPTCommand);
    addSubCommand(new LoginCommand);
    addSubCommand(new LiveStatusCommand);
    addSubCommand(new VideoCommand);
    addSubCommand(new ChatCommand);
    addSubCommand(new InteractiveCommand);
    addSubCommand(new SettingCommand);
    addSubCommand(new RewardCommand);
    addSubCommand(new UpdateCommand);
    addSubCommand(new PlayerCommand);
    addSubCommand(new CloudDiskCommand);
    addSubCommand(new StaticCommand);
    addSubCommand(new QuestionnaireCommand);
    addSubCommand(new GreenScreenCommand);

    // The plug-in's command registers the program's question-bank proxy (no Qt parent).
    auto *questionBank = new QuestionBankCommand;
    questionBank->setProxy(new QuestionBankProxyTea);
    addSubCommand(questionBank);
}
