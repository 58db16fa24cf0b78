// The pointer-input path of pens through its native event filter, with the system played by a
// substitute "user32": pen records, device rectangles, and the cursor moves and injected input
// it records.
#include <whiteboard/kistabletsupportwin8.h>

#include "pointerinputfunctions.h"

#include <tablet/pointerinput.h>
#include <tablet/programlibrary.h>

#include <testsupport/messagelog.h>
#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabletEvent>
#include <QTest>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

using testsupport::MessageLog;

namespace {

// Device units are tenths of a pixel over the screen area (0, 0, 1000, 1000).
struct FakeSystem
{
    // An id with no entry here makes fakeType fail, so a test introduces a pointer by adding its
    // id and kind before it sends a message.
    std::map<UINT32, POINTER_INPUT_TYPE> types;
    // The single record that fakePen hands out for whatever id is asked. Tests change it between
    // messages, and the filter sees the state at the moment of the send.
    POINTER_PEN_INFO pen;
    std::vector<POINTER_PEN_INFO> history; // newest first
    std::vector<QPoint> cursorMoves;
    std::vector<INPUT> injected;
};

// The substitutes are plain functions called through bare pointers, so they can't carry an object
// and reach the running test's state through this. SetUp points it at the fixture's own FakeSystem
// before a message can reach them.
FakeSystem *g_system = nullptr;

// Follows the Win32 convention that zero means failure. For an unknown id the caller's variable
// stays unwritten, so it must look at the return value first.
BOOL fakeType(UINT32 id, POINTER_INPUT_TYPE *type)
{
    auto it = g_system->types.find(id);
    if (it == g_system->types.end())
        return 0;
    *type = it->second;
    return 1;
}

BOOL fakePen(UINT32, POINTER_PEN_INFO *info)
{
    *info = g_system->pen;
    return 1;
}

// The count goes both ways: it comes in as the room in the caller's array and goes out as the
// number of records written. Taking the smaller of room and samples keeps the loop inside both
// arrays; room for 3 with an empty history writes nothing and reports 0.
BOOL fakeHistory(UINT32, UINT32 *count, POINTER_PEN_INFO *info)
{
    *count = qMin<UINT32>(*count, UINT32(g_system->history.size()));
    for (UINT32 i = 0; i < *count; ++i)
        info[i] = g_system->history[i];
    return 1;
}

// Fills in the orientation alone; the other fields stay as the caller set them.
BOOL fakeDevice(HANDLE, POINTER_DEVICE_INFO *info)
{
    info->displayOrientation = 1;
    return 1;
}

// With these sizes a device coordinate of 1200 falls on pixel 120.
// AnAcceptedPenDownDrivesTheCursorAndInjectsButtons expects both rectangles word for word in the
// log, so a change here must be made there too.
BOOL fakeRects(HANDLE, RECT *device, RECT *display)
{
    *device = {0, 0, 10000, 10000};
    *display = {0, 0, 1000, 1000};
    return 1;
}

// Records the position and leaves the real cursor alone, so tests can compare the calls and their
// order.
BOOL fakeCursor(int x, int y)
{
    g_system->cursorMoves.push_back(QPoint(x, y));
    return 1;
}

// SendInput returns how many events it inserted, so returning the full count reports complete
// success.
UINT fakeInput(UINT count, INPUT *inputs, int)
{
    g_system->injected.insert(g_system->injected.end(), inputs, inputs + count);
    return count;
}

// The casts drop the signatures, and the compiler can't check them against what the caller casts
// back to. Each substitute must therefore keep the parameter list of the function it is named for.
// The loading test takes an entry out of this table to play a system that lacks it.
ProgramLibrary::Functions fakeUser32()
{
    return {
        {"GetPointerType", reinterpret_cast<QFunctionPointer>(&fakeType)},
        {"GetPointerPenInfo", reinterpret_cast<QFunctionPointer>(&fakePen)},
        {"GetPointerPenInfoHistory", reinterpret_cast<QFunctionPointer>(&fakeHistory)},
        {"GetPointerDevice", reinterpret_cast<QFunctionPointer>(&fakeDevice)},
        {"GetPointerDeviceRects", reinterpret_cast<QFunctionPointer>(&fakeRects)},
        {"SetCursorPos", reinterpret_cast<QFunctionPointer>(&fakeCursor)},
        {"SendInput", reinterpret_cast<QFunctionPointer>(&fakeInput)},
    };
}

// A copy of the values of one tablet event, since the event itself is gone once its delivery ends.
// The fields are filled by position in PenTarget::tabletEvent, so both orders must change
// together.
struct Seen
{
    QEvent::Type type;
    QPointF globalPos;
    int pointer;
    qreal pressure;
    int xTilt;
    int yTilt;
    qreal rotation;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    ulong time;
};

class PenTarget : public QWidget
{
public:
    using QWidget::QWidget;
    std::vector<Seen> seen;
    // When false, the widget still records the event but refuses it, and the filter is then
    // expected to leave the message unconsumed and to inject no mouse input.
    bool accepts = true;

protected:
    void tabletEvent(QTabletEvent *e) override
    {
        seen.push_back({e->type(), e->globalPosF(), e->pointerType(), e->pressure(), e->xTilt(), e->yTilt(),
                        e->rotation(), e->button(), e->buttons(), e->timestamp()});
        e->setAccepted(accepts);
    }
};

// Each test runs a real filter against the substitute system: it sets the pen record with at() and
// down(), passes a message with send(), then compares what the child widget saw with the cursor
// moves and input that were recorded.
class PointerInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_system = &system;
        // Functions loaded earlier would otherwise stay in use. After the unload, the
        // tabletSupportActive() call below has to look them up again and finds the substitutes.
        PointerInputFunctions::unload();
        ProgramLibrary::installSubstitute(QStringLiteral("user32"), fakeUser32());
        ASSERT_TRUE(filter.tabletSupportActive());
        // Without a frame the content starts at the window's top-left corner, so with the window
        // at (0, 0) a screen pixel such as (100, 80) has the same coordinates inside the child.
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setGeometry(0, 0, 400, 300);
        child = new PenTarget(&window);
        child->setGeometry(0, 0, 400, 300);
        child->setTabletTracking(true); // hover moves too
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        system.types[5] = PT_PEN;
        system.pen.pointerInfo.pointerId = 5;
        system.pen.pointerInfo.pointerFlags = POINTER_FLAG_PRIMARY;
        system.pen.pointerInfo.sourceDevice = reinterpret_cast<HANDLE>(0x77);
        // The pen record names the top-level window, while the events are expected at its child,
        // so the filter has to find the widget under the pen by itself.
        system.pen.pointerInfo.hwndTarget = reinterpret_cast<HWND>(window.winId());
        // One means that no earlier samples are folded into the message;
        // AFoldedUpdateIsDeliveredOldestFirst raises it to 3.
        system.pen.pointerInfo.historyCount = 1;
        system.pen.penMask = PEN_MASK_PRESSURE;
        system.pen.pressure = 512;
    }
    // The order matters: the leave message needs the functions still loaded, so the substitute is
    // removed and the functions unloaded after it. The flags are set again first because a test
    // may have ended with the primary flag cleared or a button held.
    void TearDown() override
    {
        // The pen leaves, so that the next test starts without a pointer.
        system.pen.pointerInfo.pointerFlags = POINTER_FLAG_PRIMARY;
        send(WM_POINTERLEAVE);
        ProgramLibrary::removeSubstitute(QStringLiteral("user32"));
        PointerInputFunctions::unload();
    }

    // The pen at a pixel: device units ten times the pixel.
    void at(int x, int y)
    {
        // Both forms of the position must agree. Pixel (100, 80) becomes (1000, 800) in device
        // units, which the rectangles of fakeRects map back to (100, 80).
        system.pen.pointerInfo.ptPixelLocationRaw = {x, y};
        system.pen.pointerInfo.ptHimetricLocationRaw = {x * 10, y * 10};
    }
    // Passes one message to the filter as Qt would and returns whether it was consumed. A consumed
    // message must also have set its result to 0; starting from -1 shows when the filter left the
    // result unwritten.
    bool send(UINT message, WPARAM id = 5)
    {
        MSG msg;
        msg.message = message;
        // The pointer id is the low word of wParam. The high word, where Windows puts the
        // message's flags, stays zero here, so button and primary state have to come from the pen
        // record.
        msg.wParam = id;
        long result = -1;
        const bool consumed = filter.nativeEventFilter("windows_generic_MSG", &msg, &result);
        if (consumed) {
            EXPECT_EQ(result, 0);
        }
        return consumed;
    }
    // Only prepares the record; nothing reaches the filter until send(). Called with no flags and
    // POINTER_CHANGE_FIRSTBUTTON_UP, it prepares a release as well.
    void down(UINT32 flags = POINTER_FLAG_FIRSTBUTTON, POINTER_BUTTON_CHANGE_TYPE change = POINTER_CHANGE_FIRSTBUTTON_DOWN)
    {
        system.pen.pointerInfo.pointerFlags = POINTER_FLAG_PRIMARY | flags;
        system.pen.pointerInfo.ButtonChangeType = change;
    }

    FakeSystem system;
    KisTabletSupportWin8 filter;
    QWidget window;
    // Owned by the window through the parent link. A test may delete it sooner, since a destroyed
    // widget takes itself out of its parent.
    PenTarget *child = nullptr;
};

} // namespace

