// The class notices under real keys, pointer moves and a modal confirmation: the publishing
// dialog's limits and what it publishes, the module while it is visible, and the banner's height,
// underline, link opening and delete.
#include "cnotificationboard.h"
#include "cnotificationpub.h"
#include "viewtestsupport.h"

#include <common/cradiusborderplaintextedit.h>
#include <corekit/clickablelabel.h>
#include <corekit/functionmodulestatus.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

// Takes the links that the desktop would open, for the schemes it is registered for.
class OpenedLinks : public QObject
{
    Q_OBJECT

public:
    // A handler set here serves the whole process, and QDesktopServices calls it by the slot name
    // given as a string. So open must stay a slot with exactly one QUrl argument; a renamed slot
    // would still compile.
    OpenedLinks()
    {
        // The schemes that the banner must refuse are registered too. Without a handler a wrongly
        // opened link would go to the real desktop, and the test would see an empty list and pass.
        for (const char *scheme : {"http", "https", "file", "ftp", "javascript", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedLinks() override
    {
        // Same list as in the constructor: a scheme added to one must be added to the other, or
        // its handler outlasts the test that wanted it.
        for (const char *scheme : {"http", "https", "file", "ftp", "javascript", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

namespace {

// The publishing dialog in a window of its own, with a spy on what it publishes. The members are
// initialised in the order of their declaration, so window must stay before pub, which takes its
// address, and pub before published, which connects to it.
struct Dialog
{
    Dialog()
        : window(QSize(800, 500))
        , pub(new CNotificationPub(&window))
        , published(pub, &CNotificationPub::sig_publishNotification)
    {
        pub->show(true);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and cannot
        // stand in a constructor. A dialog that fails to show is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pub));
        // The parts are found by object name. A renamed object leaves a null pointer here, and the
        // tests use the three pointers without checking them.
        text = pub->findChild<CRadiusBorderPlainTextEdit *>(QStringLiteral("m_pContextEdit"));
        link = pub->findChild<CRadiusBorderPlainTextEdit *>(QStringLiteral("m_pUrlEdit"));
        finish = pub->findChild<ClickableLabel *>(QStringLiteral("m_pFinishBtn"));
    }
    // Runs before the members are destroyed, so pub leaves its parent while window still exists
    // and window does not delete it a second time.
    ~Dialog() { delete pub; }
    // Keys typed into one of the edits, as a person does.
    void type(CRadiusBorderPlainTextEdit *edit, const QString &keys)
    {
        // The outer edit wraps the real QPlainTextEdit, and keys sent to the wrapper would miss
        // it. With an empty string no key is sent, but the edit still gets the focus; the paste
        // tests use it for that.
        QPlainTextEdit *inner = edit->findChild<QPlainTextEdit *>();
        // Activation comes first, since a widget gets the keyboard focus only in the active
        // window.
        pub->activateWindow();
        inner->setFocus();
        QTest::keyClicks(inner, keys);
    }
    // Sends one key without touching the focus, so the tests call type() on the same edit first.
    void key(CRadiusBorderPlainTextEdit *edit, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(edit->findChild<QPlainTextEdit *>(), k, modifiers);
    }
    void cursorAt(CRadiusBorderPlainTextEdit *edit, int position)
    {
        QPlainTextEdit *inner = edit->findChild<QPlainTextEdit *>();
        // textCursor() gives a copy, which is why it has to be set back below. setPosition moves
        // the anchor along, so nothing is selected and the next key inserts instead of replacing.
        QTextCursor cursor = inner->textCursor();
        cursor.setPosition(position);
        inner->setTextCursor(cursor);
    }
    void pressFinish() { widgetprobe::click(finish, QPoint(73, 21)); }

    widgetprobe::Window window;
    CNotificationPub *pub;
    QSignalSpy published;
    CRadiusBorderPlainTextEdit *text = nullptr;
    CRadiusBorderPlainTextEdit *link = nullptr;
    ClickableLabel *finish = nullptr;
};

} // namespace

TEST(NoticeDialog, TheLayoutOfTheDialog)
{
    Dialog d;
    EXPECT_EQ(d.text->geometry(), QRect(175, 100, 240, 95));
    EXPECT_EQ(d.link->geometry(), QRect(175, 200, 240, 35));
    EXPECT_EQ(d.finish->geometry(), QRect(210, 265, 146, 46));
    EXPECT_EQ(viewtest::caption(d.finish), QStringLiteral("finish"));
    EXPECT_FALSE(d.finish->isEnabled()) << "nothing to publish yet";
    // Direct children only, so that labels nested inside the edits or other parts of the dialog do
    // not get into the comparison.
    const QList<QLabel *> labels = d.pub->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    QStringList texts;
    for (QLabel *label : labels) {
        if (label->text() == QLatin1String("notification context"))
            EXPECT_EQ(label->geometry(), QRect(90, 100, 80, 30));
        if (label->text() == QLatin1String("jump Url"))
            EXPECT_EQ(label->geometry(), QRect(90, 200, 80, 30));
        texts << label->text();
    }
    // The geometry checks in the loop run only for a caption that was found. Without these two
    // lines a missing caption would skip its check and the test would still pass.
    EXPECT_TRUE(texts.contains(QStringLiteral("notification context")));
    EXPECT_TRUE(texts.contains(QStringLiteral("jump Url")));
    EXPECT_FALSE(viewtest::picture(QStringLiteral(":/res/pop_blue_btn_disable.png")).isNull());
}

TEST(NoticeDialog, BlankTextNeverPublishes)
{
    Dialog d;
    // Four blanks are text in the edit but trim to nothing, and the button follows the trimmed
    // text.
    d.type(d.text, QStringLiteral("    "));
    EXPECT_FALSE(d.finish->isEnabled());
    // The click goes to the disabled button, so the count below covers the case where a click
    // arrives all the same.
    d.pressFinish();
    EXPECT_EQ(d.published.count(), 0);
    d.type(d.text, QStringLiteral("x"));
    EXPECT_TRUE(d.finish->isEnabled());
    d.key(d.text, Qt::Key_Backspace);
    EXPECT_FALSE(d.finish->isEnabled()) << "back to blanks";
}

TEST(NoticeDialog, PublishesTheTrimmedTextAndTheLinkAsTyped)
{
    Dialog d;
    // Taken before the first key, so that the log check at the end covers everything this dialog
    // did and expects one entry for the one click.
    const qint64 mark = reportlog::mark();
    d.type(d.text, QStringLiteral("  Homework on page 12  "));
    d.type(d.link, QStringLiteral("  https://school.test/hw?page=12  "));
    d.pressFinish();
    // ASSERT, because first() on an empty spy is not allowed.
    ASSERT_EQ(d.published.count(), 1);
    // The two arguments are treated differently: the text loses its two blanks on either side, the
    // link keeps them.
    EXPECT_EQ(d.published.first(), QVariantList({QStringLiteral("Homework on page 12"),
                                                  QStringLiteral("  https://school.test/hw?page=12  ")}));
    EXPECT_TRUE(d.pub->isVisible()) << "the dialog neither hides";
    EXPECT_EQ(d.text->toPlainText(), QStringLiteral("  Homework on page 12  ")) << "nor clears itself";
    EXPECT_EQ(viewtest::actions(mark, QStringLiteral("CNotificationPub::onFinishClicked")),
              QList<QString>{QStringLiteral("CNotificationPub::m_pFinishBtn BtnClicked ")});

    // Without a link the link is empty.
    Dialog plain;
    plain.type(plain.text, QStringLiteral("Quiet please"));
    plain.pressFinish();
    ASSERT_EQ(plain.published.count(), 1);
    // A null and an empty QString compare equal, so either one from the dialog passes here.
    EXPECT_EQ(plain.published.first(), QVariantList({QStringLiteral("Quiet please"), QString()}));
}

TEST(NoticeDialog, TheLimitHoldsAtTheCursorAndOnPaste)
{
    Dialog d;
    const QString forty = QStringLiteral("abcdefghij").repeated(4);
    d.type(d.text, forty);
    // The cursor goes to the middle to tell two ways of limiting apart. Cutting the end would
    // leave the X at position 10 and lose the last j; the test wants the X gone and all forty
    // characters as they were.
    d.cursorAt(d.text, 10);
    d.type(d.text, QStringLiteral("X"));
    EXPECT_EQ(d.text->toPlainText(), forty) << "the 41st character typed goes again";

    // Blanks round the text do not count.
    Dialog spaced;
    // 2 + 40 + 2 makes 44 characters in the edit, yet the limit of 40 is measured on the trimmed
    // text, so none of the forty is lost.
    spaced.type(spaced.text, QStringLiteral("  ") + forty + QStringLiteral("  "));
    EXPECT_EQ(spaced.text->toPlainText().trimmed(), forty);

    Dialog pasted;
    // Fifty characters on the clipboard. Unlike a typed character too many, which is taken back, a
    // long paste is cut and its first 40 stay.
    QApplication::clipboard()->setText(QStringLiteral("0123456789").repeated(5));
    pasted.type(pasted.text, QString());
    pasted.key(pasted.text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted.text->toPlainText(), QStringLiteral("0123456789").repeated(4));

    // The link holds 1000 characters.
    const QString longLink = QStringLiteral("https://school.test/") + QString(1000, QLatin1Char('a'));
    // The address is 20 characters and 1000 letters follow, 1020 in all, so the last 20 letters
    // must be cut.
    QApplication::clipboard()->setText(longLink);
    pasted.type(pasted.link, QString());
    pasted.key(pasted.link, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted.link->toPlainText(), longLink.left(1000));
}

TEST(NoticeDialog, LineBreaksCannotBeEntered)
{
    Dialog d;
    for (CRadiusBorderPlainTextEdit *edit : {d.text, d.link}) {
        d.type(edit, QStringLiteral("ab"));
        // Return and the keypad's Enter are different key codes in Qt, so both are pressed.
        d.key(edit, Qt::Key_Return);
        d.key(edit, Qt::Key_Enter);
        d.type(edit, QStringLiteral("cd"));
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("abcd"));
    }
    // The pasted break is dropped and no blank takes its place: "one", break, "two" becomes
    // "onetwo".
    QApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
    Dialog pasted;
    pasted.type(pasted.text, QString());
    pasted.key(pasted.text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted.text->toPlainText(), QStringLiteral("onetwo"));
}

TEST(NoticeDialog, TheModuleIsBusyExactlyWhileTheDialogIsVisible)
{
    // Wired as the chat mediator wires it, to a module table of the test's own.
    FunctionModuleStatus modules;
    // Comes after the module table, so it is destroyed before it. If an ASSERT ends the test
    // early, the window deletes the dialog while the table that the lambda below refers to still
    // exists.
    widgetprobe::Window window(QSize(800, 500));
    auto *pub = new CNotificationPub(&window);
    QSignalSpy hideAsked(pub, &CNotificationPub::sig_pubDlgHide);
    // The lambda has no context object, so the connection lasts until pub is deleted. The check
    // after the delete at the end relies on its still being there then.
    QObject::connect(pub, &CNotificationPub::sig_moduleBusy,
                     [&](bool busy) { modules.updateStatus(FunctionModuleStatus::Announcement, busy); });
    EXPECT_FALSE(modules.isSomeModuleInOpring(FunctionModuleStatus::Announcement));
    pub->show(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pub));
    EXPECT_TRUE(modules.isSomeModuleInOpring(FunctionModuleStatus::Announcement));

    // The close button asks the owner to hide it; the owner does.
    auto *close = pub->findChild<ClickableLabel *>(QStringLiteral("m_pCloseButton"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->pos(), QPoint(430, 50));
    widgetprobe::click(close, QPoint(12, 12));
    ASSERT_EQ(hideAsked.count(), 1);
    EXPECT_TRUE(modules.isSomeModuleInOpring(FunctionModuleStatus::Announcement)) << "still visible";
    pub->hide();
    EXPECT_FALSE(modules.isSomeModuleInOpring(FunctionModuleStatus::Announcement));
    // Shown again so that the delete below meets a visible dialog. Deletion without a hide before
    // it must also report the module as free, or it would stay busy with no dialog left.
    pub->show(true);
    EXPECT_TRUE(modules.isSomeModuleInOpring(FunctionModuleStatus::Announcement));
    delete pub;
    EXPECT_FALSE(modules.isSomeModuleInOpring(FunctionModuleStatus::Announcement));
}

namespace {

// A banner in a window of its own. The board is a member and also a child of window, so it must be
// declared after it: it is then destroyed first and leaves its parent. The other way round the
// window would delete a member.
struct Banner
{
    Banner(const QString &content, const QString &link, bool deletable)
        : window(QSize(400, 200), QColor(Qt::white))
        , board(content, link, deletable, &window)
    {
        // The width is fixed before the checks because the text wraps to it: with 280 the text
        // starts at 25 and may be 230 wide, which leaves 25 on the right.
        board.setFixedWidth(280);
        board.move(20, 40);
        board.setDialogParent(&window);
        board.show();
        // The condition is never true, so this waits its whole time and gives the layout and paint
        // events a chance to run.
        testsupport::waitUntil([] { return false; }, 30);
    }
    QPoint inside() const { return board.textRect().center(); }

    widgetprobe::Window window;
    CNotificationBoard board;
};

} // namespace

TEST(NoticeBanner, HeightFollowsTheTextUpTo71Pixels)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const struct
    {
        const char *what;
        QString text;
    } cases[] = {{"one line", QStringLiteral("Quiet please")},
                 {"two lines", QStringLiteral("Please open the book at page twelve and read the first part aloud")},
                 {"many lines", QStringLiteral("word ").repeated(60)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Banner b(c.text, QString(), false);
        // Measures the text apart from the banner, so font size, width and wrapping must match the
        // banner's own for the comparison to hold.
        const QRect bounds = metrics.boundingRect(QRect(0, 0, 230, 75), Qt::TextWrapAnywhere, c.text);
        // Ten pixels above and ten below the text. A text 15 high gives a banner of 35; from 51
        // on, the 71 holds. The text rectangle in the next check keeps its full height even then.
        EXPECT_EQ(b.board.height(), std::min(bounds.height() + 20, 71));
        EXPECT_EQ(b.board.textRect(), QRect(25, 10, bounds.width(), bounds.height()));
        EXPECT_LE(b.board.height(), 71);
    }
    Banner b(QStringLiteral("Short"), QString(), false);
    b.board.setNotification(QStringLiteral("word ").repeated(60), QString());
    EXPECT_EQ(b.board.height(), 71) << "laid out again";
}

TEST(NoticeBanner, PaintsOrangeOnAPaleBand)
{
    Banner b(QStringLiteral("Homework in the notice"), QString(), false);
    const QImage shot = widgetprobe::shot(&b.board);
    // The point (3, 3) lies outside the text, which starts at (25, 10), so it shows the plain
    // band.
    EXPECT_EQ(QColor(shot.pixel(3, 3)), QColor(0xff, 0xf1, 0xda));
    // Counts near matches, as smoothed letter edges mix the orange with the band and few pixels
    // have the exact colour.
    EXPECT_GT(widgetprobe::countNear(shot, b.board.textRect(), QColor(0xff, 0xa9, 0x00), 40), 10);
}

TEST(NoticeBanner, UnderlinesAndOpensOnlyAWebLinkInsideTheText)
{
    OpenedLinks links;
    // Only http and https with a host open. The others fail in different ways: no link at all,
    // another scheme, no host, no scheme, and a blank inside the host.
    const struct
    {
        const char *link;
        bool opens;
    } cases[] = {{"https://school.test/homework", true},
                 {"http://school.test/a?b=1", true},
                 {"", false},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"ftp://school.test/files", false},
                 {"mailto:teacher@school.test", false},
                 {"https://", false},
                 {"school.test/homework", false},
                 {"http://exa mple.test/", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        // The handler object outlives the banners of the loop, so links from the case before must
        // go first.
        links.opened.clear();
        Banner b(QStringLiteral("Homework on page 12, see the link"), QString::fromLatin1(c.link), false);
        widgetprobe::hover(&b.board, b.inside());
        EXPECT_EQ(b.board.isUnderlined(), c.opens);
        // Outside the text, even on the banner, nothing underlines or opens.
        widgetprobe::hover(&b.board, QPoint(b.board.width() - 5, b.board.height() - 3));
        // The pointer is still on the banner, so no leave event helps here: the move itself has to
        // end the underline. Five from the right edge is x 275, beyond the text, which ends by
        // 255.
        EXPECT_FALSE(b.board.isUnderlined());
        widgetprobe::click(&b.board, QPoint(b.board.width() - 5, b.board.height() - 3));
        EXPECT_TRUE(links.opened.isEmpty());
        // The text rectangle's own edge is outside.
        widgetprobe::click(&b.board, b.board.textRect().topLeft() + QPoint(0, 3));
        // The click was in the leftmost column of the rectangle, at (25, 13). A plain
        // QRect::contains counts that column as inside; the banner must not.
        EXPECT_TRUE(links.opened.isEmpty());

        widgetprobe::click(&b.board, b.inside());
        if (c.opens)
            EXPECT_EQ(links.opened, QList<QUrl>{QUrl(QString::fromLatin1(c.link))});
        else
            EXPECT_TRUE(links.opened.isEmpty());
        EXPECT_EQ(b.board.url(), QString::fromLatin1(c.link)) << "the link is kept as it came";
    }
    // Leaving the banner takes the underline away.
    Banner b(QStringLiteral("Homework"), QStringLiteral("https://school.test/"), false);
    widgetprobe::hover(&b.board, b.inside());
    ASSERT_TRUE(b.board.isUnderlined());
    // The board covers x from 20 to 299 in the window, so (390, 190) is off it and the underline
    // has to end on leaving.
    widgetprobe::hover(&b.window, QPoint(390, 190));
    EXPECT_FALSE(b.board.isUnderlined());
}

TEST(NoticeBanner, DeleteAsksFirstAndAStudentHasNoDeleteButton)
{
    Banner student(QStringLiteral("Quiet please"), QString(), false);
    // Searched without a name, so a clickable label under any other name would fail this too.
    EXPECT_EQ(student.board.findChild<ClickableLabel *>(), nullptr);

    Banner teacher(QStringLiteral("Quiet please"), QString(), true);
    auto *remove = teacher.board.findChild<ClickableLabel *>(QStringLiteral("m_pDeleteBtn"));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->pos(), QPoint(teacher.board.width() - 20, 5));
    // Checked before the comparison below, since two empty pictures could compare equal.
    EXPECT_FALSE(viewtest::shown(remove).isNull()) << "the path without a slash loads";
    EXPECT_EQ(viewtest::shown(remove), viewtest::picture(QStringLiteral(":/res/chat/delete_notice.png")));

    QSignalSpy deleted(&teacher.board, &CNotificationBoard::sig_deleteNotification);
    const qint64 mark = reportlog::mark();
    // The answer is arranged before the click, because the confirmation is modal and the click
    // does not return until it is closed.
    viewtest::answerConfirmation(false);
    widgetprobe::click(remove, QPoint(7, 7));
    EXPECT_EQ(deleted.count(), 0) << "cancelled";
    viewtest::answerConfirmation(true);
    widgetprobe::click(remove, QPoint(7, 7));
    // Counts both clicks: the cancelled one added nothing. The log below agrees, with one entry
    // since the mark although the button was pressed twice.
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_TRUE(teacher.board.isVisible()) << "the banner does not remove itself";
    EXPECT_EQ(viewtest::actions(mark, QStringLiteral("CNotificationBoard::onDeleteClicked")),
              QList<QString>{QStringLiteral("CNotificationBoard::KXConfirmDialog::closeNotificationBoard BtnClicked ")});
}

TEST(NoticeBanner, ANewNoticeKeepsTheDeleteButtonAsItWas)
{
    Banner b(QStringLiteral("First"), QString(), true);
    // setNotification takes only text and link, so whether the banner can be deleted stays as the
    // constructor was told.
    b.board.setNotification(QStringLiteral("Second"), QStringLiteral("https://school.test/"));
    EXPECT_EQ(b.board.content(), QStringLiteral("Second"));
    EXPECT_EQ(b.board.url(), QStringLiteral("https://school.test/"));
    EXPECT_NE(b.board.findChild<ClickableLabel *>(QStringLiteral("m_pDeleteBtn")), nullptr);
}

#include "tst_notices.moc"
