// The personal panel and the user badge: choosing the person (index, saved guid, fall-backs),
// the same person twice, the switch button, the menu and the pop-up, the cloud-disk button, the
// menu's signals, the badge's layouts and eliding, and the avatars from the classroom service.
#include "avatarfiles.h"
#include "changeaccountwidget.h"
#include "landingtestsupport.h"
#include "loginservice.h"
#include "logintestsupport.h"
#include "personalinfowidget.h"
#include "settingbgwidget.h"
#include "studenticonwidget.h"
#include "usericon.h"

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <corekit/systemutils.h>

#include <mirrow/mirrow.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <wirelink/joinroominfo.h>

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Person = ChangeAccountWidget::PersonInfo;

Person person(int uid, const QString &name, const QString &avatar = QString())
{
    Person p;
    p.uid = uid;
    p.name = name;
    p.avatar = avatar;
    return p;
}

// The index and the uid run in step: index 0 is 2001, 1 is 2002 and 2 is 2003. The tables and
// clicks below rely on this order.
const QVector<Person> Three{person(2001, QStringLiteral("Chen Yu")), person(2002, QStringLiteral("Wang Fang")),
                            person(2003, QStringLiteral("Li Hao"))};

// Returns -100 when no guid is saved, the same mark the table of choices uses for "none saved". It
// differs from -1, which stands for nobody being chosen.
int savedGuid()
{
    return QSettings(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat)
        .value(QStringLiteral("/CurrentPerson/guid"), -100)
        .toInt();
}

// The temporary QSettings is destroyed at the end of the statement and writes its changes out
// then. The key has to stay the one savedGuid() reads.
void saveGuid(int uid)
{
    QSettings(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat).setValue(QStringLiteral("/CurrentPerson/guid"), uid);
}

QString avatarAddress(int uid)
{
    return loginservice::service().httpsUrl(QStringLiteral("/avatar/%1.png").arg(uid));
}

// Counts the requests the service has logged for one picture. Take the since value from nextSeq()
// before the action under test, or downloads of earlier tests are counted too.
int avatarRequests(int uid, int since)
{
    return loginservice::service()
        .events({{QStringLiteral("event"), QStringLiteral("https_request")},
                 {QStringLiteral("path"), QStringLiteral("/avatar/%1.png").arg(uid)}},
                since)
        .size();
}

// The user type, the client type and the saved person live in process-wide objects and a settings
// file, not in the panel. The fixture therefore resets them on both sides of a test, so that the
// outcome does not depend on which test ran before.
class PersonalPanel : public ::testing::Test
{
protected:
    // The starting point is a teacher (user type 3) on client type 2, a pair for which the
    // cloud-disk button stays hidden. Tests that need something else set it themselves before they
    // create a panel.
    void SetUp() override
    {
        ASSERT_NE(loginservice::service().httpsPort(), 0); // the "ca" folder before the first download
        logintest::forgetSavedInfo();
        setUserType(3);
        DataSingleton::Instance()->setClientType(2);
    }
    void TearDown() override
    {
        logintest::forgetSavedInfo();
        DataSingleton::Instance()->setClientType(2);
        setUserType(0);
    }
    // Writes straight into the shared join data, so panels that already exist get no notice of the
    // change.
    static void setUserType(int type) { Mirrow::getInstance()->m_pJoinRoomInfo->user_type = type; }
};

} // namespace

