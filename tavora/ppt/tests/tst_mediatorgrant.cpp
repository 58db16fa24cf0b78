// The courseware mediator's drawing rights and what only changes what is visible: a student granted
// and revoked by the service's teacher in each class type, a revoke of someone else, the tool bar
// shown and hidden, the chat mark and button, the student-management state, the teacher leaving and
// entering, the teacher's grant request, and the interactions pop-up's entries.
#include "mediatorfixture.h"
#include "pptmediator.h"
#include "pptproxy.h"

#include <ppt/pptwindow.h>
#include <ppt/teatempleavetipwidget.h>

#include <interactive/interactivewidget.h>
#include <whiteboard/cbasetoolbar.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/toolbar.h>
#include <whiteboard/toolbar_six.h>

#include <app/moduleids.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <wirelink/grant_user_info.h>
#include <wirelink/userlist_change.h>

#include <msg_type.pb.h>

#include <QApplication>
#include <QMap>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The folder of the button pictures that shows() compares with.
const QString Icons = QStringLiteral(":/res/ppt/instruments-icons/");
// The laser point's "none" position, (-1, -1), as the free frame carries it.
const QString LaserOff = QStringLiteral("ffffffffffffffff");

// The object names of the bar's visible buttons, top to bottom.
QStringList shownButtons(QWidget *bar)
{
    // Pending show and layout events are handled first: the order of the names comes from the
    // buttons' places, which may not be settled right after a notification.
    QApplication::processEvents();
    return widgetprobe::shownTopToBottom<ClickableLabel>(bar);
}

// The pictures are compared pixel by pixel, as two pixmaps loaded separately are different
// objects. The null check matters: a label without a picture would otherwise equal a picture that
// failed to load, since two null images compare equal.
bool shows(ClickableLabel *label, const char *picture)
{
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    return !shown.isNull() && shown.toImage() == QPixmap(Icons + QLatin1String(picture)).toImage();
}

// The order is part of the check, because shownButtons() lists the names from top to bottom.
const QStringList Drawing{"m_pTextBtn", "m_pPenBtn", "m_pShapeBtn"};

class MediatorGrant : public mediatortest::MediatorTest
{
protected:
    // The granted user and the client type are kept in a singleton that outlasts the fixture.
    // Without the reset, a grant or the client type 3 of the student-management test would carry
    // over into the next test.
    void TearDown() override
    {
        MediatorTest::TearDown();
        DataSingleton::Instance()->removeGrantUser();
        DataSingleton::Instance()->setClientType(1);
    }

    // The service's teacher grants or revokes the member's drawing; its notice has been handled.
    void grant(bool granted, const QString &userId = QStringLiteral("2001"))
    {
        // The service's reply repeats the state it has set, which shows that the command was taken
        // before its notice is waited for. The default user is the student most tests here enter
        // as.
        const QJsonObject answer = control(QStringLiteral("grant"), {{"user_id", userId}, {"granted", granted}});
        ASSERT_EQ(answer.value("granted").toBool(), granted);
        drain();
    }

    // Asks for the common base class, so it finds the one-to-one and the six-seat bar alike. It
    // gives null as long as no bar has been made.
    CBaseToolBar *toolBar() const { return views->widget<CBaseToolBar>(ModuleId::DrawingToolBar); }

    // The laser frames the client sent from `since` on, once a later request has reached the service.
    QStringList laserFrames(int since)
    {
        // A mark of its own for the closing request; the frames themselves are counted from
        // `since`, which the caller takes before the action. Without the closing request an empty
        // list could simply mean that the frames had not arrived yet.
        const int mark = service().nextSeq();
        proxy->broadGetPptInfo();
        EXPECT_EQ(requestEvents(kodec::GET_PPT_INFO_REQ, 1, mark).size(), 1);
        QStringList frames;
        for (const QJsonValue &free : service().events({{"event", "free"}}, since))
            frames << free.toObject().value("d").toString();
        return frames;
    }

