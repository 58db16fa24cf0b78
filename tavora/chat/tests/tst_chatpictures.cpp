// Pictures of the chat's rows, the message entry, the chat panel with its tool bar and notice,
// the per-user menus, the notice dialog and the teacher's user list, for a person to look at, in the gallery
// (testsupport/gallery.h); the sheets are the pictures of docs/.
#include "chatform.h"
#include "chattestsupport.h"
#include "chattoolbar.h"
#include "chatuserlistview.h"
#include "cnotificationboard.h"
#include "cnotificationpub.h"
#include "cplaintextedit.h"
#include "messageinput.h"
#include "messagerender.h"
#include "promptgrantrender.h"
#include "promptmessagerender.h"
#include "userlist.h"
#include "userlistitem.h"
#include "useroperation.h"
#include "useroperation_open.h"
#include "useroperation_six.h"

#include <common/cradiusborderplaintextedit.h>
#include <corekit/clickablelabel.h>
#include <wirelink/chatrecord.h>

#include <common/filedownloader2.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A white column of the chat panel's width that the rows and entries are laid into.
QWidget *panel(QWidget *parent, const QString &caption)
{
    // The parent owns the column, and through it whatever is laid into it, so callers do not
    // delete it.
    auto *column = new QWidget(parent);
    // A child widget does not paint its palette's window colour by itself; without this the
    // sheet's backdrop would show through the column.
    column->setAutoFillBackground(true);
    QPalette palette = column->palette();
    palette.setColor(QPalette::Window, Qt::white);
    column->setPalette(palette);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(10, 10, 10, 12);
    layout->setSpacing(8);
    auto *title = new QLabel(caption, column);
    title->setStyleSheet(QStringLiteral("color:#25475c; font-weight:bold;"));
    layout->addWidget(title);
    return column;
}

} // namespace

// Shared by the picture tests: the avatar addresses of the test service, and a helper that builds
// a message row and remembers it so that its avatar can be waited for.
class ChatPictures : public ::testing::Test
{
protected:
    QString avatar(const char *userId) const { return chattest::avatarUrl(QString::fromLatin1(userId)); }
    // The row gets its viewer and the shielded users before its own content. The helper has 1001
    // as the local user with type 3, so a row sent by 1001 is the viewer's own and the others are
    // from other people.
    MessageRender *message(QWidget *column, const char *userId, const QString &nickname, const QString &content,
                           int userType, QSet<QString> shielded = {})
    {
        auto *row = new MessageRender;
        row->setParent(column);
        row->setLocalUser(avatar("1001"), 3);
        row->setShieldedUsers(std::move(shielded));
        row->updateInformation(QString::fromLatin1(userId), nickname, content, avatar(userId), userType, 0);
        // Adding to the column's layout puts the rows below each other in the order of the calls.
        column->layout()->addWidget(row);
        rows << row;
        return row;
    }

    // Borrowed pointers: the rows belong to their column and go with the test's sheet. GoogleTest
    // makes a new fixture for each test, so the list starts out empty.
    QList<MessageRender *> rows;
};