// Asks the same filter three times, with no library, with one function missing and with the full
// set. The last answer is true, so a failed load must not be remembered as final.
TEST(PointerInputLoading, NoSystemLibraryOrAMissingFunction)
{
    PointerInputFunctions::unload();
    KisTabletSupportWin8 filter;
    {
        MessageLog log;
        EXPECT_FALSE(filter.tabletSupportActive()) << "Linux has no pointer input";
        EXPECT_TRUE(log.has(QStringLiteral("Failed to load user32.dll! This really should not happen.")));
    }
    ProgramLibrary::Functions functions = fakeUser32();
    functions.remove("GetPointerType");
    ProgramLibrary::installSubstitute(QStringLiteral("user32"), functions);
    {
        MessageLog log;
        EXPECT_FALSE(filter.tabletSupportActive());
        // Comparing the whole log also proves that the missing function is named once and that no
        // success line follows it.
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Failed to load function GetPointerType from user32.dll")});
    }
    ProgramLibrary::installSubstitute(QStringLiteral("user32"), fakeUser32());
    {
        MessageLog log;
        EXPECT_TRUE(filter.tabletSupportActive());
        // The second call must answer from what is already loaded: two calls, yet a single line in
        // the log.
        EXPECT_TRUE(filter.tabletSupportActive());
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Loaded Windows 8 Pointer Input API functions")});
    }
    ProgramLibrary::removeSubstitute(QStringLiteral("user32"));
    PointerInputFunctions::unload();

    // The filter outlives the unload, so a pointer message arriving now has to be refused with a
    // log line and must not call through functions that are gone.
    MSG msg;
    msg.message = WM_POINTERDOWN;
    long result = -1;
    MessageLog log;
    EXPECT_FALSE(filter.nativeEventFilter("windows_generic_MSG", &msg, &result));
    EXPECT_TRUE(log.has(QStringLiteral("Windows 8 Pointer Input API functions not loaded")));
}

