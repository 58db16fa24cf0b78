// The facade and the start command: every feature's command once, in order; each registers its
// proxy before its mediator; the facade is made once; "app_init" is answered with "do_login".
#include <app/applicationfacade.h>

#include "applicationcommand.h"
#include "appstartcommand.h"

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

#include <pulsekit/facade.h>
#include <pulsekit/imediator.h>
#include <pulsekit/iproxy.h>
#include <pulsekit/mediator.h>

#include <wirelink/wirelink.h>

#include <QStringList>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The registrations of every command, in the start command's order.
struct Feature
{
    // Only printed in failure messages; the type check itself is done by "is".
    const char *command;
    // Tells whether a command object has this row's type. It is type-erased, so rows for unrelated
    // command classes fit in one list.
    std::function<bool(ICommand *)> is;
    QStringList registrations; // "proxy:<name>" and "mediator:<name>" in order
};

// Builds the check for one command class. A dynamic_cast of a pointer gives null for another
// class, so the check answers false instead of throwing; an object of a class derived from C
// passes too.
template <class C>
std::function<bool(ICommand *)> isA()
{
    return [](ICommand *command) { return dynamic_cast<C *>(command) != nullptr; };
}

const QList<Feature> &features()
{
    // Built on the first call and shared by the tests. Rows are matched by position with the start
    // command's list and with the list in the Registration test, so a new feature needs the same
    // place in all three. Rows without a "proxy:" entry state that the command registers a
    // mediator alone.
    static const QList<Feature> table{
        {"ApplicationCommand", isA<ApplicationCommand>(), {"mediator:app_media"}},
        {"PPTCommand", isA<PPTCommand>(), {"proxy:PPTProxy", "mediator:PPTMediator"}},
        {"LoginCommand", isA<LoginCommand>(), {"proxy:LoginProxy", "mediator:login_media"}},
        {"LiveStatusCommand", isA<LiveStatusCommand>(), {"proxy:LiveStatusProxy", "mediator:LiveStatusMediator"}},
        {"VideoCommand", isA<VideoCommand>(), {"mediator:VideoMediatorTyped"}},
        {"ChatCommand", isA<ChatCommand>(), {"proxy:ChatProxy", "mediator:ChatMediator"}},
        {"InteractiveCommand", isA<InteractiveCommand>(), {"proxy:InteractiveProxy", "mediator:InteractiveMediator"}},
        {"SettingCommand", isA<SettingCommand>(), {"proxy:SettingProxy", "mediator:SettingMediator"}},
        {"RewardCommand", isA<RewardCommand>(), {"proxy:RewardProxy", "mediator:RewardMedia"}},
        {"UpdateCommand", isA<UpdateCommand>(), {"proxy:UpdateProxy", "mediator:UpdateMedia"}},
        {"PlayerCommand", isA<PlayerCommand>(), {"proxy:PlayerProxy", "mediator:PlayerMediator"}},
        {"CloudDiskCommand", isA<CloudDiskCommand>(), {"proxy:CloudDiskProxy", "mediator:CloudDiskMediator"}},
        {"StaticCommand", isA<StaticCommand>(), {"mediator:StaticMediator"}},
        {"QuestionnaireCommand", isA<QuestionnaireCommand>(),
         {"proxy:QuestionnaireProxy", "mediator:QuestionnaireMediator"}},
        {"GreenScreenCommand", isA<GreenScreenCommand>(), {"proxy:GreenScreenProxy", "mediator:GreenScreenMediator"}},
        {"QuestionBankCommand", isA<QuestionBankCommand>(), {"proxy:QuestionBankProxy", "mediator:QuestionBankMediator"}},
    };
    return table;
}

