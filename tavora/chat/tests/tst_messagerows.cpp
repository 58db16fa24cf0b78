// The message rows: the geometry of own and others' text and emoticon rows, names, marks, the
// avatar click's rules and report, the prompt lines, and avatars fetched from the classroom
// service over verified TLS.
#include "chattestsupport.h"
#include "clabel.h"
#include "messagerender.h"
#include "promptgrantrender.h"
#include "promptmessagerender.h"

#include <common/filedownloader2.h>

#include <corekit/clickablelabel.h>
#include <corekit/commonconstants.h>

#include <testsupport/localhttpserver.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Wider than one line of a bubble, so it must wrap. The grant prompt below uses it twice over to
// fill at least three lines.
const QString kLongText = QStringLiteral("Could you please explain the second law once more, with the example of the cart?");

QLabel *nameOf(MessageRender &row)
{
    return row.findChild<QLabel *>(QStringLiteral("m_pName"));
}
QLabel *shieldOf(MessageRender &row)
{
    return row.findChild<QLabel *>(QStringLiteral("m_pShieldMark"));
}
CLabel *bubbleOf(MessageRender &row)
{
    // Null once the row has been cleared, which one test uses to see that the bubble is gone.
    return row.findChild<CLabel *>(QStringLiteral("m_pBubble"));
}
ClickableLabel *avatarOf(MessageRender &row)
{
    return row.findChild<ClickableLabel *>(QStringLiteral("m_pUserPic"));
}
QImage avatarImage(MessageRender &row)
{
    // Converted to a format with an alpha channel, so the tests can read transparency whatever
    // format the label's pixmap has.
    return avatarOf(row)->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
}

QFont chatFont()
{
    // Has to match the font the bubbles draw with, because the expected line height is measured
    // with it.
    QFont font(UiStyle::DefaultFontFamily);
    font.setPixelSize(14);
    return font;
}

// A row of a message, the local user a teacher.
std::unique_ptr<MessageRender> row(const QString &userId, const QString &nickname, const QString &content, int userType,
                                   const QString &avatarUrl = {}, int localType = 3)
{
    auto made = std::make_unique<MessageRender>();
    // Set before the row is filled, because an own message takes its picture from the local user
    // and not from the message.
    made->setLocalUser(QString(), localType);
    made->updateInformation(userId, nickname, content, avatarUrl, userType, 0);
    return made;
}

// Smooth scaling blends the picture's edges.
bool near(const QColor &a, const QColor &b)
{
    // Alpha is compared as well: a transparent pixel must not pass for an opaque one of the same
    // colour.
    return widgetprobe::near(a, b, 24) && qAbs(a.alpha() - b.alpha()) <= 24;
}

// The default avatar's colour at (12, 2), where the tests look to tell it from a downloaded
// picture.
const QColor kDefaultGround(0xc9, 0xd3, 0xdb);

} // namespace