TEST_F(PointerInputTest, OnlyPenMessagesOfTheWindowsTypeAreRead)
{
    system.types[6] = PT_TOUCH;
    system.types[7] = PT_MOUSE;
    EXPECT_FALSE(send(WM_POINTERENTER, 6));
    EXPECT_FALSE(send(WM_POINTERDOWN, 7));
    EXPECT_TRUE(child->seen.empty());

    // The gesture query is answered even with no pen in use.
    EXPECT_TRUE(send(WM_TABLET_QUERYSYSTEMGESTURESTATUS));
    // An X11 event is left alone, and so is a message without a result.
    MSG msg;
    // This message is consumed when sent the normal way just above, so a refusal here can come
    // only from the foreign event type or from the null result pointer.
    msg.message = WM_TABLET_QUERYSYSTEMGESTURESTATUS;
    long result = -1;
    EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", &msg, &result));
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(filter.nativeEventFilter("windows_generic_MSG", &msg, nullptr));
}

TEST_F(PointerInputTest, AnAcceptedPenDownDrivesTheCursorAndInjectsButtons)
{
    MessageLog log;
    at(100, 80);
    // Entering registers the device and its mapping, yet the message isn't consumed and goes on to
    // Qt.
    EXPECT_FALSE(send(WM_POINTERENTER));
    EXPECT_TRUE(log.has(QStringLiteral("Registered pen device")));
    EXPECT_TRUE(log.has(QStringLiteral("with displayRect (0, 0, 1000, 1000) and deviceRect (0, 0, 10000, 10000)")));
    down();
    system.pen.pointerInfo.dwTime = 4242;
    EXPECT_TRUE(send(WM_POINTERDOWN));
    at(120, 90);
    EXPECT_TRUE(send(WM_POINTERUPDATE));
    // The position isn't changed before the release, which is why the last two expected cursor
    // moves are both (120, 90).
    down(0, POINTER_CHANGE_FIRSTBUTTON_UP);
    EXPECT_TRUE(send(WM_POINTERUP));
    EXPECT_FALSE(send(WM_POINTERLEAVE));

    ASSERT_EQ(child->seen.size(), 3u);
    EXPECT_EQ(child->seen[0].type, QEvent::TabletPress);
    EXPECT_EQ(child->seen[0].globalPos, QPointF(100, 80));
    EXPECT_EQ(child->seen[0].button, Qt::LeftButton);
    EXPECT_EQ(child->seen[0].time, 4242u);
    EXPECT_EQ(child->seen[1].type, QEvent::TabletMove);
    EXPECT_EQ(child->seen[1].globalPos, QPointF(120, 90));
    EXPECT_EQ(child->seen[2].type, QEvent::TabletRelease);
    EXPECT_EQ(system.cursorMoves, (std::vector<QPoint>{{100, 80}, {120, 90}, {120, 90}}));
    // Press and release inject one button event each. The update between them adds a cursor move
    // but no input.
    ASSERT_EQ(system.injected.size(), 2u);
    EXPECT_EQ(system.injected[0].mi.dwFlags, MOUSEEVENTF_LEFTDOWN);
    EXPECT_EQ(system.injected[0].mi.dwExtraInfo, 0xFF515701u);
    EXPECT_EQ(system.injected[1].mi.dwFlags, MOUSEEVENTF_LEFTUP);

    // The next approach refreshes the mapping; unchanged values log nothing.
    log.clear();
    // The device was registered by the first approach and the rectangles are the same, so a second
    // registration line would mean that a change was seen where there is none.
    EXPECT_FALSE(send(WM_POINTERENTER));
    EXPECT_FALSE(log.has(QStringLiteral("pen device")));
}

