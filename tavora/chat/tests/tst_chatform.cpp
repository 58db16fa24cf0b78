// The chat panel with real rows, scrolling, clicks and timers: the row and kept-message limits
// with the row pool, the teacher-only filter and its replay, scrolling up, history pages, forbid
// notices, the notice banner, the too-fast tip, the per-user menu's place and its choices.
#include "chatform.h"
#include "chattoolbar.h"
#include "cnotificationboard.h"
#include "cplaintextedit.h"
#include "ctextwidget.h"
#include "messageinput.h"
#include "messagerender.h"
#include "promptgrantrender.h"
#include "promptmessagerender.h"
#include "useroperation.h"
#include "useroperation_open.h"
#include "useroperation_six.h"
#include "viewtestsupport.h"

#include <common/cchattooltip.h>
#include <corekit/clickablelabel.h>
#include <wirelink/chatrecord.h>

#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString NoAvatar = QStringLiteral("file:///nowhere.png");

// A panel in the program's top widget, as the chat's tab view holds it.
struct Panel
{
    explicit Panel(int classType = 1, bool teacher = true, bool assistant = false)
        : window(QSize(700, 600), QColor(Qt::white))
    {
        ChatFormSetup setup;
        setup.isTeacher = teacher;
        setup.isAssistant = assistant;
        setup.classType = classType;
        setup.topWidget = &window;
        form = std::make_unique<ChatForm>(setup, &window);
        // Low enough that a menu over the first row stays inside the window.
        form->setGeometry(400, 120, 280, 460);
        form->show();
        settle();
    }
    // The condition is never true, so this waits out its full 20 ms and ignores the result; what
    // matters is that queued layout and scroll bar updates get to run meanwhile.
    void settle() { testsupport::waitUntil([] { return false; }, 20); }
    QScrollBar *bar() const { return form->scrollArea()->verticalScrollBar(); }
    // Adds a row only; nothing is kept for a replay. The text is never empty, because the panel
    // shows no row for empty content.
    void message(const QString &userId, const QString &nickname = QStringLiteral("Chen Yu"), int userType = 1,
                 int deviceType = 0)
    {
        form->addMessage(userId, nickname, QStringLiteral("Hello from ") + userId, NoAvatar, userType, deviceType);
    }
    // Does both steps, as showing and keeping are separate calls of the panel. The message is kept
    // even if addMessage drops the row, which the filter and scrolling tests rely on.
    void messageAndKeep(const QString &userId, const QString &nickname = QStringLiteral("Chen Yu"), int userType = 1)
    {
        message(userId, nickname, userType);
        form->storeMessage(userId, nickname, QStringLiteral("Hello from ") + userId, NoAvatar, userType, 0);
    }
    // The user ids of the message rows, and "-" for a notice or tip row, oldest first.
    QStringList shownRows() const
    {
        QStringList ids;
        for (QWidget *row : form->rows()) {
            auto *message = qobject_cast<MessageRender *>(row);
            ids << (message ? message->userId() : QStringLiteral("-"));
        }
        return ids;
    }
    // Null if the row at this index is a notice or tip. The index must be in range, as at() needs
    // a valid one.
    MessageRender *row(int index) const { return qobject_cast<MessageRender *>(form->rows().at(index)); }
    // Rows in the list and in the pool: every message row the panel made.
    int messageRowsMade() const
    {
        // Rows move between the list and the pool, so either number alone changes, while the sum
        // stays put unless the panel makes more. Notice and tip rows are left out.
        int shown = 0;
        for (QWidget *row : form->rows())
            shown += qobject_cast<MessageRender *>(row) ? 1 : 0;
        return shown + form->pooledRowCount();
    }
    void clickAvatar(MessageRender *r)
    {
        widgetprobe::click(r->findChild<ClickableLabel *>(QStringLiteral("m_pUserPic")), QPoint(12, 12));
    }

    // Declared before form, so the form is destroyed first. It is also the window's child, and a
    // form deleted first leaves its parent's list; the other way round the window would delete it
    // and the unique_ptr would delete it again.
    widgetprobe::Window window;
    std::unique_ptr<ChatForm> form;
};

QString nameOf(MessageRender *row)
{
    return row->findChild<QLabel *>(QStringLiteral("m_pName"))->text();
}

