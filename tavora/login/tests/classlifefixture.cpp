/*
 * Runs the login and classroom code in tests against a local service, with the real mediators and
 * proxies registered at the facade. SetUp resets the service and the process-wide state and points
 * the settings at the service. startAndLogIn must come next in a test that joins, since it creates
 * the objects that join uses. Progress is read from the recorder's list of seen notifications, and
 * TearDown takes everything apart in an order that leaves no registered object deleted. The free
 * functions find, read and click dialogs by their visible texts.
 */
#include "classlifefixture.h"

#include "applicatinmediator.h"
#include "basemainwindow.h"
#include "mainwindowstate.h"

#include "kxpasswordlogindialog.h"
#include "livestatusmediator.h"
#include "livestatusproxy.h"
#include "loginmediator.h"
#include "loginproxy.h"
#include "loginservice.h"
#include "logintestsupport.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/digests.h>
#include <corekit/kxconfirmdialog.h>

#include <mirrow/mirrow.h>

#include <pulsekit/facade.h>

#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <wirelink/joinroominfo.h>
#include <wirelink/liveconfiginfo.h>
#include <wirelink/wirelink.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace classlife {

void whenShown(const char *className, std::function<void(QWidget *)> action, int timeoutMs)
{
    widgetprobe::whenShown(className, std::move(action), timeoutMs);
}

ClickableLabel *buttonOf(QWidget *dialog, const QString &caption)
{
    // The caption must match the whole text; with several equal captions the first one found wins,
    // and null means no such button.
    for (ClickableLabel *label : dialog->findChildren<ClickableLabel *>()) {
        if (label->getNormalText() == caption)
            return label;
    }
    return nullptr;
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Clicks the button with the caption, or closes the dialog when the caption is empty. A caption
// that is not found fails the test and leaves the dialog open; the assertion returns from this
// function only, so the caller runs on.
void answer(QWidget *dialog, const QString &caption)
{
    if (ClickableLabel *button = caption.isEmpty() ? nullptr : buttonOf(dialog, caption)) {
        click(button);
        return;
    }
    ASSERT_TRUE(caption.isEmpty()) << "no button " << caption.toStdString();
    dialog->close();
}

QStringList textsOf(QWidget *dialog)
{
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        // The cast is tried first because a ClickableLabel is also a QLabel but has its caption in
        // getNormalText.
        if (auto *button = qobject_cast<ClickableLabel *>(label)) {
            if (!button->getNormalText().isEmpty())
                texts.append(button->getNormalText());
        } else if (!label->text().isEmpty()) {
            texts.append(label->text());
        }
    }
    return texts;
}

QStringList shownDialogs(const char *className)
{
    QStringList shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // One string for each visible dialog: the texts A and B in one dialog give A|B.
        if (widget->isVisible() && widget->inherits(className))
            shown.append(textsOf(widget).join(QLatin1Char('|')));
    }
    return shown;
}

void closeDialogs()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("KXConfirmDialog") && widget->isVisible())
            widget->close();
    }
    // The condition never holds, so this is a plain wait of 30 ms that lets the closed dialogs
    // finish.
    testsupport::waitUntil([] { return false; }, 30);
}

// Builds the data for a join and signs it. The signature covers every field present at that
// moment, so a test that changes a field afterwards has to sign again.
QJsonObject joinData(const QString &liveId, int userType, const QString &userId)
{
    QJsonObject join{{QStringLiteral("live_id"), liveId},
                     {QStringLiteral("app_id"), loginservice::appId()},
                     {QStringLiteral("avatar_url"), QString()},
                     {QStringLiteral("nickname"), userType == 3 ? QStringLiteral("Lin Wei") : QStringLiteral("Zhao Min")},
                     {QStringLiteral("room_index"), 1},
                     {QStringLiteral("timestamp"), double(QDateTime::currentMSecsSinceEpoch())},
                     {QStringLiteral("user_id"), userId},
                     {QStringLiteral("user_type"), userType}};
    QMap<QString, QString> fields;
    for (auto it = join.constBegin(); it != join.constEnd(); ++it)
        fields.insert(it.key(), it.value().isString() ? it.value().toString()
                                                      : QString::number(qint64(it.value().toDouble())));
    // Added after the fields were collected, so the signature does not cover itself.
    join.insert(QStringLiteral("sign"), totalcommon::hMacSha256(totalcommon::signingText(fields), loginservice::signKey(), false));
    return join;
}

void ClassLife::SetUp()
{
    ClassroomService &service = loginservice::service();
    // A failure here skips the test body, but TearDown still runs, which is why it checks its
    // pointers for null.
    ASSERT_NE(service.httpsPort(), 0);
    loginservice::reset();
    loginservice::control(QStringLiteral("set"), {{QStringLiteral("join_code"), 0}});
    logintest::forgetSavedInfo();
    logintest::forgetUser();
    // Settings go through setIni so that TearDown can remove them again.
    setIni(QStringLiteral("server/teacher-login-domain"), loginservice::loginDomain());
    setIni(QStringLiteral("server/student-login-domain"), loginservice::loginDomain());
    setIni(QStringLiteral("http/domain"), loginservice::httpDomain());
    setIni(QStringLiteral("msn/use-ips"), 1);
    setIni(QStringLiteral("msn/ips"), QStringLiteral("127.0.0.1"));
    setIni(QStringLiteral("msn/port"), service.messagePort());
    DataSingleton *data = DataSingleton::Instance();
    // These singletons outlive a test, so what an earlier one left is set back here, down to the
    // room record and the live configuration.
    data->setClientType(2);
    data->setAppStartType(GlobalEnum::enStartNormal);
    data->setClassRecordingMode(GlobalEnum::RecordingNotChosen);
    data->setLiveStatus(GlobalEnum::LiveNotBegun);
    data->getFuncModulesStatus().clearAllStatus();
    *Mirrow::getInstance()->m_pJoinRoomInfo = JoinRoomInfo();
    Mirrow::getInstance()->m_liveConfigInfo = LiveConfigInfo();
}