TEST_F(PointerInputTest, AnIgnoredPenDownSynthesizesNothing)
{
    // The refusal of the press decides for the whole stroke: the move and the release still reach
    // the widget, but none of the three messages is consumed.
    child->accepts = false;
    at(50, 50);
    send(WM_POINTERENTER);
    down();
    EXPECT_FALSE(send(WM_POINTERDOWN));
    at(60, 60);
    EXPECT_FALSE(send(WM_POINTERUPDATE));
    down(0, POINTER_CHANGE_FIRSTBUTTON_UP);
    EXPECT_FALSE(send(WM_POINTERUP));
    ASSERT_EQ(child->seen.size(), 3u) << "still delivered as tablet events";
    EXPECT_EQ(child->seen[1].type, QEvent::TabletMove);
    EXPECT_TRUE(system.injected.empty());
    EXPECT_TRUE(system.cursorMoves.empty());
}

// The button of an event comes from the change type, and the set of held buttons from the pointer
// flags. The flags name the second button in every row, so a row can expect the left button
// together with a held right one.
TEST_F(PointerInputTest, ButtonChangeTypes)
{
    struct Case
    {
        UINT message;
        POINTER_BUTTON_CHANGE_TYPE change;
        QEvent::Type type;
        Qt::MouseButton button;
        DWORD injected;
        bool warned;
    } cases[] = {
        {WM_POINTERDOWN, POINTER_CHANGE_SECONDBUTTON_DOWN, QEvent::TabletPress, Qt::RightButton, MOUSEEVENTF_RIGHTDOWN, false},
        {WM_POINTERUP, POINTER_CHANGE_SECONDBUTTON_UP, QEvent::TabletRelease, Qt::RightButton, MOUSEEVENTF_RIGHTUP, false},
        {WM_POINTERDOWN, POINTER_CHANGE_NONE, QEvent::TabletPress, Qt::LeftButton, MOUSEEVENTF_LEFTDOWN, true},
        {WM_POINTERUP, POINTER_CHANGE_FIRSTBUTTON_DOWN, QEvent::TabletRelease, Qt::LeftButton, MOUSEEVENTF_LEFTUP, true},
    };
    at(30, 30);
    send(WM_POINTERENTER);
    // The rows are sent in order as press and release pairs, so each release finds the capture of
    // the press before it. In the last two rows the change type doesn't fit the message; these
    // fall back to the left button and log a warning.
    for (const Case &c : cases) {
        child->seen.clear();
        system.injected.clear();
        down(POINTER_FLAG_SECONDBUTTON, c.change);
        MessageLog log;
        EXPECT_TRUE(send(c.message));
        ASSERT_EQ(child->seen.size(), 1u);
        EXPECT_EQ(child->seen[0].type, c.type);
        EXPECT_EQ(child->seen[0].button, c.button);
        EXPECT_EQ(child->seen[0].buttons, Qt::RightButton);
        ASSERT_EQ(system.injected.size(), 1u);
        EXPECT_EQ(system.injected[0].mi.dwFlags, c.injected);
        EXPECT_EQ(log.has(QStringLiteral("WM_POINTER* sent unknown ButtonChangeType")), c.warned) << int(c.change);
    }
}

