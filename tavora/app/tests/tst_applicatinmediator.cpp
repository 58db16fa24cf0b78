// The application mediator: its interests and their priorities, each reaction in its order, the
// recording frame of the open class, the window's buttons and keys, and the close flow with every
// answer to its questions (answered by timers); with the service, leaving through the tip.
#include "applicatinmediator.h"
#include "apptestsupport.h"
#include "basemainwindow.h"
#include "mainwindowstate.h"
#include "mediatorfixture.h"
#include "placeholderview.h"
#include "roomfixture.h"

#include <app/appnotifications.h>
#include <app/moduleids.h>

#include <common/crecordingframe_horizontal.h>
#include <common/crecordingframe_verticality.h>
#include <common/windowoperation.h>

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/kxmaskingctrl.h>

#include <testsupport/notificationrecorder.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <wirelink/wirelink.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The notifications recorded by tests that check what the mediator sends. Comparing the recorded
// list as a whole catches a missing, extra or misplaced one.
const QStringList Sent{QStringLiteral("app_started"),    QStringLiteral("enter_liveroom"),
                       QStringLiteral("leave_liveroom"), QStringLiteral("app_ended"),
                       QStringLiteral("request_live_status_change"), QStringLiteral("do_screen_shot"),
                       QStringLiteral("phonetic_question"), QStringLiteral("open_setting")};

// The fixture member registers the mediator for each test. The placeholders are owned here, and
// TearDown runs before the members are destroyed, so they go before the window that may hold them.
class AppMediator : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A view already destroyed with its window leaves a null pointer here, and deleting null
        // does nothing.
        for (QPointer<PlaceholderView> &view : views)
            delete view.data();
    }

    PlaceholderView *view(int id)
    {
        auto *v = new PlaceholderView(id, QString(), QSize(120, 60));
        views.append(v);
        return v;
    }
    static int tableCount(int id) { return mainwindowstate::moduleViews().count(id); }
    static DataSingleton *data() { return DataSingleton::Instance(); }

    MediatorFixture fixture;
    QList<QPointer<PlaceholderView>> views;
};

// The do_screen_shot record and the requested live status as text.
QString screenShotText(void *body)
{
    const auto *request = static_cast<notify::ScreenShotRequest *>(body);
    return QStringLiteral("%1,%2,'%3'").arg(request->hideOtherWidgets).arg(request->upload).arg(request->text);
}
QString statusText(void *body)
{
    return QString::number(*static_cast<int *>(body));
}

} // namespace

TEST_F(AppMediator, ItsInterestsAndTheirPriorities)
{
    const QMap<QString, int> expected{
        {"remove_moduleview", 0}, {"login_success", 0},     {"add_moduleview", 0},      {"enter_liveroom", 0},
        {"app_ended", 0},         {"app_init", 0},          {"leave_liveroom", 9999},   {"get_class_info", 9999},
        {"clear_layout_views", 0}, {"comunication_ip", 0},  {"class_frame_remove", 0}, {"class_frame_add", 0},
    };
    QMap<QString, int> interests;
    // The list is keyed by priority with the name as value, so it is turned round for the
    // comparison.
    const QMultiMap<int, QString> &list = fixture.mediator->getListNotificationInterests();
    for (auto it = list.cbegin(); it != list.cend(); ++it)
        interests.insert(it.value(), it.key());
    // Checked apart from the map, which would fold a name listed twice into one entry.
    EXPECT_EQ(list.size(), 12);
    EXPECT_EQ(interests, expected);
    EXPECT_EQ(fixture.mediator->getMediatorName(), QStringLiteral("app_media"));
}

