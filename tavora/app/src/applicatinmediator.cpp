/*
 * Turns notifications into work on the main window, the recording frame and shared connection
 * data. Login builds the window, so the branches that need it test m_pMainWindow and do nothing
 * before then. Class info moves the window from the landing pages to the class layout and ends by
 * sending EnterLiveroom; LeaveLiveroom clears the room state and hands the network side to the
 * proxy. The window's own signals are connected at login and lead back to this object.
 */
#include "applicatinmediator.h"

#include "applicationproxy.h"
#include "applicationrules.h"
#include "basemainwindow.h"

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <app/notify.h>
#include <login/loginnotifications.h>

#include <common/housekeeping.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/dealcrash.h>
#include <corekit/digests.h>
#include <corekit/globalenum.h>
#include <corekit/kxmaskingctrl.h>
#include <corekit/totalcommon.h>

#include <mirrow/mirrow.h>
#include <wirelink/wirelink.h>

#include <QSettings>

namespace {

// Interests with their priorities, in the order of registration: this mediator handles the
// room's entry and exit after every feature that observes them with a lower priority.
struct Interest
{
    const char *name;
    int priority;
};
const Interest Interests[] = {
    {notify::RemoveModuleView::name, 0}, {notify::LoginSuccess::name, 0},     {notify::AddModuleView::name, 0},
    {notify::EnterLiveroom::name, 0},    {notify::AppEnded::name, 0},         {notify::AppInit::name, 0},
    {notify::LeaveLiveroom::name, 9999}, {notify::GetClassInfo::name, 9999},  {notify::ClearLayoutViews::name, 0},
    {notify::ComunicationIp::name, 0},   {notify::ClassFrameRemove::name, 0}, {notify::ClassFrameAdd::name, 0},
};

const QString GuidKey = QStringLiteral("appInfo/guid");
const QString ServiceDomainKey = QStringLiteral("/http/domain");

} // namespace

ApplicatinMediator::ApplicatinMediator()
    : Mediator(QStringLiteral("app_media"))
    , m_pProxy(new ApplicationProxy(this))
{
    // The table drives the registration, so a new branch in handleNotification needs its name
    // added there too.
    for (const Interest &interest : Interests)
        appendNotification(QString::fromLatin1(interest.name), interest.priority);
}

ApplicatinMediator::~ApplicatinMediator() = default;

void ApplicatinMediator::handleNotification(INotification *notification)
{
    // Logged before the dispatch, so a notification that no branch takes still leaves a trace.
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("ApplicatinMediator::handleNotification"), notification->getName()});
    if (notify::is<notify::AppInit>(notification)) {
        onAppInit();
    } else if (notify::is<notify::LoginSuccess>(notification)) {
        onLoginSuccess();
    } else if (ModuleViewInfo *info = notify::bodyOf<notify::AddModuleView>(notification)) {
        // The body was already checked by bodyOf: an add without a record fails the condition,
        // matches no later branch and changes nothing.
        if (m_pMainWindow)
            m_pMainWindow->addModuleView(info);
    } else if (ModuleViewInfo *info = notify::bodyOf<notify::RemoveModuleView>(notification)) {
        if (m_pMainWindow)
            m_pMainWindow->removeModuleView(info);
    } else if (notify::is<notify::ClearLayoutViews>(notification)) {
        if (m_pMainWindow)
            m_pMainWindow->clearModuleViews();
    } else if (notify::is<notify::GetClassInfo>(notification)) {
        onGetClassInfo();
    } else if (notify::is<notify::LeaveLiveroom>(notification)) {
        onLeaveLiveroom();
    } else if (const QString *address = notify::bodyOf<notify::ComunicationIp>(notification)) {
        onComunicationIp(*address);
    } else if (notify::is<notify::ClassFrameAdd>(notification)) {
        addRecordingFrame();
    } else if (notify::is<notify::ClassFrameRemove>(notification)) {
        removeRecordingFrame();
    } else if (notify::is<notify::AppEnded>(notification)) {
        // onClose sends AppEnded and only then calls quit(); delivery is synchronous, so this work
        // runs before the event loop is told to stop.
        corekit::uploadLogsAndCleanCrashes();
    }
}

void ApplicatinMediator::onAppInit()
{
    QSettings *ini = CoreKit::Instance()->globalSettings();
    QString guid = ini->value(GuidKey).toString();
    // An id is generated only while the settings hold none and is written back at once, so later
    // starts reuse the same value.
    if (guid.isEmpty()) {
        guid = totalcommon::generatAesKey();
        ini->setValue(GuidKey, guid);
    }
    WireLink::appGuid = guid;
    // A missing key yields an empty string here, not an earlier value.
    WireLink::client_serverIp = ini->value(ServiceDomainKey).toString();
}

