// The courseware window's own rules: the web view's fit, courseware or whiteboard by role and live
// status, the text boxes and their first font size, the worker's page images, the instruments and
// the application-wide key and button watch by class name.
#include "windowtestsupport.h"

#include <ppt/pptwindow.h>
#include <player/kxwebengineview.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/texttool.h>

#include <corekit/datasingleton.h>
#include <mirrow/mirrow.h>

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>
#include <QWindow>

using namespace windowtest;

// The main window's class name, for the shortcut keys.
class BaseMainWindow : public QWidget
{
    Q_OBJECT
};

namespace {

// The event goes straight to the object, whether or not it has the focus. sendEvent returns only
// after the event filters and the receiver have run, so a spy can be read on the next line. It
// takes no ownership, which is why the event may live on the stack.
void sendKey(QObject *to, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
}

// The button is passed both as the one that changed and as the set held down, for presses and
// releases alike; the position is fixed at (5, 5).
void sendButton(QObject *to, QEvent::Type type, Qt::MouseButton button)
{
    QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

// An opaque colour gives every pixel an alpha of 255, so reading one pixel is enough to tell
// whether the image was drawn.
QImage filled(QColor colour)
{
    QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

using PptWindowSurfaces = WindowTest;

TEST_F(PptWindowSurfaces, TheWebViewFitsTheCoursewareInBothOrientations)
{
    // Only ppt-501 is entered in the size table; ppt-999 further down stands for a courseware
    // without an entry.
    m_window->setPptSizes({{QStringLiteral("ppt-501"), QSize(1280, 720)}});
    struct Case
    {
        int width, height;
        QSize fixed;
    };
    // The largest size of the same proportions within 1000x700, fractions cut off. 1600x900 is
    // limited by the width: 1000 * 900 / 1600 = 562.5, so 562. 900x1600 is limited by the height:
    // 700 * 900 / 1600 = 393.75, so 393.
    const Case cases[] = {{1600, 900, QSize(1000, 562)}, {900, 1600, QSize(393, 700)}, {1000, 700, QSize(1000, 700)}};
    for (const Case &c : cases) {
        m_window->updatePptPositionByXY(QStringLiteral("ppt-501"), c.width, c.height);
        // A fixed size sets the minimum and the maximum alike, so the minimum tells what was set
        // without waiting for a layout pass.
        EXPECT_EQ(m_window->webView()->minimumSize(), c.fixed) << c.width << "x" << c.height;
    }
    // A size of 0, or a courseware the table lacks, leaves it.
    m_window->updatePptPositionByXY(QStringLiteral("ppt-501"), 0, 900);
    // The last case left 1000x700. Fitting 500x900 would have given a width of 388, so an
    // unchanged size shows that the call did nothing.
    m_window->updatePptPositionByXY(QStringLiteral("ppt-999"), 500, 900);
    EXPECT_EQ(m_window->webView()->minimumSize(), QSize(1000, 700));

    struct Role
    {
        int userType;
        GlobalEnum::LiveStatus live;
        QSize fixed;
    };
    // Over the whole height, as wide as 16:9 makes it, except before and after the class for others.
    const Role roles[] = {{3, GlobalEnum::LiveNotBegun, QSize(1244, 700)}, {2, GlobalEnum::LiveNotBegun, QSize(1000, 700)},
                          {2, GlobalEnum::LiveBegun, QSize(1244, 700)}, {1, GlobalEnum::LiveFinished, QSize(1000, 700)}};
    // 700 * 16 / 9 = 1244.4, cut to 1244, which is wider than the 1000 of the window. User type 3
    // gets it even before the class, type 2 only once the class has begun.
    for (const Role &r : roles) {
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = r.userType;
        DataSingleton::Instance()->setLiveStatus(r.live);
        // A size that no row expects, so that a result cannot be left over from the row before.
        m_window->webView()->setFixedSize(10, 10);
        m_window->updatePptPosition(QStringLiteral("ppt-501"));
        EXPECT_EQ(m_window->webView()->minimumSize(), r.fixed) << r.userType << " " << r.live;
    }
}

TEST_F(PptWindowSurfaces, TheBoardShownFollowsRoleAndLiveStatus)
{
    struct Case
    {
        int userType;
        GlobalEnum::LiveStatus live;
        bool whiteboard;
        bool web, courseware, board;
        int current; // stack index on top
    };
    // For user type 3 the flag alone picks the surface, even before the class. For type 1 it
    // counts only while the class is live: otherwise both drawing surfaces stay hidden and the web
    // view is on top, whichever value the flag has.
    const Case cases[] = {
        {3, GlobalEnum::LiveNotBegun, true, false, false, true, 2},
        {3, GlobalEnum::LiveNotBegun, false, true, true, false, 1},
        {1, GlobalEnum::LiveBegun, true, false, false, true, 2},
        {1, GlobalEnum::LiveNotBegun, true, true, false, false, 1},
        {1, GlobalEnum::LiveFinished, false, true, false, false, 1},
    };
    auto *stack = qobject_cast<QStackedLayout *>(m_window->layout());
    ASSERT_NE(stack, nullptr);
    ASSERT_NE(m_window->getWhiteBoardArea(), nullptr);
    for (const Case &c : cases) {
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = c.userType;
        DataSingleton::Instance()->setLiveStatus(c.live);
        m_window->setPPtAreaCanClick(false);
        // Made anew in each round, after the role and status are set, so that it counts only what
        // this showBoard call sends.
        QSignalSpy board(m_window.get(), &PPTWindow::sig_updateWhiteBoardID);
        m_window->showBoard(c.whiteboard, 7);
        EXPECT_EQ(m_window->webView()->isVisible(), c.web) << c.userType << c.live << c.whiteboard;
        EXPECT_EQ(m_window->getImageArea()->isVisible(), c.courseware) << c.userType << c.live << c.whiteboard;
        EXPECT_EQ(m_window->getWhiteBoardArea()->isVisible(), c.board) << c.userType << c.live << c.whiteboard;
        EXPECT_EQ(stack->currentIndex(), c.current) << c.userType << c.live << c.whiteboard;
        // Asking for the whiteboard is not enough: the fourth row asks for it but does not get it,
        // and no id is sent.
        EXPECT_EQ(board.size(), c.whiteboard && c.board ? 1 : 0);
    }
    // switchBoard keeps the board status; restoreBoard goes back to it.
    Mirrow::getInstance()->m_pJoinRoomInfo->user_type = 3;
    // The live status is still LiveFinished from the last row; with user type 3 the whiteboard can
    // be shown all the same.
    m_window->switchBoard(9, DataSingleton::BoardWhiteboard);
    EXPECT_EQ(DataSingleton::Instance()->getBoardStatus(), DataSingleton::BoardWhiteboard);
    // Puts the whiteboard out of sight first, so that its being visible again can only come from
    // restoreBoard.
    m_window->showBoard(false, 0);
    m_window->restoreBoard();
    EXPECT_TRUE(m_window->getWhiteBoardArea()->isVisible());
    m_window->switchBoard(0, 5);
    EXPECT_EQ(DataSingleton::Instance()->getBoardStatus(), DataSingleton::BoardWhiteboard);
}

TEST_F(PptWindowSurfaces, TheFirstTextBoxSizesTheFontAndLaterOnesKeepIt)
{
    DataSingleton::Instance()->setPptSize(QSize(748, 500));
    QSignalSpy fonts(m_window.get(), &PPTWindow::sig_updateTextFont);
    // The text instrument has to be chosen before a box is added: the check below makes sure that
    // the courseware surface then has a text tool.
    m_window->getImageArea()->setInstrument(ElementText);
    ASSERT_NE(m_window->getImageArea()->currentTextTool(), nullptr);
    auto *stack = qobject_cast<QStackedLayout *>(m_window->layout());

    m_window->slot_addTextWidget(1, 40, 60);
    // The stack holds three pages of its own, at 0 to 2, so the text box is added at 3 and comes
    // to the top. Removing it brings the count back to 3 and the index to -1.
    EXPECT_EQ(m_window->textWidgetIndex(), 3);
    EXPECT_EQ(stack->currentIndex(), 3);
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_DOUBLE_EQ(m_window->textFont().pointSizeF(), 12.0);
    EXPECT_EQ(m_window->textFont().styleStrategy(), QFont::NoAntialias);
    m_window->slot_removeTextWidget(1);
    EXPECT_EQ(m_window->textWidgetIndex(), -1);
    EXPECT_EQ(stack->count(), 3);

    // Another area later: the size stays until the mediator sets a font.
    DataSingleton::Instance()->setPptSize(QSize(1496, 1000));
    // The area is now twice as large in both directions, so a font size worked out from it again
    // would not go unnoticed.
    m_window->slot_addTextWidget(1, 40, 60);
    EXPECT_DOUBLE_EQ(m_window->textFont().pointSizeF(), 12.0);
    m_window->slot_removeTextWidget(1);
    m_window->setTextFont(QFont(QStringLiteral("Times"), 20));
    m_window->slot_addTextWidget(1, 40, 60);
    EXPECT_EQ(m_window->textFont().pointSize(), 20);
    // Still the one signal from the first box: neither the font set from outside nor the boxes
    // after it sent another.
    EXPECT_EQ(fonts.size(), 1);
    m_window->slot_removeTextWidget(1);
    // A surface that has no text box: nothing.
    m_window->slot_addTextWidget(3, 1, 1);
    EXPECT_EQ(m_window->textWidgetIndex(), -1);
}

TEST_F(PptWindowSurfaces, ImagesOfOtherPagesAreDropped)
{
    struct Case
    {
        DataSingleton::BoardStatus board;
        int page;
        bool drawnOnCourseware, drawnOnBoard;
    };
    // The courseware is on page 5 and the whiteboard on 3, two different numbers, so a row shows
    // which of them the image's page was compared with. BoardOther counts as the courseware, and
    // page 5 is dropped while the whiteboard is the current board.
    m_window->setCurrentPage(5);
    m_window->showBoard(true, 3);
    const Case cases[] = {
        {DataSingleton::BoardCourseware, 4, false, false},
        {DataSingleton::BoardCourseware, 5, true, false},
        {DataSingleton::BoardOther, 5, true, false},
        {DataSingleton::BoardWhiteboard, 5, false, false},
        {DataSingleton::BoardWhiteboard, 3, false, true},
    };
    for (const Case &c : cases) {
        // Both surfaces are emptied in each round; otherwise the red of an earlier row would pass
        // for a drawn image.
        m_window->getImageArea()->clearImages();
        m_window->getWhiteBoardArea()->clearImages();
        DataSingleton::Instance()->setBoardStatus(c.board);
        m_window->slot_receiveImage(new QImage(filled(Qt::red)), c.page);
        // A cleared surface is transparent at this pixel, a drawn one opaque.
        const auto drawn = [](ImageArea *area) { return qAlpha(area->getImage().pixel(10, 10)) > 0; };
        EXPECT_EQ(drawn(m_window->getImageArea()), c.drawnOnCourseware) << c.board << " " << c.page;
        EXPECT_EQ(drawn(m_window->getWhiteBoardArea()), c.drawnOnBoard) << c.board << " " << c.page;
    }
}

TEST_F(PptWindowSurfaces, InstrumentsTellWhetherAPenIsSelected)
{
    QSignalSpy selected(m_window.get(), &PPTWindow::sig_penSelected);
    QSignalSpy unselected(m_window.get(), &PPTWindow::sig_penUnSelected);
    // Eleven kinds are sent: seven report a pen, one reports that none is selected, and the other
    // three send neither signal.
    for (int kind : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        m_window->slot_receiveInstrument(InstrumentsEnum(kind));
    EXPECT_EQ(selected.size(), 7);
    EXPECT_EQ(unselected.size(), 1);
}

TEST_F(PptWindowSurfaces, TheApplicationWatchGoesByClassName)
{
    QLineEdit line;
    QPlainTextEdit text;
    BaseMainWindow main;
    QWidget plain;
    main.show();
    // The window handle exists only once the widget has a native window, so the main window is
    // shown first. The other widgets are never shown; events are sent to them directly.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QWindow *window = main.windowHandle();
    // The button watch below depends on this class name, which belongs to Qt's own internals;
    // should it change, the test stops here with a clear reason.
    ASSERT_EQ(QString::fromLatin1(window->metaObject()->className()), QStringLiteral("QWidgetWindow"));

    QSignalSpy keys(m_window.get(), &PPTWindow::sig_sendKeyPressed);
    struct Case
    {
        QObject *to;
        int key;
        bool arrow;
    };
    // (A key sent to the window would reach its widget, to which the rule then applies.)
    const Case arrows[] = {{&line, Qt::Key_Left, false}, {&text, Qt::Key_Right, false},
                           {&main, Qt::Key_Left, true}, {&plain, Qt::Key_Right, true}, {&plain, Qt::Key_Up, false}};
    // Left and Right are kept from the watch in the two text fields, where they move the cursor.
    // Elsewhere they are reported with their key code, while Up is not reported even from a plain
    // widget.
    for (const Case &c : arrows) {
        keys.clear();
        sendKey(c.to, c.key);
        EXPECT_EQ(keys.size(), c.arrow ? 1 : 0) << c.to->metaObject()->className() << " " << c.key;
        // EXPECT_EQ does not end the test, so the list is checked before its first entry is read.
        if (c.arrow && !keys.isEmpty())
            EXPECT_EQ(keys.at(0).at(0).toInt(), c.key);
    }

    QSignalSpy f5(m_window.get(), &PPTWindow::sig_shortcut_F5);
    QSignalSpy f6(m_window.get(), &PPTWindow::sig_shortcut_F6);
    QSignalSpy f7(m_window.get(), &PPTWindow::sig_shortcut_F7);
    QSignalSpy f8(m_window.get(), &PPTWindow::sig_shortcut_F8);
    // Each key goes to both widgets, eight presses in all, but only those sent to the
    // BaseMainWindow count.
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8}) {
        sendKey(&plain, key);
        sendKey(&main, key);
    }
    // Four signals in total, with one each for F5 and F8, leave two for F6 and F7 together.
    EXPECT_EQ(f5.size() + f6.size() + f7.size() + f8.size(), 4);
    EXPECT_EQ(f5.size(), 1);
    EXPECT_EQ(f8.size(), 1);

    QSignalSpy middle(m_window.get(), &PPTWindow::sig_clickMiddleButton);
    // Each of these three misses one condition: the receiver is not the window, the button is not
    // the middle one, or it is a release. Only the press after them meets all three.
    sendButton(&plain, QEvent::MouseButtonPress, Qt::MiddleButton);
    sendButton(window, QEvent::MouseButtonPress, Qt::RightButton);
    sendButton(window, QEvent::MouseButtonRelease, Qt::MiddleButton);
    EXPECT_TRUE(middle.isEmpty());
    sendButton(window, QEvent::MouseButtonPress, Qt::MiddleButton);
    EXPECT_EQ(middle.size(), 1);
}

#include "tst_pptwindow_surfaces.moc"