// A lower priority number is served earlier: the feature at 10 sees "get_class_info" and
// "leave_liveroom" before the mediator at 9999, the recorder at 10000 after it. The mediator sends
// "enter_liveroom" while still handling "get_class_info", so the late recorder gets the nested
// message first and the outer one once the mediator has returned.
TEST_F(AppMediator, TheRoomIsEnteredAndLeftAfterTheFeatures)
{
    fixture.logIn();
    const QStringList names{QStringLiteral("get_class_info"), QStringLiteral("enter_liveroom"),
                            QStringLiteral("leave_liveroom")};
    testsupport::NotificationRecorder feature(names, {}, 10);     // a feature's usual priority
    testsupport::NotificationRecorder after(names, {}, 10000);    // one that comes after the mediator
    QRect recordingSeenByTheFeature(1, 1, 1, 1);
    // A marker value: still in place when the feature is reached, replaced once the mediator has
    // laid out the room.
    data()->setRectScreenRecording(QRect(1, 1, 1, 1));
    feature.whenSeen = [&](const QString &entry) {
        if (entry == QLatin1String("get_class_info"))
            recordingSeenByTheFeature = data()->getRectScreenRecording();
    };
    fixture.enterRoom(GlobalEnum::ClassTypeOVS, GlobalEnum::LiveBegun);
    MediatorFixture::send("leave_liveroom");
    // The mediator's own "enter_liveroom" comes inside its reaction to "get_class_info".
    EXPECT_EQ(feature.seen, (QStringList{"get_class_info", "enter_liveroom", "leave_liveroom"}));
    EXPECT_EQ(after.seen, (QStringList{"enter_liveroom", "get_class_info", "leave_liveroom"}));
    EXPECT_EQ(recordingSeenByTheFeature, QRect(1, 1, 1, 1)); // no layout yet
    EXPECT_NE(data()->getRectScreenRecording(), QRect(1, 1, 1, 1));
}

// The mark bounds the reading to records written after it, so notices of earlier tests do not
// count. Both messages are sent without a window, which shows that the notice does not depend on
// one.
TEST_F(AppMediator, EveryNotificationLeavesItsNotice)
{
    const qint64 mark = reportlog::mark();
    MediatorFixture::send("clear_layout_views");
    MediatorFixture::send("class_frame_add");
    QStringList notices;
    for (const QJsonObject &record : reportlog::since(mark, QStringLiteral("NOTIFY"))) {
        const QJsonObject content = record.value(QStringLiteral("content")).toObject();
        notices.append(content.value(QStringLiteral("function")).toString() + QLatin1Char(' ')
                       + content.value(QStringLiteral("noticename")).toString());
    }
    EXPECT_EQ(notices, (QStringList{"ApplicatinMediator::handleNotification clear_layout_views",
                                    "ApplicatinMediator::handleNotification class_frame_add"}));
}

// Removing the stored id first forces a new one to be made; the second "app_init" must find and
// keep it. The domain is read on each "app_init", so removing the setting empties the address
// instead of leaving the former value.
TEST_F(AppMediator, TheApplicationIdIsMadeOnceAndTheServiceDomainRead)
{
    QSettings *ini = CoreKit::Instance()->globalSettings();
    ini->remove(QStringLiteral("appInfo/guid"));
    ini->setValue(QStringLiteral("/http/domain"), QStringLiteral("service.classroom.local"));
    MediatorFixture::send("app_init");
    const QString guid = ini->value(QStringLiteral("appInfo/guid")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(guid).hasMatch()) << guid.toStdString();
    EXPECT_EQ(WireLink::appGuid, guid);
    EXPECT_EQ(WireLink::client_serverIp, QStringLiteral("service.classroom.local"));

    ini->remove(QStringLiteral("/http/domain"));
    MediatorFixture::send("app_init"); // a second start
    EXPECT_EQ(ini->value(QStringLiteral("appInfo/guid")).toString(), guid);
    EXPECT_EQ(WireLink::appGuid, guid);
    EXPECT_EQ(WireLink::client_serverIp, QString());
}