chatRecord page(const QStringList &userIds)
{
    chatRecord record;
    for (const QString &id : userIds) {
        chatContext message;
        message.user_id = id;
        message.nickname = QStringLiteral("Name ") + id;
        message.content = QStringLiteral("Earlier from ") + id;
        message.avatar_url = NoAvatar;
        // Each record is a student's by type, so one that passes the teacher-only filter does so
        // for being history and not for its type.
        message.user_type = 1;
        message.device_type = 1;
        record.records << message;
    }
    return record;
}

QStringList ids(const char *prefix, int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::fromLatin1(prefix) + QString::number(i);
    return list;
}

} // namespace

TEST(ChatPanel, TheLayoutOfThePanel)
{
    Panel p;
    EXPECT_EQ(p.form->scrollArea()->width(), 268);
    p.form->setViewGeometry(0, 0, 280, 340);
    EXPECT_EQ(p.form->scrollArea()->size(), QSize(268, 240)) << "the tab view's height less 100";
    EXPECT_EQ(p.form->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(p.form->toolbar()->y(), p.form->scrollArea()->y());
    EXPECT_GT(p.form->messageInput()->y(), p.form->toolbar()->y());
    EXPECT_EQ(p.form->notificationBoard(), nullptr) << "made with the first notice";
    // The line over the tool bar.
    const QImage shot = widgetprobe::shot(p.form.get());
    EXPECT_EQ(QColor(shot.pixel(5, p.form->toolbar()->y())), QColor(249, 249, 249));
}

// The panel's limit is 201 rows: one row over it takes the oldest away, and that row returns to
// the pool to be used again.
TEST(ChatPanel, RowLimitAndAPoolThatNeverRunsDry)
{
    Panel p;
    for (int i = 0; i < 201; ++i)
        p.message(QStringLiteral("u%1").arg(i));
    ASSERT_EQ(p.form->rows().size(), 201);
    EXPECT_EQ(p.shownRows().first(), QStringLiteral("u0")) << "the 201st row removes nothing";
    p.message(QStringLiteral("u201"));
    ASSERT_EQ(p.form->rows().size(), 201);
    EXPECT_EQ(p.shownRows().first(), QStringLiteral("u1")) << "the 202nd removes the oldest";
    EXPECT_EQ(p.shownRows().last(), QStringLiteral("u201"));
    EXPECT_EQ(p.messageRowsMade(), 205);

    // A long run of messages, notices and tips, with the list following the bottom.
    for (int i = 0; i < 1200; ++i) {
        // Notices fall on i = 0, 97, 194 and so on, switching between forbid and lift as i is even
        // or odd; tips fall on multiples of 101, from 101 to 1111. The last i, 1199, is a multiple
        // of neither, so the run ends with a message.
        if (i % 97 == 0)
            p.form->addForbidNotice(true, i % 2 == 0, QString(), QString());
        else if (i % 101 == 0)
            p.form->addTip(QStringLiteral("Chen Yu may draw now"));
        else
            p.message(QStringLiteral("r%1").arg(i));
        // Events run now and then so that the list can scroll to its new bottom. A bar left above
        // the bottom would make the panel drop the messages that follow.
        if (i % 150 == 0)
            p.settle();
    }
    p.settle();
    EXPECT_EQ(p.form->rows().size(), 201);
    EXPECT_EQ(p.shownRows().last(), QStringLiteral("r1199"));
    // The last 201 rows are those of i = 999 to 1199: two notices (1067, 1164), two tips (1010,
    // 1111) and 197 messages. With 8 rows in the pool that is 205 again, so message rows went back
    // to it and none were made or lost.
    EXPECT_EQ(p.messageRowsMade(), 205) << "one block of rows, however long the class";
    EXPECT_EQ(p.bar()->value(), p.bar()->maximum()) << "the list followed the newest row";
}

TEST(ChatPanel, KeptMessagesHoldTheNewest201)
{
    Panel p;
    for (int i = 0; i < 202; ++i)
        p.form->storeMessage(QStringLiteral("k%1").arg(i), QStringLiteral("Chen Yu"), QStringLiteral("x"), NoAvatar, 1, 0);
    // The 202nd message pushed out k0, so k1 to k201 remain.
    EXPECT_EQ(p.form->keptMessageCount(), 201);
    // The replay shows what is kept, oldest first.
    p.form->slot_onlyTeacherClicked(true);
    // Turning the filter on empties the list and turning it off fills it from the kept messages
    // alone, so the pair serves as a way to read them.
    p.form->slot_onlyTeacherClicked(false);
    ASSERT_EQ(p.form->rows().size(), 201);
    EXPECT_EQ(p.shownRows().first(), QStringLiteral("k1"));
    EXPECT_EQ(p.shownRows().last(), QStringLiteral("k201"));
}

TEST(ChatPanel, TheTeacherOnlyFilter)
{
    Panel p;
    QSignalSpy asked(p.form.get(), &ChatForm::sendRequireMessage);
    p.messageAndKeep(QStringLiteral("s1"));
    ASSERT_EQ(p.form->rows().size(), 1);
    widgetprobe::click(p.form->toolbar()->findChild<ClickableLabel *>(QStringLiteral("m_pOnlyteacher")), QPoint(13, 13));
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first(), QVariantList({1, 200})) << "the history is asked again";
    EXPECT_TRUE(p.form->rows().isEmpty()) << "the list is cleared";

    // An empty nickname marks the own message, which passes the filter even with user type 1, the
    // type of the hidden first case.
    const struct
    {
        const char *what;
        QString nickname;
        int userType;
        bool shown;
    } cases[] = {{"a student", QStringLiteral("Chen Yu"), 1, false},
                 {"an assistant", QStringLiteral("Zhao Min"), 2, true},
                 {"a teacher", QStringLiteral("Li Wei"), 3, true},
                 {"the own message of a student", QString(), 1, true}};
    int id = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = p.form->rows().size();
        p.messageAndKeep(QStringLiteral("f%1").arg(id++), c.nickname, c.userType);
        EXPECT_EQ(p.form->rows().size(), before + (c.shown ? 1 : 0));
    }
    // Turned off, the kept messages are shown again, the hidden one among them.
    widgetprobe::click(p.form->toolbar()->findChild<ClickableLabel *>(QStringLiteral("m_pOnlyteacher")), QPoint(13, 13));
    EXPECT_EQ(p.shownRows(), QStringList({"s1", "f0", "f1", "f2", "f3"}));
    // Turning the filter off replays from memory and asks the service for nothing; a second
    // request would show as a count of 2.
    EXPECT_EQ(asked.count(), 1);
}