    // The mark is the size of views->seen before the action, so a notification from an earlier
    // revoke does not count.
    bool revokeNoted(int mark) const { return views->from(mark).contains(QStringLiteral("revoke_privilege")); }

    // New chat marks the six-seat bar's chat button; a click opens the chat and takes the mark away.
    void checkChatButton()
    {
        auto *bar = views->widget<ToolBar_Six>(ModuleId::DrawingToolBar);
        ASSERT_NE(bar, nullptr);
        auto *chat = bar->findChild<ClickableLabel *>(QStringLiteral("m_pChatBtn"));
        ASSERT_NE(chat, nullptr);
        // The plain picture is checked first, so that the red one below is known to come from the
        // notification.
        EXPECT_TRUE(shows(chat, "chat.png"));
        send("receivenewchat");
        EXPECT_TRUE(shows(chat, "red.png"));

        const int mark = views->seen.size();
        bar->raise(); // the stand-in main window puts its views one over the other
        widgetprobe::click(chat, chat->rect().center());
        // The click is answered through the views' notifications, so the test looks for
        // "chatviewshow" there and allows 3 seconds for it.
        EXPECT_TRUE(testsupport::waitUntil([&] { return views->from(mark).contains("chatviewshow"); }, 3000));
        EXPECT_TRUE(shows(chat, "chat.png"));
    }
};

} // namespace

TEST_F(MediatorGrant, TheOneToOneStudentGetsADrawingToolBarUntilTheRevoke)
{
    enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOVN);
    ASSERT_EQ(toolBar(), nullptr) << "a student draws only with a grant";

    grant(true);
    EXPECT_TRUE(DataSingleton::Instance()->isGrantUser(QStringLiteral("2001")));
    auto *bar = views->widget<ToolBar>(ModuleId::DrawingToolBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(shownButtons(bar), Drawing);

    // An instrument is chosen first, so that the 0 expected after the revoke is a real change and
    // not the starting value.
    coursewareSurface()->setInstrument(3);
    // Both marks are taken before the revoke: one counts what reaches the service, the other what
    // the client's views are told.
    const int since = service().nextSeq();
    const int mark = views->seen.size();
    grant(false);
    EXPECT_FALSE(DataSingleton::Instance()->isGrantUser(QStringLiteral("2001")));
    EXPECT_TRUE(revokeNoted(mark)) << "the own grant ended";
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(toolBar(), bar) << "hidden, kept for the next grant";
    EXPECT_EQ(coursewareSurface()->currentInstrument(), 0);
    // The list is compared whole: the revoke sends one frame, with the laser point off, and no
    // other.
    EXPECT_EQ(laserFrames(since), QStringList{LaserOff});

    // The next grant shows the same bar again.
    grant(true);
    EXPECT_EQ(toolBar(), bar);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(MediatorGrant, TheSixSeatStudentsBarGainsAndLosesTheDrawingButtons)
{
    // Must come before enter(), as entering would otherwise bring the service's current courseware
    // and the drawing buttons would not have to wait.
    withoutCurrentCourseware();
    enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOVS);
    auto *bar = views->widget<ToolBar_Six>(ModuleId::DrawingToolBar);
    ASSERT_NE(bar, nullptr);
    // Unlike in the one-to-one class, the student has a bar before any grant, because the chat
    // button sits on it.
    EXPECT_EQ(shownButtons(bar), QStringList{"m_pChatBtn"});

    grant(true);
    EXPECT_EQ(toolBar(), bar);
    EXPECT_EQ(shownButtons(bar), Drawing + QStringList{"m_pChatBtn"});
    // No courseware is shown: the drawing buttons wait.
    EXPECT_FALSE(bar->findChild<ClickableLabel *>(QStringLiteral("m_pPenBtn"))->isEnabled());

    const int mark = views->seen.size();
    grant(false);
    EXPECT_TRUE(revokeNoted(mark));
    EXPECT_TRUE(bar->isVisible()) << "the bar stays for its chat button";
    EXPECT_EQ(shownButtons(bar), QStringList{"m_pChatBtn"});
}

