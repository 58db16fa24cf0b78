// The text instrument with the text box placed over the surface, as the courseware window places
// it: where the box is asked for, the committed rectangle and text, an empty commit, a long word,
// cancelling, a received text closing the box, and who deletes the box.
#include "surfacetestsupport.h"

#include "textinstrument.h"

#include <whiteboard/imagearea.h>
#include <whiteboard/texttool.h>

#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace surfacetest;

namespace {

// A surface with its text box over it in one window: the box shows where the surface asks for
// it and goes when the surface says so.
class TextArea : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.resize(800, 600);
        m_surface = new ImageArea(&m_host);
        m_surface->resizeImages(800, 600);
        m_tool = m_surface->currentTextTool();
        ASSERT_NE(m_tool, nullptr);
        m_tool->setParent(&m_host);
        m_tool->setGeometry(0, 0, 800, 600);
        m_tool->hide();
        QObject::connect(m_surface, &ImageArea::sig_addTextWidget, &m_host, [this](int x, int y) {
            m_tool->show();
            m_tool->raise();
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(24);
            m_tool->beginEdit(QPoint(x, y), font, m_surface->textColor(), QSize(800, 600));
        });
        QObject::connect(m_surface, &ImageArea::sig_removeTextWidget, &m_host, [this] { m_tool->hide(); });
        m_surface->setInstrument(9);
        m_host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    }

    void clickSurface(QPoint at) { QTest::mouseClick(m_host.windowHandle(), Qt::LeftButton, Qt::NoModifier, at); }
    void type(const QString &text) { QTest::keyClicks(m_tool->findChild<QPlainTextEdit *>(), text); }
    // A press on the layer outside the box.
    void finish() { QTest::mouseClick(m_host.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(790, 590)); }

    QWidget m_host;
    ImageArea *m_surface = nullptr;
    TextTool *m_tool = nullptr;
};

} // namespace

TEST_F(TextArea, TheBoxIsAskedForAboveAndLeftOfTheClick)
{
    QSignalSpy asked(m_surface, &ImageArea::sig_addTextWidget);
    clickSurface(QPoint(100, 200));
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toInt(), 97);
    EXPECT_EQ(asked.at(0).at(1).toInt(), 172);
    EXPECT_TRUE(m_tool->isVisible());
    // A right click on the surface asks for nothing (it erases, as any right press).
    m_tool->hide();
    asked.clear();
    QTest::mouseClick(m_host.windowHandle(), Qt::RightButton, Qt::NoModifier, QPoint(400, 400));
    EXPECT_EQ(asked.count(), 0);
    EXPECT_EQ(m_surface->currentInstrument(), 9);
}