TEST(ChatPanel, NoRowIsAddedWhileScrolledUp)
{
    Panel p;
    for (int i = 0; i < 40; ++i)
        p.messageAndKeep(QStringLiteral("m%1").arg(i));
    ASSERT_TRUE(testsupport::waitUntil([&] { return p.bar()->maximum() > 100; }, 10000));
    ASSERT_EQ(p.bar()->value(), p.bar()->maximum());
    // A single step above the bottom already counts as scrolled up.
    p.bar()->setValue(p.bar()->maximum() - 1);
    p.messageAndKeep(QStringLiteral("missed"));
    EXPECT_EQ(p.form->rows().size(), 40);
    // Scrolling back does not bring it.
    p.bar()->setValue(p.bar()->maximum());
    p.settle();
    EXPECT_FALSE(p.shownRows().contains(QStringLiteral("missed")));
    // This row is shown but not kept, so the replay below must not bring it.
    p.message(QStringLiteral("next"));
    EXPECT_EQ(p.shownRows().last(), QStringLiteral("next"));
    // The teacher-only switch, off again, replays it from the kept messages.
    p.form->slot_onlyTeacherClicked(true);
    p.form->slot_onlyTeacherClicked(false);
    EXPECT_EQ(p.shownRows().last(), QStringLiteral("missed"));
    // The first 40 messages and the missed one; next was only shown.
    EXPECT_EQ(p.form->rows().size(), 41);
}

TEST(ChatPanel, EmptyContentShowsNothing)
{
    Panel p;
    p.form->addMessage(QStringLiteral("s1"), QStringLiteral("Chen Yu"), QString(), NoAvatar, 1, 0);
    EXPECT_TRUE(p.form->rows().isEmpty());
}