TEST_F(AppMediator, TheLoginBuildsTheWindowInPlaceOfTheFormerTopWidget)
{
    testsupport::NotificationRecorder recorder(Sent);
    // On the heap because the mediator disposes of it: hidden at once, deleted later from the
    // event loop, which the guard detects.
    auto *former = new QWidget;
    former->show();
    QPointer<QWidget> formerGuard(former);
    data()->m_pTopWidget = former;
    // A masking control is set up on another window first, so that its absence after the login
    // shows the login removed it.
    QWidget maskedWindow;
    maskedWindow.show();
    ASSERT_NE(KXMaskingCtrl::getInstance(&maskedWindow), nullptr);

    BaseMainWindow *window = fixture.logIn();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(recorder.seen, QStringList{QStringLiteral("app_started")});
    EXPECT_TRUE(former->isHidden());
    EXPECT_EQ(KXMaskingCtrl::getInstance(nullptr), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] { return formerGuard.isNull(); }, 2000));
    WindowOperation *strip = window->findChild<WindowOperation *>();
    const int narrow = strip->width();

    // A later login: a new window, the first one goes.
    QPointer<BaseMainWindow> first(window);
    BaseMainWindow *second = fixture.logIn();
    EXPECT_NE(second, first.data());
    EXPECT_TRUE(testsupport::waitUntil([&] { return first.isNull(); }, 2000));
    EXPECT_EQ(recorder.seen.count(QStringLiteral("app_started")), 2);
    // The first window's entry must have left the table, or two would stand under this id.
    EXPECT_EQ(mainwindowstate::moduleViews().values(ModuleId::WindowButtons).size(), 1);

    fixture.enterRoom(GlobalEnum::ClassTypeOVN, GlobalEnum::LiveBegun);
    EXPECT_GT(second->findChild<WindowOperation *>()->width(), narrow); // the settings button in a room
}

TEST_F(AppMediator, ModuleViewsGoToTheWindowOnceThereIsOne)
{
    PlaceholderView *early = view(ModuleId::Chat);
    // The record lives on the stack, which is enough because the notification is handled before
    // send returns.
    ModuleViewInfo earlyRecord(early, ModuleId::Chat);
    MediatorFixture::send("add_moduleview", &earlyRecord); // no window yet: nothing happens
    EXPECT_EQ(early->parentWidget(), nullptr);
    EXPECT_EQ(tableCount(ModuleId::Chat), 0);

    BaseMainWindow *window = fixture.logIn();
    PlaceholderView *board = view(ModuleId::Courseware);
    ModuleViewInfo record(board, ModuleId::Courseware);
    MediatorFixture::send("add_moduleview", &record);
    EXPECT_EQ(board->parentWidget(), window);
    EXPECT_EQ(tableCount(ModuleId::Courseware), 1);
    // Removal undoes both halves of adding: the parent link and the table entry.
    MediatorFixture::send("remove_moduleview", &record);
    EXPECT_EQ(board->parentWidget(), nullptr);
    EXPECT_EQ(tableCount(ModuleId::Courseware), 0);

    MediatorFixture::send("add_moduleview", &record);
    // Clearing empties the table alone; the view remains a child of the window.
    MediatorFixture::send("clear_layout_views");
    EXPECT_TRUE(mainwindowstate::moduleViews().isEmpty());
    EXPECT_EQ(board->parentWidget(), window);
}

