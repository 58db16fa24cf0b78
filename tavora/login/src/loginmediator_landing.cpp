// The login mediator's landing screen: the title bar, the schedule page with its auth token, the
// personal panel and the account's people, and the hand-over of a web start.
#include "loginmediator.h"

#include "moduleviewsend.h"

#include "loginproxy.h"
#include "loginrules.h"
#include "loginuser.h"
#include "personalinfowidget.h"
#include "schedulewidget.h"

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <app/notify.h>
#include <login/loginnotifications.h>

#include <common/classtitle.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/digests.h>
#include <corekit/totalcommon.h>

#include <mirrow/mirrow.h>

#include <wirelink/joinroominfo.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

namespace {

// The shared room record, not a copy: what is written here is seen by all other users of the
// record. It has to exist before the methods below run, since they use it untested.
JoinRoomInfo *room()
{
    return Mirrow::getInstance()->m_pJoinRoomInfo;
}

bool isStudentClient()
{
    return DataSingleton::Instance()->clientType() == 1;
}

void flag(const QString &function)
{
    CoreKit::Instance()->logReport({QStringLiteral("function")}, {function}, QStringLiteral("FLAG"));
}

// Takes no null, so callers test the view first. Deletion waits for the event loop, which lets a
// view be dropped while one of its own signals is being handled.
template <class View>
void dropView(View *view)
{
    view->hide();
    view->disconnect();
    view->deleteLater();
}

} // namespace

// The landing screen and the title bar are put up for every start. After that a normal start only
// sends the system check, while an accepted web start goes on to join its room.
void LoginMediator::onAppStarted()
{
    showLanding();

    // A new title bar each time; the one of an earlier login leaves the window first.
    if (m_pTitleBar) {
        sendModuleView(false, m_pTitleBar.data(), ModuleId::ClassTitle);
        dropView(m_pTitleBar.data());
    }
    m_pTitleBar = new ClassTitle(QString(), nullptr);
    sendModuleView(true, m_pTitleBar.data(), ModuleId::ClassTitle);
    // Taken from the new bar after it was handed over, so the shared rectangle belongs to the bar
    // now in use.
    DataSingleton::Instance()->setClassTitleRect(m_pTitleBar->frameGeometry());

    DataSingleton *state = DataSingleton::Instance();
    if (state->getAppStartType() != GlobalEnum::enStartFromWeb) {
        // The body is the address of a local variable, so a receiver must read it during the send
        // and not keep the pointer.
        bool check = false;
        notify::send<notify::DoSystemCheck>(&check);
        return;
    }
    const QString url = state->getAwakeFromWebUrl();
    // Needs both a start URL with the program's scheme and a login by that URL. If the user had to
    // log in through a dialog instead, the landing screen stays and no room is joined.
    if (!url.contains(HttpConst::StartUrlScheme) || !m_webStartAccepted)
        return;
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("notify_name")},
                                   {QStringLiteral("LoginMediator::handleNotification"), QStringLiteral("APP_STARTED")},
                                   QStringLiteral("FLAG"));
    // Kept in the member because after a device check the join starts from a later notification,
    // when this call has long returned.
    m_webJoinData = webUrlToJoinData(url);
    if (state->isFirstTimeOpenApp()) {
        // The device check runs first; its "do_join_room_by_web" joins with the kept data.
        bool check = true;
        notify::send<notify::DoSystemCheck>(&check);
    } else {
        doJoinRoom_Before(m_webJoinData);
    }
}

void LoginMediator::showLanding()
{
    // The old page is taken out of the window before it is dropped, and the new one gets an
    // address with a newly made token.
    if (m_pSchedulePage) {
        sendModuleView(false, m_pSchedulePage.data(), ModuleId::SchedulePage);
        dropView(m_pSchedulePage.data());
        m_pSchedulePage.clear();
    }
    m_pSchedulePage = new ScheduleWidget(landingPageUrl(), nullptr);
    connect(m_pSchedulePage, &ScheduleWidget::joinRoom, this, &LoginMediator::doJoinRoom_Before);
    connect(m_pSchedulePage, &ScheduleWidget::sig_prepare4Live, this, &LoginMediator::onPrepare4Live);
    sendModuleView(true, m_pSchedulePage.data(), ModuleId::SchedulePage);

    // The panel survives repeated landings and is only sent to the window again. signOut clears
    // it, so the next login builds one from its own people.
    if (!m_pPersonalPanel)
        makePersonalPanel();
    sendModuleView(true, m_pPersonalPanel.data(), ModuleId::PersonalPanel);
}