TEST(ChatPanel, AForbidNoticeForAUserRemovesTheirRowsAndKeptMessages)
{
    Panel p;
    for (const char *id : {"a", "b", "a", "b", "a"})
        p.messageAndKeep(QString::fromLatin1(id));
    // The room's lock removes nothing.
    p.form->addForbidNotice(true, true, QString(), QString());
    EXPECT_EQ(p.shownRows(), QStringList({"a", "b", "a", "b", "a", "-"}));
    EXPECT_EQ(p.form->keptMessageCount(), 5);
    // Lifting a user's forbid removes nothing either.
    p.form->addForbidNotice(false, false, QStringLiteral("a"), QStringLiteral("Chen Yu"));
    EXPECT_EQ(p.form->rows().size(), 7);

    p.form->addForbidNotice(false, true, QStringLiteral("a"), QStringLiteral("Chen Yu"));
    // Of the 7 rows the three of a go and one notice is added, which leaves 5. The earlier notices
    // stay, even the one about a, since only message rows and kept messages are matched by user.
    EXPECT_EQ(p.shownRows(), QStringList({"b", "b", "-", "-", "-"}));
    auto *notice = qobject_cast<PromptMessageRender *>(p.form->rows().last());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("Chen Yu")));
    EXPECT_EQ(p.form->keptMessageCount(), 2);
    EXPECT_EQ(p.messageRowsMade(), 205) << "the rows went back to the pool";
    p.form->slot_onlyTeacherClicked(true);
    p.form->slot_onlyTeacherClicked(false);
    EXPECT_EQ(p.shownRows(), QStringList({"b", "b"}));
}

TEST(ChatPanel, HistoryPagesAsATeacherAndAsAStudent)
{
    for (bool teacher : {true, false}) {
        SCOPED_TRACE(teacher ? "teacher" : "student");
        Panel p(1, teacher);
        p.form->addChatRecord(page({"h1", "h2"}));
        // A second page is shown but not kept, so the count below stays at the 2 messages of the
        // first.
        p.form->addChatRecord(page({"h3"}));
        EXPECT_EQ(p.shownRows(), QStringList({"h1", "h2", "h3"})) << "every page is shown";
        // A teacher's panel shows every history row as me, whatever nickname the page gives; a
        // student's panel shows the nickname.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(nameOf(p.row(i)), teacher ? QStringLiteral("me") : QStringLiteral("Name h%1").arg(i + 1));
        EXPECT_EQ(p.form->keptMessageCount(), 2) << "only the first page is kept";
        p.form->slot_onlyTeacherClicked(true);
        p.form->addChatRecord(page({"h4"}));
        EXPECT_EQ(p.shownRows(), QStringList({"h4"})) << "history counts as the teacher's";
        p.form->slot_onlyTeacherClicked(false);
        // h3 and h4 are gone: neither came with the first page, so the replay has nothing to show
        // them from.
        EXPECT_EQ(p.shownRows(), QStringList({"h1", "h2"}));
    }
}

TEST(ChatPanel, TheTooFastTip)
{
    Panel p(1, false);
    CPlainTextEdit *editor = p.form->messageInput()->findChild<CPlainTextEdit *>();
    p.window.activateWindow();
    editor->setFocus();
    QSignalSpy sent(p.form.get(), &ChatForm::sendMessage);
    QTest::keyClicks(editor, QStringLiteral("one"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("two"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The second Return comes right after the first, within the panel's waiting time, so it brings
    // the tip and no signal.
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.first().first().toString(), QStringLiteral("one"));
    auto *tip = p.form->findChild<CChatToolTip *>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), QStringLiteral("your send is too fast！please get a rest..."));
    EXPECT_EQ(tip->pos(), QPoint(20, p.form->toolbar()->y() - 50));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !tip->isVisible(); }, 10000)) << "gone after a second";
    // The slot is called straight, without typing, to show the tip a second time; the panel has to
    // reuse the child it made.
    p.form->slot_receiveMessageFast(QStringLiteral("again"));
    EXPECT_EQ(p.form->findChildren<CChatToolTip *>().size(), 1) << "one tip, made once";
}