// The frame needs three things together: an open class, not yet begun, recorded from the window.
// The first case meets them and each other case breaks one, so a frame there points to the
// condition that is ignored.
TEST_F(AppMediator, EnteringTheRoom)
{
    const struct
    {
        const char *name;
        GlobalEnum::ClassType type;
        GlobalEnum::LiveStatus status;
        GlobalEnum::ClassRecordingMode mode;
        bool frame;
    } cases[] = {
        {"open class not begun: the frame", GlobalEnum::ClassTypeOpen, GlobalEnum::LiveNotBegun, GlobalEnum::RecordingWindow, true},
        {"open class begun: no frame", GlobalEnum::ClassTypeOpen, GlobalEnum::LiveBegun, GlobalEnum::RecordingWindow, false},
        {"open class in green screen: no frame", GlobalEnum::ClassTypeOpen, GlobalEnum::LiveNotBegun, GlobalEnum::RecordingGreenScreen, false},
        {"type 1 not begun: no frame", GlobalEnum::ClassTypeOVN, GlobalEnum::LiveNotBegun, GlobalEnum::RecordingWindow, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        data()->setClassRecordingMode(c.mode);
        BaseMainWindow *window = fixture.logIn(); // a window of its own for each case
        PlaceholderView *personal = view(ModuleId::PersonalPanel);
        PlaceholderView *schedule = view(ModuleId::SchedulePage);
        for (PlaceholderView *v : {personal, schedule}) {
            ModuleViewInfo record(v, v->moduleId());
            MediatorFixture::send("add_moduleview", &record);
        }
        // A module left running from before, to show that the entry clears it.
        data()->getFuncModulesStatus().updateStatus(FunctionModuleStatus::AnswerQuestion, true);
        testsupport::NotificationRecorder recorder(Sent);
        // Runs in the middle of enterRoom, at the moment "enter_liveroom" is delivered; checking
        // afterwards would not prove the order.
        recorder.whenSeen = [&](const QString &) {
            // The landing panels are gone and the modules cleared before the features come in.
            EXPECT_EQ(personal->parentWidget(), nullptr);
            EXPECT_TRUE(schedule->isHidden());
            EXPECT_TRUE(data()->getFuncModulesStatus().isAllNotInOpring());
        };
        fixture.enterRoom(c.type, c.status);
        // Taken off because the recorder also hears the "leave_liveroom" at the end of the case.
        recorder.whenSeen = nullptr;
        EXPECT_EQ(recorder.seen, QStringList{QStringLiteral("enter_liveroom")});
        for (int id = ModuleId::FrameFirst; id <= ModuleId::FrameLast; ++id) {
            const QList<kxmoduleview::IModuleView *> pieces = mainwindowstate::moduleViews().values(id);
            ASSERT_EQ(pieces.size(), c.frame ? 1 : 0) << "id " << id;
            if (!c.frame)
                continue;
            auto *piece = dynamic_cast<QWidget *>(pieces.first());
            EXPECT_EQ(piece->parentWidget(), window);
            // Odd ids are the horizontal pieces and even ones the vertical, 26 for one being
            // vertical.
            if (id % 2)
                EXPECT_NE(dynamic_cast<CRecordingFrame_Horizontal *>(piece), nullptr) << "id " << id;
            else
                EXPECT_NE(dynamic_cast<CRecordingFrame_Verticality *>(piece), nullptr) << "id " << id;
        }
        if (c.frame) {
            // Around the board of type 3 on this window.
            const QRect rec = data()->getRectScreenRecording();
            // Piece 26 is 4 wide and 100 high at the lower right. With a recording area of 800 by
            // 600 at the origin, right() is 799 and bottom() 599, so it sits at (795, 499).
            EXPECT_EQ(dynamic_cast<QWidget *>(mainwindowstate::moduleViews().value(26))->geometry(),
                      QRect(rec.right() - 4, rec.bottom() - 100, 4, 100));
        }
        MediatorFixture::send("leave_liveroom");
    }
}

// The table is emptied at once while the pieces themselves are deleted later, so the entries are
// checked directly and the widgets through guarded pointers, with a wait.
TEST_F(AppMediator, LeavingTheRoom)
{
    data()->setClassRecordingMode(GlobalEnum::RecordingWindow);
    fixture.logIn();
    fixture.enterRoom(GlobalEnum::ClassTypeOpen, GlobalEnum::LiveNotBegun);
    QList<QPointer<QWidget>> pieces;
    for (int id = ModuleId::FrameFirst; id <= ModuleId::FrameLast; ++id)
        pieces.append(dynamic_cast<QWidget *>(mainwindowstate::moduleViews().value(id)));
    data()->getFuncModulesStatus().updateStatus(FunctionModuleStatus::Timer, true);
    // Measured in the room, where the strip also has the settings button.
    const int wide = data()->m_pTopWidget->findChild<WindowOperation *>()->width();

    MediatorFixture::send("leave_liveroom");
    EXPECT_TRUE(data()->getFuncModulesStatus().isAllNotInOpring());
    for (int id = ModuleId::FrameFirst; id <= ModuleId::FrameLast; ++id)
        EXPECT_EQ(tableCount(id), 0) << id;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return std::all_of(pieces.begin(), pieces.end(), [](const QPointer<QWidget> &p) { return p.isNull(); });
    }, 2000));
    EXPECT_LT(data()->m_pTopWidget->findChild<WindowOperation *>()->width(), wide);
}