void ClassLife::TearDown()
{
    closeDialogs();
    // The room is left while the mediators and proxies are still registered, so they can handle
    // what the leaving brings. The wait ends after 5 seconds even if the connection stays.
    if (WireLink::getInstance()->isConnectWithLiveServer()) {
        WireLink::getInstance()->leaveRoom();
        testsupport::waitUntil([] { return !WireLink::getInstance()->isConnectWithLiveServer(); }, 5000);
    }
    // The facade looks objects up by name, and the name is read from the object, so removal has to
    // come before the deletes. A test that never logged in has null pointers here.
    for (Mediator *m : {static_cast<Mediator *>(liveMediator), static_cast<Mediator *>(mediator),
                        static_cast<Mediator *>(app)}) {
        if (m)
            Facade::getInstance()->removeMediator(m->getMediatorName());
    }
    for (Proxy *p : {static_cast<Proxy *>(liveProxy), static_cast<Proxy *>(proxy)}) {
        if (p)
            Facade::getInstance()->removeProxy(p->getProxyName());
    }
    delete liveMediator;
    delete liveProxy;
    delete mediator;
    delete proxy;
    delete app;
    delete DataSingleton::Instance()->m_pTopWidget;
    // The singleton would otherwise keep a dangling pointer, which window would cast in the next
    // test.
    DataSingleton::Instance()->m_pTopWidget = nullptr;
    // Cleared once the window is gone, so the next test starts with no views listed.
    mainwindowstate::moduleViews().clear();
    testsupport::waitUntil([] { return false; }, 50);
    // The keys are removed, not set back to an earlier value; a key listed twice does no harm.
    for (const QString &key : std::as_const(m_iniKeys))
        CoreKit::Instance()->globalSettings()->remove(key);
    DataSingleton::Instance()->setClientType(2);
    logintest::forgetSavedInfo();
}

void ClassLife::setIni(const QString &key, const QVariant &value)
{
    // Writes to the settings shared by the process and notes the key for TearDown.
    CoreKit::Instance()->globalSettings()->setValue(key, value);
    m_iniKeys.append(key);
}

void ClassLife::startAndLogIn()
{
    // All five objects are registered before app_init goes out, because a notification reaches
    // only those registered when it is sent.
    app = new ApplicatinMediator;
    Facade::getInstance()->registerMediator(app);
    proxy = new LoginProxy;
    Facade::getInstance()->registerProxy(proxy);
    mediator = new LoginMediator;
    Facade::getInstance()->registerMediator(mediator);
    liveProxy = new LiveStatusProxy;
    Facade::getInstance()->registerProxy(liveProxy);
    liveMediator = new LiveStatusMediator;
    Facade::getInstance()->registerMediator(liveMediator);
    Facade::getInstance()->sendNotification(QStringLiteral("app_init"), nullptr);
    Facade::getInstance()->sendNotification(QStringLiteral("do_login"), nullptr);

    // The dialog is fetched after do_login, the notification that starts the login.
    KXPasswordLoginDialog *dialog = mediator->passwordDialog();
    logintest::type(dialog, QStringLiteral("account"), loginservice::CasterPhone);
    logintest::type(dialog, QStringLiteral("password"), loginservice::Password);
    logintest::click(logintest::label(dialog, QStringLiteral("login")));
    // A failed assertion leaves only this function, so a test should check for a fatal failure
    // before it goes on.
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.seen.contains(QStringLiteral("login_success")); }, 20000));
    ASSERT_NE(window(), nullptr);
}

QJsonObject ClassLife::setLesson(const QString &liveId, const QJsonObject &values)
{
    QJsonObject args = values;
    // Inserted last, so liveId replaces a "lesson" key that values may carry.
    args.insert(QStringLiteral("lesson"), liveId);
    return loginservice::control(QStringLiteral("set_room"), args);
}

bool ClassLife::join(const QJsonObject &data, const QString &want, int timeoutMs)
{
    // The count is taken before the call, since the notification may come while the call still
    // runs. With two already seen, only a third ends the wait, so a repeated join is not satisfied
    // by the earlier one.
    const int before = int(recorder.seen.count(want));
    mediator->doJoinRoom_Before(data);
    return testsupport::waitUntil([&] { return recorder.seen.count(want) > before; }, timeoutMs);
}

QStringList ClassLife::requestsSince(int mark, const QString &typeName)
{
    QStringList bodies;
    const QJsonArray found = loginservice::service().events(
        {{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type_name"), typeName}}, mark);
    for (const QJsonValue &event : found)
        bodies.append(QString::fromUtf8(QJsonDocument(event.toObject().value(QStringLiteral("body")).toObject()).toJson(QJsonDocument::Compact)));
    return bodies;
}

BaseMainWindow *ClassLife::window() const
{
    // Null both when there is no top widget and when it is of another type.
    return dynamic_cast<BaseMainWindow *>(DataSingleton::Instance()->m_pTopWidget);
}

void ClassLife::leave()
{
    // Sends the notification and waits for nothing itself; a test that needs the end of the
    // connection has to wait for it.
    Facade::getInstance()->sendNotification(QStringLiteral("leave_liveroom"), nullptr);
}

} // namespace classlife