TEST(ChatPanel, TheNoticeBannerIsMadeOnceThenUpdated)
{
    Panel p;
    QSignalSpy deleted(p.form.get(), &ChatForm::sig_deleteNotification);
    // The board does not exist until showNotice is called, so this call has to cope with a null
    // board.
    p.form->setNoticeVisible(true); // nothing to show yet
    p.form->showNotice(QStringLiteral("Homework on page 12"), QString(), true);
    CNotificationBoard *board = p.form->notificationBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->isVisible()) << "shown only when asked";
    EXPECT_EQ(board->width(), p.form->width());
    // The board's bottom edge stands on the tool bar's top edge. This holds for the long text too,
    // so a taller board grows upwards.
    EXPECT_EQ(board->y() + board->height(), p.form->toolbar()->y());
    p.form->setNoticeVisible(true);
    EXPECT_TRUE(board->isVisible());

    // 300 characters and a link, with the last argument now false: the same board is updated, yet
    // the delete button from the first call stays.
    p.form->showNotice(QStringLiteral("word ").repeated(60), QStringLiteral("https://school.test/"), false);
    EXPECT_EQ(p.form->notificationBoard(), board);
    EXPECT_EQ(board->content(), QStringLiteral("word ").repeated(60));
    EXPECT_EQ(board->height(), 71);
    EXPECT_EQ(board->y() + board->height(), p.form->toolbar()->y());
    EXPECT_NE(board->findChild<ClickableLabel *>(QStringLiteral("m_pDeleteBtn")), nullptr) << "fixed when made";
    emit board->sig_deleteNotification();
    EXPECT_EQ(deleted.count(), 1);
}

TEST(ChatPanel, TheLockGoesToTheToolBarAndTheEntryAlike)
{
    Panel p(1, false);
    QSignalSpy lock(p.form.get(), &ChatForm::sendLockRoom);
    CTextWidget *notice = p.form->messageInput()->findChild<CTextWidget *>();
    p.form->setRoomLocked(true);
    EXPECT_TRUE(notice->isVisible()) << "a student's entry shows the closed room";
    EXPECT_EQ(viewtest::shown(p.form->toolbar()->findChild<ClickableLabel *>(QStringLiteral("m_pLock"))),
              viewtest::picture(QStringLiteral(":/res/chat/quxiaojinyan.png")));
    p.form->setRoomLocked(false);
    EXPECT_FALSE(notice->isVisible());

    // A second panel, as the click is a teacher's. The click only asks: from an open room the
    // signal carries true, and the room's state is set by setRoomLocked.
    Panel teacher;
    QSignalSpy asked(teacher.form.get(), &ChatForm::sendLockRoom);
    widgetprobe::click(teacher.form->toolbar()->findChild<ClickableLabel *>(QStringLiteral("m_pLock")), QPoint(13, 13));
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first().first().toBool(), true);
}

TEST(ChatPanel, TheMenuStandsByClassTypeRoleAndDevice)
{
    const struct
    {
        int classType;
        bool teacher;
        int deviceType;
        // The menu's offset from the row's top, in the row's coordinates; negative means above it.
        // For class type 1 it depends on role and device (-68, -47, -21); for types 2 and 3 the
        // cases differ in both and the offset stays the same.
        int y;
        const char *kind;
    } cases[] = {{1, true, 0, -68, "UserOperation"},      {1, true, 1, -47, "UserOperation"},
                 {1, false, 0, -21, "UserOperation"},     {2, true, 0, -47, "UserOperation_Six"},
                 {2, false, 1, -47, "UserOperation_Six"}, {3, true, 0, -21, "UserOperation_Open"},
                 {3, false, 2, -21, "UserOperation_Open"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "class type " << c.classType << (c.teacher ? " teacher" : " assistant")
                                        << " device " << c.deviceType);
        // A panel that is not a teacher's is an assistant's here, since a plain student's panel
        // opens no menu.
        Panel p(c.classType, c.teacher, !c.teacher);
        ASSERT_NE(p.form->operationMenu(), nullptr);
        EXPECT_TRUE(p.form->operationMenu()->inherits(c.kind));
        EXPECT_EQ(p.form->operationMenu()->parentWidget(), &p.window) << "it floats over the panels";
        EXPECT_FALSE(p.form->operationMenu()->isVisible());
        for (int i = 0; i < 3; ++i)
            p.message(QStringLiteral("s%1").arg(i), QStringLiteral("Chen Yu"), 1, c.deviceType);
        p.settle();
        MessageRender *row = p.row(2);
        p.clickAvatar(row);
        CBaseUserOperation *menu = p.form->operationMenu();
        ASSERT_TRUE(menu->isVisible());
        // The menu is a child of the window and the row sits deep in the scroll area, so the row's
        // point goes through global coordinates: 25 to the right of the row's left edge and y from
        // its top.
        EXPECT_EQ(menu->pos(), p.window.mapFromGlobal(row->mapToGlobal(QPoint(25, c.y))));
        EXPECT_EQ(menu->userId(), QStringLiteral("s2"));
        p.form->setOperationMenuVisible(false);
        EXPECT_FALSE(menu->isVisible());
    }
}

