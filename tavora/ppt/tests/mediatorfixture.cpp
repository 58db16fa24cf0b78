#include "mediatorfixture.h"

#include "pptmediator.h"
#include "pptproxy.h"

#include <ppt/pptcommand.h>
#include <ppt/pptwindow.h>

#include <whiteboard/imagearea.h>
#include <whiteboard/pagecache.h>

#include <app/appnotifications.h>
#include <app/moduleviewinfo.h>
#include <app/notify.h>
#include <corekit/imoduleview.h>

#include <testsupport/reportlog.h>
#include <testsupport/roomclient.h>

#include <mirrow/mirrow.h>
#include <pulsekit/facade.h>
#include <wirelink/wirelink.h>

#include <QDir>
#include <QFile>

namespace mediatortest {

namespace {

std::unique_ptr<ClassroomService> g_service;

// One service for the program (the HTTPS side's CA is trusted once a process), stopped while the
// application's event loop can still serve its last control request.
class ServiceEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { g_service.reset(); }
};

const ::testing::Environment *const g_environment = ::testing::AddGlobalTestEnvironment(new ServiceEnvironment);

} // namespace

QStringList sentNames()
{
    return {QStringLiteral("abcdsettingdlgclicked"), QStringLiteral("revoke_privilege"),
            QStringLiteral("grant_up_down"), QStringLiteral("chatviewshow"),
            QStringLiteral("record_mouse"), QStringLiteral("unrecord_mouse")};
}

ModuleViewRecorder::ModuleViewRecorder(QWidget *topWidget, const QStringList &otherNames)
    : Mediator(QStringLiteral("ModuleViewRecorder"))
    , m_pTopWidget(topWidget)
{
    appendNotification(notify::nameOf<notify::AddModuleView>(), 0);
    appendNotification(notify::nameOf<notify::RemoveModuleView>(), 0);
    for (const QString &name : otherNames)
        appendNotification(name, 0);
    Facade::getInstance()->registerMediator(this);
}

ModuleViewRecorder::~ModuleViewRecorder()
{
    Facade::getInstance()->removeMediator(getMediatorName());
}

void ModuleViewRecorder::handleNotification(INotification *n)
{
    if (const ModuleViewInfo *info = notify::bodyOf<notify::AddModuleView>(n)) {
        seen << QStringLiteral("add:%1").arg(info->moduleId);
        m_views.insert(info->moduleId, info->view);
        if (auto *widget = dynamic_cast<QWidget *>(info->view)) {
            widget->setParent(m_pTopWidget);
            // Where a layout would put it, the teaching area filling most of the window.
            if (info->moduleId == 2)
                info->view->setViewGeometry(150, 80, 1000, 600);
            else
                widget->move(40, 100);
            widget->show();
        }
    } else if (const ModuleViewInfo *info = notify::bodyOf<notify::RemoveModuleView>(n)) {
        seen << QStringLiteral("remove:%1").arg(info->moduleId);
        if (m_views.value(info->moduleId) == info->view) {
            m_views.remove(info->moduleId);
            if (auto *widget = dynamic_cast<QWidget *>(info->view)) {
                widget->setParent(nullptr);
                widget->hide();
            }
        }
    } else {
        seen << n->getName();
    }
}

QStringList ModuleViewRecorder::from(int from, const QStringList &prefixes) const
{
    QStringList out;
    for (const QString &entry : seen.mid(from)) {
        if (prefixes.isEmpty()
            || std::any_of(prefixes.begin(), prefixes.end(), [&](const QString &p) { return entry.startsWith(p); }))
            out << entry;
    }
    return out;
}

kxmoduleview::IModuleView *ModuleViewRecorder::view(int moduleId) const
{
    return m_views.value(moduleId);
}

WireLink *MediatorTest::link = nullptr;

ClassroomService &MediatorTest::service()
{
    return *g_service;
}