TEST_F(ChatPictures, RowsAndTheMessageEntry)
{
    // Lives on the stack and owns both columns, so nothing has to be deleted at the end.
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, gallery::Backdrop);
    sheet.setPalette(palette);
    // Lays the two columns side by side, with the same 16 pixels around and between them.
    auto *sheetLayout = new QHBoxLayout(&sheet);
    sheetLayout->setContentsMargins(16, 16, 16, 16);
    sheetLayout->setSpacing(16);

    QWidget *chat = panel(&sheet, QStringLiteral("Message rows"));
    message(chat, "2001", QStringLiteral("Chen Yu"), QStringLiteral("Good morning, teacher!"), 1);
    // The viewer's own messages come without a nickname, here and in the row with "[7]".
    message(chat, "1001", QString(), QStringLiteral("Good morning! Open your books at page 12, and look at the cart."), 3);
    message(chat, "1002", QStringLiteral("Zhao Min"), QStringLiteral("The homework is in the notice."), 2);
    // A bracketed number as the whole message, once from another user and, in the next row, once
    // from the viewer, to compare the two sides.
    message(chat, "2002", QStringLiteral("Wang Fang"), QStringLiteral("[3]"), 1);
    message(chat, "1001", QString(), QStringLiteral("[7]"), 3);
    // The sender is in the shielded set of this row alone, so its look can be compared with the
    // rows around it.
    message(chat, "2003", QStringLiteral("Li Hao"), QStringLiteral("Can anyone hear me?"), 1, {QStringLiteral("2003")});
    // Three strains in one row: a nickname too long for the narrow column, markup typed as plain
    // text, and brackets that hold no number.
    message(chat, "2004", QStringLiteral("Alexandra Konstantinopoulou"), QStringLiteral("<b>not bold</b> [ab]"), 1);
    chat->layout()->addWidget(new PromptMessageRender(false, true, QStringLiteral("Wang Fang"), chat));
    chat->layout()->addWidget(new PromptMessageRender(true, true, QString(), chat));
    chat->layout()->addWidget(new PromptMessageRender(true, false, QString(), chat));
    chat->layout()->addWidget(new PromptGrantRender(QStringLiteral("Chen Yu may draw on the board now"), chat));
    // layout() returns the base class, which has no addStretch. The cast holds because panel()
    // gives its column a QVBoxLayout.
    static_cast<QVBoxLayout *>(chat->layout())->addStretch();
    // Aligned to the top so that the shorter column keeps its own height instead of being
    // stretched to that of the longer one.
    sheetLayout->addWidget(chat, 0, Qt::AlignTop);

    QWidget *entries = panel(&sheet, QStringLiteral("Message entry"));
    // Adds a caption and an entry in the given state: whether the writer is a teacher, whether the
    // room's chat is closed, and whether this user is forbidden.
    const auto entry = [&](const char *caption, bool teacher, bool room, bool personal, const QString &typed) {
        auto *label = new QLabel(QString::fromLatin1(caption), entries);
        label->setStyleSheet(QStringLiteral("color:#7a8a96;"));
        entries->layout()->addWidget(label);
        auto *input = new MessageInput(teacher, entries);
        input->setRoomChatForbidden(room);
        input->setChatForbidden(personal);
        // Sets the text directly and not through key events, so it does not matter whether the
        // editor is shown in this state.
        input->findChild<CPlainTextEdit *>()->setPlainText(typed);
        input->setStyleSheet(QStringLiteral("MessageInput { border: 1px solid #d5e4e8; border-radius: 6px; }"));
        // A plain QWidget subclass does not draw a border from its style sheet without this
        // attribute.
        input->setAttribute(Qt::WA_StyledBackground);
        entries->layout()->addWidget(input);
    };
    entry("typing", true, false, false, QStringLiteral("Who can tell me what a force is?"));
    // The room's chat is closed here and in the last entry; the two differ in the teacher flag,
    // which shows what the lock does to each role.
    entry("a student, the room's chat closed", false, true, false, QString());
    entry("a student forbidden to chat", false, false, true, QString());
    entry("a teacher, the room's chat closed", true, true, false, QStringLiteral("The teacher still writes"));
    static_cast<QVBoxLayout *>(entries->layout())->addStretch();
    sheetLayout->addWidget(entries, 0, Qt::AlignTop);

    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // A row counts as finished when it has no FileDownloader2 child left. Grabbing earlier would
    // give pictures without the avatars, hence the assertion.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            // qAsConst keeps the range loop from detaching the shared list.
            for (MessageRender *row : qAsConst(rows)) {
                if (row->findChild<FileDownloader2 *>())
                    return false;
            }
            return true;
        },
        20000))
        << "the avatars did not come";
    // The condition is never met, so this is a fixed pause of 100 ms in which events are still
    // handled; its result is ignored on purpose.
    testsupport::waitUntil([] { return false; }, 100);

    // Both columns are saved alone and then together as the whole sheet. An empty result from save
    // means that the picture was not written.
    EXPECT_FALSE(gallery::save(QStringLiteral("chat-rows"), chat->grab()).isEmpty());
    EXPECT_FALSE(gallery::save(QStringLiteral("chat-message-entry"), entries->grab()).isEmpty());
    EXPECT_FALSE(gallery::save(QStringLiteral("chat-messages"), sheet.grab()).isEmpty());
}