TEST_F(PointerInputTest, RotationTiltAndPressure)
{
    // Rotation turns the other way and is brought within half a turn: 10 becomes -10, and 270
    // becomes 90 because 360 - 270 = 90. Tilt is held within 60 either way, so 75 gives 60.
    // Pressure is a share of 1024, so 256 gives 0.25. With an empty mask the same fields count as
    // absent and read as 0.
    struct Case
    {
        UINT32 mask;
        UINT32 rotation;
        INT32 tiltX, tiltY;
        UINT32 pressure;
        qreal wantRotation;
        int wantX, wantY;
        qreal wantPressure;
    } cases[] = {
        {0xF, 10, 75, -75, 512, -10, 60, -60, 0.5},
        {0xF, 0, 20, 30, 1024, 0, 20, 30, 1.0},
        {0xF, 90, 0, 0, 0, -90, 0, 0, 0},
        {0xF, 270, 0, 0, 256, 90, 0, 0, 0.25},
        {0x0, 10, 75, 75, 512, 0, 0, 0, 0},
    };
    at(30, 30);
    send(WM_POINTERENTER);
    for (const Case &c : cases) {
        child->seen.clear();
        system.pen.penMask = c.mask;
        system.pen.rotation = c.rotation;
        system.pen.tiltX = c.tiltX;
        system.pen.tiltY = c.tiltY;
        system.pen.pressure = c.pressure;
        send(WM_POINTERUPDATE);
        ASSERT_EQ(child->seen.size(), 1u);
        EXPECT_DOUBLE_EQ(child->seen[0].rotation, c.wantRotation) << c.rotation;
        EXPECT_EQ(child->seen[0].xTilt, c.wantX);
        EXPECT_EQ(child->seen[0].yTilt, c.wantY);
        EXPECT_DOUBLE_EQ(child->seen[0].pressure, c.wantPressure);
        EXPECT_EQ(child->seen[0].pointer, QTabletEvent::Pen);
    }
    // The mask is still 0 from the last row, so the eraser must be recognised from the pen flags
    // alone, without a valid pressure, tilt or rotation.
    system.pen.penFlags = PEN_FLAG_INVERTED;
    send(WM_POINTERUPDATE);
    EXPECT_EQ(child->seen.back().pointer, QTabletEvent::Eraser);
}