TEST_F(MediatorGrant, TheOpenClassOnlyRecordsTheGrantAndSendsNoLaserPoint)
{
    enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOpen);
    grant(true);
    EXPECT_TRUE(DataSingleton::Instance()->isGrantUser(QStringLiteral("2001")));
    // In the open class the grant is kept in the DataSingleton, but no bar is made for it.
    EXPECT_EQ(toolBar(), nullptr);

    const int since = service().nextSeq();
    const int mark = views->seen.size();
    grant(false);
    EXPECT_TRUE(revokeNoted(mark));
    EXPECT_FALSE(DataSingleton::Instance()->isGrantUser(QStringLiteral("2001")));
    // The empty list is meaningful because laserFrames() first waits for a later request to
    // arrive.
    EXPECT_TRUE(laserFrames(since).isEmpty());
}

TEST_F(MediatorGrant, ARevokeOfSomeoneElseStillTakesTheInstrumentAndTheLaserPoint)
{
    enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOVN);
    grant(true);
    ASSERT_NE(toolBar(), nullptr);
    coursewareSurface()->setInstrument(4);
    // The grant the client holds is another member's by now.
    DataSingleton::Instance()->setGrantUser(QStringLiteral("2002"));

    const int since = service().nextSeq();
    const int mark = views->seen.size();
    // The service revokes 2001, the student of this client, while the client holds 2002 as the
    // granted user. The ids do not match, so the held grant stays, but the bar, the instrument and
    // the laser point are taken back anyway.
    grant(false);
    EXPECT_FALSE(revokeNoted(mark)) << "not the own grant";
    EXPECT_TRUE(DataSingleton::Instance()->isGrantUser(QStringLiteral("2002")));
    EXPECT_FALSE(toolBar()->isVisible());
    EXPECT_EQ(coursewareSurface()->currentInstrument(), 0);
    EXPECT_EQ(laserFrames(since), QStringList{LaserOff});
}

TEST_F(MediatorGrant, TheToolBarIsShownAndHiddenByClassType)
{
    enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOVN);
    // Hiding with no bar present must neither fail nor make one.
    send("deletetoolbar");
    EXPECT_EQ(toolBar(), nullptr) << "nothing to hide";
    // No grant was given in this test: the notification alone makes the bar.
    send("reshowtoolbar");
    CBaseToolBar *bar = toolBar();
    ASSERT_NE(bar, nullptr) << "made as a grant makes it";
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(shownButtons(bar), Drawing);
    send("deletetoolbar");
    EXPECT_FALSE(bar->isVisible());
    send("reshowtoolbar");
    // The bar is shown again, not made anew, so pointers to it stay valid across hiding.
    EXPECT_EQ(toolBar(), bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(shownButtons(bar), Drawing);
}

TEST_F(MediatorGrant, TheSixSeatBarKeepsItsChatButtonWhenHidden)
{
    enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOVS);
    CBaseToolBar *bar = toolBar();
    ASSERT_NE(bar, nullptr);
    send("reshowtoolbar");
    EXPECT_EQ(shownButtons(bar), Drawing + QStringList{"m_pChatBtn"});
    // On the six-seat bar, hiding takes away the drawing buttons only. The bar itself has to stay
    // visible, or the student would lose the way to the chat.
    send("deletetoolbar");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(shownButtons(bar), QStringList{"m_pChatBtn"});
}

TEST_F(MediatorGrant, NewChatMarksTheStudentsSixSeatChatButtonAndItsClickOpensTheChat)
{
    enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOVS);
    checkChatButton();
}

