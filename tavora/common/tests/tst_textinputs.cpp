// The text inputs under real key events: the rounded input's limit, paste and filter rules, the
// line edit that keeps Enter to itself, and the login's line edit over its picture.
#include <common/clineeidt.h>
#include <common/cradiusborderplaintextedit.h>
#include <common/kxlineedit.h>

#include "commontestsupport.h"

#include <corekit/commonconstants.h>

#include <testsupport/qtprinters.h>

#include <QApplication>
#include <QClipboard>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using commontest::testPicture;

namespace {

// A rounded input on screen with the keyboard focus in its editor.
struct Input
{
    // Waits for the window before asking for activation and focus, which need it on screen. Keys
    // then go straight to the inner editor, while the tests read the resulting text through the
    // outer input.
    explicit Input(int limit)
        : input(300, 80)
    {
        input.setLimit(limit);
        input.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&input));
        editor = input.findChild<QPlainTextEdit *>();
        EXPECT_NE(editor, nullptr);
        input.activateWindow();
        editor->setFocus();
    }
    void placeCursor(int position)
    {
        // textCursor() returns a copy, so the new position takes effect only when the copy is set
        // back.
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(position);
        editor->setTextCursor(cursor);
    }
    int cursor() const { return editor->textCursor().position(); }
    void paste(const QString &text)
    {
        // Goes through the real clipboard and Ctrl+V, replacing whatever the clipboard held.
        QApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    }

    CRadiusBorderPlainTextEdit input;
    // A child of the input above, which owns it.
    QPlainTextEdit *editor = nullptr;
};

} // namespace