TEST(MessageRows, TextRowsOfTheOwnAndOfOthers)
{
    // The height of one line, measured with one character in the 205 pixel text width of a bubble.
    // Font heights differ between machines, so the checks below count in lines.
    const int line = QFontMetrics(chatFont()).boundingRect(QRect(0, 0, 205, 100), Qt::TextWrapAnywhere, QStringLiteral("x")).height();
    const struct
    {
        const char *what;
        QString nickname;
        QString content;
        bool own;
        int width; // 70 the narrowest, 225 the widest; 0: between the two
        bool wraps;
    } cases[] = {
        {"a student's ten characters", QStringLiteral("Chen Yu"), QStringLiteral("Good lesson"), false, 0, false},
        {"the same from the local teacher", QString(), QStringLiteral("Good lesson"), true, 0, false},
        {"one character of another", QStringLiteral("Chen Yu"), QStringLiteral("?"), false, 70, false},
        {"one character of the own", QString(), QStringLiteral("?"), true, 70, false},
        {"a long text of another", QStringLiteral("Chen Yu"), kLongText, false, 225, true},
        {"a long text of the own", QString(), kLongText, true, 225, true},
        {"a word longer than the line", QStringLiteral("Chen Yu"), QString(60, QLatin1Char('w')), false, 225, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Own and others' rows get the same user id and type here. Only the nickname differs, and
        // a row without one is laid out as the local user's own.
        const auto r = row(QStringLiteral("2001"), c.nickname, c.content, 1);
        const QRect bubble = bubbleOf(*r)->geometry();
        EXPECT_EQ(bubble.y(), 15);
        if (c.own) {
            // An own bubble is held at its right edge and grows to the left: 70 wide it starts at
            // 164, 225 wide at 9. Another's is held at x 23 and grows to the right.
            EXPECT_EQ(bubble.x() + bubble.width(), 234);
            EXPECT_EQ(avatarOf(*r)->geometry(), QRect(233, 0, 24, 24));
            EXPECT_EQ(nameOf(*r)->pos(), QPoint(210, 2));
            EXPECT_EQ(nameOf(*r)->text(), QStringLiteral("me"));
        } else {
            EXPECT_EQ(bubble.x(), 23);
            EXPECT_EQ(avatarOf(*r)->geometry(), QRect(0, 0, 24, 24));
            EXPECT_EQ(nameOf(*r)->pos(), QPoint(28, 2));
            EXPECT_EQ(nameOf(*r)->text(), c.nickname);
        }
        // A single "?" is far narrower than 70, so this is the minimum at work. The maximum of 225
        // is the text width of 205 plus 20.
        if (c.width == 70)
            EXPECT_EQ(bubble.width(), 70);
        else if (c.width == 225) // the widest wrapped line, a character short of 205 at most
            EXPECT_TRUE(bubble.width() > 195 && bubble.width() <= 225) << bubble.width();
        else
            EXPECT_TRUE(bubble.width() > 70 && bubble.width() < 225) << bubble.width();
        // 30 of the bubble's height is not text. What remains is exactly one line, or at least two
        // for a text that wraps. The word of 60 letters wraps too, although it has no place to
        // break.
        if (c.wraps)
            EXPECT_GE(bubble.height() - 30, 2 * line);
        else
            EXPECT_EQ(bubble.height() - 30, line);
        // The content comes back unchanged, so wrapping puts no line breaks into the text.
        EXPECT_EQ(bubbleOf(*r)->text(), c.content);
        EXPECT_TRUE(bubbleOf(*r)->imagePath().isEmpty());
        EXPECT_EQ(bubbleOf(*r)->isOtherSide(), !c.own);
        // The name keeps a new child's height of 30: the row is 20 higher than its bubble.
        EXPECT_EQ(r->size(), QSize(260, bubble.height() + 20));
        // Equal limits fix the row's size, so a layout around it cannot stretch or squeeze it.
        EXPECT_EQ(r->minimumSize(), r->maximumSize());
    }
}

TEST(MessageRows, EmoticonsAndLettersInBrackets)
{
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "own" : "another's");
        const auto r = row(QStringLiteral("2001"), own ? QString() : QStringLiteral("Chen Yu"), QStringLiteral("[12]"), 1);
        // An emoticon's bubble has one fixed place and size on both sides, unlike a text bubble.
        // The row is again 20 higher: 37 + 20 = 57.
        EXPECT_EQ(bubbleOf(*r)->geometry(), QRect(0, 15, 50, 37));
        EXPECT_EQ(bubbleOf(*r)->imagePath(), QStringLiteral(":/res/emotions/12.gif"));
        // The path is built from the number in the brackets and would compare equal above even if
        // no such picture existed.
        EXPECT_FALSE(QPixmap(bubbleOf(*r)->imagePath()).isNull()) << "the picture is in the resources";
        EXPECT_EQ(r->size(), QSize(260, 57));
    }
    const auto letters = row(QStringLiteral("2001"), QStringLiteral("Chen Yu"), QStringLiteral("[ab]"), 1);
    // Brackets around letters are no emoticon: the content stays text and the bubble goes to the
    // usual place of another's text.
    EXPECT_TRUE(bubbleOf(*letters)->imagePath().isEmpty());
    EXPECT_EQ(bubbleOf(*letters)->text(), QStringLiteral("[ab]"));
    EXPECT_EQ(bubbleOf(*letters)->x(), 23);
}

