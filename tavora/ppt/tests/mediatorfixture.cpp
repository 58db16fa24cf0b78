/*
 * Runs the courseware command against one classroom service process and notes the module views and
 * notifications that come back. SetUpTestSuite() starts the service and keeps the shipped
 * courseware, SetUp() puts that room state back, and enter() then joins, runs the command and
 * creates the recorder. Requests reach the service through WireLink, so the helpers take a
 * sequence mark before an action, wait for requests from that mark on, and drain to know the
 * answers were handled. DataSingleton, the facade and the link outlive a test, which is why
 * TearDown() unregisters and deletes what enter() made.
 */
#include "mediatorfixture.h"

#include "pptmediator.h"
#include "pptproxy.h"

#include <ppt/cinterpptpublishingdlg.h>
#include <ppt/pptcommand.h>
#include <ppt/pptwindow.h>

#include <whiteboard/cwhiteboardandcoursewareswitch.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/pagecache.h>

#include <interactive/interactivewidget.h>

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <app/moduleviewinfo.h>
#include <app/notify.h>
#include <corekit/imoduleview.h>
#include <corekit/nativeandjsondlg.h>

#include <testsupport/reportlog.h>
#include <testsupport/roomclient.h>

#include <mirrow/mirrow.h>
#include <pulsekit/facade.h>
#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

#include <QDir>
#include <QPalette>
#include <QFile>

// The flag picks one of the two catalogues, so a cloud disk courseware stays out of the room's own
// list. The page size is 1280 x 720 whatever the arguments, the size of the fixture's main window.
void PPTMediatorProbe::addPpt(PPTMediator *mediator, const QString &id, const QString &name, int pageCount,
                              bool fromCloudDisk)
{
    ppt record;
    record.ppt_id = id;
    record.ppt_name = name;
    record.page_count = pageCount;
    record.width = 1280;
    record.height = 720;
    (fromCloudDisk ? mediator->m_cloudPptInfos : mediator->m_pptInfos).insert(id, record);
}

// Writes the field alone: no request goes out and no surface changes, so a test that needs the
// page shown calls showPage() as well.
void PPTMediatorProbe::setCurrentPage(PPTMediator *mediator, int page)
{
    mediator->m_nCurrentPage = page;
}

void PPTMediatorProbe::setPptBaseUrl(PPTMediator *mediator, const QString &url)
{
    mediator->m_strPptBaseUrl = url;
}

// Only the pointer is set; a pop-up held before is neither closed nor deleted here.
void PPTMediatorProbe::setInteractiveWidget(PPTMediator *mediator, InteractiveWidget *popup)
{
    mediator->m_pInteractiveWidget = popup;
}

bool PPTMediatorProbe::isInteractive(const PPTMediator *mediator)
{
    return mediator->m_bIsInterActivePPt;
}

int PPTMediatorProbe::pageCount(const PPTMediator *mediator)
{
    return mediator->m_nPptPageCounts;
}

bool PPTMediatorProbe::isExercising(const PPTMediator *mediator)
{
    return mediator->m_bExercising;
}

QString PPTMediatorProbe::exerciseId(const PPTMediator *mediator)
{
    return mediator->m_strExerciseID;
}

// An id without an entry gives an empty list, the same answer as an entry with no pages in it.
QVector<int> PPTMediatorProbe::publishedPages(const PPTMediator *mediator, const QString &id)
{
    return mediator->m_publishedPages.value(id);
}

QStringList PPTMediatorProbe::coursewareIds(const PPTMediator *mediator)
{
    return mediator->m_coursewareInfos.keys();
}

NativeAndJsonDlg *PPTMediatorProbe::reportDialog(const PPTMediator *mediator)
{
    return mediator->m_pReportDlg;
}

CInterPptPublishingDlg *PPTMediatorProbe::publishingDialog(const PPTMediator *mediator)
{
    return mediator->m_pPublishingDlg;
}

