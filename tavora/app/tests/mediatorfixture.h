// The application mediator registered with the framework's facade for one test, with the state
// it reads set as a room would leave it.
#pragma once

#include <corekit/globalenum.h>

#include <QString>

#include <gtest/gtest.h>

class ApplicatinMediator;
class BaseMainWindow;

class MediatorFixture
{
public:
    MediatorFixture();
    ~MediatorFixture();
    MediatorFixture(const MediatorFixture &) = delete;
    MediatorFixture &operator=(const MediatorFixture &) = delete;

    // A notification through the facade, as a feature sends it.
    static void send(const char *name, void *body = nullptr);
    // "login_success": the window the mediator built, now the top widget.
    BaseMainWindow *logIn();
    // The room's class type and live status, then "get_class_info".
    void enterRoom(GlobalEnum::ClassType type, GlobalEnum::LiveStatus status);
    static void setUserType(int userType);

    ApplicatinMediator *mediator;
};