TEST_F(MediatorGrant, TheTeachersSixSeatChatButtonOpensTheChatAsWell)
{
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVS);
    checkChatButton();
}

TEST_F(MediatorGrant, TheOneToOneBarHasNoChatMark)
{
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVN);
    // The bar must exist for this test to mean anything; with no bar the missing chat button would
    // prove nothing.
    ASSERT_NE(views->widget<ToolBar>(ModuleId::DrawingToolBar), nullptr);
    send("receivenewchat"); // nothing to mark, nothing breaks
    EXPECT_EQ(views->widget<ToolBar>(ModuleId::DrawingToolBar)->findChild<ClickableLabel *>("m_pChatBtn"), nullptr);
}

TEST_F(MediatorGrant, TheStudentManagementStateReachesTheTeachersBar)
{
    // Set before enter(), because the bar made on entering has the management button checked below
    // for this client type. TearDown puts the type back to 1.
    DataSingleton::Instance()->setClientType(3);
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVS);
    CBaseToolBar *bar = toolBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->findChild<ClickableLabel *>(QStringLiteral("m_pStuManagement")), nullptr);
    int state = 1;
    // The state travels as a pointer to an int. It is sent as 1 and then as 0, so a bar that
    // merely kept its first value would be noticed.
    send("student_management_button_status_changed", &state);
    EXPECT_EQ(bar->stuManagementState(), 1);
    state = 0;
    send("student_management_button_status_changed", &state);
    EXPECT_EQ(bar->stuManagementState(), 0);
}

TEST_F(MediatorGrant, TheTeacherLeavingShowsTheStudentTheTipAndEnteringTheCourseware)
{
    enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOVN);
    auto *tip = topWidget.findChild<TeaTempleaveTipWidget *>();
    ASSERT_NE(tip, nullptr);
    // isVisibleTo() asks whether the window would show if topWidget did, so the answer does not
    // depend on the top widget being on screen.
    ASSERT_TRUE(window()->isVisibleTo(&topWidget));

    userlist_change change;
    change.user_id = QStringLiteral("2002");
    change.user_type = 1;
    // As used here, change_type 1 is leaving and 0 is entering; user_type 1 is a student and 3 a
    // teacher. Only the pair 3 and 1 swaps the courseware for the tip, and 3 and 0 swaps it back.
    change.change_type = 1;
    send("userlist_change", &change);
    EXPECT_TRUE(window()->isVisibleTo(&topWidget)) << "a student left";

    change.user_id = QStringLiteral("1001");
    change.user_type = 3;
    send("userlist_change", &change);
    EXPECT_TRUE(tip->isVisibleTo(&topWidget));
    EXPECT_FALSE(window()->isVisibleTo(&topWidget));

    change.change_type = 0;
    send("userlist_change", &change);
    EXPECT_TRUE(window()->isVisibleTo(&topWidget));
    EXPECT_FALSE(tip->isVisibleTo(&topWidget));

    // Before the class begins the list changes nothing.
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveNotBegun);
    change.change_type = 1;
    // The same teacher-left change that hid the courseware above now leaves it in place, since the
    // live status says the class has not begun.
    send("userlist_change", &change);
    EXPECT_TRUE(window()->isVisibleTo(&topWidget));
}

TEST_F(MediatorGrant, AStaffClientKeepsTheCoursewareWhenTheTeacherLeaves)
{
    // The same teacher-left change as in the student's test, but this client enters as 1002, so
    // the courseware must stay visible.
    enter(QStringLiteral("1002"), GlobalEnum::ClassTypeOVN);
    ASSERT_TRUE(window()->isVisibleTo(&topWidget));
    userlist_change change;
    change.user_id = QStringLiteral("1001");
    change.user_type = 3;
    change.change_type = 1;
    send("userlist_change", &change);
    EXPECT_TRUE(window()->isVisibleTo(&topWidget));
}