// Replaces whatever top widget is there, be it a login view or the main window of an earlier
// login, and publishes the new window before telling the features.
void ApplicatinMediator::onLoginSuccess()
{
    auto *window = new BaseMainWindow;
    m_pMainWindow = window;
    connect(window, &BaseMainWindow::doClose, this, &ApplicatinMediator::onClose);
    window->showSettingButton(false);
    // Shown before the former top widget is hidden, so there is no moment without a window.
    window->show();

    DataSingleton *data = DataSingleton::Instance();
    if (QWidget *former = data->m_pTopWidget) {
        former->hide();
        former->disconnect();
        // Deletion waits for the event loop because the former widget's code may still be on the
        // call stack; the disconnect before it keeps its signals from reaching anyone in the
        // meantime.
        former->deleteLater();
        data->m_pTopWidget = nullptr;
    }
    data->m_pTopWidget = window;
    KXMaskingCtrl::deleteInstance();

    connect(window, &BaseMainWindow::doSetting, this, &ApplicatinMediator::onSetting);
    connect(window, &BaseMainWindow::doScreenShot, this, &ApplicatinMediator::onScreenShot);
    connect(window, &BaseMainWindow::doShowOpenPhoneticQues, this, &ApplicatinMediator::onShowOpenPhoneticQues);
    // Sent last, because receivers run inside this call and must find m_pTopWidget and the
    // window's connections in place.
    notify::send<notify::AppStarted>();
}

void ApplicatinMediator::onGetClassInfo()
{
    DataSingleton *data = DataSingleton::Instance();
    if (m_pMainWindow) {
        // The class type goes in before EnterLiveroom is sent below, so the layout is set when
        // features answer by adding their views.
        m_pMainWindow->setClassType(data->getClassType());
        m_pMainWindow->showSettingButton(true);
        // The landing pages leave the window.
        m_pMainWindow->removeModuleViews(ModuleId::PersonalPanel);
        m_pMainWindow->removeModuleViews(ModuleId::SchedulePage);
    }
    // onClose chooses its question by this flag, so it is set before any feature hears of the
    // room.
    m_inRoom = true;
    // An open class that has not begun gets its frame at once; in other cases a frame comes only
    // with ClassFrameAdd.
    if (data->getClassType() == GlobalEnum::ClassTypeOpen && data->getLiveStatus() != GlobalEnum::LiveBegun)
        addRecordingFrame();

    // Reads the user id through m_pJoinRoomInfo, so the join data must exist by the time
    // GetClassInfo arrives.
    DealCrash::instance()->setUploadArgs(true, WireLink::client_serverIp, data->clientType(),
                                         Mirrow::getInstance()->m_pJoinRoomInfo->user_id,
                                         totalcommon::applicationFolder());
    DealCrash::instance()->setTopParent(data->m_pTopWidget);
    // Cleared before EnterLiveroom goes out; the other way round, it would wipe what features mark
    // as running while they enter.
    data->getFuncModulesStatus().clearAllStatus();
    notify::send<notify::EnterLiveroom>();
}

void ApplicatinMediator::onLeaveLiveroom()
{
    DataSingleton *data = DataSingleton::Instance();
    data->getFuncModulesStatus().clearAllStatus();
    // A close question still open on the screen checks this flag when it returns, and so does not
    // leave the room a second time.
    m_inRoom = false;
    if (data->getClassType() == GlobalEnum::ClassTypeOpen)
        removeRecordingFrame();
    if (m_pMainWindow)
        m_pMainWindow->showSettingButton(false);
    // The network side comes last, after the local room state and the window have been reset.
    m_pProxy->closeTipAndLeaveRoom();
}

void ApplicatinMediator::onComunicationIp(const QString &address)
{
    DataSingleton::Instance()->setLocalIp(address);
    // The text is stored in either case, but the numeric form keeps its former value when the
    // address does not have four parts.
    if (const std::optional<quint32> number = applicationrules::ipv4Number(address))
        WireLink::client_IP = *number;
}

void ApplicatinMediator::addRecordingFrame()
{
    // The green-screen mode records its own frame.
    if (!m_pMainWindow || DataSingleton::Instance()->getClassRecordingMode() == GlobalEnum::RecordingGreenScreen)
        return;
    m_recordingFrame.add(m_pMainWindow, DataSingleton::Instance()->m_pTopWidget);
}

void ApplicatinMediator::removeRecordingFrame()
{
    if (!m_pMainWindow || DataSingleton::Instance()->getClassRecordingMode() == GlobalEnum::RecordingGreenScreen)
        return;
    m_recordingFrame.remove(m_pMainWindow);
}
