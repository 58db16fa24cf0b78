// What the class life cycle's tests share: the program's mediators over the real main window
// against the classroom service, a logged-in teacher, joins of the service's lessons with the
// data it signs, and dialogs answered from their own loops by timers.
#pragma once

#include <testsupport/gallery.h>
#include <testsupport/notificationrecorder.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

class ApplicatinMediator;
class BaseMainWindow;
class ClickableLabel;
class LiveStatusMediator;
class LiveStatusProxy;
class LoginMediator;
class LoginProxy;
class QWidget;

namespace classlife {

// Runs the action on the first shown top-level widget of the class, once, from the event loop
// of whoever waits for it (a dialog's exec); fails the test when none shows within the time.
void whenShown(const char *className, std::function<void(QWidget *)> action, int timeoutMs = 20000);
// Closes the dialog with the button of the caption ("confirm", "cancel", ...), or by closing it.
void answer(QWidget *dialog, const QString &caption);
// Everything the dialog says: its title and content texts, and its buttons' captions.
QStringList textsOf(QWidget *dialog);
// The visible top-level dialogs of the class, their texts joined by "|".
QStringList shownDialogs(const char *className);
// Closes and deletes every top-level confirm dialog still open.
void closeDialogs();
ClickableLabel *buttonOf(QWidget *dialog, const QString &caption);
void click(QWidget *widget);

// A lesson's join data as the service's pages sign them (user 1001, the teacher, unless told).
QJsonObject joinData(const QString &liveId, int userType = 3, const QString &userId = QStringLiteral("1001"));

class ClassLife : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void setIni(const QString &key, const QVariant &value);
    // The program's order (application mediator; the login's and the live status's proxies and
    // mediators; "app_init", "do_login"), then the teacher's login through the password dialog.
    void startAndLogIn();
    // A lesson's room on the service (set_room with "lesson").
    static QJsonObject setLesson(const QString &liveId, const QJsonObject &values);
    // Joins with the data; true once "want" (by default "enter_liveroom") has been noted.
    bool join(const QJsonObject &data, const QString &want = QStringLiteral("enter_liveroom"), int timeoutMs = 30000);
    // The message types the client sent since the mark, by schema name ("JOIN_ROOM_REQ", ...).
    QStringList requestsSince(int mark, const QString &typeName);
    BaseMainWindow *window() const;
    // Leaves the room as the window's close does, and waits for the landing screen.
    void leave();

    gallery::Translation english{QStringLiteral("tavora_en_US")};
    ApplicatinMediator *app = nullptr;
    LoginProxy *proxy = nullptr;
    LoginMediator *mediator = nullptr;
    LiveStatusProxy *liveProxy = nullptr;
    LiveStatusMediator *liveMediator = nullptr;
    testsupport::NotificationRecorder recorder{
        {QStringLiteral("login_success"), QStringLiteral("get_class_info"), QStringLiteral("enter_liveroom"),
         QStringLiteral("leave_liveroom"), QStringLiteral("reenter_liveroom"), QStringLiteral("count_dwon_restore"),
         QStringLiteral("live_status_changed"), QStringLiteral("class_begin"), QStringLiteral("class_frame_remove"),
         QStringLiteral("reset_Instrument"), QStringLiteral("class_frame_add"), QStringLiteral("live_status_change_res"),
         QStringLiteral("live_status_change_broadcast")}};
    // The new statuses, "live_status_changed:<status>".
    testsupport::NotificationRecorder statuses{{QStringLiteral("live_status_changed")},
                                               [](void *body) { return QString::number(*static_cast<int *>(body)); }};

private:
    QStringList m_iniKeys;
};

} // namespace classlife
