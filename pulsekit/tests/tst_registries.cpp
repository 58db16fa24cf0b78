// The three registries and what each does with a name that is already taken.
#include <pulsekit/facade.h>
#include <pulsekit/proxy.h>

#include "recorders.h"

namespace {

// The inherited constructors let a test choose the name, and the using-declaration makes the
// base's default name public, so the fallback test can compare it with what an unnamed proxy
// reports.
class NamedProxy : public Proxy
{
public:
    using Proxy::Proxy;
    using Proxy::PROXY_NAME;
};

class NamedMediator : public RecordingMediator
{
public:
    using RecordingMediator::RecordingMediator;
    using Mediator::MEDIATOR_NAME;
};

// Unlike proxies and commands, a later mediator takes over the name. Lookup then finds only
// second, yet first stays subscribed, so one notification reaches both.
TEST(Registries, TakenMediatorNameIsReplacedAndBothKeepTheirSubscriptions)
{
    Facade *f = Facade::getInstance();
    const QString name = uniqueName("m");
    const QString n = uniqueName("n");
    QStringList log;
    RecordingMediator first(name, &log, "first");
    RecordingMediator second(name, &log, "second");
    first.interest(n, 0);
    second.interest(n, 1);

    f->registerMediator(&first);
    f->registerMediator(&second);
    EXPECT_EQ(f->retrieveMediator(name), &second);

    f->sendNotification(n, nullptr);
    EXPECT_EQ(log, (QStringList{"first", "second"}));

    // Removing by name drops the one kept under it; a new one subscribes alone.
    f->removeMediator(name);
    // The name is free at this point although first still listens: the registry of names and the
    // subscriptions are separate.
    EXPECT_FALSE(f->hasMediator(name));
    RecordingMediator third(name, &log, "third");
    third.interest(n, 2);
    f->registerMediator(&third);
    log.clear();
    f->sendNotification(n, nullptr);
    EXPECT_EQ(log, (QStringList{"first", "third"}));

    // Third goes first. The displaced first can no longer be reached by name, so it is put back
    // under it and removed again; otherwise the singleton facade would keep a subscriber that dies
    // with this test's stack.
    f->removeMediator(name);
    f->registerMediator(&first);
    f->removeMediator(name);
}

TEST(Registries, TakenProxyNameKeepsTheFirstProxy)
{
    Facade *f = Facade::getInstance();
    const QString name = uniqueName("p");
    NamedProxy first(name);
    NamedProxy second(name);

    f->registerProxy(&first);
    f->registerProxy(&second);
    EXPECT_EQ(f->retrieveProxy(name), &first);

    // The name has to be freed before second can take it, because registering over a taken name
    // leaves the first proxy in place.
    f->removeProxy(name);
    EXPECT_FALSE(f->hasProxy(name));
    f->registerProxy(&second);
    EXPECT_EQ(f->retrieveProxy(name), &second);
    f->removeProxy(name);
}

TEST(Registries, TakenCommandNameIgnoresTheSecondCommand)
{
    Facade *f = Facade::getInstance();
    const QString n = uniqueName("n");
    QStringList log;
    RecordingCommand first(&log, "first");
    RecordingCommand second(&log, "second");

    f->registerCommand(n, &first);
    f->registerCommand(n, &second);
    f->sendNotification(n, nullptr);
    // The exact one-entry list checks two things: second did not run, and the repeated
    // registration did not make first run twice.
    EXPECT_EQ(log, QStringList{"first"});
    f->removeCommand(n);
}

TEST(Registries, UnknownNamesAndNullArgumentsAreHarmless)
{
    Facade *f = Facade::getInstance();
    const QString unknown = uniqueName("unknown");
    EXPECT_EQ(f->retrieveMediator(unknown), nullptr);
    EXPECT_FALSE(f->hasMediator(unknown));
    EXPECT_EQ(f->retrieveProxy(unknown), nullptr);
    EXPECT_FALSE(f->hasProxy(unknown));
    EXPECT_FALSE(f->hasCommand(unknown));
    // These calls have no result to compare; the test passes when they return normally. The null
    // command is followed by a check that it did not occupy the name.
    f->removeMediator(unknown);
    f->removeProxy(unknown);
    f->removeCommand(unknown);
    f->registerMediator(nullptr);
    f->registerProxy(nullptr);
    f->registerCommand(unknown, nullptr);
    EXPECT_FALSE(f->hasCommand(unknown));
    f->notifyObservers(nullptr);
}

TEST(Registries, EmptyNamesFallBackToTheClassNames)
{
    QStringList log;
    NamedMediator mediator(QString(), &log);
    EXPECT_EQ(mediator.getMediatorName(), "Mediator");
    EXPECT_EQ(NamedMediator::MEDIATOR_NAME, "Mediator");
    EXPECT_EQ(mediator.getViewComponent(), nullptr);

    // Braces are needed: with parentheses the line would declare a function instead of a proxy.
    NamedProxy proxy{QString()};
    EXPECT_EQ(proxy.getProxyName(), "Proxy");
    EXPECT_EQ(NamedProxy::PROXY_NAME, "Proxy");
    EXPECT_EQ(proxy.getData(), nullptr);
    int data = 1;
    proxy.setData(&data);
    EXPECT_EQ(proxy.getData(), &data);

    Facade::getInstance()->registerProxy(&proxy);
    EXPECT_EQ(Facade::getInstance()->retrieveProxy("Proxy"), &proxy);
    // "Proxy" is a shared default, not a unique name. Left registered, this stack object would
    // block every later proxy of that name, since the first one is kept.
    Facade::getInstance()->removeProxy("Proxy");
}

TEST(Registries, CopiesCarryNameDataAndInterests)
{
    QStringList log;
    const QString n = uniqueName("n");
    RecordingMediator original(uniqueName("m"), &log);
    original.interest(n, 3);
    RecordingMediator copy(original);
    EXPECT_EQ(copy.getMediatorName(), original.getMediatorName());
    EXPECT_EQ(copy.getListNotificationInterests(), original.getListNotificationInterests());

    int data = 0;
    NamedProxy proxy(uniqueName("p"));
    proxy.setData(&data);
    NamedProxy proxyCopy(proxy);
    EXPECT_EQ(proxyCopy.getProxyName(), proxy.getProxyName());
    // The copy holds the same pointer, not a copy of the int behind it. Nothing here is
    // registered, so nothing needs removing.
    EXPECT_EQ(proxyCopy.getData(), &data);
}

} // namespace