// Entering a class that has begun gives no frame; it comes with "class_frame_add" and goes with
// "class_frame_remove". Green-screen recording refuses it even when asked.
TEST_F(AppMediator, TheRecordingFrameComesAndGoesWithTheClass)
{
    data()->setClassRecordingMode(GlobalEnum::RecordingWindow);
    fixture.logIn();
    fixture.enterRoom(GlobalEnum::ClassTypeOpen, GlobalEnum::LiveBegun);
    EXPECT_EQ(tableCount(19), 0);
    MediatorFixture::send("class_frame_add"); // class over
    MediatorFixture::send("class_frame_add"); // twice: still one frame
    for (int id = ModuleId::FrameFirst; id <= ModuleId::FrameLast; ++id)
        EXPECT_EQ(tableCount(id), 1) << id;
    // Pieces of a replaced frame may still await deletion, so the count is polled until it settles
    // at four.
    EXPECT_TRUE(testsupport::waitUntil([] {
        return data()->m_pTopWidget->findChildren<CRecordingFrame_Horizontal *>().size() == 4;
    }, 2000));
    MediatorFixture::send("class_frame_remove"); // class begin
    EXPECT_EQ(tableCount(19), 0);

    data()->setClassRecordingMode(GlobalEnum::RecordingGreenScreen);
    MediatorFixture::send("class_frame_add");
    EXPECT_EQ(tableCount(19), 0);
}

TEST_F(AppMediator, TheClientsAddress)
{
    const struct
    {
        const char *address;
        quint32 number;
    } cases[] = {{"10.1.2.3", 167838211u}, {"fe80::1", 167838211u}, {"192.168.1.20", 3232235796u}, {"1.2.3", 3232235796u}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        QString address = QString::fromLatin1(c.address);
        MediatorFixture::send("comunication_ip", &address);
        EXPECT_EQ(data()->getLocalIp(), address);
        EXPECT_EQ(WireLink::client_IP, c.number);
    }
    // The number is static in WireLink and would carry over into later tests.
    WireLink::client_IP = 0;
}

// Eight dumps go in and six stay: dump-1 and dump-2, the first made and the first by name, are the
// ones removed.
TEST_F(AppMediator, TheEndUploadsTheLogsAndCleansTheCrashFolder)
{
    const QDir crash(reportlog::appFolder() + QStringLiteral("/crash"));
    QDir().mkpath(crash.path());
    for (int i = 1; i <= 8; ++i)
        QFile(crash.filePath(QStringLiteral("dump-%1.crash").arg(i))).open(QIODevice::WriteOnly);
    MediatorFixture::send("app_ended");
    EXPECT_EQ(crash.entryList({QStringLiteral("*.crash")}, QDir::Files),
              (QStringList{"dump-3.crash", "dump-4.crash", "dump-5.crash", "dump-6.crash", "dump-7.crash", "dump-8.crash"}));
}

// The signals are emitted directly, in place of clicks and key presses. The flag of doScreenShot
// arrives as the request's hideOtherWidgets, with upload off and an empty text both times.
TEST_F(AppMediator, TheWindowsButtonsAndKeys)
{
    BaseMainWindow *window = fixture.logIn();
    testsupport::NotificationRecorder recorder({QStringLiteral("open_setting")});
    testsupport::NotificationRecorder shots({QStringLiteral("do_screen_shot")}, screenShotText);
    emit window->doSetting();
    emit window->doScreenShot(true);
    emit window->doScreenShot(false);
    EXPECT_EQ(recorder.seen, QStringList{QStringLiteral("open_setting")});
    EXPECT_EQ(shots.seen, (QStringList{"do_screen_shot:1,0,''", "do_screen_shot:0,0,''"}));
}