namespace {

// The same test as in the rows' sheet, but for rows the form makes itself. They are looked up anew
// on each call, so replaced rows are seen; a holder without rows counts as done.
bool avatarsCame(QWidget *holder)
{
    for (MessageRender *row : holder->findChildren<MessageRender *>()) {
        if (row->findChild<FileDownloader2 *>())
            return false;
    }
    return true;
}

} // namespace

// In Chinese, the language the menus' narrow buttons are laid out for.
TEST_F(ChatPictures, ThePanelWithItsToolBarNoticeAndMenu)
{
    // Made before the widgets and so destroyed after them: the texts have to be there while the
    // widgets are built and painted.
    gallery::Translation chinese(QStringLiteral("tavora_zh_CN"));
    ASSERT_TRUE(chinese.loaded());
    widgetprobe::Window window(QSize(560, 640), gallery::Backdrop);
    ChatFormSetup setup;
    setup.isTeacher = true;
    setup.classType = 1;
    // The form gets the window both as its parent and as its top widget.
    setup.topWidget = &window;
    setup.localAvatarUrl = avatar("1001");
    // Declared after the window, so it is destroyed first and takes itself out of the window's
    // children; the other order would delete it twice.
    ChatForm form(setup, &window);
    // Places the panel at the right: 260 + 280 = 540 of 560 and 20 + 600 = 620 of 640 leave 20
    // pixels at the edges, and 260 stay free to its left.
    form.setGeometry(260, 20, 280, 600);
    form.setAutoFillBackground(true);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, Qt::white);
    form.setPalette(palette);
    form.messageInput()->setStyleSheet(QStringLiteral("MessageInput { border-top: 1px solid #d5e4e8; }"));
    form.messageInput()->setAttribute(Qt::WA_StyledBackground);
    form.show();
    // The same rectangle once more, through the form's own method after it is shown; a change to
    // one has to be made to both.
    form.setViewGeometry(260, 20, 280, 600);

    // Fits the messages that follow: 2002 is the student the forbid notice names, 2001 the one the
    // tip speaks of and whose menu is opened.
    UserStates states;
    states.classBegun = true;
    states.forbidden.insert(QStringLiteral("2002"));
    states.grantUser = QStringLiteral("2001");
    form.setUserStates(states);

    chatRecord history;
    chatContext earlier;
    earlier.user_id = QStringLiteral("1001");
    earlier.content = QStringLiteral("Welcome, everybody. We start in a minute.");
    earlier.avatar_url = avatar("1001");
    history.records << earlier;
    // The history goes in before the live messages, as in a room where the earlier talk is loaded
    // on entry.
    form.addChatRecord(history);
    form.addMessage(QStringLiteral("2001"), QStringLiteral("Chen Yu"), QStringLiteral("Good morning, teacher!"), avatar("2001"), 1, 0);
    form.addMessage(QStringLiteral("1002"), QStringLiteral("Zhao Min"), QStringLiteral("The homework is in the notice."), avatar("1002"), 2, 0);
    form.addMessage(QStringLiteral("2002"), QStringLiteral("Wang Fang"), QStringLiteral("[3]"), avatar("2002"), 1, 1);
    form.addForbidNotice(false, true, QStringLiteral("2002"), QStringLiteral("Wang Fang"));
    form.addMessage(QStringLiteral("2003"), QStringLiteral("Li Hao"), QStringLiteral("Can we see the answers after class?"), avatar("2003"), 1, 0);
    form.addTip(QStringLiteral("Chen Yu may draw on the board now"));
    // The text and link are set first, and the banner is then made visible by a call of its own.
    form.showNotice(QStringLiteral("Homework: page 12, exercises 1 to 4. Hand it in on Friday."),
                    QStringLiteral("https://school.test/homework"), true);
    form.setNoticeVisible(true);

    // The avatars must be there before the click, so that the menu opens over a panel that no
    // longer changes.
    ASSERT_TRUE(testsupport::waitUntil([&] { return avatarsCame(&form); }, 20000)) << "the avatars did not come";
    testsupport::waitUntil([] { return false; }, 100);
    // The menu of the first student, as a click on the avatar opens it.
    MessageRender *chen = nullptr;
    // Hidden rows are passed over, since a click needs a visible one. If several matched, the last
    // would be taken; here 2001 has written once.
    for (MessageRender *row : form.findChildren<MessageRender *>()) {
        if (row->isVisible() && row->userId() == QLatin1String("2001"))
            chen = row;
    }
    ASSERT_NE(chen, nullptr);
    // The avatar label is found by its object name, so renaming it there breaks this test at run
    // time and not at compile time.
    widgetprobe::click(chen->findChild<ClickableLabel *>(QStringLiteral("m_pUserPic")), QPoint(12, 12));
    ASSERT_TRUE(form.operationMenu()->isVisible());
    testsupport::waitUntil([] { return false; }, 100);

    // Grabs the window and not the form, so that what lies outside the form's 280 pixels is in the
    // picture as well.
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-chat-panel"), window.grab()).isEmpty());
}

