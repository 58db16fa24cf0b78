// The courseware mediator's page tests' helpers.
#include "pagetestsupport.h"

#include "pptproxy.h"

#include <ppt/coursewareaddress.h>

#include <whiteboard/cbasepptoolbar.h>
#include <whiteboard/cwhiteboardandcoursewareswitch.h>
#include <whiteboard/defclickablelabel.h>
#include <whiteboard/pagecache.h>

#include <app/moduleids.h>
#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <mirrow/mirrow.h>

#include <msg_type.pb.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

namespace pagetest {

namespace {

// The lesson as the service ships it, read once.
QJsonArray g_ppts;
QJsonObject g_current;
QJsonArray g_config;
QJsonObject g_hosts;
// These five are filled together by useServiceCoursewareHosts(), and SetUp() sends four of them
// back to the room before a test; the hosts serve only the address helpers.
QString g_reactiveHost;

// The base the room is given in SetUp(). Expected addresses come from rewrittenBase(), which puts
// the client's domain in its place.
const QString ShippedBase = QStringLiteral("https://courseware.classroom.local/ppt/");

} // namespace

// A page loads in its own time, so each try takes a new picture, for up to 30 seconds. More than a
// quarter of the pixels must be within 4 of the card's colour: over 150000 in a 1000 x 600
// picture. An empty picture fails the strict comparison and the wait goes on.
bool showsViewerCard(QWidget *widget)
{
    return testsupport::waitUntil(
        [&] {
            const QImage shot = widgetprobe::shot(widget);
            return widgetprobe::countNear(shot, shot.rect(), QColor(0xfa, 0xfa, 0xf5), 4) > shot.width() * shot.height() / 4;
        },
        30000);
}

// The lesson is stored only while g_ppts is empty. A later suite finds a room that tests have
// already changed, and must not take that for the shipped one.
void PageTest::useServiceCoursewareHosts()
{
    const QJsonObject room = service().call(QStringLiteral("room")).value(QStringLiteral("room")).toObject();
    if (g_ppts.isEmpty()) {
        g_ppts = room.value(QStringLiteral("ppts")).toArray();
        g_current = room.value(QStringLiteral("current_ppt")).toObject();
        g_config = room.value(QStringLiteral("courseware_config")).toArray();
        g_reactiveHost = room.value(QStringLiteral("reactive_host")).toString();
        g_hosts = service().call(QStringLiteral("courseware_hosts")).value(QStringLiteral("hosts")).toObject();
    }
    // The courseware domains are the service's two hosts; the shipped host is the service's own.
    QSettings *ini = CoreKit::Instance()->globalSettings();
    // authority() looks the name up in g_hosts, so the hosts have to be read before this line.
    ini->setValue(QStringLiteral("/cdn/ppt_cn"), authority(QStringLiteral("ppt_cn")));
    ini->setValue(QStringLiteral("/cdn/ppt_int"), authority(QStringLiteral("ppt_int")));
    // Settings outlast the process, so a label from an earlier run could still be stored.
    ini->remove(QStringLiteral("/cdn/domain_label"));
    // The page comes from the folder TAVORA_BIN_DIR names, and one already in the application
    // folder is left as it is.
    const QString page = totalcommon::applicationFolder() + QStringLiteral("/default.html");
    if (!QFile::exists(page))
        QFile::copy(qEnvironmentVariable("TAVORA_BIN_DIR") + QStringLiteral("/default.html"), page);
}

// The base goes first, because reading the room needs the running service.
void PageTest::SetUpTestSuite()
{
    MediatorTest::SetUpTestSuite();
    useServiceCoursewareHosts();
}

// The base resets the current courseware, its configuration and the exercises; this adds the
// catalogue, the base address and the reactive host, which page tests also change.
void PageTest::SetUp()
{
    MediatorTest::SetUp();
    // A failed assertion in the base returns only from the base. Without this check the calls
    // below would run without a usable service.
    if (HasFatalFailure())
        return;
    control(QStringLiteral("set_room"), {{QStringLiteral("ppts"), g_ppts},
                                         {QStringLiteral("current_ppt"), g_current},
                                         {QStringLiteral("courseware_config"), g_config},
                                         {QStringLiteral("ppt_base_url"), ShippedBase},
                                         {QStringLiteral("reactive_host"), g_reactiveHost}});
    DataSingleton *data = DataSingleton::Instance();
    // DataSingleton lives across tests, so the step flag, the courseware names and the granted
    // user of the test before are cleared by hand.
    data->setPPtPageStepChangeByBtnClicked(false);
    data->setPptNameInfo({});
    data->removeGrantUser();
    // Interactive courseware loads no frames page unless a test names one.
    Mirrow::getInstance()->m_liveConfigInfo.reactive_frames_url.clear();
}

// The null check covers a base enter() that stopped at an assertion before it had a mediator.
void PageTest::enter(const QString &userId, GlobalEnum::ClassType type, GlobalEnum::LiveStatus status,
                     DataSingleton::BoardStatus board)
{
    MediatorTest::enter(userId, type, status, board);
    // The snapshot's clock the loading started: a slow test takes no snapshot it did not ask for.
    if (mediator)
        state().stopPageShotClock();
}

// Starts from the shipped courseware, not from what the room has now, so two calls do not add up:
// the second drops the fields the first one set.
void PageTest::setCurrent(const QJsonObject &fields)
{
    QJsonObject current = g_current;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        current.insert(it.key(), it.value());
    control(QStringLiteral("set_room"), {{QStringLiteral("current_ppt"), current}});
}

// Replaces the whole catalogue; a courseware left out is gone from the room until the next
// SetUp().
void PageTest::setPpts(const QJsonArray &ppts)
{
    control(QStringLiteral("set_room"), {{QStringLiteral("ppts"), ppts}});
}

void PageTest::setCoursewareConfig(const QJsonArray &coursewares)
{
    control(QStringLiteral("set_room"), {{QStringLiteral("courseware_config"), coursewares}});
}

QJsonArray PageTest::shippedPpts()
{
    return g_ppts;
}

// Asks for the catalogue again as the proxy does, and returns once the answer is handled. Loading
// starts the snapshot clock again, hence the second stop.
void PageTest::loadCatalogue()
{
    const int since = service().nextSeq();
    proxy->broadGetPptInfo();
    ASSERT_EQ(requestEvents(kodec::GET_PPT_INFO_REQ, 1, since).size(), 1);
    drain();
    state().stopPageShotClock();
}

// Delivers the queued calls waiting for the mediator at once, without running the event loop:
// timers and calls queued for other objects stay where they are.
void PageTest::deliver() const
{
    QCoreApplication::sendPostedEvents(mediator, QEvent::MetaCall);
}

// An unknown name gives an empty string, as in authority(), because a missing JSON value converts
// to an empty object.
QString PageTest::hostUrl(const QString &name)
{
    return g_hosts.value(name).toObject().value(QStringLiteral("url")).toString();
}

QString PageTest::authority(const QString &name)
{
    return g_hosts.value(name).toObject().value(QStringLiteral("authority")).toString();
}

// The domain is read at each call, so the result follows a domain change made during the test.
QString PageTest::rewrittenBase()
{
    return QStringLiteral("https://") + DataSingleton::Instance()->getPptDomain(false) + QStringLiteral("/ppt/");
}

QString PageTest::viewerUrl(const QString &pptId)
{
    return coursewareaddress::pageUrl(rewrittenBase(), pptId);
}

// Has the leading "/" that a surface's page info carries, where showPage() returns the key without
// it. Needs a joined room for the live id.
QString PageTest::pageKey(const QString &pptId, int page, int innerIndex)
{
    return QLatin1Char('/')
           + pagecache::coursewarePageKey(Mirrow::getInstance()->m_pJoinRoomInfo->live_id, pptId, page, innerIndex);
}

QString PageTest::boardKey(int boardId)
{
    return QLatin1Char('/') + pagecache::whiteboardPageKey(Mirrow::getInstance()->m_pJoinRoomInfo->live_id, boardId);
}

QJsonArray PageTest::requestEvents(int type, int count, int since)
{
    return service().waitEvents({{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type"), type}},
                                count, since);
}

// Uses EXPECT, so with no page change the test is marked failed but goes on with an empty object,
// whose fields read as 0 or empty.
QJsonObject PageTest::pageChangeSent(int since)
{
    const QJsonArray sent = requestEvents(kodec::CHANGE_PPT_PAGE_REQ, 1, since);
    EXPECT_EQ(sent.size(), 1) << "no page change was asked for";
    return sent.isEmpty() ? QJsonObject() : sent.first().toObject();
}

// Settling first is what makes a count of 0 mean "not sent" and not "not there yet".
int PageTest::requestCount(int type, int since)
{
    settle();
    return requestTypes(since).count(type);
}

// The media request serves only as a marker. A further round catches follow-ups: if an answer
// handled in round one makes the client send a request, the marker of round two goes out after it.
void PageTest::settle(int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        // One connection, in order: once a request sent now is in, everything sent before it is,
        // and answered before it.
        const int mark = service().nextSeq();
        proxy->broadGetMediaInfo();
        EXPECT_EQ(requestEvents(kodec::QUERY_MEDIA_INFO_REQ, 1, mark).size(), 1);
        drain();
    }
}

// Gives the script text of each matching record in the order of the log, so a test can compare the
// whole sequence.
QStringList PageTest::scripts(qint64 mark, const QString &function)
{
    QStringList found;
    for (const QJsonObject &record : records(mark, QStringLiteral("JSCPP"), function))
        found << record.value(QStringLiteral("argv")).toString();
    return found;
}

// Narrows the log by mark and category, then by function. Only the "content" part is returned, so
// the outer fields of a record are lost.
QList<QJsonObject> PageTest::records(qint64 mark, const QString &category, const QString &function)
{
    QList<QJsonObject> found;
    for (const QJsonObject &record : reportlog::withFunction(reportlog::since(mark, category), function))
        found << record.value(QStringLiteral("content")).toObject();
    return found;
}

// A missing level gives an empty object, so a wrong message name shows up as empty fields and not
// as a crash.
QJsonObject PageTest::bodyIn(const QJsonValue &event, const QString &message)
{
    return event.toObject().value(QStringLiteral("body")).toObject().value(message).toObject();
}

QJsonObject PageTest::changeIn(const QJsonValue &event)
{
    return bodyIn(event, QStringLiteral("change_ppt_page"));
}

// Gives "3/2" for page 3, step 2, and an empty string when nothing was asked. The count comes
// first because first() needs an event to exist. With several changes, the first one is reported.
QString PageTest::pageAsked(int since)
{
    if (requestCount(kodec::CHANGE_PPT_PAGE_REQ, since) == 0)
        return QString();
    const QJsonObject page = changeIn(requestEvents(kodec::CHANGE_PPT_PAGE_REQ, 1, since).first());
    return QStringLiteral("%1/%2").arg(page.value(QStringLiteral("page_num")).toInt())
        .arg(page.value(QStringLiteral("page_step")).toInt());
}

CBasePPTToolBar *PageTest::pageBar() const
{
    return views->widget<CBasePPTToolBar>(ModuleId::PageBar);
}

// all_of() is true for an empty list, so a missing bar or one without buttons has to be ruled out
// first. A button also counts as disabled when a parent widget is.
bool PageTest::pageButtonsEnabled() const
{
    CBasePPTToolBar *bar = pageBar();
    const QList<ClickableLabel *> buttons = bar ? bar->findChildren<ClickableLabel *>() : QList<ClickableLabel *>();
    return !buttons.isEmpty()
           && std::all_of(buttons.begin(), buttons.end(), [](const ClickableLabel *b) { return b->isEnabled(); });
}

// Finds the total by its text, such as "/ 12", among the bar's labels. A null bar or no such label
// gives an empty string.
QString PageTest::barCount(const QWidget *bar)
{
    for (const QLabel *label : bar ? bar->findChildren<QLabel *>() : QList<QLabel *>()) {
        if (label->text().startsWith(QLatin1String("/ ")))
            return label->text();
    }
    return QString();
}

// An empty result can mean an empty field, no field or no bar.
QString PageTest::barEntry(const QWidget *bar)
{
    const QLineEdit *entry = bar ? bar->findChild<QLineEdit *>() : nullptr;
    return entry ? entry->text() : QString();
}

namespace {

// Turns a label into text that tests can compare: "board" for kind 2, otherwise id@page/step/inner
// index, such as "p1@3/2/0".
QString labelText(const DefClickableLabel *label)
{
    if (!label)
        return QString();
    if (label->kind() == 2)
        return QStringLiteral("board");
    return QStringLiteral("%1@%2/%3/%4").arg(label->id()).arg(label->page()).arg(label->step()).arg(label->innerIndex());
}

} // namespace

// The labels in the strip's own order; the list is empty when no strip is placed, as it is for a
// strip without labels.
QStringList PageTest::labels() const
{
    QStringList out;
    if (auto *strip = view<CWhiteboardAndCoursewareSwitch>(ModuleId::BoardSwitch)) {
        for (const DefClickableLabel *label : strip->labels())
            out << labelText(label);
    }
    return out;
}

// Empty both when there is no strip and when the strip has no current label, since labelText()
// accepts null.
QString PageTest::currentLabel() const
{
    auto *strip = view<CWhiteboardAndCoursewareSwitch>(ModuleId::BoardSwitch);
    return strip ? labelText(strip->currentLabel()) : QString();
}

} // namespace pagetest