TEST_F(TextArea, ACommittedTextIsDrawnInItsBoxAndEmitted)
{
    Elements elements(*m_surface);
    QSignalSpy removed(m_surface, &ImageArea::sig_removeTextWidget);
    clickSurface(QPoint(100, 200));
    type(QStringLiteral("Hello"));
    const QRect box = m_tool->textRect();
    ASSERT_EQ(box.topLeft(), m_tool->findChild<QPlainTextEdit *>()->mapTo(m_tool, QPoint(0, 0)));
    finish();

    ASSERT_EQ(elements.count(), 1);
    const text_struct *text = elements.text(0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->type, 9);
    EXPECT_EQ(text->content, QStringLiteral("Hello"));
    EXPECT_EQ(text->color, QColor(238, 43, 35));
    EXPECT_EQ(text->font.pixelSize(), 24);
    // The editing area moved 4 pixels in and made 8 narrower; the height stays.
    EXPECT_EQ(text->rect, QRect(box.left() + 4, box.top() + 4, box.width() - 8, box.height()));
    EXPECT_EQ(text->width, 800);
    EXPECT_EQ(text->height, 600);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_FALSE(m_tool->isVisible());
    EXPECT_TRUE(m_tool->text().isEmpty());
    EXPECT_EQ(m_surface->undoCount(), 1);

    const QRect ink = inkBox(m_surface->getImage(), 60);
    ASSERT_TRUE(ink.isValid());
    EXPECT_TRUE(text->rect.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();

    // Received, the element draws the same text.
    ImageArea receiver;
    receiver.resizeImages(800, 600);
    receiver.drawPen(text);
    EXPECT_EQ(receiver.getImage(), m_surface->getImage());
}

TEST_F(TextArea, AnEmptyCommitIsEmittedWithoutAnUndoEntry)
{
    Elements elements(*m_surface);
    clickSurface(QPoint(200, 200));
    finish();
    ASSERT_EQ(elements.count(), 1);
    EXPECT_TRUE(elements.text(0)->content.isEmpty());
    EXPECT_EQ(m_surface->undoCount(), 0);
    EXPECT_TRUE(isBlank(m_surface->getImage()));
}

TEST_F(TextArea, ALongWordIsBrokenInsideTheWord)
{
    Elements elements(*m_surface);
    clickSurface(QPoint(703, 100)); // 100 pixels of page to the right: the narrowest box
    ASSERT_EQ(m_tool->findChild<QPlainTextEdit *>()->parentWidget()->width(), 100);
    type(QStringLiteral("WWWWWWWWWWWWWWWW"));
    finish();
    ASSERT_EQ(elements.count(), 1);
    const QRect rect = elements.text(0)->rect;
    const QRect ink = inkBox(m_surface->getImage(), 60);
    EXPECT_GE(ink.left(), rect.left());
    EXPECT_LE(ink.right(), rect.right());
    // Sixteen wide letters do not fit on one line of 92 pixels: several lines.
    EXPECT_GT(ink.height(), 2 * QFontMetrics(elements.text(0)->font).height());
}

TEST_F(TextArea, CancellingDrawsAndEmitsNothing)
{
    Elements elements(*m_surface);
    QSignalSpy removed(m_surface, &ImageArea::sig_removeTextWidget);
    clickSurface(QPoint(200, 200));
    type(QStringLiteral("never mind"));
    QToolButton *cancel = m_tool->findChild<QToolButton *>();
    ASSERT_NE(cancel, nullptr);
    // The cancel button acts when pressed.
    QTest::mousePress(cancel, Qt::LeftButton);
    EXPECT_EQ(removed.count(), 1);
    QTest::mouseRelease(cancel, Qt::LeftButton);
    EXPECT_EQ(elements.count(), 0);
    EXPECT_TRUE(isBlank(m_surface->getImage()));
    EXPECT_FALSE(m_tool->isVisible());
}

// A text from someone else arriving while the teacher types closes the box; the typed text is
// not committed.
TEST_F(TextArea, AReceivedTextClosesTheBox)
{
    Elements elements(*m_surface);
    clickSurface(QPoint(200, 200));
    type(QStringLiteral("mine"));
    text_struct theirs;
    theirs.type = 9;
    theirs.color = QColor(0, 0, 0);
    theirs.font = QFont(QStringLiteral("DejaVu Sans"), 20);
    theirs.content = QStringLiteral("theirs");
    theirs.rect = QRect(400, 400, 300, 60);
    m_surface->drawPen(&theirs);
    EXPECT_FALSE(m_tool->isVisible());
    EXPECT_EQ(elements.count(), 0);
    const QRect ink = inkBox(m_surface->getImage(), 60);
    EXPECT_TRUE(theirs.rect.contains(ink));
}

// The element's size is the board image's, which may differ from the widget's.
TEST_F(TextArea, TheTextsSizeIsTheBoardImages)
{
    Elements elements(*m_surface);
    m_surface->resize(700, 500);
    clickSurface(QPoint(200, 200));
    type(QStringLiteral("x"));
    finish();
    ASSERT_EQ(elements.count(), 1);
    EXPECT_EQ(elements.text(0)->width, 800);
    EXPECT_EQ(elements.text(0)->height, 600);
    m_surface->setInstrument(6);
    QTest::mousePress(m_host.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(m_host.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    ASSERT_EQ(elements.count(), 2);
    EXPECT_EQ(elements.device(1)->width, 700);
}

// The instrument deletes a text box that no window has taken; a taken one belongs to its window.
TEST(TextInstrument, DeletesItsBoxOnlyWhenNoWindowHasTakenIt)
{
    QPointer<TextTool> loose;
    {
        TextInstrument instrument;
        loose = instrument.textTool();
        ASSERT_FALSE(loose.isNull());
    }
    EXPECT_TRUE(loose.isNull());

    QWidget window;
    QPointer<TextTool> taken;
    {
        TextInstrument instrument;
        taken = instrument.textTool();
        taken->setParent(&window);
    }
    EXPECT_FALSE(taken.isNull());

    // A worker's instrument has no box at all.
    TextInstrument drawOnly(nullptr, TextInstrument::DrawOnly);
    EXPECT_EQ(drawOnly.textTool(), nullptr);
}

TEST(TextTool, BeginEditSizesTheBoxBetweenTheBounds)
{
    struct Case
    {
        int x;
        int width;
    };
    TextTool tool;
    tool.resize(1000, 600);
    for (const Case &c : {Case{100, 450}, Case{500, 450}, Case{600, 400}, Case{950, 100}, Case{990, 100}}) {
        tool.beginEdit(QPoint(c.x, 50), QFont(), Qt::blue, QSize(1000, 600));
        QWidget *box = tool.findChild<QPlainTextEdit *>()->parentWidget();
        EXPECT_EQ(box->geometry(), QRect(c.x, 50, c.width, 100)) << c.x;
    }
    tool.setText(QStringLiteral("kept"));
    EXPECT_EQ(tool.text(), QStringLiteral("kept"));
    tool.beginEdit(QPoint(10, 10), QFont(), Qt::blue, QSize(1000, 600));
    EXPECT_TRUE(tool.text().isEmpty());
}