// A facade in front of the framework's: notes the registrations, then passes them on.
class RecordingFacade : public IFacade
{
public:
    // Everything but the two register calls is passed on unchanged, so a command that looks
    // something up while it runs gets the real facade's answer.
    void sendNotification(const QString &name, void *body) override { real()->sendNotification(name, body); }
    void notifyObservers(INotification *notification) override { real()->notifyObservers(notification); }
    void registerMediator(IMediator *mediator) override
    {
        // Noted before the real call, so the list keeps the order in which the calls began.
        registrations.append(QStringLiteral("mediator:") + mediator->getMediatorName());
        real()->registerMediator(mediator);
    }
    IMediator *retrieveMediator(const QString &name) override { return real()->retrieveMediator(name); }
    bool hasMediator(const QString &name) override { return real()->hasMediator(name); }
    void removeMediator(const QString &name) override { real()->removeMediator(name); }
    void registerCommand(const QString &name, ICommand *command) override { real()->registerCommand(name, command); }
    bool hasCommand(const QString &name) override { return real()->hasCommand(name); }
    void removeCommand(const QString &name) override { real()->removeCommand(name); }
    void registerProxy(IProxy *proxy) override
    {
        // Goes into the same list as the mediators; that is what makes the order between a proxy
        // and a mediator visible.
        registrations.append(QStringLiteral("proxy:") + proxy->getProxyName());
        real()->registerProxy(proxy);
    }
    IProxy *retrieveProxy(const QString &name) override { return real()->retrieveProxy(name); }
    bool hasProxy(const QString &name) override { return real()->hasProxy(name); }
    void removeProxy(const QString &name) override { real()->removeProxy(name); }

    QStringList registrations;

private:
    // The process-wide facade. What a command registers through the recorder stays there after the
    // recorder is gone, so running the same command twice in one process would register its names
    // twice.
    static IFacade *real() { return Facade::getInstance(); }
};

// A command whose registrations go through the recording facade.
template <class Command>
class Recorded : public Command
{
public:
    // Set once the command's own constructor has finished, so only what excute() registers is
    // recorded. "this->" is required because the member belongs to a base class that depends on
    // the template parameter.
    explicit Recorded(IFacade *facade) { this->m_facade = facade; }
};

// Runs one command against a fresh recorder and returns its registrations in order, such as
// "proxy:PPTProxy", "mediator:PPTMediator". "prepare" can set the command up between its
// construction and its run; when left empty it is skipped, since calling an empty std::function
// throws.
template <class Command>
QStringList registrationsOf(std::function<void(Command &)> prepare = {})
{
    // Declared before the command, so it is destroyed after it and the command's facade pointer
    // stays valid throughout.
    RecordingFacade facade;
    Recorded<Command> command(&facade);
    if (prepare)
        prepare(command);
    command.excute(nullptr);
    return facade.registrations;
}

// Sees the notifications of a name while it lives.
class Observer : public Mediator
{
public:
    // The prefix keeps the name apart from the features' mediators, as the facade finds and
    // removes mediators by name: "do_login" gives "observer:do_login".
    explicit Observer(const QString &name) : Mediator(QStringLiteral("observer:") + name)
    {
        // The interest is added first, so the mediator is complete when the facade receives it.
        appendNotification(name, 0);
        Facade::getInstance()->registerMediator(this);
    }
    // The observer lives on a test's stack; without the removal the facade would be left with a
    // pointer to a dead object.
    ~Observer() override { Facade::getInstance()->removeMediator(getMediatorName()); }
    void handleNotification(INotification *) override { ++count; }
    int count = 0;
};

} // namespace

TEST(StartCommand, EveryFeatureOnceInTheFixedOrder)
{
    // The start command is only constructed and inspected here, not executed.
    const AppStartCommand start;
    const QList<ICommand *> &commands = start.subCommands();
    // Must stop the test on a mismatch: the loop indexes both lists with the same position.
    ASSERT_EQ(commands.size(), features().size());
    for (int i = 0; i < commands.size(); ++i)
        EXPECT_TRUE(features().at(i).is(commands.at(i))) << "place " << i + 1 << " should be " << features().at(i).command;
}