TEST(ChatPanel, NoMenuForStaffOrForAStudentPanel)
{
    Panel p;
    room_user assistant;
    assistant.user_id = QStringLiteral("1002");
    assistant.user_type = 2;
    p.form->procUserOpr(assistant);
    EXPECT_FALSE(p.form->operationMenu()->isVisible());
    Panel student(1, false);
    room_user other;
    other.user_id = QStringLiteral("2002");
    other.user_type = 1;
    student.form->procUserOpr(other);
    // A student's panel still has a menu object; it just does not open.
    EXPECT_FALSE(student.form->operationMenu()->isVisible());
    ChatFormSetup unknown;
    // Class type 4 has no menu, so operationMenu() is null and the last call below must cope with
    // that.
    unknown.classType = 4;
    ChatForm none(unknown);
    EXPECT_EQ(none.operationMenu(), nullptr);
    none.setOperationMenuVisible(true); // nothing to show
}

namespace {

// A panel whose menu is open on student s1 (desktop), with the states given.
struct MenuOpen : Panel
{
    MenuOpen(int classType, const UserStates &states)
        : Panel(classType)
    {
        // The states are given before the avatar is clicked, so the menu opens with them.
        form->setUserStates(states);
        message(QStringLiteral("s1"), QStringLiteral("Chen Yu"), 1, 0);
        settle();
        clickAvatar(row(0));
        // EXPECT and not ASSERT: a fatal assertion returns from the function, which GoogleTest
        // does not allow in a constructor.
        EXPECT_TRUE(form->operationMenu()->isVisible());
    }
    void press(const char *name)
    {
        auto *button = form->operationMenu()->findChild<ClickableLabel *>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        widgetprobe::click(button, QPoint(button->width() / 2, 10));
    }
};

} // namespace

