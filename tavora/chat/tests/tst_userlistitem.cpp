// The user list's rows and the chat's tab view under Xvfb: the "oper" button by role, the marks
// by the local role and the student's device, the elided nickname with the marks moving along,
// the avatar over the service's HTTPS side; the tab view's geometry passed on to its views.
#include "chattestsupport.h"
#include "chatuserlistview.h"
#include "userlistitem.h"
#include "viewtestsupport.h"

#include <common/filedownloader.h>
#include <corekit/clickablelabel.h>

#include <testsupport/localhttpserver.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Rows and the tab view are built directly here, without a proxy or mediator, and checked by their
// accessors, signals and painted pixels. Row hosts one list item in a white window, giving it the
// states, then the user, then a geometry, so a test only has to read the result. The avatar test
// works on a bare item instead, because it follows the picture from the default to the downloaded
// one through the event loop. The tab view is checked with stub views that record the geometry
// they receive.
const QString Student = QStringLiteral("2001");

// The default avatar address is a local file, for which the item creates no downloader, so rows
// built with it start no transfer.
room_user student(quint32 deviceType, const QString &nickname = QStringLiteral("Chen Yu"),
                  const QString &avatarUrl = QStringLiteral("file:///nowhere.png"))
{
    room_user u;
    u.user_id = Student;
    u.nickname = nickname;
    u.avatar_url = avatarUrl;
    u.user_type = 1;
    u.device_type = deviceType;
    return u;
}

// The window is declared before the row, so the row is destroyed first and detaches from its
// living parent. The other way round, the window would delete its child and the unique_ptr would
// delete it again.
struct Row
{
    Row(int localUserType, const room_user &u, const UserStates &states = {})
        : window(QSize(320, 60), QColor(Qt::white))
        , row(std::make_unique<UserListItem>(localUserType))
    {
        row->setParent(&window);
        row->setUserStates(states);
        row->setUserInfo(u);
        row->setBackgroundColor(QColor(244, 251, 255));
        row->setGeometry(10, 10, 275, 30);
        row->show();
        // The condition never holds, so this waits out the whole timeout, giving the shown row
        // time to be laid out and painted before a test measures it.
        testsupport::waitUntil([] { return false; }, 20);
    }
    widgetprobe::Window window;
    std::unique_ptr<UserListItem> row;
};

UserStates states(bool forbidden, bool granted)
{
    UserStates s;
    if (forbidden)
        s.forbidden.insert(Student);
    if (granted)
        s.grantUser = Student;
    return s;
}

// A module view that notes the geometry it was given.
struct NotedView : kxmoduleview::IModuleView
{
    void setViewGeometry(int x, int y, int width, int height) override { geometry = QRect(x, y, width, height); }
    QRect geometry;
};

} // namespace

TEST(UserListItems, TheOperButtonOnlyForStaffAndItsClickCarriesTheStudent)
{
    Row asStudent(1, student(0));
    EXPECT_EQ(asStudent.row->operationButton(), nullptr);
    // Looking for any ClickableLabel shows that the button is absent for a student, not just
    // hidden.
    EXPECT_TRUE(asStudent.row->findChildren<ClickableLabel *>().isEmpty());

    // 3 is the local teacher and 2 the assistant; both get the same button.
    for (int localType : {3, 2}) {
        SCOPED_TRACE(localType);
        Row r(localType, student(1));
        ClickableLabel *oper = r.row->operationButton();
        ASSERT_NE(oper, nullptr);
        EXPECT_EQ(oper->geometry(), QRect(200, 5, 30, 20));
        EXPECT_EQ(viewtest::caption(oper), QStringLiteral("oper"));
        QSignalSpy opened(r.row.get(), &UserListItem::userOper);
        widgetprobe::click(oper, QPoint(15, 10));
        ASSERT_EQ(opened.size(), 1);
        const auto info = opened.at(0).at(0).value<room_user>();
        EXPECT_EQ(info.user_id, Student);
        EXPECT_EQ(info.device_type, 1u);
    }
}

