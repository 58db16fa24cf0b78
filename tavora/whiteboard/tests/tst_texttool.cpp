// The text box's own handling: its size when editing begins, the scale corner's exact edges,
// sizing that never goes below the smallest box, dragging by the move handle, the height that
// follows the text, and the cancel button's press.
#include <whiteboard/texttool.h>

#include <corekit/clickablelabel.h>

#include <testsupport/widgetprobe.h>

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class TextBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tool.setParent(&m_host);
        m_tool.setGeometry(0, 0, 800, 600);
        m_tool.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        m_font = font;
    }
    void TearDown() override { m_tool.setParent(nullptr); }

    QWidget *box() const { return m_tool.findChild<QWidget *>(QStringLiteral("textBox")); }
    ClickableLabel *handle(const char *name) const { return m_tool.findChild<ClickableLabel *>(QLatin1String(name)); }
    QPlainTextEdit *editor() const { return m_tool.findChild<QPlainTextEdit *>(); }
    void press(QPoint at) { QTest::mousePress(m_host.windowHandle(), Qt::LeftButton, Qt::NoModifier, at); }
    void moveTo(QPoint at) { QTest::mouseMove(m_host.windowHandle(), at); }
    void release(QPoint at) { QTest::mouseRelease(m_host.windowHandle(), Qt::LeftButton, Qt::NoModifier, at); }

    widgetprobe::Window m_host{QSize(800, 600)};
    TextTool m_tool;
    QFont m_font;
};

} // namespace

TEST_F(TextBox, BeginEditWidthStaysWithinItsBounds)
{
    struct Case
    {
        int x;
        int areaWidth;
        int width;
    };
    const Case cases[] = {
        {750, 800, 100}, // 50 pixels of room still give the smallest box
        {700, 800, 100}, // exactly 100 of room
        {500, 800, 300},
        {350, 800, 450}, // exactly 450 of room
        {100, 800, 450}, // more room than the widest box
        {900, 800, 100}, // a point beyond the page
    };
    for (const Case &c : cases) {
        m_tool.beginEdit(QPoint(c.x, 40), m_font, Qt::red, QSize(c.areaWidth, 600));
        EXPECT_EQ(box()->geometry(), QRect(c.x, 40, c.width, 100)) << c.x;
        EXPECT_TRUE(m_tool.text().isEmpty());
        EXPECT_EQ(editor()->font().pixelSize(), 20);
        EXPECT_EQ(editor()->font().family(), m_font.family());
        EXPECT_EQ(editor()->palette().color(QPalette::Text), QColor(Qt::red));
    }
}

TEST_F(TextBox, APressInTheScaleCornerSizesInsteadOfFinishing)
{
    // The box spans (100, 100) to (400, 200): the corner reaches 10 pixels right of and below it.
    struct Case
    {
        QPoint at;
        bool scales;
    };
    const Case cases[] = {
        {{405, 205}, true},  {{409, 209}, true}, {{390, 205}, true}, {{381, 209}, true}, {{405, 180}, true},
        {{410, 205}, false}, {{405, 210}, false}, {{380, 205}, false}, {{405, 179}, false}, {{500, 400}, false},
        {{50, 50}, false},
    };
    for (const Case &c : cases) {
        m_tool.beginEdit(QPoint(100, 100), m_font, Qt::black, QSize(800, 600));
        m_tool.setText(QString());
        box()->setFixedSize(300, 100);
        QSignalSpy finished(&m_tool, &TextTool::sig_finish);
        press(c.at);
        EXPECT_EQ(finished.count(), c.scales ? 0 : 1) << c.at.x() << "," << c.at.y();
        if (c.scales) {
            // Sizing follows the pointer: the box's corner goes with it (less the handle row).
            moveTo(QPoint(600, 400));
            EXPECT_EQ(box()->width(), 500) << c.at.x() << "," << c.at.y();
        }
        release(c.at);
    }
}

