// A program's own facade beside the library's, bound to the same singletons.
#include <pulsekit/facade.h>
#include <pulsekit/proxy.h>

#include "recorders.h"

namespace {

class AppFacade : public Facade
{
public:
    static AppFacade *instance()
    {
        static AppFacade *facade = [] {
            auto *f = new AppFacade;
            f->startUp();
            return f;
        }();
        return facade;
    }

    QStringList initialized;
    int controllerCalls = 0;

protected:
    // Overrides that bind nothing: the base constructor already bound the facade.
    void initializeModel() override { initialized.append("model"); }
    void initializeView() override { initialized.append("view"); }
    void initializeController() override
    {
        initialized.append("controller");
        ++controllerCalls;
        Facade::initializeController();
    }
};

class StubProxy : public Proxy
{
public:
    using Proxy::Proxy;
};

TEST(SubclassFacade, StartUpRunsTheOverridesInOrder)
{
    AppFacade *app = AppFacade::instance();
    EXPECT_EQ(app->initialized, (QStringList{"model", "controller", "view"}));
    EXPECT_EQ(app->controllerCalls, 1);
    EXPECT_NE(static_cast<Facade *>(app), Facade::getInstance());
}

TEST(SubclassFacade, SharesTheRegistriesWithTheLibraryFacade)
{
    AppFacade *app = AppFacade::instance();
    Facade *lib = Facade::getInstance();
    QStringList log;
    const QString n = uniqueName("n");

    RecordingMediator viaApp(uniqueName("app"), &log, "viaApp");
    viaApp.interest(n, 0);
    app->registerMediator(&viaApp);
    RecordingMediator viaLib(uniqueName("lib"), &log, "viaLib");
    viaLib.interest(n, 1);
    lib->registerMediator(&viaLib);

    // A notifier always sends through the library's facade...
    viaLib.sendNotification(n, nullptr);
    EXPECT_EQ(log, (QStringList{"viaApp", "viaLib"}));
    // ...and a send through the program's facade reaches both as well.
    log.clear();
    app->sendNotification(n, nullptr);
    EXPECT_EQ(log, (QStringList{"viaApp", "viaLib"}));

    EXPECT_TRUE(lib->hasMediator(viaApp.getMediatorName()));
    StubProxy proxy(uniqueName("p"));
    app->registerProxy(&proxy);
    EXPECT_EQ(lib->retrieveProxy(proxy.getProxyName()), &proxy);

    app->removeProxy(proxy.getProxyName());
    lib->removeMediator(viaApp.getMediatorName());
    app->removeMediator(viaLib.getMediatorName());
}

} // namespace