TEST_F(MediatorGrant, TheTeachersGrantAndRevokeAreSentToTheServer)
{
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVN);
    grant_user_info user;
    user.user_id = QStringLiteral("2001");
    user.type = 1;
    user.granted = true;
    int since = service().nextSeq();
    send("grant_up_down", &user);
    // One notification serves both directions: the granted flag picks the grant or the revoke
    // request.
    QJsonArray sent = requests(kodec::GRANT_PRIVILEGE_REQ, 1, since);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).toObject().value("grant_privilege").toObject().value("user_id").toString(),
              QStringLiteral("2001"));
    EXPECT_EQ(sent.at(0).toObject().value("grant_privilege").toObject().value("type").toInt(), 1);

    user.granted = false;
    // A new mark, so that only the request caused by the second notification is counted.
    since = service().nextSeq();
    send("grant_up_down", &user);
    sent = requests(kodec::REVOKE_PRIVILEGE_REQ, 1, since);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).toObject().value("revoke_privilege").toObject().value("user_id").toString(),
              QStringLiteral("2001"));
}

TEST_F(MediatorGrant, TheOtherDialogsSwitchTheInteractionsEntries)
{
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOpen);
    // The test makes the pop-up itself and hands it to the mediator through the probe, so no click
    // is needed to open it. It also deletes it at the end.
    QPointer<InteractiveWidget> popup = new InteractiveWidget(true, true, &topWidget, true);
    PPTMediatorProbe::setInteractiveWidget(mediator, popup);
    QMap<QString, ClickableLabel *> entries;
    // The entries are found by their normal text, so the keys looked up below must match those
    // texts exactly.
    for (ClickableLabel *item : popup->findChildren<ClickableLabel *>())
        entries.insert(item->getNormalText(), item);
    ClickableLabel *phonetic = entries.value("phonetic");
    ClickableLabel *reading = entries.value("reading question");
    ClickableLabel *lianmai = entries.value("lianmai");
    // value() gives null for a missing key. Stopping here keeps a changed text from ending in a
    // null pointer below.
    ASSERT_TRUE(phonetic && reading && lianmai);

    struct Case
    {
        const char *name;
        bool enabled;
        // False for the two Lianmai notifications, which switch the other entries but must leave
        // the co-streaming entry as it is.
        bool coStreamingFollows;
    };
    const Case cases[] = {
        {"OpenPhoneticQuesDlg_show", false, true}, {"OpenPhoneticQuesDlg_hide", true, true},
        {"phoneticQuestion_show", false, true},    {"phoneticQuestion_hide", true, true},
        {"ReadingQuestionReleaseDlg_show", false, true}, {"ReadingQuestionReleaseDlg_hide", true, true},
        {"Lianmai_show", false, false},            {"Lianmai_hide", true, false},
    };
    for (const Case &c : cases) {
        // The co-streaming entry starts opposite to what the notification would make it.
        lianmai->setEnabled(!c.enabled);
        send(c.name);
        EXPECT_EQ(phonetic->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(reading->isEnabled(), c.enabled) << c.name;
        // Starting opposite makes both outcomes visible. OpenPhoneticQuesDlg_show: the entry
        // starts enabled and must become disabled. Lianmai_show: it starts enabled as well and
        // must stay so, though phonetic and reading are disabled.
        EXPECT_EQ(lianmai->isEnabled(), c.coStreamingFollows ? c.enabled : !c.enabled) << c.name;
    }

    bool status = true;
    // The status is passed as a pointer to a bool and drives the entry's selected face, not
    // whether it is enabled.
    send("beigin_or_end_lianmai_status", &status);
    EXPECT_TRUE(lianmai->getSelect()) << "co-streaming runs: the end face";
    status = false;
    send("beigin_or_end_lianmai_status", &status);
    EXPECT_FALSE(lianmai->getSelect());
    // Deleting through the QPointer does no harm if the pop-up is already gone, as the pointer is
    // null then.
    delete popup.data();
}