TEST_F(TextBox, SizingNeverGoesBelowTheSmallestBox)
{
    m_tool.beginEdit(QPoint(100, 100), m_font, Qt::black, QSize(800, 600));
    const int handleRow = handle("moveHandle")->height();
    ASSERT_EQ(box()->geometry(), QRect(100, 100, 450, 100));
    press(QPoint(555, 205));
    moveTo(QPoint(600, 500));
    EXPECT_EQ(box()->size(), QSize(500, 400 - handleRow));
    // The editor takes the box's width and, below the handle row, the rest of its height.
    EXPECT_EQ(editor()->width(), 500);
    EXPECT_GE(editor()->y(), handleRow);
    EXPECT_EQ(editor()->geometry().bottom(), box()->height() - 1);
    EXPECT_EQ(handle("scaleHandle")->geometry(), QRect(box()->width() - 20, box()->height() - 20, 20, 20));
    // Up and left of the box's origin it stays at 100 x 100.
    moveTo(QPoint(40, 30));
    EXPECT_EQ(box()->size(), QSize(100, 100));
    release(QPoint(40, 30));
    // Released, the pointer no longer sizes it.
    moveTo(QPoint(700, 500));
    EXPECT_EQ(box()->size(), QSize(100, 100));
    EXPECT_EQ(box()->pos(), QPoint(100, 100));
}

TEST_F(TextBox, TheMoveHandleDragsTheBox)
{
    m_tool.beginEdit(QPoint(100, 100), m_font, Qt::black, QSize(800, 600));
    QSignalSpy finished(&m_tool, &TextTool::sig_finish);
    const QPoint grip = handle("moveHandle")->mapTo(&m_host, handle("moveHandle")->rect().center());
    press(grip);
    moveTo(QPoint(300, 320));
    EXPECT_EQ(box()->pos(), QPoint(300, 320));
    release(QPoint(300, 320));
    moveTo(QPoint(500, 500));
    EXPECT_EQ(box()->pos(), QPoint(300, 320));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(box()->width(), 450);
}

TEST_F(TextBox, TheHeightFollowsTheTextAndTheWidthStays)
{
    m_tool.beginEdit(QPoint(100, 100), m_font, Qt::black, QSize(800, 600));
    const int width = box()->width();
    const auto expected = [&](const QString &text) {
        return QFontMetrics(editor()->font())
                   .boundingRect(QRect(0, 0, box()->width(), box()->height()), Qt::TextWrapAnywhere, text)
                   .height()
            + 70;
    };
    QTest::keyClicks(editor(), QStringLiteral("short"));
    const int oneLine = box()->height();
    EXPECT_EQ(oneLine, expected(QStringLiteral("short")));
    const QString longLine(120, QLatin1Char('w'));
    editor()->setPlainText(longLine);
    EXPECT_EQ(box()->height(), expected(longLine));
    EXPECT_GT(box()->height(), oneLine + QFontMetrics(m_font).height());
    EXPECT_EQ(box()->width(), width);
    EXPECT_EQ(handle("scaleHandle")->geometry(), QRect(width - 20, box()->height() - 20, 20, 20));
    // A new text item starts at the smallest height again.
    m_tool.beginEdit(QPoint(100, 100), m_font, Qt::black, QSize(800, 600));
    EXPECT_EQ(box()->height(), 100);
}

TEST_F(TextBox, TheCancelButtonCancelsOnPress)
{
    m_tool.beginEdit(QPoint(100, 100), m_font, Qt::black, QSize(800, 600));
    QSignalSpy cancelled(&m_tool, &TextTool::sig_cancle);
    QSignalSpy finished(&m_tool, &TextTool::sig_finish);
    auto *cancel = m_tool.findChild<QToolButton *>();
    ASSERT_NE(cancel, nullptr);
    QTest::mousePress(cancel, Qt::LeftButton, Qt::NoModifier, cancel->rect().center());
    EXPECT_EQ(cancelled.count(), 1);
    QTest::mouseRelease(cancel, Qt::LeftButton, Qt::NoModifier, cancel->rect().center());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(finished.count(), 0);
}