TEST_F(PersonalPanel, ChoosesThePersonByIndexThenTheSavedGuidThenTheFirst)
{
    // QSignalSpy can record the argument of personChanged only if its type is registered, and the
    // test reads that argument back as a Person.
    qRegisterMetaType<ChangeAccountWidget::PersonInfo>();
    const struct
    {
        const char *name;
        QVector<Person> persons;
        int index;
        int saved; // -100: none saved
        int chosen; // -1: nobody
    } cases[] = {
        {"the index", Three, 1, 2003, 2002},
        {"index -1 takes the saved guid", Three, -1, 2003, 2003},
        {"an index past the end takes the saved guid", Three, 3, 2001, 2001},
        {"a saved guid of nobody falls back to the first", Three, -1, 4711, 2001},
        {"nothing saved: the first", Three, -1, -100, 2001},
        {"an empty list chooses nobody", {}, -1, 2002, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each choice saves its guid, so without this the row "nothing saved" would find the 2001
        // left by the row before it.
        logintest::forgetSavedInfo();
        if (c.saved != -100)
            saveGuid(c.saved);
        PersonalInfoWidget panel(nullptr);
        // The signal comes during setPersonInfos(), so the spy has to be in place before that
        // call.
        QSignalSpy changed(&panel, &PersonalInfoWidget::personChanged);
        panel.setPersonInfos(c.persons, c.index);
        EXPECT_EQ(panel.currentPerson().uid, c.chosen);
        // An assertion that stops the test, because first() below must not be called on an empty
        // list. An empty person list emits nothing, although a guid of 2002 is saved.
        ASSERT_EQ(changed.count(), c.chosen == -1 ? 0 : 1);
        if (c.chosen != -1) {
            EXPECT_EQ(changed.first().first().value<Person>().uid, c.chosen);
            // The chosen person replaces the saved one: in the first row index 1 wins over the
            // saved 2003, and 2002 is in the file afterwards.
            EXPECT_EQ(savedGuid(), c.chosen);
            EXPECT_EQ(panel.nameButton()->getNormalText(), panel.currentPerson().name);
        }
        // The list's entries, one a person, each in the list's order.
        ASSERT_EQ(panel.changeAccountPopup()->entries().size(), c.persons.size());
        for (int i = 0; i < c.persons.size(); ++i) {
            EXPECT_EQ(panel.changeAccountPopup()->entries().at(i)->name(), c.persons.at(i).name);
            // The entries are 45 apart and begin one step down, so entry 0 is at y 45 and entry 2
            // at y 135.
            EXPECT_EQ(panel.changeAccountPopup()->entries().at(i)->pos(), QPoint(0, 45 * i + 45));
        }
    }
}

// Choosing the current person again must neither emit personChanged nor write the settings, by
// either way in: onChangePerson() or setPersonInfos(). The foreign guid 777 serves as a marker,
// since a needless save would put 2001 over it.
TEST_F(PersonalPanel, TheSamePersonAgainChangesNothing)
{
    widgetprobe::Window window(QSize(400, 820));
    PersonalInfoWidget panel(&window);
    panel.setPersonInfos(Three, 0);
    saveGuid(777); // written by somebody else since
    // Created after the first choice, so that the signal for 2001 is not in the count.
    QSignalSpy changed(&panel, &PersonalInfoWidget::personChanged);
    panel.onChangePerson(Three.at(0));
    panel.setPersonInfos(Three, 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(savedGuid(), 777);

    // A choice from the list: the pop-up hides and the panel follows.
    panel.show();
    panel.changeAccountPopup()->show();
    // Entry 2 is Li Hao, uid 2003. The click goes through the real entry, which covers the whole
    // way from the list to the panel, the signal and the saved guid.
    widgetprobe::click(panel.changeAccountPopup()->entries().at(2), QPoint(60, 20));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(panel.currentPerson().uid, 2003);
    EXPECT_FALSE(panel.changeAccountPopup()->isVisible());
    EXPECT_EQ(savedGuid(), 2003);
}

TEST_F(PersonalPanel, TheSwitchButtonOnlyForMoreThanOnePerson)
{
    widgetprobe::Window window(QSize(400, 820));
    PersonalInfoWidget panel(&window);
    // isVisible() is true only when the parents are visible too, so the panel has to be shown
    // before the button can be judged.
    panel.show();
    panel.setPersonInfos({Three.at(0)}, -1);
    EXPECT_FALSE(panel.changeAccountButton()->isVisible());
    panel.setPersonInfos(Three, -1);
    EXPECT_TRUE(panel.changeAccountButton()->isVisible());
    // Going from three persons to none must hide the button again, so the visibility has to be
    // worked out on each new list and not just switched on.
    panel.setPersonInfos({}, -1);
    EXPECT_FALSE(panel.changeAccountButton()->isVisible());
}

// Each of the two buttons toggles its own widget and closes the other one. The sequence opens the
// menu, changes to the pop-up, changes back, and then closes each by a second click on its own
// button.
TEST_F(PersonalPanel, TheMenuAndThePopupAreNeverOpenTogether)
{
    widgetprobe::Window window(QSize(400, 820));
    PersonalInfoWidget panel(&window);
    // The positions checked below all follow from this area of 200 by 800.
    panel.setViewGeometry(0, 0, 200, 800);
    panel.show();
    panel.setPersonInfos(Three, 1);
    SettingBGWidget *menu = panel.settingMenu();
    ChangeAccountWidget *popup = panel.changeAccountPopup();
    const QPoint middle(10, 10);

    widgetprobe::click(panel.settingButton(), middle);
    EXPECT_TRUE(menu->isVisible());
    // That is (32, 573), as the integer division rounds 32.5 down. The menu's height of 142 takes
    // it to 715, which leaves a gap of 5 above the button's top edge at 720.
    EXPECT_EQ(menu->pos(), QPoint((200 - 135) / 2, 800 - 80 - 142 - 5)); // just above the button
    widgetprobe::click(panel.changeAccountButton(), middle);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(popup->pos(), QPoint(13, 105));
    widgetprobe::click(panel.settingButton(), middle);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(popup->isVisible());
    widgetprobe::click(panel.settingButton(), middle);
    EXPECT_FALSE(menu->isVisible());
    // Two clicks in a row: the first opens the pop-up, the second closes it.
    widgetprobe::click(panel.changeAccountButton(), middle);
    widgetprobe::click(panel.changeAccountButton(), middle);
    EXPECT_FALSE(popup->isVisible());

    // The placement: the settings button 80 above the bottom, the temporary classroom 170.
    EXPECT_EQ(panel.settingButton()->geometry(), QRect(50, 720, 100, 30));
    // Both buttons are centred in the width of 200: (200 - 100) / 2 is 50 and (200 - 90) / 2 is
    // 55. This one starts at 800 - 170 = 630 and ends at 720, exactly where the settings button
    // begins.
    EXPECT_EQ(panel.momentClassButton()->geometry(), QRect(55, 630, 90, 90));
}

TEST_F(PersonalPanel, EachMenuEntryAndButtonHasItsSignal)
{
    widgetprobe::Window window(QSize(400, 820));
    PersonalInfoWidget panel(&window);
    panel.setViewGeometry(0, 0, 200, 800);
    panel.show();
    QSignalSpy update(&panel, &PersonalInfoWidget::doUpdate);
    QSignalSpy check(&panel, &PersonalInfoWidget::doSystemChecking);
    QSignalSpy upload(&panel, &PersonalInfoWidget::uploadPlaybacks);
    QSignalSpy signOut(&panel, &PersonalInfoWidget::logOutToLoginForm);
    QSignalSpy moment(&panel, &PersonalInfoWidget::EnterMomentRoom);
    // The order is that of the menu's entries, as the loop uses the same number for the entry and
    // its spy. The temporary classroom is left out because it has a button of its own.
    QSignalSpy *spies[] = {&update, &check, &upload, &signOut};
    for (int which = 0; which < 4; ++which) {
        SCOPED_TRACE(which);
        widgetprobe::click(panel.settingButton(), QPoint(10, 10));
        // The settings button toggles, so an open menu here also shows that the entry clicked in
        // the round before had closed it.
        ASSERT_TRUE(panel.settingMenu()->isVisible());
        widgetprobe::click(panel.settingMenu()->entry(which), QPoint(60, 15));
        // The counts add up over the rounds: after entry 1, update and check stand at 1 while
        // upload and signOut are still at 0. This catches an entry that sends a neighbour's signal
        // as well as one that sends two.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(spies[i]->count(), i <= which ? 1 : 0);
    }
    // Numbers just outside 0 to 3 on both sides must be ignored, so the four counts stay at 1.
    panel.onOptionClik(4);
    panel.onOptionClik(-1);
    for (QSignalSpy *spy : spies)
        EXPECT_EQ(spy->count(), 1);
    widgetprobe::click(panel.momentClassButton(), QPoint(45, 45));
    EXPECT_EQ(moment.count(), 1);
}

// Both conditions must hold, user type 3 and client type 3; the other rows each miss one of them
// or, like {2, 3}, come from another user type on the right client.
TEST_F(PersonalPanel, TheCloudDiskButtonOnlyForATeacherOfTheRecordingClient)
{
    const struct
    {
        int userType;
        int clientType;
        bool visible;
    } cases[] = {{3, 3, true}, {3, 2, false}, {2, 3, false}, {1, 3, false}, {3, 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "user type " << c.userType << ", client type " << c.clientType);
        // Both types are set before the panel is created, and each row gets a panel of its own, so
        // the layout is worked out from this row's values.
        setUserType(c.userType);
        DataSingleton::Instance()->setClientType(c.clientType);
        widgetprobe::Window window(QSize(400, 820));
        PersonalInfoWidget panel(&window);
        panel.show();
        EXPECT_EQ(panel.cloudDiskButton()->isVisible(), c.visible);
        // The name's height follows the user type alone: a teacher's name is at 30 even when the
        // cloud-disk button is hidden, as in {3, 2}; other users have it at 45.
        EXPECT_EQ(panel.nameButton()->pos(), QPoint(105, c.userType == 3 ? 30 : 45));
        QSignalSpy open(&panel, &PersonalInfoWidget::openCloudDisk);
        if (c.visible) {
            widgetprobe::click(panel.cloudDiskButton(), QPoint(30, 10));
            EXPECT_EQ(open.count(), 1);
        }
    }
}

// Painting is what starts the panel's own download, so the test repaints often and counts the
// requests at the service. It has two parts: a change of person in the middle of a download, and a
// download that fails.
TEST_F(PersonalPanel, TheAvatarIsFetchedOnceAndSavedUnderTheIdItWasAskedFor)
{
    // With the old files gone, a file that exists later can only come from a download made during
    // this test.
    for (int uid : {1001, 2001, 2002, 999})
        QFile::remove(avatarfiles::pathOf(uid));
    const int since = loginservice::service().nextSeq();
    widgetprobe::Window window(QSize(400, 820));
    PersonalInfoWidget panel(&window);
    panel.setViewGeometry(0, 0, 200, 800);
    panel.show();

    // 2001's download is under way when 2002 becomes the person: it still lands in 2001's file.
    panel.setPersonInfos({person(2001, QStringLiteral("Chen Yu"), avatarAddress(2001)),
                          person(2002, QStringLiteral("Wang Fang"), avatarAddress(2002))},
                         0);
    // repaint() paints at once, unlike update(), so 2001's picture has been asked for before the
    // next line changes the person.
    panel.repaint();
    panel.onChangePerson(person(2002, QStringLiteral("Wang Fang"), avatarAddress(2002)));
    for (int i = 0; i < 5; ++i)
        panel.repaint(); // no new download on every paint
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return QFile::exists(avatarfiles::pathOf(2001)) && QFile::exists(avatarfiles::pathOf(2002)); }, 20000));
    // One download by the list's entry, and the panel's when it painted before the entry saved (the
    // panel's may also still be on its way): never one a paint.
    EXPECT_GE(avatarRequests(2001, since), 1);
    EXPECT_LE(avatarRequests(2001, since), 2);
    EXPECT_LE(avatarRequests(2002, since), 2);
    // Equal pictures would mean that one reply had been saved under both ids, which is what
    // happens if the file is named after the current person when the reply arrives.
    EXPECT_NE(QImage(avatarfiles::pathOf(2001)), QImage(avatarfiles::pathOf(2002)));
    // A condition that is never true makes this a plain pause, so its result is ignored.
    testsupport::waitUntil([] { return false; }, 100);
    landingtest::saveScreenshot(QStringLiteral("landing-personal-panel"), &panel);

    // A download that fails saves nothing and is not asked for again by painting.
    const int later = loginservice::service().nextSeq();
    // 999 is not in the list given to the panel, so no list entry asks for this picture too. That
    // is why exactly one request can be expected below, where up to two were allowed above.
    panel.onChangePerson(person(999, QStringLiteral("Nobody"), avatarAddress(999)));
    for (int i = 0; i < 5; ++i) {
        panel.repaint();
        // The pause gives the failure time to arrive between paints; without it, the five paints
        // could all fall into the first request and would not show a repeat after the failure.
        testsupport::waitUntil([] { return false; }, 100);
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return avatarRequests(999, later) >= 1; }, 20000));
    // The wait above ends with the first request, so this leaves room for a second one to show up
    // before the count is checked.
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_EQ(avatarRequests(999, later), 1);
    EXPECT_FALSE(QFile::exists(avatarfiles::pathOf(999)));
}

