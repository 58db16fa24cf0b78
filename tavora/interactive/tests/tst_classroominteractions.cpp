// The interactions menu in the program's main window, in each class type: the application, the
// courseware and the interactions' commands on the facade, the teacher joined to the classroom
// service; every entry of the menu, clicked through the courseware mediator's tool bar, reaches
// the interaction controller (its NOTICE record) or, for the reward, the notice and
// co-streaming, the feature that owns it.
#include "applicatinmediator.h"

#include <interactive/interactivecommand.h>
#include <interactive/interactivewidget.h>
#include <ppt/pptcommand.h>
#include <whiteboard/cbasetoolbar.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <testsupport/classroomservice.h>
#include <testsupport/notificationrecorder.h>
#include <testsupport/reportlog.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <mirrow/mirrow.h>
#include <pulsekit/facade.h>
#include <pulsekit/imediator.h>
#include <pulsekit/iproxy.h>
#include <wirelink/wirelink.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// What the menu's entries send, whoever observes them.
const QStringList kMenuChoices{"countdownsettingdlgclicked", "abcdsettingdlgclicked", "answersettingdlgclicked",
                               "evreryontrewardsenddlgclicked", "publish_notification", "lucky_draw_dlgshow",
                               "readingQuestionReleaseDlgShow", "phonetic_question", "lian_mai_btn_clicked"};

// For ClassTypeOVN the first list has five names and the second three: the menu sends
// evreryontrewardsenddlgclicked and publish_notification too, but neither may show up in the
// controller's records. Each name in the second list also stands in the first.
struct ClassCase
{
    GlobalEnum::ClassType type;
    QStringList sent;       // one a menu entry
    QStringList controller; // those the interaction controller takes
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClassCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ClassCase &c, std::ostream *os)
{
    *os << "class type " << int(c.type);
}

// Takes its list by value, so the caller's copy keeps its order. Sorting both sides makes a
// comparison ignore order but not repeats: a name sent twice still makes the lists differ.
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

class ClassroomInteractions : public ::testing::TestWithParam<ClassCase>
{
protected:
    void SetUp() override
    {
        QString error;
        // When this gives no link, the assertion below ends SetUp and the test body is skipped,
        // but TearDown still runs, with application still null.
        link = roomclient::startJoined(service, {QStringLiteral("--ca-dir"), reportlog::appFolder() + QStringLiteral("/ca")},
                                       QStringLiteral("1001"), &error);
        ASSERT_TRUE(link) << error.toStdString();

        // As start-up registers them: the application, the courseware, then the interactions.
        application = std::make_unique<ApplicatinMediator>();
        // The facade gets a plain pointer while the fixture keeps ownership, so the mediator must
        // be removed from the facade before it is destroyed.
        Facade::getInstance()->registerMediator(application.get());
        PPTCommand().excute(nullptr);
        InteractiveCommand().excute(nullptr);
        // Sent only after the three registrations, and the window is expected as soon as the call
        // returns: the next line checks it without waiting.
        Facade::getInstance()->sendNotification(QStringLiteral("login_success"), nullptr);
        ASSERT_NE(DataSingleton::Instance()->m_pTopWidget, nullptr) << "the main window";
    }

    void TearDown() override
    {
        Facade *facade = Facade::getInstance();
        // Goes out while the mediators are still registered, so they can handle it before they are
        // taken down.
        facade->sendNotification(QStringLiteral("leave_liveroom"), nullptr);
        for (const auto &[mediatorName, proxyName] :
             {std::pair{"InteractiveMediator", "InteractiveProxy"}, std::pair{"PPTMediator", "PPTProxy"}}) {
            // Both pointers are fetched before the removals, because the facade finds them by name
            // and the test has to delete the objects itself. If SetUp stopped early and these are
            // null, the deletes do nothing.
            IMediator *mediator = facade->retrieveMediator(QString::fromLatin1(mediatorName));
            IProxy *proxy = facade->retrieveProxy(QString::fromLatin1(proxyName));
            facade->removeMediator(QString::fromLatin1(mediatorName));
            facade->removeProxy(QString::fromLatin1(proxyName));
            delete mediator;
            delete proxy;
        }
        if (application)
            facade->removeMediator(application->getMediatorName());
        application.reset();
        // The application mediator never deletes its window: the program ends with it.
        delete DataSingleton::Instance()->m_pTopWidget;
        // The singleton outlives this test, so a stale pointer would satisfy the window check in
        // the next SetUp and be deleted a second time.
        DataSingleton::Instance()->m_pTopWidget = nullptr;
        // The condition is never true, so the wait runs to its limit.
        testsupport::waitUntil([] { return false; }, 50); // deferred deletions
        roomclient::takeOff(link, service);
    }