void MediatorTest::SetUpTestSuite()
{
    if (g_service)
        return;
    g_service = std::make_unique<ClassroomService>();
    QString error;
    ASSERT_TRUE(g_service->start(&error, {QStringLiteral("--ca-dir"), reportlog::appFolder() + QStringLiteral("/ca")}))
        << error.toStdString();
    link = roomclient::pointAt(*g_service);
    WireLink::client_serverIp = g_service->httpsUrl();
}

void MediatorTest::TearDownTestSuite()
{
}

void MediatorTest::SetUp()
{
    ASSERT_TRUE(g_service && link);
    QDir(pagecache::cacheFolder()).removeRecursively();
    DataSingleton *state = DataSingleton::Instance();
    topWidget.resize(1280, 720);
    topWidget.show();
    state->m_pTopWidget = &topWidget;
    state->setPptSize(QSize(1000, 600));
    state->getFuncModulesStatus().clearAllStatus();
}

void MediatorTest::TearDown()
{
    if (mediator) {
        send("leave_liveroom");
        Facade::getInstance()->removeMediator(QStringLiteral("PPTMediator"));
        Facade::getInstance()->removeProxy(QStringLiteral("PPTProxy"));
        delete mediator;
        delete proxy;
        mediator = nullptr;
        proxy = nullptr;
    }
    if (link->isConnectWithLiveServer())
        drain();
    views.reset();
    DataSingleton::Instance()->m_pTopWidget = nullptr;
}

void MediatorTest::enter(const QString &userId, GlobalEnum::ClassType type, GlobalEnum::LiveStatus status,
                         DataSingleton::BoardStatus board)
{
    DataSingleton *state = DataSingleton::Instance();
    state->setClassType(type);
    state->setLiveStatus(status);
    state->setBoardStatus(board);
    ASSERT_TRUE(roomclient::joinAs(link, userId)) << "no join-room answer";
    PPTCommand().excute(nullptr);
    mediator = dynamic_cast<PPTMediator *>(Facade::getInstance()->retrieveMediator(QStringLiteral("PPTMediator")));
    proxy = dynamic_cast<PPTProxy *>(Facade::getInstance()->retrieveProxy(QStringLiteral("PPTProxy")));
    ASSERT_NE(mediator, nullptr);
    ASSERT_NE(proxy, nullptr);
    views = std::make_unique<ModuleViewRecorder>(&topWidget, sentNames());
    send("enter_liveroom");
    drain();
}

void MediatorTest::send(const char *name, void *body)
{
    Facade::getInstance()->sendNotification(QString::fromLatin1(name), body);
}

QJsonObject MediatorTest::control(const QString &cmd, const QJsonObject &args)
{
    return roomclient::control(*g_service, cmd, args);
}

QJsonArray MediatorTest::requests(int type, int count, int since)
{
    return roomclient::requestBodies(*g_service, type, count, since);
}

QList<int> MediatorTest::requestTypes(int since)
{
    drain();
    QList<int> types;
    for (const QJsonValue &event : g_service->events({{QStringLiteral("event"), QStringLiteral("request")}}, since))
        types << event.toObject().value(QStringLiteral("msg_type")).toInt();
    return types;
}

void MediatorTest::drain()
{
    ASSERT_TRUE(roomclient::drain(link, *g_service));
}

PPTWindow *MediatorTest::window() const
{
    return mediator ? mediator->window() : nullptr;
}

ImageArea *MediatorTest::coursewareSurface() const
{
    return window() ? window()->getImageArea() : nullptr;
}

ImageArea *MediatorTest::whiteboardSurface() const
{
    return window() ? window()->getWhiteBoardArea() : nullptr;
}

QString MediatorTest::showPage(const QString &pptId, int page, int innerIndex)
{
    const QString key = pagecache::coursewarePageKey(Mirrow::getInstance()->m_pJoinRoomInfo->live_id, pptId, page,
                                                     innerIndex);
    if (ImageArea *surface = coursewareSurface())
        surface->setPageInfo(QLatin1Char('/') + key, pptId, page, innerIndex, false, false);
    return key;
}

QStringList MediatorTest::cacheLines(const QString &key)
{
    QFile file(pagecache::cacheFilePath(key));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace mediatortest