namespace {

// Draws the menus, the dialog and the banners in one language, saves each picture alone and
// collects them on a sheet. It returns void because the ASSERT macros need that; a failed one ends
// this function, not the calling test by itself.
void menusAndNotices(const QString &language, const QString &sheetName, const QString &title)
{
    gallery::Translation translation(QStringLiteral("tavora_") + language);
    ASSERT_TRUE(translation.loaded());
    // Kept for the whole function like the first translation, but just the first is required to
    // load.
    gallery::Translation dialogs(QStringLiteral("corekit_") + language);
    widgetprobe::Window window(QSize(800, 600));
    gallery::Sheet sheet(title, 1100);
    // Added to the single pictures' names, as in "chat-menu-six-zh_CN", so that the runs in two
    // languages do not overwrite each other. The sheet's name is not extended; the caller has to
    // make it differ.
    const QString suffix = QLatin1Char('-') + language;

    room_user desktop;
    desktop.user_id = QStringLiteral("2001");
    desktop.nickname = QStringLiteral("Chen Yu");
    desktop.user_type = 1;
    // A copy of the desktop student that differs in the device type alone, so a difference between
    // the two menus comes from the device.
    room_user phone = desktop;
    phone.device_type = 1;
    UserStates free;
    free.classBegun = true;
    // The states are copies of the free one with a few changes, and they use the id of the same
    // student; the menu looks the user up by that id.
    UserStates forbiddenGranted = free;
    forbiddenGranted.forbidden.insert(desktop.user_id);
    forbiddenGranted.grantUser = desktop.user_id;
    UserStates forbiddenShielded = free;
    forbiddenShielded.forbidden.insert(desktop.user_id);
    forbiddenShielded.shielded.insert(desktop.user_id);
    // Left as constructed, without classBegun, for the menu before class.
    UserStates notBegun;

    // Takes over the menu it is given: sets the role, the states and then the user, shows it,
    // takes its picture and deletes it. The callers create a new one per picture and keep no
    // pointer.
    const auto menu = [&](const QString &name, const QString &caption, CBaseUserOperation *m, bool teacher,
                          const room_user &user, const UserStates &states) {
        m->setLocalTeacher(teacher);
        m->setUserStates(states);
        m->setUserInfo(user);
        m->show();
        testsupport::waitUntil([] { return false; }, 30);
        const QPixmap picture = m->grab();
        EXPECT_FALSE(gallery::save(name + suffix, picture).isEmpty());
        sheet.add(caption, picture);
        delete m;
    };
    menu(QStringLiteral("chat-menu-plain-desktop"), QStringLiteral("plain class: a forbidden desktop student with the grant"),
         new UserOperation(&window), true, desktop, forbiddenGranted);
    menu(QStringLiteral("chat-menu-plain-free"), QStringLiteral("plain class: a free desktop student"),
         new UserOperation(&window), true, desktop, free);
    menu(QStringLiteral("chat-menu-plain-phone"), QStringLiteral("plain class: a phone student"), new UserOperation(&window),
         true, phone, free);
    // The one call with the teacher flag off; it also uses the states from before class.
    menu(QStringLiteral("chat-menu-plain-assistant"), QStringLiteral("plain class: an assistant's menu, before class"),
         new UserOperation(&window), false, desktop, notBegun);
    menu(QStringLiteral("chat-menu-six"), QStringLiteral("six seats: a free student"), new UserOperation_Six(&window), true,
         desktop, free);
    menu(QStringLiteral("chat-menu-six-forbidden"), QStringLiteral("six seats: a forbidden student"),
         new UserOperation_Six(&window), true, desktop, forbiddenShielded);
    menu(QStringLiteral("chat-menu-open"), QStringLiteral("open class: a free student"), new UserOperation_Open(&window), true,
         desktop, free);
    menu(QStringLiteral("chat-menu-open-forbidden"), QStringLiteral("open class: forbidden and shielded"),
         new UserOperation_Open(&window), true, desktop, forbiddenShielded);

    // Deleted further down, before the banners are made in the same window.
    auto *pub = new CNotificationPub(&window);
    pub->show(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pub));
    // Types key by key, so the text passes through the editor's own input handling. The named edit
    // is a wrapper, and the keys have to go to the QPlainTextEdit inside it, with the window
    // active and the focus set.
    const auto typeInto = [&](const char *edit, const QString &text) {
        auto *inner = pub->findChild<CRadiusBorderPlainTextEdit *>(QLatin1String(edit))->findChild<QPlainTextEdit *>();
        pub->activateWindow();
        inner->setFocus();
        QTest::keyClicks(inner, text);
    };
    // Taken before the typing, as the same dialog is filled in afterwards for the second picture.
    const QPixmap empty = gallery::cropToInk(pub->grab());
    EXPECT_FALSE(gallery::save(QStringLiteral("chat-notice-dialog-empty") + suffix, empty).isEmpty());
    typeInto("m_pContextEdit", QStringLiteral("Homework: page 12, exercises 1 to 4."));
    typeInto("m_pUrlEdit", QStringLiteral("https://school.test/homework"));
    testsupport::waitUntil([] { return false; }, 50);
    const QPixmap filled = gallery::cropToInk(pub->grab());
    EXPECT_FALSE(gallery::save(QStringLiteral("chat-notice-dialog") + suffix, filled).isEmpty());
    sheet.add(QStringLiteral("the notice dialog, empty"), empty);
    sheet.add(QStringLiteral("the notice dialog, filled in"), filled);
    delete pub;