    // The teacher enters the room of that class type in a begun class: "get_class_info", after
    // which the application mediator sends "enter_liveroom" and the features build their views.
    CBaseToolBar *enter(GlobalEnum::ClassType type)
    {
        DataSingleton *state = DataSingleton::Instance();
        // The state is set before the notification goes out, so that its handlers already find
        // this class type.
        state->setClassType(type);
        state->setLiveStatus(GlobalEnum::LiveBegun);
        state->setBoardStatus(DataSingleton::BoardCourseware);
        Facade::getInstance()->sendNotification(QStringLiteral("get_class_info"), nullptr);
        CBaseToolBar *bar = nullptr;
        // Each poll searches again and stores the result in bar. After a timeout bar holds what
        // the last poll found, possibly null, so the caller must check it.
        testsupport::waitUntil([&] {
            bar = state->m_pTopWidget->findChild<CBaseToolBar *>();
            return bar && bar->isVisible();
        }, 10000);
        // An ASSERT macro cannot stand here, since it returns without a value and this method
        // returns a pointer.
        EXPECT_TRUE(roomclient::drain(link, service));
        return bar;
    }

    ClassroomService service;
    WireLink *link = nullptr;
    std::unique_ptr<ApplicatinMediator> application;
};

} // namespace

TEST_P(ClassroomInteractions, EveryMenuEntryReachesItsFeature)
{
    const ClassCase c = GetParam();
    CBaseToolBar *bar = enter(c.type);
    ASSERT_NE(bar, nullptr) << "the tool bar in the main window";
    auto *button = bar->findChild<ClickableLabel *>(QStringLiteral("m_pInteractiveBtn"));
    ASSERT_NE(button, nullptr);
    QWidget *main = DataSingleton::Instance()->m_pTopWidget;

    // Created after the room is entered, so only what the clicks send is counted.
    testsupport::NotificationRecorder sent(kMenuChoices);
    const qint64 mark = reportlog::mark();
    widgetprobe::click(button, button->rect().center());
    auto *menu = main->findChild<InteractiveWidget *>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    const QList<ClickableLabel *> entries = menu->findChildren<ClickableLabel *>();
    // Every ClickableLabel under the menu counts as an entry, so the expected list must have one
    // name for each.
    ASSERT_EQ(entries.size(), c.sent.size());
    for (ClickableLabel *entry : entries) {
        // The menu may close after a click. The labels were collected once, so this relies on the
        // same menu being shown again.
        if (!menu->isVisible())
            widgetprobe::click(button, button->rect().center());
        ASSERT_TRUE(menu->isVisible());
        // Waiting for the count to grow needs no knowledge of which entry was clicked; the
        // comparison after the loop finds wrong or surplus names.
        const int before = sent.seen.size();
        widgetprobe::click(entry, entry->rect().center());
        EXPECT_TRUE(testsupport::waitUntil([&] { return sent.seen.size() > before; }, 5000)) << "an entry sent nothing";
    }
    EXPECT_EQ(sorted(sent.seen), sorted(c.sent));

    QStringList reached;
    // The records are not filtered by menu name, so any other notification the controller handled
    // since the mark would fail the comparison.
    for (const QJsonObject &record : reportlog::withFunction(reportlog::since(mark, QStringLiteral("NOTIFY")),
                                                             QStringLiteral("InteractiveMediator::handleNotification")))
        reached << record.value("content").toObject().value("noticename").toString();
    EXPECT_EQ(sorted(reached), sorted(c.controller)) << "each once, at the interaction controller";
}

// A new menu entry needs its name in the sent list of each class type that shows it, and in
// kMenuChoices, which the recorder is given.
INSTANTIATE_TEST_SUITE_P(
    ClassTypes, ClassroomInteractions,
    ::testing::Values(
        ClassCase{GlobalEnum::ClassTypeOVN,
                  {"countdownsettingdlgclicked", "abcdsettingdlgclicked", "answersettingdlgclicked",
                   "evreryontrewardsenddlgclicked", "publish_notification"},
                  {"countdownsettingdlgclicked", "abcdsettingdlgclicked", "answersettingdlgclicked"}},
        ClassCase{GlobalEnum::ClassTypeOVS,
                  {"countdownsettingdlgclicked", "abcdsettingdlgclicked", "answersettingdlgclicked",
                   "evreryontrewardsenddlgclicked"},
                  {"countdownsettingdlgclicked", "abcdsettingdlgclicked", "answersettingdlgclicked"}},
        ClassCase{GlobalEnum::ClassTypeOpen,
                  {"countdownsettingdlgclicked", "abcdsettingdlgclicked", "answersettingdlgclicked",
                   "evreryontrewardsenddlgclicked", "publish_notification", "lucky_draw_dlgshow",
                   "readingQuestionReleaseDlgShow", "phonetic_question", "lian_mai_btn_clicked"},
                  {"countdownsettingdlgclicked", "abcdsettingdlgclicked", "answersettingdlgclicked",
                   "lucky_draw_dlgshow", "readingQuestionReleaseDlgShow", "phonetic_question"}}));
