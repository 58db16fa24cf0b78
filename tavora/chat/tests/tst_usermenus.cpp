// The per-user menus under real clicks: the layouts by class type, role, device and the student's
// states, enabling before the class begins, what each button says, and focus loss.
#include "useroperation.h"
#include "useroperation_open.h"
#include "useroperation_six.h"
#include "viewtestsupport.h"

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Three menu classes are driven through their common base, CBaseUserOperation. makeMenu picks the
// class, Opened keeps the menu hidden in a window, and open() hands it the states and the user
// before showing it. Since a click hides the menu, tests call open() again before each further
// press(). Layouts are compared as lines of text from describe(), clicks by signal spies and by
// the entries written to the report log after a mark. The last test needs no menu: it checks how
// UserStates is read from the process-wide DataSingleton.
const QString MenuStudent = QStringLiteral("2001");

// The user type defaults to 1, a student; the layout cases pass 3 for a teacher as the target.
room_user menuStudent(quint32 deviceType, quint32 userType = 1)
{
    room_user user;
    user.user_id = MenuStudent;
    user.nickname = QStringLiteral("Chen Yu");
    user.avatar_url = QStringLiteral("file:///nowhere.png");
    user.user_type = userType;
    user.device_type = deviceType;
    return user;
}

// The defaults describe a free student in a class that has begun, so States() serves as the
// neutral state and a test sets only what differs.
struct States
{
    bool forbidden = false, shielded = false, onStage = false, begun = true;
    QString grantUser; // MenuStudent: the student holds it
};

UserStates toStates(const States &s)
{
    UserStates states;
    if (s.forbidden)
        states.forbidden.insert(MenuStudent);
    if (s.shielded)
        states.shielded.insert(MenuStudent);
    if (s.onStage)
        states.onStage << MenuStudent;
    // Unlike the flags, which can only concern MenuStudent, this is copied as given, so a test can
    // let another student hold the grant.
    states.grantUser = s.grantUser;
    states.classBegun = s.begun;
    return states;
}

std::unique_ptr<CBaseUserOperation> makeMenu(int classType, QWidget *parent)
{
    switch (classType) {
    case 1:
        return std::make_unique<UserOperation>(parent);
    case 2:
        return std::make_unique<UserOperation_Six>(parent);
    // Class type 3, and any other value, gets the open class menu.
    default:
        return std::make_unique<UserOperation_Open>(parent);
    }
}

// The shown buttons from the top: caption, position, width, enabled; then the background.
QStringList describe(const CBaseUserOperation &menu)
{
    QList<ClickableLabel *> buttons;
    for (ClickableLabel *button : menu.findChildren<ClickableLabel *>()) {
        // isVisibleTo asks whether the button would show if the menu did, so buttons the current
        // layout has hidden drop out even while the menu itself is hidden.
        if (button->isVisibleTo(&menu))
            buttons << button;
    }
    // findChildren does not return the buttons by position, so they are sorted by y; tests can
    // then index the lines from the top.
    std::sort(buttons.begin(), buttons.end(), [](ClickableLabel *a, ClickableLabel *b) { return a->y() < b->y(); });
    QStringList lines;
    for (ClickableLabel *button : buttons) {
        // The height is checked here because the text line leaves it out.
        EXPECT_EQ(button->height(), 20);
        lines << QStringLiteral("%1 (%2,%3) %4 %5")
                     .arg(viewtest::caption(button))
                     .arg(button->x())
                     .arg(button->y())
                     .arg(button->width())
                     .arg(button->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    }
    // Only the file name after the last slash is kept. This line always comes last, so the list is
    // one longer than the number of shown buttons.
    lines << menu.backgroundPath().section(QLatin1Char('/'), -1);
    return lines;
}

// The menu is declared after its parent window and so is destroyed before it, which keeps the
// window from deleting a menu the unique_ptr owns. The local role is set once, while states and
// user change with each open().
struct Opened
{
    Opened(int classType, bool teacher)
        : window(QSize(400, 300))
        , menu(makeMenu(classType, &window))
    {
        menu->setLocalTeacher(teacher);
        menu->hide();
    }
    void open(const room_user &user, const States &states)
    {
        menu->setUserStates(toStates(states));
        menu->setUserInfo(user);
        menu->move(40, 40);
        menu->show();
        // Waits out the timeout on a condition that never holds, so that the show events are
        // handled before a test looks or clicks.
        testsupport::waitUntil([] { return false; }, 20);
    }
    void press(const char *name)
    {
        auto *button = menu->findChild<ClickableLabel *>(QLatin1String(name));
        // A failed ASSERT returns from press() only; the calling test goes on and then fails on
        // its signal counts too.
        ASSERT_NE(button, nullptr) << name;
        widgetprobe::click(button, QPoint(button->width() / 2, 10));
    }

    widgetprobe::Window window;
    std::unique_ptr<CBaseUserOperation> menu;
};

} // namespace