TEST(MessageRows, NamesMarksAndPlainText)
{
    const auto assistant = row(QStringLiteral("1002"), QStringLiteral("Zhao Min"), QStringLiteral("Page 12"), 2);
    // The blue is for an assistant's name on another's message. The same user type on an own
    // message gets the grey one, as the last of the three rows shows.
    EXPECT_EQ(nameOf(*assistant)->styleSheet(), QStringLiteral("color:#63b8ff;"));
    const auto student = row(QStringLiteral("2001"), QStringLiteral("Chen Yu"), QStringLiteral("Yes"), 1);
    EXPECT_EQ(nameOf(*student)->styleSheet(), QStringLiteral("color:#9099a2;"));
    const auto ownAsAssistant = row(QStringLiteral("1002"), QString(), QStringLiteral("Yes"), 2);
    EXPECT_EQ(nameOf(*ownAsAssistant)->styleSheet(), QStringLiteral("color:#9099a2;"));

    const QString longName = QStringLiteral("Alexandra Konstantinopoulou-Whitfield");
    const auto elided = row(QStringLiteral("2002"), longName, QStringLiteral("Hi"), 1);
    const QString shown = nameOf(*elided)->text();
    EXPECT_NE(shown, longName);
    // 0x2026 is the ellipsis character. The name is shortened by its width in pixels and not by a
    // count of letters, so the check measures the shown text in the label's own font.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(QFontMetrics(nameOf(*elided)->font()).horizontalAdvance(shown), 75);

    // A peer's markup is text: neither the name nor the bubble renders it.
    const QString markup = QStringLiteral("<i>A</i>");
    const auto marked = row(QStringLiteral("2003"), markup, QStringLiteral("<img src='file:///etc/passwd'>"), 1);
    // The format is the check that matters. QLabel's default, AutoText, would render such a string
    // as rich text, while text() would still return the same source.
    EXPECT_EQ(nameOf(*marked)->textFormat(), Qt::PlainText);
    EXPECT_EQ(nameOf(*marked)->text(), markup);
    EXPECT_EQ(bubbleOf(*marked)->textFormat(), Qt::PlainText);
    EXPECT_EQ(bubbleOf(*marked)->text(), QStringLiteral("<img src='file:///etc/passwd'>"));

    MessageRender shielded;
    // Given before the row is filled, as the mark is expected right after updateInformation, and
    // given only once for the three fills below.
    shielded.setShieldedUsers({QStringLiteral("2004")});
    shielded.updateInformation(QStringLiteral("2004"), QStringLiteral("Zhou Jie"), QStringLiteral("Hello?"), {}, 1, 0);
    // A child of a hidden widget never counts as visible, so the row has to be shown before the
    // mark can be checked.
    shielded.show();
    EXPECT_TRUE(shieldOf(shielded)->isVisible());
    EXPECT_EQ(shieldOf(shielded)->text(), QStringLiteral("shielded"));
    EXPECT_EQ(shieldOf(shielded)->pos(), QPoint(105, 2));
    EXPECT_EQ(shieldOf(shielded)->styleSheet(), QStringLiteral("color:#ff0000"));
    // Emptied and filled again for another user: no mark.
    shielded.clear();
    // The bubble is no longer a child directly after clear(), with no event loop in between, so
    // the next fill cannot meet the old one.
    EXPECT_EQ(bubbleOf(shielded), nullptr);
    shielded.updateInformation(QStringLiteral("2001"), QStringLiteral("Chen Yu"), QStringLiteral("Hi"), {}, 1, 0);
    EXPECT_FALSE(shieldOf(shielded)->isVisible());
    shielded.clear();
    // The id is on the shielded list, but the missing nickname makes this an own message, and that
    // decides.
    shielded.updateInformation(QStringLiteral("2004"), QString(), QStringLiteral("Mine"), {}, 1, 0);
    EXPECT_FALSE(shieldOf(shielded)->isVisible()) << "never on an own message";
    EXPECT_EQ(shielded.userId(), QStringLiteral("2004"));
}

TEST(MessageRows, TheAvatarClickAsksForTheMenuOnlyForStaffOnAStudent)
{
    const struct
    {
        // User types: 1 is a student, 2 an assistant, 3 a teacher. Of the combinations here only 2
        // or 3 clicking on 1 asks. Staff on staff and a student on anyone do not.
        int local, row;
        bool asks;
    } cases[] = {{3, 1, true}, {2, 1, true}, {3, 2, false}, {3, 3, false}, {2, 2, false}, {1, 1, false}, {1, 3, false}};
    const qint64 mark = reportlog::mark();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.local << " clicks " << c.row);
        widgetprobe::Window window(QSize(300, 100));
        MessageRender r; // goes before the window it sits in
        r.setLocalUser(QString(), c.local);
        // A file address is not fetched, so no download runs during the click, but the signal must
        // still hand it on as it came.
        r.updateInformation(QStringLiteral("2001"), QStringLiteral("Chen Yu"), QStringLiteral("Hi"),
                            QStringLiteral("file:///nowhere.png"), c.row, 1);
        QSignalSpy asked(&r, &MessageRender::sig_userOper);
        r.setParent(&window);
        // setParent() hides a widget, even one that was visible, so show() has to follow it.
        r.show();
        widgetprobe::click(avatarOf(r), QPoint(12, 12));
        // The signal is counted for the silent cases as well. The assertion comes before first(),
        // which needs an entry.
        ASSERT_EQ(asked.count(), c.asks ? 1 : 0);
        if (c.asks) {
            const auto user = asked.first().first().value<room_user>();
            EXPECT_EQ(user.user_id, QStringLiteral("2001"));
            EXPECT_EQ(user.nickname, QStringLiteral("Chen Yu"));
            EXPECT_EQ(user.avatar_url, QStringLiteral("file:///nowhere.png"));
            EXPECT_EQ(user.user_type, quint32(c.row));
            EXPECT_EQ(user.device_type, 1u);
        }
    }
    // Every click is reported, whatever it leads to.
    const QList<QJsonObject> clicks =
        reportlog::withFunction(reportlog::since(mark, QStringLiteral("ACTION")), QStringLiteral("MessageRender::onAvatarClicked"));
    // Seven cases, seven reports, including the five clicks that ask for nothing.
    ASSERT_EQ(clicks.size(), int(std::size(cases)));
    for (const QJsonObject &click : clicks)
        EXPECT_EQ(click.value("content").toObject().value("actionname").toString(), QStringLiteral("MessageRender::m_pUserPic BtnClicked "));
}