    // The board is a local object in the window, so it is gone when the call ends and does not lie
    // under the next one.
    const auto banner = [&](const QString &name, const QString &caption, const QString &text, const QString &link,
                            bool deletable, bool hovered) {
        CNotificationBoard board(text, link, deletable, &window);
        board.setFixedWidth(280);
        board.move(20, 20);
        board.show();
        // Follows show() and the fixed width, since the place of the text, and with it the point
        // to hover over, depends on the layout.
        if (hovered)
            widgetprobe::hover(&board, board.textRect().center());
        testsupport::waitUntil([] { return false; }, 30);
        const QPixmap picture = board.grab();
        EXPECT_FALSE(gallery::save(name + suffix, picture).isEmpty());
        sheet.add(caption, picture);
    };
    banner(QStringLiteral("chat-notice-banner"), QStringLiteral("the banner of a teacher"), QStringLiteral("Quiet please, the test starts."),
           QString(), true, false);
    banner(QStringLiteral("chat-notice-banner-link"), QStringLiteral("a link under the pointer"),
           QStringLiteral("Homework: page 12, exercises 1 to 4."), QStringLiteral("https://school.test/homework"), false, true);
    banner(QStringLiteral("chat-notice-banner-long"), QStringLiteral("a long notice, cut at 71 pixels"),
           QStringLiteral("Tomorrow we meet in the lab instead of the classroom. Bring your notebooks, a pencil, "
                          "the worksheet from last week and your questions about the experiment."),
           QString(), true, false);

    // Comes last because finish() closes the sheet with the pictures added up to here.
    EXPECT_FALSE(gallery::save(sheetName, sheet.finish()).isEmpty());
}

} // namespace

TEST_F(ChatPictures, TheMenusAndTheNoticesInChinese)
{
    menusAndNotices(QStringLiteral("zh_CN"), QStringLiteral("tavora-chat-menus-and-notices"),
                    QStringLiteral("The per-user menus, the notice dialog and the notice banner"));
}