void LoginMediator::makePersonalPanel()
{
    QVector<ChangeAccountWidget::PersonInfo> persons;
    // std::as_const keeps the loop from detaching the shared container, which would copy it.
    for (const QVariantMap &entry : std::as_const(m_session.persons)) {
        ChangeAccountWidget::PersonInfo person;
        person.uid = entry.value(QStringLiteral("uid")).toInt();
        person.name = entry.value(QStringLiteral("realName")).toString();
        person.avatar = entry.value(QStringLiteral("avatar")).toString();
        persons.append(person);
    }
    m_pPersonalPanel = new PersonalInfoWidget(nullptr);
    PersonalInfoWidget *panel = m_pPersonalPanel;
    connect(panel, &PersonalInfoWidget::openCloudDisk, this, [] {
        bool fromCloudDisk = false;
        notify::send<notify::OpenCloudDisk>(&fromCloudDisk);
    });
    connect(panel, &PersonalInfoWidget::logOutToLoginForm, this, &LoginMediator::onLogOutToLoginForm);
    connect(panel, &PersonalInfoWidget::doSystemChecking, this, [] {
        bool check = true;
        notify::send<notify::DoSystemCheck>(&check);
    });
    connect(panel, &PersonalInfoWidget::doUpdate, this, [] { notify::send<notify::DoUpdateManual>(); });
    connect(panel, &PersonalInfoWidget::uploadPlaybacks, this, [] {});
    connect(panel, &PersonalInfoWidget::personChanged, this, &LoginMediator::onPersonChanged);
    connect(panel, &PersonalInfoWidget::EnterMomentRoom, this, &LoginMediator::enterMomentRoom);
    // Index -1 marks nobody as the current person; onQueryAllStudents later passes the real index
    // when it finds the signed-in user in its list.
    panel->setPersonInfos(persons, -1);
}

// Each call makes a new token, unless the debug entry is used, which is returned as it stands. The
// token is added as the first query parameter, so the stored landing page must not bring a query
// of its own.
QString LoginMediator::landingPageUrl()
{
    QSettings *ini = CoreKit::Instance()->globalSettings();
    const QString entry = ini->value(QStringLiteral("/debug/entry")).toString();
    if (ini->value(QStringLiteral("/debug/enable")).toInt() == 1 && !entry.isEmpty())
        return entry;
    return m_session.landingPageUrl + QStringLiteral("?auth_token=") + updateAuthToken();
}

// The token is made from the user id in the room record and the session's ticket, so both must be
// set before the call. The current time goes in too, so the token is made anew here instead of
// being reused.
QString LoginMediator::updateAuthToken()
{
    const int clientType = DataSingleton::Instance()->clientType();
    // The key has to fit the client type that also goes into the token: type 1 takes the student
    // key, any other the teacher key.
    const QString key = totalcommon::getSecretKey(clientType == 1 ? totalcommon::StudentTicketKey
                                                                  : totalcommon::TeacherTicketKey);
    m_auth_token = loginrules::authToken(clientType, room()->user_id, QDateTime::currentMSecsSinceEpoch(),
                                         m_session.ticket, key);
    flag(QStringLiteral("LoginMediator::updateAuthToken"));
    return m_auth_token;
}