TEST(ChatPanel, GrantChoicesWithAndWithoutAGrantHolder)
{
    const struct
    {
        const char *what;
        QString grantUser;
        // An empty list means that the signal must not be sent. In each case one of the two is
        // sent: setStuGrant with true to give and false to take back, or the move, whose first two
        // arguments are the old and the new holder.
        QVariantList grant; // setStuGrant's arguments, or empty
        QVariantList move;  // setStuGrantDwonAndUp's, or empty
    } cases[] = {
        {"nobody holds the grant", QString(), {"s1", "Chen Yu", NoAvatar, true}, {}},
        {"another student holds it", QStringLiteral("s9"), {}, {"s9", "s1", "Chen Yu", NoAvatar}},
        {"this student holds it", QStringLiteral("s1"), {"s1", "Chen Yu", NoAvatar, false}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        UserStates states;
        states.classBegun = true;
        states.grantUser = c.grantUser;
        MenuOpen m(1, states);
        QSignalSpy grant(m.form.get(), &ChatForm::setStuGrant);
        QSignalSpy move(m.form.get(), &ChatForm::setStuGrantDwonAndUp);
        m.press("m_pEmpower");
        // Asserted before the arguments are read, because first() on an empty spy is not allowed.
        ASSERT_EQ(grant.count(), c.grant.isEmpty() ? 0 : 1);
        ASSERT_EQ(move.count(), c.move.isEmpty() ? 0 : 1);
        if (!c.grant.isEmpty())
            EXPECT_EQ(grant.first(), c.grant);
        if (!c.move.isEmpty())
            EXPECT_EQ(move.first(), c.move);
    }
}

TEST(ChatPanel, TheOtherMenuChoicesBecomeThePanelsSignals)
{
    UserStates free;
    free.classBegun = true;
    UserStates forbiddenShielded = free;
    forbiddenShielded.forbidden.insert(QStringLiteral("s1"));
    forbiddenShielded.shielded.insert(QStringLiteral("s1"));
    {
        MenuOpen m(1, free);
        QSignalSpy forbid(m.form.get(), &ChatForm::forbidStuChat);
        QSignalSpy reward(m.form.get(), &ChatForm::personReward);
        QSignalSpy stage(m.form.get(), &ChatForm::setStuUpDown);
        m.press("m_pForbid");
        m.clickAvatar(m.row(0));
        m.press("m_pAward");
        m.clickAvatar(m.row(0));
        m.press("m_pGeton");
        ASSERT_EQ(forbid.count(), 1);
        // The third argument is the operation, 1 to forbid and 0 to lift, the fourth the time in
        // seconds: 0 from this button, 300 from m_pForbid5.
        EXPECT_EQ(forbid.first(), QVariantList({"s1", "Chen Yu", 1, 0}));
        ASSERT_EQ(reward.count(), 1);
        EXPECT_EQ(reward.first(), QVariantList({"s1", "Chen Yu"}));
        ASSERT_EQ(stage.count(), 1);
        EXPECT_EQ(stage.first(), QVariantList({"s1", "Chen Yu", NoAvatar, 0, true}));
    }
    {
        MenuOpen m(2, forbiddenShielded);
        QSignalSpy forbid(m.form.get(), &ChatForm::forbidStuChat);
        m.press("m_pForbid");
        ASSERT_EQ(forbid.count(), 1);
        EXPECT_EQ(forbid.first(), QVariantList({"s1", "Chen Yu", 0, 0})) << "lifts the forbid";
    }
    {
        MenuOpen m(2, free);
        QSignalSpy forbid(m.form.get(), &ChatForm::forbidStuChat);
        m.press("m_pForbid5");
        ASSERT_EQ(forbid.count(), 1);
        EXPECT_EQ(forbid.first(), QVariantList({"s1", "Chen Yu", 1, 300}));
    }
    for (const UserStates &states : {free, forbiddenShielded}) {
        MenuOpen m(3, states);
        QSignalSpy shield(m.form.get(), &ChatForm::setShieldToSpeak);
        m.press("m_pShieldSpeak");
        ASSERT_EQ(shield.count(), 1);
        // The one button works both ways: it shields with 1 when s1 is not in the shielded set and
        // lifts with 0 when it is.
        EXPECT_EQ(shield.first(), QVariantList({"s1", states.shielded.isEmpty() ? 1 : 0}));
    }
}

TEST(ChatPanel, ToolBarSignalsPassThrough)
{
    Panel p;
    QSignalSpy survey(p.form.get(), &ChatForm::sig_quickSurvey);
    QSignalSpy praise(p.form.get(), &ChatForm::sig_showPraiselist);
    QSignalSpy pk(p.form.get(), &ChatForm::sig_showGroupPk);
    ChatToolbar *bar = p.form->toolbar();
    widgetprobe::click(bar->findChild<ClickableLabel *>(QStringLiteral("m_pQuickSurvey")), QPoint(13, 13));
    widgetprobe::click(bar->findChild<ClickableLabel *>(QStringLiteral("m_pPraiseList")), QPoint(13, 13));
    // Selecting by call, without a click, sends the signal as well, so callers must expect it.
    p.form->setGroupPkSelected(true);
    EXPECT_EQ(survey.count(), 1);
    ASSERT_EQ(praise.count(), 1);
    EXPECT_TRUE(praise.first().first().toBool());
    ASSERT_EQ(pk.count(), 1);
    EXPECT_TRUE(pk.first().first().toBool());
    p.form->setGroupPkDisabled(true);
    EXPECT_FALSE(bar->findChild<ClickableLabel *>(QStringLiteral("m_pGroupPk"))->isEnabled());
}

TEST(ChatPanel, ClassTypeTwoTellsOfOthersMessages)
{
    Panel six(2);
    QSignalSpy news(six.form.get(), &ChatForm::sendReceiveNewMessage);
    six.message(QStringLiteral("s1"));
    // The empty nickname marks the own message, so of the two rows only the first is announced.
    six.message(QStringLiteral("me"), QString());
    EXPECT_EQ(news.count(), 1) << "not for the own message";
    Panel plain(1);
    QSignalSpy none(plain.form.get(), &ChatForm::sendReceiveNewMessage);
    plain.message(QStringLiteral("s1"));
    EXPECT_EQ(none.count(), 0);
}