TEST_F(PersonalPanel, ListEntriesFetchTheirPictures)
{
    QFile::remove(avatarfiles::pathOf(1001));
    // The entry is never shown or painted here, so the download has to start from its
    // construction, unlike the panel's, which starts with a paint.
    StudentIconWidget entry(nullptr, avatarAddress(1001), QStringLiteral("Lin Wei"), 1001);
    EXPECT_EQ(entry.avatarFile(), avatarfiles::pathOf(1001));
    EXPECT_TRUE(testsupport::waitUntil([] { return QFile::exists(avatarfiles::pathOf(1001)); }, 20000));
    StudentIconWidget without(nullptr, QString(), QStringLiteral("No picture"), 1001);
    EXPECT_EQ(without.avatarFile(), entry.avatarFile()); // one file a person id
}

// One badge goes through all the layouts in turn, so each row also checks that the icon or text of
// the row before is hidden again.
TEST_F(PersonalPanel, TheBadgeLaysOutByUserAndClassType)
{
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    room->nickname = QStringLiteral("Lin Wei");
    room->avatar_url.clear();
    widgetprobe::Window window(QSize(400, 200), QColor(0x1a, 0x5f, 0x86));
    UserIcon *badge = UserIcon::getInstance(&window);
    // Later calls return the existing badge whatever parent they pass.
    EXPECT_EQ(UserIcon::getInstance(nullptr), badge);
    badge->show();
    EXPECT_EQ(badge->size(), QSize(200, 70));
    // User type 1 gets the shell and type 2 the rank text. Type 3 gets the rank only in an OVS
    // class; otherwise the name stands alone and moves down from 10 to 23.
    const struct
    {
        int userType;
        GlobalEnum::ClassType classType;
        QPoint name;
        bool shell;
        bool rank;
    } cases[] = {
        {1, GlobalEnum::ClassTypeOVN, {100, 10}, true, false},
        {2, GlobalEnum::ClassTypeOVN, {100, 10}, false, true},
        {3, GlobalEnum::ClassTypeOVS, {100, 10}, false, true},
        {3, GlobalEnum::ClassTypeOVN, {100, 23}, false, false},
        {3, GlobalEnum::ClassTypeOpen, {100, 23}, false, false},
    };
    gallery::Sheet sheet(QStringLiteral("User badge"), 760);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "user type " << c.userType << ", class type " << int(c.classType));
        setUserType(c.userType);
        // The class type has to be in place before the badge's setUserType(), which does the
        // layout and needs both types.
        DataSingleton::Instance()->setClassType(c.classType);
        badge->setUserType(c.userType);
        EXPECT_EQ(badge->nameLabel()->pos(), c.name);
        EXPECT_EQ(badge->shellIcon()->isVisible(), c.shell);
        EXPECT_EQ(badge->rankText()->isVisible(), c.rank);
        if (c.shell) {
            EXPECT_EQ(badge->shellIcon()->pos(), QPoint(100, 40));
        }
        if (c.rank) {
            EXPECT_EQ(badge->rankText()->pos(), QPoint(100, 39));
        }
        sheet.add(QStringLiteral("user %1, class %2").arg(c.userType).arg(int(c.classType)), badge->grab());
    }
    // Another type leaves everything where it was.
    badge->setUserType(7);
    EXPECT_EQ(badge->nameLabel()->pos(), QPoint(100, 23));

    // A long nickname ends in an ellipsis within 90 pixels.
    room->nickname = QStringLiteral("Maximilian Alexander Bartholomew");
    // The call with the type also takes the nickname over from the join data, so it has to follow
    // the change of name.
    badge->setUserType(3);
    const QString shown = badge->nameLabel()->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Measured with the label's own font, as another font would give other widths. The limit of 90
    // includes the ellipsis.
    EXPECT_LE(QFontMetrics(badge->nameLabel()->font()).horizontalAdvance(shown), 90);
    sheet.add(QStringLiteral("a long nickname"), badge->grab());
    gallery::save(QStringLiteral("landing-user-badge"), sheet.finish());

    // The avatar from the service; before it, the default one inside the mask.
    EXPECT_FALSE(badge->hasAvatar());
    badge->loadAvatar(avatarAddress(1001));
    // loadAvatar() returns before the picture is there, so the badge has to be polled until it has
    // one.
    EXPECT_TRUE(testsupport::waitUntil([&] { return badge->hasAvatar(); }, 20000));
    badge->setCount(12);
    EXPECT_EQ(badge->countText(), QStringLiteral("12"));
    // Deleted while the window still exists: a deleted child leaves its parent's list, so the
    // window does not delete it a second time.
    delete badge;
    // The fixture resets the user and client types but not the class type, so this test puts it
    // back itself.
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVN);
}