// The URL is judged as a whole before anything is written, so a refused one leaves the session and
// the room record as they were.
bool LoginMediator::updateLoginInfosFromWeb(const QString &startUrl)
{
    const loginrules::WebLogin web = loginrules::webLoginOfStartUrl(startUrl, serviceHosts());
    // A landing page that is not accepted does not refuse the login. It is logged, and the session
    // keeps the page it had.
    if (web.landingPageIgnored)
        CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("landing_page")},
                                       {QStringLiteral("LoginMediator::updateLoginInfosFromWeb"),
                                        QStringLiteral("ignored: not https on an allowed host")},
                                       QStringLiteral("FLAG"));
    if (!web.accepted) {
        CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("refused")},
                                       {QStringLiteral("LoginMediator::updateLoginInfosFromWeb"), web.refusal},
                                       QStringLiteral("FLAG"));
        return false;
    }
    // A key the URL lacks gives an empty string, so the sign or the live id of an earlier start is
    // overwritten, not kept.
    const auto value = [&](const char *key) { return web.values.value(QString::fromLatin1(key)); };
    m_session.ticket = value("ticket");
    if (!web.landingPage.isEmpty())
        m_session.landingPageUrl = web.landingPage;

    JoinRoomInfo *record = room();
    record->live_id = value("live_id");
    record->sign = value("sign");
    record->app_id = value("app_id");
    // Written only when present: without the test a missing timestamp would turn into 0. The same
    // holds for room_index below.
    if (web.values.contains(QStringLiteral("timestamp")))
        record->timestamp = value("timestamp").toLongLong();
    if (web.values.contains(QStringLiteral("room_index")))
        record->room_index = value("room_index").toInt();
    // -1 tells setLoginUser that the URL named no user type, which a plain toInt would blur with a
    // real 0.
    const int userType = web.values.contains(QStringLiteral("user_type")) ? value("user_type").toInt() : -1;
    setLoginUser(value("user_id"), value("nickname"), value("avatar_url"), userType, QString());

    // Read from the record after setLoginUser, not from the URL. The id is the key of the person:
    // "42" gives 42, while text that is no number gives 0.
    const int uid = record->user_id.toInt();
    // Makes the entry when the uid is new and otherwise updates the existing one, leaving its
    // other fields alone.
    QVariantMap &person = m_session.persons[uid];
    person.insert(QStringLiteral("uid"), qint64(uid));
    person.insert(QStringLiteral("realName"), record->nickname);
    person.insert(QStringLiteral("avatar"), record->avatar_url);
    // User type 3 sets caster and 2 sets master, so a user of type 1 gets neither.
    person.insert(QStringLiteral("caster"), record->user_type == 3);
    person.insert(QStringLiteral("master"), record->user_type == 2);

    // Has to come last, because the token needs the ticket and the user id stored above.
    if (isStudentClient())
        queryStudents(record->user_id, updateAuthToken());
    flag(QStringLiteral("LoginMediator::updateLoginInfosFromWeb"));
    return true;
}

QJsonObject LoginMediator::webUrlToJoinData(const QString &startUrl)
{
    return loginrules::joinDataOfStartUrl(startUrl);
}

void LoginMediator::queryStudents(const QString &userId, const QString &authToken)
{
    if (m_pLoginProxy)
        m_pLoginProxy->queryAllStudentInOneParent(userId, authToken);
}

void LoginMediator::enterMomentRoom()
{
    if (!m_pLoginProxy)
        return;
    // Enters as the person now in the room record, so after onPersonChanged it is the chosen
    // person's name and id that are sent.
    const JoinRoomInfo *record = room();
    m_pLoginProxy->enterTempClassroom(record->nickname, record->user_id, record->avatar_url, record->user_type);
}