TEST(CRadiusBorderPlainTextEdit, TheEditorSitsInsideTheRoundedFrame)
{
    CRadiusBorderPlainTextEdit input(300, 80);
    EXPECT_EQ(input.size(), QSize(300, 80));
    // Equal minimum and maximum make the size fixed.
    EXPECT_EQ(input.minimumSize(), input.maximumSize());
    auto *editor = input.findChild<QPlainTextEdit *>();
    ASSERT_NE(editor, nullptr);
    // The frame takes 2 pixels on each side: 300 - 4 = 296 and 80 - 4 = 76. The same margin gives
    // 196 x 46 after the size change below.
    EXPECT_EQ(editor->geometry(), QRect(2, 2, 296, 76));
    EXPECT_EQ(editor->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(editor->verticalScrollBar()->styleSheet(), UiStyle::ThinScrollBarStyle);
    input.setPlaceholderText(QStringLiteral("Write the notice here"));
    EXPECT_EQ(editor->placeholderText(), QStringLiteral("Write the notice here"));

    input.setEditSize(QSize(200, 50));
    EXPECT_EQ(input.size(), QSize(200, 50));
    EXPECT_EQ(editor->geometry(), QRect(2, 2, 196, 46));
    // The frame picture is stretched to the new size: its rim runs along the right edge.
    const QImage painted = commontest::paintedAlone(input);
    EXPECT_GT(painted.pixelColor(198, 25).alpha(), 0);
    EXPECT_EQ(painted.pixelColor(199, 0).alpha(), 0); // a rounded corner
}

TEST(CRadiusBorderPlainTextEdit, TypingBeyondTheLimitTakesTheTypedCharacterBack)
{
    Input t(10);
    // Exactly ten characters, so the limit itself is still allowed.
    QTest::keyClicks(t.editor, QStringLiteral("abcdefghij"));
    EXPECT_EQ(t.input.toPlainText(), QStringLiteral("abcdefghij"));
    t.placeCursor(4);
    QTest::keyClick(t.editor, 'x');
    EXPECT_EQ(t.input.toPlainText(), QStringLiteral("abcdefghij"));
    // The character goes from where it was typed: the cursor is back at 4 and the final "j"
    // survives. Cutting the text at its end would have given "abcdxefghi".
    EXPECT_EQ(t.cursor(), 4);
    // Outer white space does not count.
    t.input.setPlainText(QString());
    // Twelve characters in all, but ten without the leading spaces, so they fit. The next key
    // makes it eleven and is taken back, with the spaces left in place.
    QTest::keyClicks(t.editor, QStringLiteral("  abcdefghij"));
    EXPECT_EQ(t.input.toPlainText(), QStringLiteral("  abcdefghij"));
    QTest::keyClick(t.editor, 'k');
    EXPECT_EQ(t.input.toPlainText(), QStringLiteral("  abcdefghij"));
}

TEST(CRadiusBorderPlainTextEdit, PastesBecomeOneLineWithinTheLimit)
{
    struct Case
    {
        const char *what;
        QString before;
        int cursor;
        QString pasted;
        QString after;
        int cursorAfter;
    };
    // In the third row 10 + 26 characters exceed the limit of 30 by 6, so the pasted letters u to
    // z go, the old text stays whole and the cursor ends at 5 + 20 = 25. In the last row the
    // breaks are dropped before counting, which leaves room for 20 letters, a to t.
    const Case cases[] = {
        {"line breaks are dropped", QString(), 0, QStringLiteral("first line\nsecond\nthird"),
         QStringLiteral("first linesecondthird"), 21},
        {"full-width forms become half-width", QStringLiteral("ok"), 2, QStringLiteral("\uFF21\uFF22\u3000\uFF11"),
         QStringLiteral("okAB 1"), 6},
        {"the surplus of a paste goes", QStringLiteral("0123456789"), 5, QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
         QStringLiteral("01234abcdefghijklmnopqrst56789"), 25},
        {"a paste with breaks over the limit", QStringLiteral("0123456789"), 10,
         QStringLiteral("abcdefghij\nklmnopqrst\nuvwxyz"), QStringLiteral("0123456789abcdefghijklmnopqrst"), 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new input for each row, so no text or cursor position carries over.
        Input t(30);
        t.input.setPlainText(c.before);
        t.placeCursor(c.cursor);
        t.paste(c.pasted);
        EXPECT_EQ(t.input.toPlainText(), c.after);
        EXPECT_EQ(t.cursor(), c.cursorAfter);
    }
}

TEST(CRadiusBorderPlainTextEdit, AFilterThatDoesNotMatchRestoresThePreviousText)
{
    Input t(20);
    // The whole text has to match: "1a2" contains digits, yet it is refused.
    t.input.setInputRegExp(QRegExp(QStringLiteral("[0-9]*")));
    QTest::keyClicks(t.editor, QStringLiteral("12"));
    t.placeCursor(1);
    QTest::keyClick(t.editor, 'a');
    EXPECT_EQ(t.input.toPlainText(), QStringLiteral("12"));
    // Unlike the limit, which leaves the cursor where the character was typed, a refused filter
    // puts the old text back and moves the cursor from 1 to the end.
    EXPECT_EQ(t.cursor(), 2); // at the end
    QTest::keyClick(t.editor, '3');
    EXPECT_EQ(t.input.toPlainText(), QStringLiteral("123"));
    // Full-width digits are digits once converted (typed as the text of a key, as an input method gives it).
    QKeyEvent fullWidthFour(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\uFF14"));
    QApplication::sendEvent(t.editor, &fullWidthFour);
    EXPECT_EQ(t.input.toPlainText(), QStringLiteral("1234"));

    // Without the filter a letter is accepted again.
    t.input.clearInputRegExp();
    QTest::keyClick(t.editor, 'b');
    EXPECT_EQ(t.input.toPlainText(), QStringLiteral("1234b"));
}

TEST(CRadiusBorderPlainTextEdit, ReportsWhetherTheTextIsEmpty)
{
    Input t(5);
    QSignalSpy empty(&t.input, &CRadiusBorderPlainTextEdit::sig_textEmpty);
    QTest::keyClick(t.editor, 'a');
    // Checked first because last() needs at least one entry. The number of signals per key is left
    // open; only the latest report matters.
    ASSERT_FALSE(empty.isEmpty());
    EXPECT_FALSE(empty.last().first().toBool());
    QTest::keyClick(t.editor, Qt::Key_Backspace);
    EXPECT_TRUE(empty.last().first().toBool());
    QTest::keyClick(t.editor, ' ');
    EXPECT_TRUE(empty.last().first().toBool()); // white space alone counts as empty
}

TEST(CLineEidt, EnterIsItsOwnAndGoesNoFurther)
{
    CLineEidt edit(QStringLiteral("name"), nullptr);
    edit.show();
    QSignalSpy enter(&edit, &CLineEidt::enterPressed);
    QSignalSpy returned(&edit, &QLineEdit::returnPressed);
    QTest::keyClicks(&edit, QStringLiteral("!"));
    QTest::keyClick(&edit, Qt::Key_Return);
    // Return is the main key and Enter the one on the keypad; each counts once.
    QTest::keyClick(&edit, Qt::Key_Enter);
    EXPECT_EQ(edit.text(), QStringLiteral("name!"));
    EXPECT_EQ(enter.count(), 2);
    // The edit keeps the key to itself, so the base class's signal stays silent and code listening
    // to returnPressed hears nothing.
    EXPECT_EQ(returned.count(), 0);

    CLineEidt empty;
    EXPECT_EQ(empty.text(), QString());
}

TEST(KXLineEdit, AFramelessEditOverThePicture)
{
    KXLineEdit field(testPicture(QStringLiteral("line_edit.png")), nullptr, QColor(0x25, 0x47, 0x5c), 16, QPoint(45, 3));
    // Already has the picture's measure before anything is painted.
    EXPECT_EQ(field.size(), QSize(280, 40));
    EXPECT_EQ(field.minimumSize(), QSize(280, 40));
    auto *edit = field.findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->hasFrame());
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(edit->font().pixelSize(), 16);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0x25, 0x47, 0x5c));
    EXPECT_EQ(edit->pos(), QPoint(45, 3));
    EXPECT_TRUE(edit->alignment() & Qt::AlignVCenter);

    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    field.repaint(); // painting takes the picture's measure
    EXPECT_EQ(field.size(), QSize(270 + 10, 40));
    // The edit's size is worked out apart from the field's: 270 - 35 = 235 wide and 40 - 4 = 36
    // high.
    EXPECT_EQ(edit->size(), QSize(270 - 35, 40 - 4));

    QSignalSpy returned(&field, &KXLineEdit::returnPressed);
    // The proxy passes focus given to the field on to the inner edit.
    EXPECT_EQ(field.focusProxy(), edit);
    QTest::keyClicks(edit, QStringLiteral("13800001234"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(field.text(), QStringLiteral("13800001234"));
    // Here Return is passed on as the field's own signal, unlike in CLineEidt.
    EXPECT_EQ(returned.count(), 1);

    // Clears the phone number, which is outside the validator's range of 0 to 999.
    field.setText(QString());
    QIntValidator digits(0, 999);
    field.setValidator(&digits);
    QTest::keyClicks(edit, QStringLiteral("12a3"));
    // Only the letter is refused; the digits around it go in.
    EXPECT_EQ(field.text(), QStringLiteral("123"));
    field.setEchoMode(QLineEdit::Password);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    field.setPlaceholderText(QStringLiteral("password"));
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("password"));
    field.setAttribute(Qt::WA_InputMethodEnabled, false);
    // The attribute is set on the outer field but has to reach the inner edit, which is the widget
    // that takes the input.
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(KXLineEdit, WithoutAPictureNothingIsDrawnOrResized)
{
    KXLineEdit field(QString(), nullptr, Qt::black, 14, QPoint(10, 5));
    field.resize(300, 50);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    field.repaint();
    // Painting leaves the size set by resize() alone, whereas the field with a picture takes its
    // measure from it.
    EXPECT_EQ(field.size(), QSize(300, 50));
}