// The English wording is wider than the menus' narrow buttons: a sheet to judge it by.
TEST_F(ChatPictures, TheMenusAndTheNoticesInEnglish)
{
    // The name ends in "-en" to keep this sheet apart from the Chinese one.
    menusAndNotices(QStringLiteral("en_US"), QStringLiteral("tavora-chat-menus-and-notices-en"),
                    QStringLiteral("The per-user menus, the notice dialog and the notice banner, in English"));
}

// The teacher's user list in its tab, in Chinese (the narrow buttons' language): the granted student on top, a forbidden phone
// student, a pad student, a long nickname, the menu open over a row.
TEST_F(ChatPictures, TheUserListWithItsMarks)
{
    gallery::Translation chinese(QStringLiteral("tavora_zh_CN"));
    ASSERT_TRUE(chinese.loaded());
    widgetprobe::Window window(QSize(420, 560), gallery::Backdrop);

    ChatUserListView view(QSize(280, 345), 0, &window);
    ChatFormSetup formSetup;
    formSetup.isTeacher = true;
    formSetup.topWidget = &window;
    auto *form = new ChatForm(formSetup);
    UserListSetup listSetup;
    listSetup.topWidget = &window;
    auto *list = new UserList(listSetup);
    // Titles and pages belong together by position: the chat is index 0 and the user list index 1,
    // the one selected below.
    view.setTabs({QStringLiteral("聊天"), QStringLiteral("学员")}, {}, {form, list}, 10);
    view.setChatView(form);
    view.setUserListView(list);
    view.setViewGeometry(20, 20, 280, 520);
    view.setCurrentIndex(1);
    view.show();

    UserStates states;
    states.classBegun = true;
    states.grantUser = QStringLiteral("2001");
    states.forbidden = {QStringLiteral("2002"), QStringLiteral("2005")};
    // The states are given before the users, so the rows are made with the marks already known.
    list->setUserStates(states);
    // Two more members of the service's room, with pictures of their own.
    for (const char *id : {"2005", "2006"})
        chattest::avatarService().call(QStringLiteral("enter"), {{"user_id", id}});
    // The device number is what sets the phone student (1) and the pad student (2) apart from the
    // rest (0).
    const auto student = [&](const char *id, const QString &nickname, quint32 device) {
        room_user u;
        u.user_id = QString::fromLatin1(id);
        u.nickname = nickname;
        u.avatar_url = avatar(id);
        u.user_type = 1;
        u.device_type = device;
        return u;
    };
    // The granted student is handed over as a full record and not added again below. With the five
    // added users that makes the six rows waited for. The id has to match grantUser in the states.
    list->setGrantUser(student("2001", QStringLiteral("Chen Yu"), 0));
    list->addUser(student("2002", QStringLiteral("Wang Fang"), 1));
    list->addUser(student("2003", QStringLiteral("Li Hao"), 2));
    list->addUser(student("2004", QStringLiteral("Zhou Jie"), 0));
    list->addUser(student("2005", QStringLiteral("Alexandra Konstantinopoulou"), 0));
    list->addUser(student("2006", QStringLiteral("Sun Lei"), 0));
    list->setCurrentPage(1);
    // The total is the room's size, set apart from the rows: 26 members, of whom six are given
    // here.
    list->setTotalCount(26);
    // The rows are not built at once but on a tick of the list's timer, so the test has to wait
    // for them before it uses them.
    list->setActive(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->rows().size() == 6; }, 5000)) << "a tick of the list's timer";
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            // Kept in a local variable so that begin() and end() come from the same list even if
            // rows() returns a new one on each call.
            const QList<UserListItem *> rows = list->rows();
            return std::all_of(rows.begin(), rows.end(), [](UserListItem *r) { return r->avatarIsRound(); });
        },
        20000))
        << "the avatars did not come";
    testsupport::waitUntil([] { return false; }, 100);
    // Opens the menu from the fourth of the six rows, which the waits above have made sure exists.
    widgetprobe::click(list->rows().at(3)->operationButton(), QPoint(15, 10));
    ASSERT_TRUE(list->operationMenu()->isVisible());
    testsupport::waitUntil([] { return false; }, 100);

    // The whole window is grabbed, so the open menu is in the picture together with the list.
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-chat-userlist"), window.grab()).isEmpty());
}