// Text that is no JSON object reads as an empty reply without success. Such an answer is dropped
// silently and the panel keeps the people it shows.
void LoginMediator::onQueryAllStudents(const QString &response)
{
    const QJsonObject reply = QJsonDocument::fromJson(response.toUtf8()).object();
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    if (!reply.value(QStringLiteral("success")).toBool() || data.isEmpty()
        || !data.contains(QStringLiteral("studentList")))
        return;
    const QJsonValue list = data.value(QStringLiteral("studentList"));
    if (!isStudentClient() || !list.isArray())
        return;
    // The list follows the order of the reply and holds only its students, though
    // m_session.persons may know more people.
    QVector<ChangeAccountWidget::PersonInfo> persons;
    int current = -1;
    const int currentUid = room()->user_id.toInt();
    for (const QJsonValue &element : list.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject student = element.toObject();
        const int uid = student.value(QStringLiteral("uid")).toInt();
        // A person already known keeps the stored entry. So the name and the caster and master
        // marks a web start has set are not overwritten by the reply.
        if (!m_session.persons.contains(uid)) {
            m_session.persons.insert(
                uid, {{QStringLiteral("uid"), uid},
                      {QStringLiteral("realName"), student.value(QStringLiteral("realName")).toString()},
                      {QStringLiteral("gender"), student.value(QStringLiteral("gender")).toString()},
                      {QStringLiteral("avatar"), student.value(QStringLiteral("avatar")).toString()},
                      {QStringLiteral("switchDatetime"),
                       quint64(student.value(QStringLiteral("switchDatetime")).toDouble())},
                      {QStringLiteral("master"), false},
                      {QStringLiteral("caster"), false}});
        }
        const QVariantMap &entry = m_session.persons[uid];
        ChangeAccountWidget::PersonInfo person;
        person.uid = entry.value(QStringLiteral("uid")).toInt();
        person.name = entry.value(QStringLiteral("realName")).toString();
        person.avatar = entry.value(QStringLiteral("avatar")).toString();
        person.caster = entry.value(QStringLiteral("caster")).toBool();
        person.master = entry.value(QStringLiteral("master")).toBool();
        // The size before the append is the index this person is about to get: with two people in
        // the list, the signed-in user becomes number 2, counted from 0.
        if (uid == currentUid)
            current = persons.size();
        persons.append(person);
    }
    // The query of a web start is sent before the landing screen is made, so the panel may still
    // be missing. The people are not lost then: makePersonalPanel reads them from
    // m_session.persons.
    if (m_pPersonalPanel)
        m_pPersonalPanel->setPersonInfos(persons, current);
}

// The record must change first, because landingPageUrl makes its token from the user id found
// there. The ticket and the user type stay those of the login, and the page is kept and only gets
// the new address.
void LoginMediator::onPersonChanged(const ChangeAccountWidget::PersonInfo &person)
{
    JoinRoomInfo *record = room();
    record->user_id = QString::number(person.uid);
    record->nickname = person.name;
    record->avatar_url = person.avatar;
    if (m_pSchedulePage)
        m_pSchedulePage->updateEngineView(landingPageUrl());
}

// Does not join by itself, unlike the page's joinRoom signal: the data goes to the proxy, whose
// sig_pevraJoinRoom is connected to doJoinRoom_Before. Fields the page leaves out are passed on as
// empty strings.
void LoginMediator::onPrepare4Live(QJsonObject data)
{
    if (!m_pLoginProxy)
        return;
    PevraData pevra;
    pevra.nickName = data.value(QStringLiteral("nickname")).toString();
    pevra.userId = data.value(QStringLiteral("user_id")).toString();
    pevra.avatarUrl = data.value(QStringLiteral("avatar_url")).toString();
    pevra.liveId = data.value(QStringLiteral("live_id")).toString();
    // The four texts are filled in by one arg call, so a nickname that contains "%2" is not itself
    // replaced.
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("msg")},
                                   {QStringLiteral("LoginMediator::onPrepare4Live"),
                                    QStringLiteral("pevra data->nickName:%1, userId:%2, avatarUrl:%3, liveId:%4")
                                        .arg(pevra.nickName, pevra.userId, pevra.avatarUrl, pevra.liveId)},
                                   QStringLiteral("FLAG"));
    m_pLoginProxy->pevraAyncCourse(pevra);
}

// Read from the settings on each call. The same list serves onAppInit for the bridge and
// updateLoginInfosFromWeb for judging a start URL, so a host added here is allowed in both places.
QStringList LoginMediator::serviceHosts() const
{
    QSettings *ini = CoreKit::Instance()->globalSettings();
    const QString group = IniKey::ServerGroup + QLatin1Char('/');
    return loginrules::hostsOf({ini->value(QStringLiteral("/http/domain")).toString(),
                                ini->value(group + IniKey::StudentLoginDomain).toString(),
                                ini->value(group + IniKey::TeacherLoginDomain).toString(),
                                ini->value(QStringLiteral("/tempclassroom/domain")).toString()});
}