TEST(UserMenus, LayoutsByClassTypeRoleDeviceAndState)
{
    States free;
    States forbiddenGranted;
    forbiddenGranted.forbidden = true;
    forbiddenGranted.grantUser = MenuStudent;
    States granted;
    granted.grantUser = MenuStudent;
    States onStage;
    onStage.onStage = true;
    // Each class shows this differently. The plain menu swaps the first caption for a wider one,
    // the six-seat menu also disables its two timed buttons, and the open class menu replaces its
    // three ban buttons with a single cancel button, going from five buttons to three.
    States forbidden;
    forbidden.forbidden = true;
    // Before the class begins the plain menu leaves only the forbid button enabled, while the open
    // class menu disables nothing but the award.
    States notBegun;
    notBegun.begun = false;
    States forbiddenShielded = forbidden;
    forbiddenShielded.shielded = true;

    // Buttons are 25 apart; in the plain menu the first sits at y 5 with four buttons, 7 with
    // three and 10 with two. A caption 60 wide at x 23 moves the 30-wide buttons from x 28 to 38,
    // so that their centres agree: 23 + 30 = 38 + 15 = 53. The grant button appears for the
    // teacher with a device 0 target only, and the assistant has no stage button either.
    const struct
    {
        const char *what;
        int classType;
        bool teacher;
        room_user user;
        States states;
        QStringList expected;
    } cases[] = {
        {"a forbidden desktop student holding the grant", 1, true, menuStudent(0), forbiddenGranted,
         {"cancel forbid (23,5) 60 on", "award (38,30) 30 on", "get up (38,55) 30 on", "cancal grant (23,80) 60 on", "4c4c.png"}},
        {"a free desktop student on stage", 1, true, menuStudent(0), onStage,
         {"forbid (28,5) 30 on", "award (28,30) 30 on", "get down (28,55) 30 on", "grant (28,80) 30 on", "4c2c.png"}},
        {"a desktop student holding the grant", 1, true, menuStudent(0), granted,
         {"forbid (38,5) 30 on", "award (38,30) 30 on", "get up (38,55) 30 on", "cancal grant (23,80) 60 on", "4c4c.png"}},
        {"a phone student", 1, true, menuStudent(1), free,
         {"forbid (28,7) 30 on", "award (28,32) 30 on", "get up (28,57) 30 on", "3c2c.png"}},
        {"a forbidden phone student", 1, true, menuStudent(2), forbidden,
         {"cancel forbid (23,7) 60 on", "award (38,32) 30 on", "get up (38,57) 30 on", "3c4c.png"}},
        {"an assistant's menu", 1, false, menuStudent(0), free, {"forbid (28,10) 30 on", "award (28,35) 30 on", "2c2c.png"}},
        {"an assistant's menu of a forbidden student", 1, false, menuStudent(0), forbidden,
         {"cancel forbid (23,10) 60 on", "award (38,35) 30 on", "2c4c.png"}},
        {"before the class begins", 1, true, menuStudent(0), notBegun,
         {"forbid (28,5) 30 on", "award (28,30) 30 off", "get up (28,55) 30 off", "grant (28,80) 30 off", "4c2c.png"}},
        {"a teacher as the target", 1, true, menuStudent(0, 3), free,
         {"forbid (28,5) 30 on", "award (28,30) 30 on", "get up (28,55) 30 off", "grant (28,80) 30 off", "4c2c.png"}},
        {"six seats, a free student", 2, true, menuStudent(0), free,
         {"jinyan (15,7) 83 on", "jianyan2fenzhong (15,32) 83 on", "jinyan5fenzhong (15,57) 83 on", "3c4c.png"}},
        {"six seats, a forbidden student", 2, false, menuStudent(1), forbidden,
         {"cancel forbid (15,7) 83 on", "jianyan2fenzhong (15,32) 83 off", "jinyan5fenzhong (15,57) 83 off", "3c4c.png"}},
        {"open class, a free student", 3, true, menuStudent(1), free,
         {"Banned two minute (15,7) 95 on", "Banned ten minute (15,32) 95 on", "Banned forever (15,57) 95 on",
          "award in open (15,82) 95 on", "shield to speak (15,107) 95 on", "5c5c.png"}},
        {"open class, a forbidden and shielded student", 3, true, menuStudent(0), forbiddenShielded,
         {"cancel forbid (15,7) 83 on", "award in open (15,32) 83 on", "cancel shield speak (15,57) 83 on", "3c4c.png"}},
        {"open class before the class begins", 3, false, menuStudent(0), notBegun,
         {"Banned two minute (15,7) 95 on", "Banned ten minute (15,32) 95 on", "Banned forever (15,57) 95 on",
          "award in open (15,82) 95 off", "shield to speak (15,107) 95 on", "5c5c.png"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new menu, so no layout depends on the one before it; reopening the
        // same menu is tested separately.
        Opened o(c.classType, c.teacher);
        o.open(c.user, c.states);
        EXPECT_EQ(describe(*o.menu), c.expected);
        EXPECT_EQ(o.menu->size(), QPixmap(o.menu->backgroundPath()).size()) << "the background sets the size";
        EXPECT_EQ(o.menu->userId(), MenuStudent);
    }
}

TEST(UserMenus, ReopeningReLaysTheButtonsFromTheNewStates)
{
    Opened o(3, true);
    States forbiddenShielded;
    forbiddenShielded.forbidden = forbiddenShielded.shielded = true;
    o.open(menuStudent(0), forbiddenShielded);
    o.open(menuStudent(0), States());
    // Five buttons plus the background line make 6. The first opening showed three buttons, so a
    // leftover from it or a button not shown again would change the count.
    EXPECT_EQ(describe(*o.menu).size(), 6) << describe(*o.menu).join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(describe(*o.menu).last(), QStringLiteral("5c5c.png"));
}

TEST(UserMenus, AGrantHeldBySomebodyElseKeepsTheLastEnabling)
{
    // One menu object is used throughout, because the enabling under test is what it remembers
    // from the previous opening.
    Opened o(1, true);
    States before;
    before.begun = false;
    o.open(menuStudent(0), before);
    States otherHolds;
    otherHolds.grantUser = QStringLiteral("2002");
    o.open(menuStudent(0), otherHolds);
    // Index 3 is the fourth button from the top. The class has begun in otherHolds, yet the button
    // stays off as the opening before left it; after a neutral opening the same states leave it
    // on.
    EXPECT_EQ(describe(*o.menu).at(3), QStringLiteral("grant (28,80) 30 off"));
    o.open(menuStudent(0), States());
    o.open(menuStudent(0), otherHolds);
    EXPECT_EQ(describe(*o.menu).at(3), QStringLiteral("grant (28,80) 30 on"));
}

TEST(UserMenus, ThePlainClassMenusButtons)
{
    Opened o(1, true);
    QSignalSpy forbid(o.menu.get(), &CBaseUserOperation::forbid);
    QSignalSpy award(o.menu.get(), &CBaseUserOperation::award);
    QSignalSpy updown(o.menu.get(), &CBaseUserOperation::updown);
    QSignalSpy grant(o.menu.get(), &CBaseUserOperation::grant);
    // Taken before the first click, so that only entries written by this test's own clicks are
    // compared.
    const qint64 mark = reportlog::mark();

    o.open(menuStudent(0), States());
    o.press("m_pForbid");
    EXPECT_FALSE(o.menu->isVisible()) << "a click hides the menu";
    EXPECT_EQ(forbid.count(), 1);
    o.open(menuStudent(0), States());
    o.press("m_pAward");
    EXPECT_EQ(award.count(), 1);

    // The directions: up for a student off stage or without the grant, down otherwise.
    o.open(menuStudent(0), States());
    o.press("m_pGeton");
    o.open(menuStudent(0), States());
    o.press("m_pEmpower");
    // Being on stage and holding the grant turns both directions round, so the next two clicks
    // must send false.
    States holding;
    holding.onStage = true;
    holding.grantUser = MenuStudent;
    o.open(menuStudent(0), holding);
    o.press("m_pGeton");
    o.open(menuStudent(0), holding);
    o.press("m_pEmpower");
    States otherHolds;
    otherHolds.grantUser = QStringLiteral("2002");
    o.open(menuStudent(0), otherHolds);
    o.press("m_pEmpower");

    // ASSERT rather than EXPECT, as the lines below index into the spy and must not run with fewer
    // entries.
    ASSERT_EQ(updown.count(), 2);
    EXPECT_EQ(updown[0], QVariantList({MenuStudent, QStringLiteral("Chen Yu"), QStringLiteral("file:///nowhere.png"), 0, true}));
    // The last argument is the direction; the rest was already compared in full for the first
    // click.
    EXPECT_EQ(updown[1].last().toBool(), false);
    ASSERT_EQ(grant.count(), 3);
    EXPECT_EQ(grant[0], QVariantList({MenuStudent, true}));
    EXPECT_EQ(grant[1], QVariantList({MenuStudent, false}));
    EXPECT_EQ(grant[2], QVariantList({MenuStudent, true})) << "another's grant moves to this student";
    // The report text is the same for up and down, so two clicks give two equal entries; the
    // trailing space belongs to the text.
    EXPECT_EQ(viewtest::actions(mark, QStringLiteral("UserOperation::onStageClicked")),
              QList<QString>({QStringLiteral("UserOperation::m_pGeton BtnClicked "), QStringLiteral("UserOperation::m_pGeton BtnClicked ")}));
    EXPECT_EQ(viewtest::actions(mark, QStringLiteral("UserOperation::onGrantClicked")),
              QVector<QString>(3, QStringLiteral("UserOperation::m_pEmpower BtnClicked ")).toList());
}

TEST(UserMenus, TheSixSeatAndOpenClassButtons)
{
    // Both classes have an m_pForbid2 button for 120 seconds, but each reports under its own class
    // name. The timed buttons send forbidTime with their seconds, 5 minutes being 300, whereas the
    // "forever" button sends the plain forbid without a duration, like m_pForbid in the six-seat
    // menu.
    const struct
    {
        int classType;
        const char *button;
        const char *signal; // the one signal expected
        // Compared only when forbidTime is the expected signal; the other rows carry 0 as a
        // filler.
        int seconds;        // forbidTime's argument
        const char *function, *report;
    } cases[] = {
        {2, "m_pForbid", "forbid", 0, "UserOperation_Six::onForbidClicked", "UserOperation_Six::m_pForbid BtnClicked "},
        {2, "m_pForbid2", "forbidTime", 120, "UserOperation_Six::onForbid2Clicked", "UserOperation_Six::m_pForbid2 BtnClicked "},
        {2, "m_pForbid5", "forbidTime", 300, "UserOperation_Six::onForbid5Clicked", "UserOperation_Six::m_pForbid5 BtnClicked "},
        {3, "m_pForbid2", "forbidTime", 120, "UserOperation_Open::onForbid2Clicked", "UserOperation_Open::m_pForbid2 BtnClicked "},
        {3, "m_pForbid10", "forbidTime", 600, "UserOperation_Open::onForbid10Clicked", "UserOperation_Open::m_pForbid10 BtnClicked "},
        {3, "m_pForbidForever", "forbid", 0, "UserOperation_Open::onForbidForeverClicked",
         "UserOperation_Open::m_pForbidForever BtnClicked "},
        {3, "m_pAward", "award", 0, "UserOperation_Open::onAwardClicked", "UserOperation_Open::m_pAward BtnClicked "},
        {3, "m_pShieldSpeak", "shieldSpeak", 0, "UserOperation_Open::onShieldSpeakClicked",
         "UserOperation_Open::m_pShieldSpeak BtnClicked "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        Opened o(c.classType, true);
        QSignalSpy forbid(o.menu.get(), &CBaseUserOperation::forbid);
        QSignalSpy forbidTime(o.menu.get(), &CBaseUserOperation::forbidTime);
        QSignalSpy award(o.menu.get(), &CBaseUserOperation::award);
        QSignalSpy shield(o.menu.get(), &CBaseUserOperation::shieldSpeak);
        const qint64 mark = reportlog::mark();
        o.open(menuStudent(0), States());
        o.press(c.button);
        const QString signal = QString::fromLatin1(c.signal);
        // Each spy expects either 1 or 0, so a click that sends its own signal and another of
        // these four as well is caught too.
        EXPECT_EQ(forbid.count(), signal == QLatin1String("forbid") ? 1 : 0);
        EXPECT_EQ(award.count(), signal == QLatin1String("award") ? 1 : 0);
        EXPECT_EQ(shield.count(), signal == QLatin1String("shieldSpeak") ? 1 : 0);
        ASSERT_EQ(forbidTime.count(), signal == QLatin1String("forbidTime") ? 1 : 0);
        // The spy is empty in the rows that expect another signal, and first() must not be called
        // on an empty list.
        if (!forbidTime.isEmpty())
            EXPECT_EQ(forbidTime.first().first().toInt(), c.seconds);
        EXPECT_FALSE(o.menu->isVisible());
        EXPECT_EQ(viewtest::actions(mark, QString::fromLatin1(c.function)), QList<QString>{QString::fromLatin1(c.report)});
    }
}

TEST(UserMenus, LosingTheFocusHidesTheMenuWithoutASignal)
{
    for (int classType : {1, 2, 3}) {
        SCOPED_TRACE(classType);
        Opened o(classType, true);
        // Gives the focus somewhere to go. The window owns the editor, whose place at 220,220 lies
        // well away from the menu at 40,40.
        auto *editor = new QLineEdit(&o.window);
        editor->setGeometry(220, 220, 150, 30);
        editor->show();
        // A widget receives the keyboard focus only in an active window, so the focus checks below
        // depend on this.
        o.window.activateWindow();
        // QSignalSpy is a QObject and cannot be copied, so the list holds shared pointers to the
        // spies.
        QList<std::shared_ptr<QSignalSpy>> spies;
        // The SIGNAL form turns signals with different parameters into plain strings, which lets
        // one loop cover them. The signatures are matched at run time, so they have to be kept the
        // same as the declarations.
        for (const char *signal : {SIGNAL(award()), SIGNAL(forbid()), SIGNAL(forbidTime(int)),
                                   SIGNAL(updown(QString, QString, QString, int, bool)), SIGNAL(grant(QString, bool)),
                                   SIGNAL(shieldSpeak())})
            spies << std::make_shared<QSignalSpy>(o.menu.get(), signal);
        o.open(menuStudent(0), States());
        // The menu must really have the focus before the click, or there would be no loss of focus
        // to react to.
        ASSERT_TRUE(testsupport::waitUntil([&] { return o.menu->hasFocus(); }, 10000)) << "the open menu takes the focus";
        widgetprobe::click(editor, QPoint(20, 15));
        EXPECT_TRUE(testsupport::waitUntil([&] { return !o.menu->isVisible(); }, 10000));
        EXPECT_TRUE(editor->hasFocus());
        for (const auto &spy : spies)
            EXPECT_EQ(spy->count(), 0);
    }
}

TEST(UserMenus, TheStatesAsTheLiveClassHoldsThem)
{
    // The singleton outlives this test, so its state is saved first and put back at the end. The
    // checks between are all EXPECT, which do not return early, so a failed one still lets the
    // restoring lines run.
    DataSingleton &data = *DataSingleton::Instance();
    const UserStates before = UserStates::of(data);
    const GlobalEnum::LiveStatus status = data.getLiveStatus();
    data.setForbidChatSet({QStringLiteral("2001")});
    data.setShieldToSpeakSet({QStringLiteral("2002")});
    // The stage is filled by appending, so earlier students have to be cleared first.
    data.clearStageStu();
    data.appendStageStu(QStringLiteral("2003"));
    data.setGrantUser(QStringLiteral("2004"));
    data.setLiveStatus(GlobalEnum::LiveBegun);
    const UserStates states = UserStates::of(data);
    EXPECT_TRUE(states.isForbidden(QStringLiteral("2001")));
    EXPECT_TRUE(states.isShielded(QStringLiteral("2002")));
    EXPECT_TRUE(states.isOnStage(QStringLiteral("2003")));
    EXPECT_FALSE(states.isOnStage(QStringLiteral("2001")));
    // The grant has three answers: 2 for the student who holds it, 0 when somebody else does, and
    // 1, checked further down, when nobody does.
    EXPECT_EQ(states.grantType(QStringLiteral("2004")), 2);
    EXPECT_EQ(states.grantType(QStringLiteral("2001")), 0);
    EXPECT_TRUE(states.classBegun);
    // Only LiveBegun counts as begun; a paused class is treated like one that has not started or
    // is over.
    for (GlobalEnum::LiveStatus other : {GlobalEnum::LiveNotBegun, GlobalEnum::LivePaused, GlobalEnum::LiveFinished}) {
        data.setLiveStatus(other);
        EXPECT_FALSE(UserStates::of(data).classBegun) << other;
    }
    data.removeGrantUser();
    EXPECT_EQ(UserStates::of(data).grantType(QStringLiteral("2004")), 1) << "nobody holds it";

    data.setForbidChatSet(before.forbidden);
    data.setShieldToSpeakSet(before.shielded);
    data.clearStageStu();
    for (const QString &id : before.onStage)
        data.appendStageStu(id);
    // With no earlier holder there is nothing to set, since removeGrantUser above already left the
    // grant with nobody.
    if (!before.grantUser.isEmpty())
        data.setGrantUser(before.grantUser);
    data.setLiveStatus(status);
}