TEST(MessageRows, PromptLines)
{
    // A room prompt is worded for everybody and takes no name. A personal one begins with the
    // nickname.
    const struct
    {
        bool room, forbidden;
        QString nickname;
        QString text;
    } cases[] = {
        {true, true, QString(), QStringLiteral("all chat closed")},
        {true, false, QString(), QStringLiteral("all chat open")},
        {false, true, QStringLiteral("Chen Yu"), QStringLiteral("Chen Yuhas be forbid")},
        {false, false, QStringLiteral("Chen Yu"), QStringLiteral("Chen Yuhas be not forbid")},
    };
    for (const auto &c : cases) {
        PromptMessageRender prompt(c.room, c.forbidden, c.nickname, nullptr);
        EXPECT_EQ(prompt.size(), QSize(260, 25));
        // The whole text is compared, so a change in the wording or in how the name is joined to
        // it shows here.
        EXPECT_EQ(prompt.text(), c.text);
    }
    QFont font(UiStyle::DefaultFontFamily);
    font.setPixelSize(12);
    const QString longName = QStringLiteral("Alexandra Konstantinopoulou-Whitfield of the Second Row");
    PromptMessageRender personal(false, true, longName, nullptr);
    EXPECT_TRUE(personal.text().endsWith(QStringLiteral("has be forbid")));
    // Cutting off the fixed ending leaves the shortened name, because the limit of 150 pixels
    // holds for the name alone and not for the whole line.
    const QString name = personal.text().chopped(QStringLiteral("has be forbid").size());
    EXPECT_TRUE(name.endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(name), 150);

    const int line = QFontMetrics(font).boundingRect(QRect(0, 0, 205, 100), Qt::TextWrapAnywhere, QStringLiteral("x")).height();
    PromptGrantRender shortGrant(QStringLiteral("Chen Yu may draw now"), nullptr);
    // A grant prompt has no margin above or below: one line of text gives a row exactly one line
    // high.
    EXPECT_EQ(shortGrant.size(), QSize(260, line));
    PromptGrantRender longGrant(kLongText + kLongText, nullptr);
    EXPECT_EQ(longGrant.width(), 260);
    // The width stays at 260 and only the height grows with the text.
    EXPECT_GE(longGrant.height(), 3 * line);
}

// Avatars from the classroom service's HTTPS side, trusted through the application's "ca" folder.
class MessageRowAvatars : public ::testing::Test
{
protected:
    // The row's download is over: its downloader is gone.
    static bool settled(MessageRender &r) { return r.findChild<FileDownloader2 *>() == nullptr; }

    // The service keeps a running record of its events. Each test takes nextSeq() before it
    // fetches and counts from there, so replies to earlier requests do not disturb it.
    ClassroomService &service = chattest::avatarService();
};

