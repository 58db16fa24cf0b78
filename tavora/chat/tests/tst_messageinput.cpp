// The message entry under real key events: Enter sends whatever the modifiers, blank text stays,
// the limit cuts at the cursor, a student waits between sends, and the forbid notices.
#include "cplaintextedit.h"
#include "ctextwidget.h"
#include "focuswatcher.h"
#include "messageinput.h"

#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An entry on screen with the keyboard focus in its editor, the states applied as the panel does.
struct Entry
{
    // Teacher and student are separate flags, so Entry(false) is neither: it obeys the forbids as
    // a non-teacher without having been declared a student.
    explicit Entry(bool teacher, bool student = false)
        : input(teacher, nullptr)
        , sent(&input, &MessageInput::sig_sendMessage)
        , tooFast(&input, &MessageInput::sig_sendMessageFast)
    {
        input.setStudent(student);
        // Both forbids are lifted explicitly, so every test starts with the editor on screen.
        input.setRoomChatForbidden(false);
        input.setChatForbidden(false);
        input.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&input));
        editor = input.findChild<CPlainTextEdit *>();
        notice = input.findChild<CTextWidget *>();
        // EXPECT and not ASSERT, because an ASSERT returns from its function and GoogleTest does
        // not allow that in a constructor.
        EXPECT_NE(editor, nullptr);
        EXPECT_NE(notice, nullptr);
        input.activateWindow();
        editor->setFocus();
    }
    void enter(Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::Key key = Qt::Key_Return)
    {
        // The key goes straight to the editor widget, so its own key handling is what decides
        // between sending and typing.
        QTest::keyClick(editor, key, modifiers);
    }
    void placeCursor(int position)
    {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(position);
        // textCursor() returns a copy. Without setting it back the move would have no effect on
        // the editor.
        editor->setTextCursor(cursor);
    }
    void paste(const QString &text)
    {
        // Replaces the content of the system clipboard, then pastes by the real shortcut, so the
        // text takes the same way as a user's paste.
        QApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    }
    // Empty when nothing was sent, so a test that relies on it should also check the count.
    QString lastSent() const { return sent.isEmpty() ? QString() : sent.last().first().toString(); }
    bool editorShown() const { return editor->isVisible(); }
    // The marker keeps a hidden notice apart from a visible one that has no text.
    QString noticeShown() const { return notice->isVisible() ? notice->text() : QStringLiteral("(none)"); }

    // Declared before the spies, which attach to it in the constructor's initializers and are
    // destroyed before it.
    MessageInput input;
    QSignalSpy sent;
    QSignalSpy tooFast;
    CPlainTextEdit *editor = nullptr;
    CTextWidget *notice = nullptr;
};

} // namespace