// The question may open in a class that has begun, unless one of the five modules listed as
// blocking is running. RaceAnswer is the counter-example: a running module that does not block it.
TEST_F(AppMediator, ThePhoneticQuestion)
{
    using M = FunctionModuleStatus;
    const struct
    {
        GlobalEnum::LiveStatus status;
        int running; // 0: none
        bool sent;
    } cases[] = {
        {GlobalEnum::LiveBegun, 0, true},
        {GlobalEnum::LiveNotBegun, 0, false},
        {GlobalEnum::LiveBegun, M::OpenPhoneticQues, false},
        {GlobalEnum::LiveBegun, M::Lianmai, false},
        {GlobalEnum::LiveBegun, M::ReadingQuestion, false},
        {GlobalEnum::LiveBegun, M::PushingQuestion, false},
        {GlobalEnum::LiveBegun, M::PhoneticQuestion, false},
        {GlobalEnum::LiveBegun, M::RaceAnswer, true},
    };
    BaseMainWindow *window = fixture.logIn();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.running);
        data()->setLiveStatus(c.status);
        // Otherwise the module of the case before would still count as running.
        data()->getFuncModulesStatus().clearAllStatus();
        if (c.running)
            data()->getFuncModulesStatus().updateStatus(M::FuncModuleName(c.running), true);
        testsupport::NotificationRecorder recorder({QStringLiteral("phonetic_question")});
        emit window->doShowOpenPhoneticQues();
        EXPECT_EQ(recorder.seen.size(), c.sent ? 1 : 0);
    }
}

// Closing the window: the questions, answered from their own loops by a timer.
namespace {

struct Answer
{
    const char *question; // the content shown; null: no question may come
    const char *button;   // a caption; "" the close button; null: closed without a button
};

// doClose shows its question in a loop of its own and returns once that is answered, so the answer
// has to be arranged before the signal is emitted. What was asked is kept for the test, what was
// sent is returned.
class CloseFlow : public AppMediator
{
protected:
    // Enters a room of the live status as the user type, closes the window and answers.
    QStringList close(int userType, GlobalEnum::LiveStatus status, const Answer &answer)
    {
        BaseMainWindow *window = fixture.logIn();
        fixture.enterRoom(GlobalEnum::ClassTypeOVN, status);
        MediatorFixture::setUserType(userType);
        // Stays empty when no question comes, so an earlier case's texts cannot be mistaken for
        // this one's.
        asked.clear();
        if (answer.question) {
            apptest::whenShown("KXConfirmDialog", [this, answer](QWidget *dialog) {
                asked = apptest::labelTexts(dialog);
                // Tried in a fixed order and added after the label texts, so the captions found
                // are the last entries of the list.
                for (const char *caption : {"leave quit", "temp quit", "confirm", "cancel"}) {
                    if (apptest::button(dialog, QLatin1String(caption)))
                        asked.append(QLatin1String(caption));
                }
                // Closing the dialog itself is a separate way out, distinct from a click on its
                // close button.
                if (!answer.button) {
                    dialog->close();
                    return;
                }
                // For "" this finds the label without a caption, which is the close button.
                ClickableLabel *button = apptest::button(dialog, QLatin1String(answer.button));
                ASSERT_NE(button, nullptr) << answer.button;
                apptest::click(button);
            });
        }
        // Made after the login and the entry, whose own notifications would otherwise be in the
        // list.
        testsupport::NotificationRecorder recorder(Sent, [](void *body) { return statusText(body); });
        emit window->doClose();
        return recorder.seen;
    }
    // The ACTION records' action names since the mark.
    static QStringList actions(qint64 mark)
    {
        QStringList names;
        for (const QJsonObject &r : reportlog::since(mark, QStringLiteral("ACTION")))
            names.append(r.value(QStringLiteral("content")).toObject().value(QStringLiteral("actionname")).toString());
        return names;
    }

    QStringList asked;
};

} // namespace