// In a process of its own: the commands register for real, each once.
TEST(Registration, EachCommandRegistersItsProxyBeforeItsMediator)
{
    // A braced list is evaluated from left to right, so the commands run in the table's order. The
    // question bank's command is given its proxy before it runs, through "prepare".
    const QList<QStringList> seen{
        registrationsOf<ApplicationCommand>(), registrationsOf<PPTCommand>(), registrationsOf<LoginCommand>(),
        registrationsOf<LiveStatusCommand>(), registrationsOf<VideoCommand>(), registrationsOf<ChatCommand>(),
        registrationsOf<InteractiveCommand>(), registrationsOf<SettingCommand>(), registrationsOf<RewardCommand>(),
        registrationsOf<UpdateCommand>(), registrationsOf<PlayerCommand>(), registrationsOf<CloudDiskCommand>(),
        registrationsOf<StaticCommand>(), registrationsOf<QuestionnaireCommand>(), registrationsOf<GreenScreenCommand>(),
        registrationsOf<QuestionBankCommand>([](QuestionBankCommand &c) { c.setProxy(new QuestionBankProxyTea); }),
    };
    ASSERT_EQ(seen.size(), features().size());
    // Compares whole lists, so a missing, additional, repeated or swapped registration fails.
    for (int i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen.at(i), features().at(i).registrations) << features().at(i).command;
}

// In a process of its own: the facade starts once and holds every feature afterwards.
TEST(Facade, MadeOnceWithEveryFeatureRegistered)
{
    ApplicationFacade *facade = ApplicationFacade::instance();
    ASSERT_NE(facade, nullptr);
    for (const Feature &feature : features()) {
        for (const QString &registration : feature.registrations) {
            // Takes everything after the first colon: "proxy:PPTProxy" gives "PPTProxy".
            const QString name = registration.section(QLatin1Char(':'), 1);
            if (registration.startsWith(QLatin1String("proxy:")))
                EXPECT_TRUE(facade->hasProxy(name)) << qPrintable(name);
            else
                EXPECT_TRUE(facade->hasMediator(name)) << qPrintable(name);
        }
    }
    // Kept from before the second instance() call, to compare the mediator registered under this
    // name afterwards.
    IMediator *login = facade->retrieveMediator(QStringLiteral("login_media"));
    EXPECT_EQ(ApplicationFacade::instance(), facade);
    EXPECT_EQ(facade->retrieveMediator(QStringLiteral("login_media")), login) << "the commands ran again";
    // Checks the class behind the name, which hasProxy() can't tell; a missing proxy gives null
    // and fails as well.
    EXPECT_NE(dynamic_cast<QuestionBankProxyTea *>(facade->retrieveProxy(QStringLiteral("QuestionBankProxy"))), nullptr);
}

TEST(Facade, AppInitIsAnsweredWithTheLogin)
{
    ApplicationFacade *facade = ApplicationFacade::instance();
    // Made after the facade, so that only a "do_login" sent from here on is counted.
    Observer login(QStringLiteral("do_login"));
    // Taken before the notice is sent, so records of earlier notices stay out of the list below.
    const qint64 mark = reportlog::mark();
    facade->sendNotification(QStringLiteral("app_init"), nullptr);
    // Still zero when sendNotification() has returned: the answer comes later, within the wait
    // below, and not inside the call.
    EXPECT_EQ(login.count, 0); // once every feature has seen "app_init"
    EXPECT_TRUE(testsupport::waitUntil([&] { return login.count == 1; }, 5000));

    // The application mediator, the login's and the update's observe it.
    QStringList observers;
    for (const QJsonObject &notice : reportlog::since(mark, QStringLiteral("NOTIFY"))) {
        const QJsonObject content = notice.value(QStringLiteral("content")).toObject();
        if (content.value(QStringLiteral("noticename")).toString() != QLatin1String("app_init"))
            continue; // the login's "do_login" that followed
        // One entry for each record, so an observer noted twice would make the list too long and
        // fail the comparison.
        observers.append(content.value(QStringLiteral("function")).toString());
    }
    // Sorted because the order in which the observers are told is not part of this check; the
    // expected names are therefore written alphabetically.
    observers.sort();
    // The names must match the records letter for letter, "Applicatin" included. The parentheses
    // around the list keep the macro from splitting it at its commas.
    EXPECT_EQ(observers, (QStringList{QStringLiteral("ApplicatinMediator::handleNotification"),
                                      QStringLiteral("LoginMediator::handleNotification"),
                                      QStringLiteral("UpdateMediator::handleNotification")}));
    EXPECT_FALSE(WireLink::appGuid.isEmpty());
}