TEST_F(MessageRowAvatars, DownloadedAndCutRound)
{
    const QString url = chattest::avatarUrl(QStringLiteral("2001"));
    // The events below are filtered by this path. If the helper built another address, the counts
    // would fail without showing why.
    ASSERT_EQ(url, service.httpsUrl(QStringLiteral("/avatar/2001.png")));
    // Taken before the row is made, because filling the row already starts the download.
    const int since = service.nextSeq();
    const auto r = row(QStringLiteral("2001"), QStringLiteral("Chen Yu"), QStringLiteral("Hi"), 1, url);
    // Looked at before the event loop runs again, so the download cannot have replaced the picture
    // yet.
    EXPECT_TRUE(near(avatarImage(*r).pixelColor(12, 2), kDefaultGround)) << "the default first";
    ASSERT_TRUE(testsupport::waitUntil([&] { return settled(*r); }, 15000));
    const QImage shown = avatarImage(*r);
    EXPECT_EQ(shown.size(), QSize(24, 24));
    // The circle has its centre at (12, 12) and a radius of 12. The corner pixel lies about 16
    // from the centre and must be transparent, while (12, 2), checked below, lies about 9.5 from
    // it and is part of the picture.
    EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0) << "cut round";
    EXPECT_EQ(shown.pixelColor(23, 23).alpha(), 0);
    EXPECT_FALSE(near(shown.pixelColor(12, 2), kDefaultGround)) << "the member's own ground";
    EXPECT_TRUE(near(shown.pixelColor(12, 9), Qt::white)) << "the member's head";
    // Exactly one reply: filling a row once asks the service once.
    EXPECT_EQ(service.events({{"event", "https_reply"}, {"path", "/avatar/2001.png"}, {"status", 200}}, since).size(), 1);

    // An own message shows the local user's picture, whatever address it came with.
    MessageRender own;
    // The local user's address is for 1001, while the message below carries the one for 2001. The
    // reply for 1001 shows which of them was used.
    own.setLocalUser(chattest::avatarUrl(QStringLiteral("1001")), 3);
    own.updateInformation(QStringLiteral("1001"), QString(), QStringLiteral("Mine"), url, 3, 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return settled(own); }, 15000));
    EXPECT_EQ(service.events({{"event", "https_reply"}, {"path", "/avatar/1001.png"}}, since).size(), 1);
    EXPECT_TRUE(near(avatarImage(own).pixelColor(12, 9), Qt::white));
}

TEST_F(MessageRowAvatars, WhatBringsNoPictureKeepsTheDefault)
{
    // A plain HTTP server for answers with chosen bodies, which the classroom service is not asked
    // to give.
    LocalHttpServer http;
    ASSERT_TRUE(http.start());
    http.route(QStringLiteral("/empty.png"), {200, QByteArray()});
    http.route(QStringLiteral("/text.png"), {200, QByteArrayLiteral("not a picture")});
    const int since = service.nextSeq();
    const struct
    {
        const char *what;
        QString url;
        // Two separate outcomes: whether a download starts at all, and whether the default avatar
        // is still there afterwards. Failed downloads and addresses that are never fetched both
        // keep it.
        bool fetched;
        bool keepsDefault;
    } cases[] = {
        {"an empty body", http.url(QStringLiteral("/empty.png")), true, true},
        {"a member the service does not know (404)", service.httpsUrl(QStringLiteral("/avatar/9999.png")), true, true},
        {"a closed port", QStringLiteral("https://127.0.0.1:1/avatar/2001.png"), true, true},
        {"a local file", QStringLiteral("file:///etc/hostname"), false, true},
        {"a resource", QStringLiteral("qrc:/res/emotions/1.gif"), false, true},
        {"no address", QString(), false, true},
        // Bytes that are no picture are taken all the same: an empty circle.
        {"bytes that are no picture", http.url(QStringLiteral("/text.png")), true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = row(QStringLiteral("2001"), QStringLiteral("Chen Yu"), QStringLiteral("Hi"), 1, c.url);
        // Checked before the event loop runs, while even a download that is about to fail still
        // has its downloader.
        EXPECT_EQ(r->findChild<FileDownloader2 *>() != nullptr, c.fetched) << "a downloader only for web addresses";
        // Passes at once where nothing was fetched. For the others the picture may only be judged
        // when the download has ended, or the default would be seen merely because it is early.
        ASSERT_TRUE(testsupport::waitUntil([&] { return settled(*r); }, 15000));
        const QImage shown = avatarImage(*r);
        if (c.keepsDefault) {
            EXPECT_TRUE(near(shown.pixelColor(12, 2), kDefaultGround));
        } else {
            // Here the default is replaced: the avatar has the usual size, but its centre is
            // transparent because nothing could be drawn into the circle.
            EXPECT_EQ(shown.size(), QSize(24, 24));
            EXPECT_EQ(shown.pixelColor(12, 12).alpha(), 0);
        }
    }
    // Shows that the default stayed because of the 404 itself, and not because the request never
    // arrived.
    EXPECT_EQ(service.events({{"event", "https_reply"}, {"path", "/avatar/9999.png"}, {"status", 404}}, since).size(), 1);
    // The same for the empty body: it was really fetched, and once only, so a row does not try
    // again.
    EXPECT_EQ(http.hits(QStringLiteral("/empty.png")), 1);
}