TEST(UserListItems, MarksByTheLocalRoleAndTheStudentsDevice)
{
    // The forbid mark follows the forbidden state whatever the local role, and the phone mark
    // shows for devices 1 and 2. The grant mark needs the grant, a local teacher and device 0: the
    // second case holds the grant on device 1 and gets only the phone mark, and the assistant's
    // case differs from the teacher's only in the local role.
    const struct
    {
        const char *what;
        int localType;
        quint32 device;
        bool forbidden, granted;
        bool forbidMark, phoneMark, grantMark;
    } cases[] = {
        {"a free desktop student", 3, 0, false, false, false, false, false},
        {"a forbidden granted phone student", 3, 1, true, true, true, true, false},
        {"a pad student", 3, 2, false, false, false, true, false},
        {"a granted desktop student seen by the teacher", 3, 0, false, true, false, false, true},
        {"the same seen by an assistant", 2, 0, false, true, false, false, false},
        {"a forbidden student seen by a student", 1, 0, true, false, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Row r(c.localType, student(c.device), states(c.forbidden, c.granted));
        // A null rectangle stands for a mark that is not shown, hence the negated expectation.
        EXPECT_EQ(r.row->forbidMarkRect().isNull(), !c.forbidMark);
        EXPECT_EQ(r.row->phoneMarkRect().isNull(), !c.phoneMark);
        EXPECT_EQ(r.row->grantMarkRect().isNull(), !c.grantMark);
        const QImage shot = widgetprobe::shot(r.row.get());
        if (c.forbidMark) {
            EXPECT_EQ(r.row->forbidMarkRect(), QRect(19, 14, 11, 11)) << "over the avatar's corner";
            // The mark covers 11 x 11 = 121 pixels; more than 10 near this red are enough, so the
            // exact drawing of its edges does not matter.
            EXPECT_GT(widgetprobe::countNear(shot, r.row->forbidMarkRect(), QColor(0xf0, 0x3c, 0x3c), 20), 10);
        }
        // Without the mark, the strip searched for its colour runs from x 80 to 197, ending just
        // before the button at x 200.
        if (c.grantMark)
            EXPECT_GT(widgetprobe::countNear(shot, r.row->grantMarkRect(), QColor(0x00, 0xcd, 0xf0), 20), 40);
        else
            EXPECT_EQ(widgetprobe::countNear(shot, QRect(80, 0, 118, 30), QColor(0x00, 0xcd, 0xf0), 20), 0)
                << "no grant mark right of the name";
    }
}

TEST(UserListItems, ALongNicknameIsElidedAndTheMarksMoveAlong)
{
    Row shortName(3, student(1, QStringLiteral("Li")));
    Row longName(3, student(1, QStringLiteral("Alexandra Konstantinopoulou-Smith")));
    EXPECT_EQ(shortName.row->shownName(), QStringLiteral("Li"));
    EXPECT_TRUE(longName.row->shownName().endsWith(QChar(0x2026))) << longName.row->shownName().toStdString();
    // The lambda is called on the spot so that the metrics can be const. The font must match the
    // one the row draws with, or the widths compared below would differ.
    const QFontMetrics metrics([] {
        QFont f(QStringLiteral("Microsoft YaHei"));
        f.setPixelSize(12);
        return f;
    }());
    EXPECT_LE(metrics.horizontalAdvance(longName.row->shownName()), 75);
    EXPECT_GT(longName.row->phoneMarkRect().x(), shortName.row->phoneMarkRect().x());
    // The mark starts 50 pixels plus the width of the elided name from the row's left edge, so a
    // name 70 wide puts it at x 120. The width comes from boundingRect, not horizontalAdvance, as
    // the two can differ by some pixels.
    EXPECT_EQ(longName.row->phoneMarkRect().x(),
              metrics.boundingRect(QRect(), Qt::TextShowMnemonic, longName.row->shownName()).width() + 50);
    EXPECT_EQ(longName.row->phoneMarkRect().size(), QSize(7, 11));

    // Device 0 is needed here, since a phone student gets no grant mark; the mark then takes the x
    // the phone mark would have.
    Row granted(3, student(0, QStringLiteral("Alexandra Konstantinopoulou-Smith")), states(false, true));
    EXPECT_EQ(granted.row->grantMarkRect(), QRect(longName.row->phoneMarkRect().x(), 8, 16, 16));
}

TEST(ChatTabView, PassesItsGeometryOnBelowTheTabs)
{
    NotedView chat, users;
    ChatUserListView view(QSize(280, 345), 0);
    view.setChatView(&chat);
    view.setUserListView(&users);
    view.setViewGeometry(30, 40, 280, 500);
    EXPECT_EQ(view.geometry(), QRect(30, 40, 280, 500));
    // The views get coordinates inside their page, so the origin is 0,0 and not 30,40; the height
    // loses 20, giving 500 - 20 = 480.
    EXPECT_EQ(chat.geometry, QRect(0, 0, 280, 480)) << "no tab pictures: no header";
    EXPECT_EQ(users.geometry, QRect(0, 0, 280, 480));

    // The pages are declared after the view that becomes their ancestor, so they are destroyed
    // first and the view never deletes objects that live on the stack.
    QWidget chatPage, listPage;
    view.setTabs({QStringLiteral("chat"), QStringLiteral("users")}, {}, {&chatPage, &listPage}, 10);
    const int header = QPixmap(QStringLiteral(":/res/tab_select_s.png")).height();
    // A picture that fails to load has height 0, which would make the header arithmetic below
    // prove nothing.
    ASSERT_GT(header, 0);
    view.setViewGeometry(0, 0, 300, 600);
    // The 20 is taken off in addition to the header: with a header of 40, the page area is 560
    // high and each view in it 540.
    EXPECT_EQ(chat.geometry, QRect(0, 0, 300, 600 - header - 20));
    EXPECT_EQ(users.geometry, chat.geometry);
    EXPECT_EQ(chatPage.parentWidget()->size(), QSize(300, 600 - header)) << "the page area";

    // A student's view lays out the chat panel alone.
    NotedView alone;
    // No user list view is set, so passing the geometry on has to cope with its absence.
    ChatUserListView studentView(QSize(280, 345), 0);
    studentView.setChatView(&alone);
    studentView.setViewGeometry(0, 0, 280, 400);
    EXPECT_EQ(alone.geometry, QRect(0, 0, 280, 380));
}

class UserListAvatars : public ::testing::Test
{
protected:
    ClassroomService &service = chattest::avatarService();
};

TEST_F(UserListAvatars, ADownloadedAvatarIsCutRoundTheDefaultStaysSquare)
{
    const QString url = chattest::avatarUrl(Student);
    ASSERT_FALSE(url.isEmpty());
    // The default first, before any event runs: square, as the resource draws it.
    UserListItem row(3);
    row.setUserInfo(student(0, QStringLiteral("Chen Yu"), url));
    EXPECT_FALSE(row.avatarIsRound());
    EXPECT_EQ(row.avatar().size(), QSize(24, 24));
    EXPECT_EQ(row.avatar().toImage().pixelColor(0, 0).alpha(), 255) << "the default is square";
    ASSERT_TRUE(testsupport::waitUntil([&] { return row.avatarIsRound(); }, 15000));
    const QImage shown = row.avatar().toImage();
    EXPECT_EQ(shown.size(), QSize(24, 24));
    EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0) << "cut round";
    // An opaque centre shows that only the corners were cut away, not that the whole picture is
    // transparent.
    EXPECT_EQ(shown.pixelColor(12, 12).alpha(), 255);

    // Only web addresses are fetched; a failed or empty download keeps the default.
    LocalHttpServer http;
    ASSERT_TRUE(http.start());
    http.route(QStringLiteral("/empty.png"), {200, QByteArray()});
    // The three addresses cover no download at all, a successful answer with an empty body, and a
    // picture the service does not deliver.
    for (const QString &other : {QStringLiteral("file:///etc/passwd"), http.url(QStringLiteral("/empty.png")),
                                 service.httpsUrl(QStringLiteral("/avatar/9999.png"))}) {
        SCOPED_TRACE(other.toStdString());
        UserListItem kept(3);
        kept.setUserInfo(student(0, QStringLiteral("Chen Yu"), other));
        FileDownloader *downloader = kept.findChild<FileDownloader *>();
        if (other.startsWith(QLatin1String("file:"))) {
            EXPECT_EQ(downloader, nullptr);
            continue;
        }
        ASSERT_NE(downloader, nullptr);
        // The download was already started by setUserInfo; the spy relies on no event having run
        // since then.
        QSignalSpy done(downloader, &FileDownloader::downloaded);
        // The signal also comes for an empty or failed download, so this waits for the end of the
        // transfer, not for its success.
        ASSERT_TRUE(done.wait(15000));
        EXPECT_FALSE(kept.avatarIsRound());
        EXPECT_EQ(kept.avatar().toImage().pixelColor(0, 0).alpha(), 255);
    }
}