TEST(MessageEntry, Geometry)
{
    Entry e(false);
    EXPECT_EQ(e.input.size(), QSize(280, 60));
    EXPECT_EQ(e.input.minimumSize(), QSize(280, 60));
    EXPECT_EQ(e.input.maximumSize(), QSize(280, 60));
    EXPECT_EQ(e.editor->geometry(), QRect(5, 5, 260, 50));
    EXPECT_EQ(e.notice->geometry(), QRect(0, 0, 260, 50));
    EXPECT_EQ(e.editor->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(e.editor->font().pixelSize(), 14);
    // The Active group is named because a palette lookup without a group depends on whether the
    // window is active at that moment.
    EXPECT_EQ(e.editor->palette().color(QPalette::Active, QPalette::Text), QColor(37, 71, 92));
}

TEST(MessageEntry, EnterSendsTheTrimmedTextAndBlankTextStays)
{
    Entry e(true);
    e.editor->setPlainText(QStringLiteral("   \n  \n "));
    e.enter();
    EXPECT_EQ(e.sent.count(), 0);
    EXPECT_EQ(e.editor->toPlainText(), QStringLiteral("   \n  \n ")) << "blank text stays";

    // The blanks are still in the editor after the refused send and have to go before the next
    // text is typed.
    e.editor->clear();
    QTest::keyClicks(e.editor, QStringLiteral("   hello   "));
    e.enter();
    ASSERT_EQ(e.sent.count(), 1);
    EXPECT_EQ(e.lastSent(), QStringLiteral("hello"));
    EXPECT_TRUE(e.editor->toPlainText().isEmpty());
}

TEST(MessageEntry, EnterWithAnyModifierSendsAndNeverTypesALineBreak)
{
    // A teacher, since six sends follow each other at once and a student would be held back after
    // the first.
    Entry e(true);
    const struct
    {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier},
        {"Alt+Return", Qt::Key_Return, Qt::AltModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Shift+keypad Enter", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier},
    };
    int count = 0;
    for (const auto &c : cases) {
        QTest::keyClicks(e.editor, QStringLiteral("line"));
        e.enter(c.modifiers, c.key);
        // Exactly one more send for each key. The macro evaluates its arguments once, so the
        // increment is sound here.
        ASSERT_EQ(e.sent.count(), ++count) << c.what;
        EXPECT_EQ(e.lastSent(), QStringLiteral("line")) << c.what;
        EXPECT_TRUE(e.editor->toPlainText().isEmpty()) << c.what;
    }
    // Even on empty text the key types nothing.
    e.enter(Qt::ShiftModifier);
    EXPECT_EQ(e.editor->toPlainText(), QString());
    // An empty document has one block. A second one would mean that the key had started a new
    // paragraph.
    EXPECT_EQ(e.editor->document()->blockCount(), 1);
}

TEST(MessageEntry, APasteOverTheLimitLosesItsOwnLastCharacters)
{
    Entry e(true);
    // 70 + 70 = 140 characters held, 10 below the limit of 150, with two letters to show on which
    // side of the cursor something is lost.
    const QString held = QString(70, QLatin1Char('a')) + QString(70, QLatin1Char('b'));
    e.editor->setPlainText(held);
    e.placeCursor(70);
    e.paste(QStringLiteral("0123456789ABCDEFGHIJ"));
    // 140 + 20 = 160 is 10 over. The cursor stands at 90 after the paste and the 10 characters
    // just before it go, so "ABCDEFGHIJ" is lost, the held text stays whole and the cursor ends at
    // 80.
    EXPECT_EQ(e.editor->toPlainText(), QString(70, QLatin1Char('a')) + QStringLiteral("0123456789") + QString(70, QLatin1Char('b')));
    EXPECT_EQ(e.editor->textCursor().position(), 80);

    // A keystroke at the limit is refused where it was typed.
    QTest::keyClick(e.editor, 'z');
    EXPECT_EQ(e.editor->toPlainText().size(), 150);
    EXPECT_FALSE(e.editor->toPlainText().contains(QLatin1Char('z')));
    EXPECT_EQ(e.editor->textCursor().position(), 80);
}

TEST(MessageEntry, TheCutNeverSplitsASurrogatePair)
{
    Entry e(true);
    const QString face = QString::fromUtf8("😀");
    // The face takes two UTF-16 units, and lengths, positions and the limit all count units.
    ASSERT_EQ(face.size(), 2);
    const QString held = QString(140, QLatin1Char('a'));
    e.editor->setPlainText(held);
    e.placeCursor(70);
    // 12 units: the cut of 2 would begin on the face's second half, so the face goes whole.
    e.paste(QStringLiteral("123456789") + face + QStringLiteral("z"));
    // The paste puts the digits at 70 to 78, the face at 79 and 80 and the "z" at 81. 140 + 12 is
    // 2 over, so the cut would start at 80, inside the face. It moves back to 79 and takes 3
    // units, which leaves 149.
    EXPECT_EQ(e.editor->toPlainText(), held.left(70) + QStringLiteral("123456789") + held.mid(70));
    EXPECT_EQ(e.editor->textCursor().position(), 79);

    // A face that fits stays whole.
    e.editor->setPlainText(QString(148, QLatin1Char('a')));
    e.placeCursor(148);
    e.paste(face);
    EXPECT_EQ(e.editor->toPlainText(), QString(148, QLatin1Char('a')) + face);
}

TEST(MessageEntry, AStudentWaitsBetweenSendsAndATeacherNever)
{
    Entry student(false, true);
    QTest::keyClicks(student.editor, QStringLiteral("first"));
    QElapsedTimer sinceSend;
    // Started before the first Enter, so that the time measured below contains the whole pause.
    sinceSend.start();
    student.enter();
    ASSERT_EQ(student.sent.count(), 1);
    QTest::keyClicks(student.editor, QStringLiteral("second"));
    student.enter();
    EXPECT_EQ(student.sent.count(), 1);
    ASSERT_EQ(student.tooFast.count(), 1);
    // The signal carries the text to show. Its exclamation mark is a full-width one outside
    // Latin-1, hence fromUtf8.
    EXPECT_EQ(student.tooFast.last().first().toString(), QString::fromUtf8("your send is too fast！please get a rest..."));
    EXPECT_EQ(student.editor->toPlainText(), QStringLiteral("second")) << "the text stays";
    // The pause ends by itself: Enter sends again.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            // Every round presses Enter, so refused presses must neither prolong the pause nor
            // touch the text, or the second send might never come.
            student.enter();
            return student.sent.count() == 2;
        },
        15000));
    EXPECT_GE(sinceSend.elapsed(), 2800) << "a Qt timer may end up to 5 % early, never sooner";
    EXPECT_EQ(student.lastSent(), QStringLiteral("second"));

    // The pause starts on the key, also for empty text.
    Entry another(false, true);
    // Nothing is sent here, yet the pause begins: "now" is then refused, which leaves no sends and
    // one notice.
    another.enter();
    QTest::keyClicks(another.editor, QStringLiteral("now"));
    another.enter();
    EXPECT_EQ(another.sent.count(), 0);
    EXPECT_EQ(another.tooFast.count(), 1);

    Entry teacher(true);
    for (const char *text : {"one", "two", "three"}) {
        QTest::keyClicks(teacher.editor, QString::fromLatin1(text));
        teacher.enter();
    }
    EXPECT_EQ(teacher.sent.count(), 3);
    EXPECT_EQ(teacher.tooFast.count(), 0);
}