TEST_F(PointerInputTest, AFoldedUpdateIsDeliveredOldestFirst)
{
    at(10, 10);
    send(WM_POINTERENTER);
    down();
    ASSERT_TRUE(send(WM_POINTERDOWN));
    // Drops the move made by the press, so the check at the end sees what the update did and
    // nothing else.
    system.cursorMoves.clear();
    for (int x : {40, 30, 20}) { // newest first
        POINTER_PEN_INFO sample = system.pen;
        sample.pointerInfo.ptPixelLocationRaw = {x, 10};
        sample.pointerInfo.ptHimetricLocationRaw = {x * 10, 100};
        system.history.push_back(sample);
    }
    // Set after the samples were copied, so only the message's own record announces three samples.
    // That record still stands at (10, 10); the positions expected below can therefore come only
    // from the history.
    system.pen.pointerInfo.historyCount = 3;
    EXPECT_TRUE(send(WM_POINTERUPDATE));
    // One press and three moves.
    ASSERT_EQ(child->seen.size(), 4u);
    EXPECT_EQ(child->seen[1].globalPos, QPointF(20, 10));
    EXPECT_EQ(child->seen[2].globalPos, QPointF(30, 10));
    EXPECT_EQ(child->seen[3].globalPos, QPointF(40, 10));
    EXPECT_EQ(system.cursorMoves, std::vector<QPoint>{QPoint(40, 10)}) << "only the newest moves the cursor";
}

TEST_F(PointerInputTest, ANonPrimaryPenIsIgnored)
{
    system.pen.pointerInfo.pointerFlags = 0;
    MessageLog log;
    EXPECT_FALSE(send(WM_POINTERENTER));
    EXPECT_TRUE(log.has(QStringLiteral("is not flagged PRIMARY")));
    down();
    // down() sets the primary flag along with the button, so the flags have to be overwritten
    // after it.
    system.pen.pointerInfo.pointerFlags = POINTER_FLAG_FIRSTBUTTON; // still not primary
    EXPECT_FALSE(send(WM_POINTERDOWN));
    // The ignored approach registered nothing, so the press meets a pen the filter doesn't know.
    EXPECT_TRUE(log.has(QStringLiteral("wasn't being handled")));
    EXPECT_TRUE(child->seen.empty());
    EXPECT_TRUE(system.injected.empty());
}

TEST_F(PointerInputTest, ACapturedWidgetThatIsDeleted)
{
    at(10, 10);
    send(WM_POINTERENTER);
    down();
    ASSERT_TRUE(send(WM_POINTERDOWN));
    // The press has captured this widget, so the filter must notice its destruction and not
    // deliver to a dangling pointer.
    delete child;
    child = nullptr;
    at(20, 20);
    EXPECT_FALSE(send(WM_POINTERUPDATE));
    MessageLog log;
    down(0, POINTER_CHANGE_FIRSTBUTTON_UP);
    // The first release finds the capture with its widget gone and ends it; the second finds no
    // capture at all. The two log lines tell these states apart.
    EXPECT_FALSE(send(WM_POINTERUP));
    EXPECT_TRUE(log.has(QStringLiteral("Previously captured target has been deleted")));
    EXPECT_FALSE(send(WM_POINTERUP));
    EXPECT_TRUE(log.has(QStringLiteral("Pointer wasn't captured")));
}

TEST_F(PointerInputTest, ACaptureUnderAnotherModalWidgetIsIgnored)
{
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    // Placed to the right of the 400 pixel wide window, so the pen at (10, 10) isn't over it. The
    // child is shut out by the modality, not by being covered.
    modal.setGeometry(500, 0, 100, 100);
    modal.show();
    at(10, 10);
    send(WM_POINTERENTER);
    down();
    MessageLog log;
    EXPECT_FALSE(send(WM_POINTERDOWN));
    EXPECT_TRUE(log.has(QStringLiteral("is being captured but will be ignored")));
    // The ignored press sets the rule for the rest of the stroke: the update and the release are
    // left unconsumed too, and the child sees none of them.
    EXPECT_FALSE(send(WM_POINTERUPDATE));
    down(0, POINTER_CHANGE_FIRSTBUTTON_UP);
    EXPECT_FALSE(send(WM_POINTERUP));
    EXPECT_TRUE(child->seen.empty());
}