// User type 3 is the teacher, asked whether the class is over; 2 is the assistant, asked about
// leaving. The close button counts as staying, but a dialog closed without a button counts as
// leaving: for the teacher that equals "temp quit", with no status change. Before the class nobody
// is asked and the room is left straight away.
TEST_F(CloseFlow, EveryAnswer)
{
    const char *classOver = "Are you sure class over?";
    const char *leaveRoom = "Are you sure to leave room?";
    const struct
    {
        const char *name;
        int userType;
        GlobalEnum::LiveStatus status;
        Answer answer;
        QStringList sent;
    } cases[] = {
        {"teacher ends the class", 3, GlobalEnum::LiveBegun, {classOver, "leave quit"},
         {"request_live_status_change:4", "leave_liveroom"}},
        {"teacher leaves for now", 3, GlobalEnum::LiveBegun, {classOver, "temp quit"}, {"leave_liveroom"}},
        {"teacher closes the question", 3, GlobalEnum::LiveBegun, {classOver, ""}, {}},
        {"teacher's question closed otherwise", 3, GlobalEnum::LiveBegun, {classOver, nullptr}, {"leave_liveroom"}},
        {"assistant confirms", 2, GlobalEnum::LiveBegun, {leaveRoom, "confirm"}, {"leave_liveroom"}},
        {"assistant cancels", 2, GlobalEnum::LiveBegun, {leaveRoom, "cancel"}, {}},
        {"assistant closes the question", 2, GlobalEnum::LiveBegun, {leaveRoom, ""}, {}},
        {"assistant's question closed otherwise", 2, GlobalEnum::LiveBegun, {leaveRoom, nullptr}, {"leave_liveroom"}},
        {"teacher before the class", 3, GlobalEnum::LiveNotBegun, {nullptr, nullptr}, {"leave_liveroom"}},
        {"assistant before the class", 2, GlobalEnum::LiveNotBegun, {nullptr, nullptr}, {"leave_liveroom"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because ending the class resets it.
        data()->setClassRecordingMode(GlobalEnum::RecordingWindow);
        const qint64 mark = reportlog::mark();
        const QStringList sent = close(c.userType, c.status, c.answer);
        EXPECT_EQ(sent, c.sent);
        if (c.answer.question) {
            EXPECT_TRUE(asked.contains(QLatin1String(c.answer.question))) << asked.join(QLatin1Char('|')).toStdString();
            const QStringList buttons = c.userType == 3 ? QStringList{"leave quit", "temp quit"} : QStringList{"confirm", "cancel"};
            // The last two entries are the captions, in the order they were tried.
            EXPECT_EQ(asked.mid(asked.size() - 2), buttons);
        }
        // Ending the class leaves the recording mode unchosen; leaving alone keeps it.
        EXPECT_EQ(data()->getClassRecordingMode(),
                  c.sent.contains(QStringLiteral("request_live_status_change:4")) ? GlobalEnum::RecordingNotChosen
                                                                                 : GlobalEnum::RecordingWindow);
        EXPECT_EQ(actions(mark).count(QStringLiteral("doclose BtnClicked ***************************Exit room!")),
                  c.sent.contains(QStringLiteral("leave_liveroom")) ? 1 : 0);
        MediatorFixture::send("leave_liveroom"); // out of the room for the next case
    }
}

// The teacher chooses to end the class, yet nothing is sent while a module is running; a notice
// names it instead.
TEST_F(CloseFlow, AnInteractionStillRunningKeepsTheTeacherInTheClass)
{
    // The module is marked here just to learn its display name, which the notice must contain;
    // entering the room clears the mark, so it is set again below.
    data()->getFuncModulesStatus().updateStatus(FunctionModuleStatus::AnswerQuestion, true);
    const QString name = data()->getFuncModulesStatus().getAllInOperatingModules().value(0);
    ASSERT_FALSE(name.isEmpty());
    BaseMainWindow *window = fixture.logIn();
    fixture.enterRoom(GlobalEnum::ClassTypeOVN, GlobalEnum::LiveBegun);
    data()->getFuncModulesStatus().updateStatus(FunctionModuleStatus::AnswerQuestion, true); // after the entry
    // Acts once, so it answers the question and leaves the notice, a dialog of the same class,
    // untouched.
    apptest::whenShown("KXConfirmDialog",
                       [](QWidget *dialog) { apptest::click(apptest::button(dialog, QStringLiteral("leave quit"))); });
    testsupport::NotificationRecorder recorder(Sent);
    emit window->doClose();
    EXPECT_TRUE(recorder.seen.isEmpty());
    // The notice stays open without waiting: one button, the module named.
    QWidget *notice = nullptr;
    // The notice does not block doClose, so it is looked for among the top-level widgets; the
    // visibility check skips a question that is already closed.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->inherits("KXConfirmDialog") && w->isVisible())
                notice = w;
        }
        return notice != nullptr;
    }, 5000));
    EXPECT_TRUE(apptest::labelTexts(notice).contains(name + QStringLiteral(" action not finish, please finish it first")));
    EXPECT_NE(apptest::button(notice, QStringLiteral("confirm")), nullptr);
    EXPECT_EQ(apptest::button(notice, QStringLiteral("cancel")), nullptr);
    QPointer<QWidget> guard(notice);
    apptest::click(apptest::button(notice, QStringLiteral("confirm")));
    EXPECT_TRUE(testsupport::waitUntil([&] { return guard.isNull(); }, 2000)); // it deletes itself
}

