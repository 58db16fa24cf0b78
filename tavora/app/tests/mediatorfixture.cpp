/*
 * Puts one application mediator behind the facade for the length of a test. The singletons it
 * reads outlive the test, so they are set to a known state before it is registered and again after
 * it is gone. Tests then drive it through notifications and read the outcome from the same
 * singletons.
 */
#include "mediatorfixture.h"

#include "applicatinmediator.h"
#include "basemainwindow.h"
#include "mainwindowstate.h"

#include <corekit/datasingleton.h>

#include <mirrow/mirrow.h>

#include <pulsekit/facade.h>

#include <testsupport/waituntil.h>

namespace {

void resetState()
{
    DataSingleton *data = DataSingleton::Instance();
    mainwindowstate::moduleViews().clear();
    data->setClassType(GlobalEnum::ClassTypeOVN);
    data->setLiveStatus(GlobalEnum::LiveNotBegun);
    data->setClassRecordingMode(GlobalEnum::RecordingNotChosen);
    data->setClassTitleRect(QRect(260, 0, 300, 60));
    data->getFuncModulesStatus().clearAllStatus();
    Mirrow::getInstance()->m_pJoinRoomInfo->user_type = Mirrow::ClientTeacher;
}

} // namespace

MediatorFixture::MediatorFixture()
    : mediator(new ApplicatinMediator)
{
    resetState();
    DataSingleton::Instance()->m_pTopWidget = nullptr;
    Facade::getInstance()->registerMediator(mediator);
}

MediatorFixture::~MediatorFixture()
{
    // Unregistered before it is deleted, so the facade does not keep a dangling pointer.
    Facade::getInstance()->removeMediator(mediator->getMediatorName());
    delete mediator;
    // The mediator never deletes its window: the program ends with it.
    delete DataSingleton::Instance()->m_pTopWidget;
    DataSingleton::Instance()->m_pTopWidget = nullptr;
    // The condition is never true, so this waits the full 20 ms.
    testsupport::waitUntil([] { return false; }, 20); // deferred deletions
    resetState();
    Mirrow::getInstance()->m_pJoinRoomInfo->user_type = Mirrow::ClientUnknown;
}

void MediatorFixture::send(const char *name, void *body)
{
    Facade::getInstance()->sendNotification(QString::fromLatin1(name), body);
}

BaseMainWindow *MediatorFixture::logIn()
{
    send("login_success");
    // Null when the top widget is missing or of another type.
    return dynamic_cast<BaseMainWindow *>(DataSingleton::Instance()->m_pTopWidget);
}

void MediatorFixture::enterRoom(GlobalEnum::ClassType type, GlobalEnum::LiveStatus status)
{
    // Set before the notification, because the mediator reads them while handling it.
    DataSingleton::Instance()->setClassType(type);
    DataSingleton::Instance()->setLiveStatus(status);
    send("get_class_info");
}

void MediatorFixture::setUserType(int userType)
{
    Mirrow::getInstance()->m_pJoinRoomInfo->user_type = userType;
}