TEST(MessageEntry, TheRoomsForbidComesFirst)
{
    Entry e(false);
    QTest::keyClicks(e.editor, QStringLiteral("kept"));
    e.input.setRoomChatForbidden(true);
    EXPECT_EQ(e.noticeShown(), QStringLiteral("room chat forbid"));
    EXPECT_FALSE(e.editorShown());
    e.input.setChatForbidden(true);
    // Each forbid is remembered on its own. The personal one set now stays hidden behind the
    // room's and comes out when that is lifted, without being set again.
    EXPECT_EQ(e.noticeShown(), QStringLiteral("room chat forbid")) << "the room's notice stays";
    EXPECT_FALSE(e.editorShown());
    e.input.setRoomChatForbidden(false);
    EXPECT_EQ(e.noticeShown(), QStringLiteral("chat forbid")) << "the personal forbid shows again";
    EXPECT_FALSE(e.editorShown());
    e.input.setChatForbidden(false);
    EXPECT_EQ(e.noticeShown(), QStringLiteral("(none)"));
    EXPECT_TRUE(e.editorShown());
    // The editor is only hidden while a notice shows, so a half-written message is not lost.
    EXPECT_EQ(e.editor->toPlainText(), QStringLiteral("kept")) << "the text survives the forbids";
}

TEST(MessageEntry, ATeacherKeepsTheEditorUnderBothForbids)
{
    Entry e(true);
    // The two forbids differ for a teacher: the room's has no effect, while the personal one
    // leaves the editor usable but stops the sending without a notice.
    e.input.setRoomChatForbidden(true);
    EXPECT_TRUE(e.editorShown());
    EXPECT_EQ(e.noticeShown(), QStringLiteral("(none)"));
    QTest::keyClicks(e.editor, QStringLiteral("still here"));
    e.enter();
    EXPECT_EQ(e.lastSent(), QStringLiteral("still here")) << "the room's forbid does not hold a teacher";

    e.input.setRoomChatForbidden(false);
    e.input.setChatForbidden(true);
    EXPECT_TRUE(e.editorShown());
    QTest::keyClicks(e.editor, QStringLiteral("into nothing"));
    e.enter();
    // The one send counted is "still here" from before. The refused text stays in the editor.
    EXPECT_EQ(e.sent.count(), 1) << "a forbidden teacher's send goes nowhere";
    EXPECT_EQ(e.editor->toPlainText(), QStringLiteral("into nothing"));
}

TEST(MessageEntry, TheFocusWatcherTellsAndTakesNothing)
{
    QWidget first;
    auto *a = new QLineEdit(&first);
    // A second field gives the focus somewhere to go inside the same window. The watcher is
    // attached to the first only.
    auto *b = new QLineEdit(&first);
    b->move(0, 40);
    FocusWatcher watcher(a);
    QSignalSpy changes(&watcher, &FocusWatcher::focusChanged);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    first.activateWindow();
    // The focus goes to the other field first, so that giving it to the watched one is a real
    // change.
    b->setFocus();
    a->setFocus();
    // Focus changes may depend on the window system activating the window, so they are waited for
    // and not expected at once.
    ASSERT_TRUE(testsupport::waitUntil([&] { return changes.count() >= 1; }, 5000));
    b->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return changes.count() >= 2; }, 5000));
    EXPECT_TRUE(changes.at(0).first().toBool());
    EXPECT_FALSE(changes.at(1).first().toBool());
    QTest::keyClicks(b, QStringLiteral("x"));
    a->setFocus();
    QTest::keyClicks(a, QStringLiteral("typed"));
    EXPECT_EQ(a->text(), QStringLiteral("typed")) << "the events still reach the object";
}