// The action leaves the room from inside the question's loop and then closes the dialog, an answer
// that otherwise means leaving. The one recorded "leave_liveroom" must be the one sent here; a
// second would mean the mediator acted on an answer about a room already left.
TEST_F(CloseFlow, ARoomLeftWhileTheQuestionIsOpenIsNotLeftAgain)
{
    BaseMainWindow *window = fixture.logIn();
    fixture.enterRoom(GlobalEnum::ClassTypeOVN, GlobalEnum::LiveBegun);
    apptest::whenShown("KXConfirmDialog", [](QWidget *dialog) {
        MediatorFixture::send("leave_liveroom"); // the reconnecting tip's button, say
        dialog->close();                         // which would leave
    });
    testsupport::NotificationRecorder recorder(Sent);
    emit window->doClose();
    EXPECT_EQ(recorder.seen, QStringList{QStringLiteral("leave_liveroom")});
}

// With no room entered, closing sends "app_ended" and quits.
TEST_F(CloseFlow, OutsideARoomTheProgramEnds)
{
    BaseMainWindow *window = fixture.logIn();
    testsupport::NotificationRecorder recorder(Sent);
    const qint64 mark = reportlog::mark();
    // The quit ends the program's own loop.
    QTimer::singleShot(0, window, [window] { emit window->doClose(); });
    // If the quit fails to come, the loop is ended with code 1 and a failure, so the test does not
    // wait forever.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] {
        ADD_FAILURE() << "the loop did not end";
        QCoreApplication::exit(1);
    });
    deadline.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(recorder.seen, QStringList{QStringLiteral("app_ended")});
    EXPECT_EQ(actions(mark), QStringList{QStringLiteral("doclose BtnClicked ***************************Exit APP")});
}

// With the service: the tip's "leave room" leaves through the mediator, which closes the tip and
// tells the server.
using MediatorInRoom = RoomTest;

// The steps run through the link itself: joined, entered, then cut off by the service. The tip's
// button must lead to "leave_liveroom", after which the tip is gone, the link counts as out of the
// room and the window is back to its narrow strip. The fixture is a local, so the mediator is gone
// before TearDown takes the link off.
TEST_F(MediatorInRoom, TheTipsLeaveRoomLeavesTheRoomThroughTheMediator)
{
    MediatorFixture fixture;
    BaseMainWindow *window = fixture.logIn();
    ASSERT_TRUE(joinAsTeacher());
    fixture.enterRoom(GlobalEnum::ClassTypeOVN, GlobalEnum::LiveBegun);
    WindowOperation *strip = window->findChild<WindowOperation *>();
    const int wide = strip->width();
    // Done before the drop, so that the client cannot reconnect and make the tip go away before it
    // is answered.
    control(QStringLiteral("listen"), {{QStringLiteral("on"), false}});
    QPointer<QWidget> tip;
    // Prepared before the drop, because the tip appears while the test waits below.
    apptest::whenShown("KXConfirmDialog", [&](QWidget *dialog) {
        tip = dialog;
        apptest::click(apptest::button(dialog, QStringLiteral("leave room")));
    });
    testsupport::NotificationRecorder recorder({QStringLiteral("lost_connect_in_room"), QStringLiteral("leave_liveroom")});
    control(QStringLiteral("drop"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.seen.contains(QStringLiteral("leave_liveroom")); }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return tip.isNull(); }, 2000));
    EXPECT_TRUE(link->isLeaveRoom());
    EXPECT_LT(strip->width(), wide); // the mediator's leaving ran: out of the room
}