namespace mediatortest {

namespace {

// Null until the first suite starts the service; SetUpTestSuite() reads a non-null pointer as
// "already started".
std::unique_ptr<ClassroomService> g_service;
// The room's current courseware and interactive courseware as the service ships them.
QJsonObject g_shippedCurrent;
// Both are read once, right after the service starts, and SetUp() writes them back before a test,
// so they must not be changed in place.
QJsonArray g_shippedConfig;

// One service for the program (the HTTPS side's CA is trusted once a process), stopped while the
// application's event loop can still serve its last control request.
class ServiceEnvironment : public ::testing::Environment
{
public:
    // GoogleTest calls this after the last suite, while RUN_ALL_TESTS() is still running. Left to
    // static destruction, the service would stop only after main() had returned.
    void TearDown() override { g_service.reset(); }
};

// The initialiser registers the environment before main() runs. GoogleTest takes ownership of the
// object, so nothing here deletes it.
const ::testing::Environment *const g_environment = ::testing::AddGlobalTestEnvironment(new ServiceEnvironment);

} // namespace

// Apart from the module view notifications, the recorder subscribes to these names alone. A test
// that expects another notification in `seen` needs its name added here.
QStringList sentNames()
{
    return {QStringLiteral("abcdsettingdlgclicked"), QStringLiteral("revoke_privilege"),
            QStringLiteral("grant_up_down"), QStringLiteral("chatviewshow"),
            QStringLiteral("record_mouse"), QStringLiteral("unrecord_mouse")};
}

// The names are appended before the recorder registers itself, so its list is complete by the time
// the facade gets it.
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

// Taken off the facade by name, or a later notification would be handed to a destroyed object. The
// views still in m_views are not deleted here.
ModuleViewRecorder::~ModuleViewRecorder()
{
    Facade::getInstance()->removeMediator(getMediatorName());
}

// The body is tried as an added view, then as a removed one; what is neither is noted by its name,
// without its body. Entries are appended in order of arrival, which is what lets from() use an
// index as a mark.
void ModuleViewRecorder::handleNotification(INotification *n)
{
    if (const ModuleViewInfo *info = notify::bodyOf<notify::AddModuleView>(n)) {
        seen << QStringLiteral("add:%1").arg(info->moduleId);
        m_views.insert(info->moduleId, info->view);
        // The cast goes sideways from the view interface to QWidget. A view that is no widget
        // gives null: it is kept under its id but not placed.
        if (auto *widget = dynamic_cast<QWidget *>(info->view)) {
            widget->setParent(m_pTopWidget);
            // Where a layout would put it, the teaching area filling most of the window.
            if (info->moduleId == 2)
                info->view->setViewGeometry(150, 80, 1000, 600);
            else
                widget->move(40, 100);
            // Needed even for a widget that was visible before, since setParent() hides it.
            widget->show();
        }
    } else if (const ModuleViewInfo *info = notify::bodyOf<notify::RemoveModuleView>(n)) {
        seen << QStringLiteral("remove:%1").arg(info->moduleId);
        // Only the view now held under the id is taken back. If view A was replaced by B under id
        // 2, a late removal of A is noted in `seen` and B stays placed.
        if (m_views.value(info->moduleId) == info->view) {
            m_views.remove(info->moduleId);
            if (auto *widget = dynamic_cast<QWidget *>(info->view)) {
                // Without a parent the widget is no longer deleted along with the top widget, so
                // it is its owner's again.
                widget->setParent(nullptr);
                widget->hide();
            }
        }
    } else {
        seen << n->getName();
    }
}

// With `seen` as "add:2", "chatviewshow", "remove:2", from(1, {"remove:"}) gives "remove:2" alone.
// Prefixes are plain text, so "add:1" matches "add:12" too. An index at or past the end gives an
// empty list.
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

// Set when the service starts and shared by the suites after that; it stays null if the start
// failed, which SetUp() checks.
WireLink *MediatorTest::link = nullptr;

// Dereferenced without a check, so it may be called only once SetUpTestSuite() has created the
// service.
ClassroomService &MediatorTest::service()
{
    return *g_service;
}

// GoogleTest calls this for each suite built on the fixture, and the early return keeps the first
// one's service. After a failed start the pointer is set but the link is not, so later suites do
// not start it again and SetUp() stops their tests.
void MediatorTest::SetUpTestSuite()
{
    if (g_service)
        return;
    g_service = std::make_unique<ClassroomService>();
    QString error;
    // The room's courseware and video covers on the service's own hosts, for the courseware list's
    // pictures and the pages the window loads.
    ASSERT_TRUE(g_service->start(&error, {QStringLiteral("--ca-dir"), reportlog::appFolder() + QStringLiteral("/ca"),
                                          QStringLiteral("--serve-courseware"), QStringLiteral("--serve-media-pictures")}))
        << error.toStdString();
    link = roomclient::pointAt(*g_service);
    WireLink::client_serverIp = g_service->httpsUrl();
    const QJsonObject room = g_service->call(QStringLiteral("room")).value(QStringLiteral("room")).toObject();
    g_shippedCurrent = room.value(QStringLiteral("current_ppt")).toObject();
    g_shippedConfig = room.value(QStringLiteral("courseware_config")).toArray();
}

void MediatorTest::TearDownTestSuite()
{
}

// The state reset here lives in singletons, on disk and in the service, none of which a new
// fixture object clears by itself.
void MediatorTest::SetUp()
{
    ASSERT_TRUE(g_service && link);
    QDir(pagecache::cacheFolder()).removeRecursively();
    DataSingleton *state = DataSingleton::Instance();
    topWidget.resize(1280, 720);
    topWidget.show();
    state->m_pTopWidget = &topWidget;
    // The same 1000 x 600 the recorder gives the teaching area, module 2.
    state->setPptSize(QSize(1000, 600));
    state->getFuncModulesStatus().clearAllStatus();
    // No exercise of an earlier test is running or listed; the shipped courseware is current.
    control(QStringLiteral("set_room"), {{QStringLiteral("exercises"), QJsonObject()},
                                         {QStringLiteral("unfinished_exercise"), QString()},
                                         {QStringLiteral("current_ppt"), g_shippedCurrent},
                                         {QStringLiteral("courseware_config"), g_shippedConfig}});
    // No element an earlier test drew is listed.
    control(QStringLiteral("pens_clear"));
}

// Copes with a test that never entered: the mediator is then null and only the link, the recorder
// and the top widget pointer are dealt with.
void MediatorTest::TearDown()
{
    if (mediator) {
        // Sent while the mediator is still registered, so that it can react to the leaving before
        // it is taken away.
        send("leave_liveroom");
        Facade::getInstance()->removeMediator(QStringLiteral("PPTMediator"));
        Facade::getInstance()->removeProxy(QStringLiteral("PPTProxy"));
        // Deleted only after both names are off the facade, which would otherwise hold pointers to
        // freed objects.
        delete mediator;
        delete proxy;
        mediator = nullptr;
        proxy = nullptr;
    }
    // drain() asserts, so it is skipped when a test has dropped the connection. By now the
    // mediator is gone, and late answers are not left for the next test.
    if (link->isConnectWithLiveServer())
        drain();
    // The recorder outlasts the mediator, so views removed while leaving still reach it and lose
    // their parent.
    views.reset();
    DataSingleton::Instance()->m_pTopWidget = nullptr;
}

// The class state is set before the command runs, so the proxy and mediator are created with it in
// place. A failed assertion returns from this method only: the test goes on, and `mediator` may
// then be null.
void MediatorTest::enter(const QString &userId, GlobalEnum::ClassType type, GlobalEnum::LiveStatus status,
                         DataSingleton::BoardStatus board)
{
    DataSingleton *state = DataSingleton::Instance();
    state->setClassType(type);
    state->setLiveStatus(status);
    state->setBoardStatus(board);
    // A room without a current courseware shows the whiteboard once its catalogue is loaded.
    if (board == DataSingleton::BoardWhiteboard)
        withoutCurrentCourseware();
    ASSERT_TRUE(roomclient::joinAs(link, userId)) << "no join-room answer";
    PPTCommand().excute(nullptr);
    mediator = dynamic_cast<PPTMediator *>(Facade::getInstance()->retrieveMediator(QStringLiteral("PPTMediator")));
    proxy = dynamic_cast<PPTProxy *>(Facade::getInstance()->retrieveProxy(QStringLiteral("PPTProxy")));
    ASSERT_NE(mediator, nullptr);
    ASSERT_NE(proxy, nullptr);
    // Created before "enter_liveroom" is sent, so the views added on entering are recorded.
    views = std::make_unique<ModuleViewRecorder>(&topWidget, sentNames());
    enterRoom();
}

// Call it after enter(): the courseware view is used without a null check, while place() skips a
// view that is not there.
void MediatorTest::layOutTeachingArea()
{
    QPalette ground = topWidget.palette();
    ground.setColor(QPalette::Window, QColor(0x00, 0x74, 0xc8));
    topWidget.setPalette(ground);
    topWidget.setAutoFillBackground(true);
    const auto place = [&](int moduleId, int x, int y) {
        auto *widget = views->widget<QWidget>(moduleId);
        if (kxmoduleview::IModuleView *view = views->view(moduleId))
            view->setViewGeometry(x, y, widget ? widget->width() : 0, widget ? widget->height() : 0);
    };
    views->view(ModuleId::Courseware)->setViewGeometry(70, 16, 1000, 610);
    place(ModuleId::DrawingToolBar, 1084, 16);
    auto *tools = views->widget<QWidget>(ModuleId::DrawingToolBar);
    // The bars stack under the tool bar. With a height of 420, this is 16 + 420 + 10 = 446, which
    // puts undo at 486, the question button at 526 and the page bar at 566.
    const int below = 16 + (tools ? tools->height() : 420) + 10;
    place(ModuleId::BoardSwitch, 12, 16);
    place(ModuleId::CoursewareRefresh, 1084, below);
    place(ModuleId::ScreenShotButton, 1180, below);
    place(ModuleId::UndoRedo, 1084, below + 40);
    place(ModuleId::PublishQuestion, 1084, below + 80);
    place(ModuleId::PageBar, 1084, below + 120);
    place(ModuleId::GoToPageBar, 470, 650);
    place(ModuleId::ThumbnailToggle, 74, 650);
    place(ModuleId::PageThumbnails, 70, 500);
}

void MediatorTest::withoutCurrentCourseware()
{
    // A copy, as is each courseware below, so the shipped values stay intact for the next SetUp().
    QJsonObject none = g_shippedCurrent;
    none.insert(QStringLiteral("current_id"), QString());
    none.insert(QStringLiteral("current_name"), QString());
    QJsonArray unused;
    for (const QJsonValue &value : g_shippedConfig) {
        QJsonObject courseware = value.toObject();
        courseware.insert(QStringLiteral("is_current_used"), false);
        unused.append(courseware);
    }
    control(QStringLiteral("set_room"), {{QStringLiteral("current_ppt"), none},
                                         {QStringLiteral("courseware_config"), unused}});
}

void MediatorTest::enterRoom()
{
    // Marked before sending, so a request from an earlier entry does not count as this one's.
    const int since = g_service->nextSeq();
    send("enter_liveroom");
    // Entering asks for the interactive courseware, whose answer asks for the courseware and the
    // exercises: the room is settled once those answers are handled too.
    requests(kodec::GET_COURSEWARE_EXERCISE_STATUS_REQ, 1, since);
    // The wait above shows only that the request has arrived; the drain makes sure its answer was
    // handled before the surface is looked at.
    drain();
    // The catalogue put a page or board on the surface shown, which asks for its elements.
    const bool board = DataSingleton::Instance()->getBoardStatus() == DataSingleton::BoardWhiteboard;
    const ImageArea *shown = board ? whiteboardSurface() : coursewareSurface();
    // An empty key means no page was put on the surface, so there is no element request to wait
    // for. The wait reuses the first mark because that request may already have gone out.
    if (shown && !shown->pageKey().isEmpty()) {
        requests(board ? kodec::GET_BOARD_PENCIL_LIST_REQ : kodec::GET_PENCIL_LIST_REQ, 1, since);
        drain();
    }
}

// The body goes through as an untyped pointer, so it has to be of the type the receivers of that
// name cast it to.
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

// Types come in the order the service lists them, and repeats are kept, so a caller can count
// them.
QList<int> MediatorTest::requestTypes(int since)
{
    drain();
    QList<int> types;
    for (const QJsonValue &event : g_service->events({{QStringLiteral("event"), QStringLiteral("request")}}, since))
        types << event.toObject().value(QStringLiteral("msg_type")).toInt();
    return types;
}

// A failed assertion here marks the test as failed but returns only to the caller, which carries
// on.
void MediatorTest::drain()
{
    ASSERT_TRUE(roomclient::drain(link, *g_service));
}

// Null before enter() and after TearDown(); the two surface getters pass that null on.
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

// The surface gets the key with a leading "/" and the caller gets it without. The room must be
// joined, as the live id is part of the key. The key is returned even when there is no surface to
// show it.
QString MediatorTest::showPage(const QString &pptId, int page, int innerIndex)
{
    const QString key = pagecache::coursewarePageKey(Mirrow::getInstance()->m_pJoinRoomInfo->live_id, pptId, page,
                                                     innerIndex);
    if (ImageArea *surface = coursewareSurface())
        surface->setPageInfo(QLatin1Char('/') + key, pptId, page, innerIndex, false, false);
    return key;
}

// Emits the strip's signal directly, without a mouse event. It needs enter() first, since the
// strip is looked up in the recorder.
void MediatorTest::clickLabel(DataSingleton::BoardStatus status, const QString &pptId, int page, int step,
                              const QString &name, int innerIndex)
{
    auto *strip = views->widget<CWhiteboardAndCoursewareSwitch>(ModuleId::BoardSwitch);
    ASSERT_NE(strip, nullptr) << "a teacher's label strip";
    emit strip->boardLabelClicked(status, pptId, page, step, name, innerIndex);
}

void MediatorTest::pushAnswer(int type, const QJsonObject &message, const QString &msgNo)
{
    control(QStringLiteral("push"), {{QStringLiteral("msg_type"), type}, {QStringLiteral("message"), message},
                                     {QStringLiteral("msg_no"), msgNo}});
    drain();
}

QJsonArray MediatorTest::requestEvents(int type, int count, int since)
{
    return g_service->waitEvents({{QStringLiteral("event"), QStringLiteral("request")},
                                  {QStringLiteral("msg_type"), type}},
                                 count, since);
}

// Text ending in a newline leaves an empty last part, which is dropped: "a\nb\n" gives "a" and
// "b", and an empty file gives no lines. Blank lines in between are kept.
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
