// The driver path of the pen tablet against a substitute "wintab32" that plays the tablet: the
// button map, pressure, tilt and rotation, device and pointer kinds, the tools' records, the
// eraser workaround, the first packet's position, the target window, the queue size; and the
// real libraries of the tests' folder, missing or incomplete.
#include "qwindowstabletsupport.h"
#include "tabletbuttonmapper.h"
#include "tabletdevicerecord.h"
#include "wintabfunctions.h"

#include <whiteboard/wintabsupport.h>

#include <tablet/programlibrary.h>

#include <testsupport/messagelog.h>
#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <deque>
#include <memory>

using testsupport::MessageLog;

namespace {

// The tablet the substitute driver reports: 1000 x 1000 tablet units over the screen area
// (0, 0, 500, 500), so a unit is half a pixel.
struct FakeTablet
{
    std::u16string name = u"Test tablet";
    // Entry i is the logical button of the physical button with bit 1 << i: buttonMap[1] belongs
    // to bit 2. A logical 0 means the driver keeps the button for itself.
    std::uint8_t buttonMap[3] = {1, 2, 4};
    AXIS pressure{0, 1023, 0, 0};
    AXIS tangent{0, 1023, 0, 0};
    // Zero here makes the support report that tilt is not available.
    FIX32 tiltResolution = 3600;
    // One entry per cursor index, 0 to 5. Type and physical id together identify a tool, so
    // changing either for an index brings a new tool to that index.
    std::uint32_t cursorType[6] = {0x0802, 0x0802, 0x0802, 0x0802, 0x0802, 0x0802};
    std::uint32_t physicalId[6] = {7, 7, 7, 7, 7, 7};
    // Packets waiting to be fetched, the oldest in front.
    std::deque<TabletPacket> queue;
    int queueSize = 8;
    bool openFails = false;
    int acceptedQueueSize = 128; // WTQueueSizeSet accepts only this size; 0 accepts none
    int closes = 0;
    HWND window = nullptr;
    // What the support passed to WTOpenW, kept for the tests to check and handed back by WTGetW.
    LOGCONTEXTW opened;
};

// The driver's functions are plain functions without a user pointer, so they reach the tablet of
// the running test through this global, which WintabTest::SetUp sets.
FakeTablet *g_tablet = nullptr;
// Only its address is used, as a context handle that is not null.
int g_context = 0;

// Answers like WTInfoW: the return value is the size in bytes, and data is copied only when out is
// given, so a caller can ask for the size first. There is no limit on the copy: the buffer must
// hold the whole answer.
UINT fakeInfo(UINT category, UINT index, void *out)
{
    FakeTablet &t = *g_tablet;
    const auto put = [out](const void *value, UINT size) {
        if (out)
            std::memcpy(out, value, size);
        return size;
    };
    if (category == WTI_DEFSYSCTX || category == WTI_DEFCONTEXT) {
        LOGCONTEXTW c;
        c.lcInExtX = 1000;
        c.lcInExtY = 1000;
        c.lcInExtZ = 100;
        c.lcSysExtX = 500;
        c.lcSysExtY = 500;
        return put(&c, sizeof c);
    }
    // The size counts bytes with the closing zero: "Test tablet" has 11 characters, so 12 * 2 = 24
    // bytes.
    if (category == WTI_DEVICES && index == DVC_NAME)
        return put(t.name.c_str(), UINT((t.name.size() + 1) * sizeof(char16_t)));
    if (category == WTI_DEVICES && index == DVC_NPRESSURE)
        return put(&t.pressure, sizeof t.pressure);
    if (category == WTI_DEVICES && index == DVC_TPRESSURE)
        return put(&t.tangent, sizeof t.tangent);
    if (category == WTI_DEVICES && index == DVC_ORIENTATION) {
        // Azimuth, altitude and twist, in tenths of a degree. Only the first two take the test's
        // resolution, as these are the axes tilt is made from.
        const AXIS axes[3] = {{0, 3599, 0, t.tiltResolution}, {-900, 900, 0, t.tiltResolution}, {0, 3599, 0, 3600}};
        return put(axes, sizeof axes);
    }
    // Six cursor categories follow one another; the bound keeps the index inside the arrays of
    // FakeTablet.
    if (category >= WTI_CURSORS && category < WTI_CURSORS + 6) {
        const UINT cursor = category - WTI_CURSORS;
        if (index == CSR_SYSBTNMAP) {
            // The driver's map has 32 entries; those past the third are zero.
            std::uint8_t map[32] = {t.buttonMap[0], t.buttonMap[1], t.buttonMap[2]};
            return put(map, sizeof map);
        }
        if (index == CSR_PHYSID)
            return put(&t.physicalId[cursor], 4);
        if (index == CSR_TYPE)
            return put(&t.cursorType[cursor], 4);
    }
    // Size 0 tells the caller that there is no such information.
    return 0;
}

// Keeps the window the support opened the context for, since the tests send their driver messages
// there. A failing open records nothing and returns a null handle.
HCTX fakeOpen(HWND window, LOGCONTEXTW *context, BOOL)
{
    if (g_tablet->openFails)
        return nullptr;
    g_tablet->window = window;
    g_tablet->opened = *context;
    return &g_context;
}

BOOL fakeClose(HCTX)
{
    ++g_tablet->closes;
    return 1;
}

// Stands in for both WTEnable and WTOverlap, which take the same arguments.
BOOL fakeTrue(HCTX, BOOL)
{
    return 1;
}

// Moves up to maximum packets from the front of the queue into the buffer, so a packet is handed
// out once. An empty queue gives 0, which is how a test makes a packet unreadable.
int fakePacketsGet(HCTX, int maximum, void *buffer)
{
    auto *out = static_cast<TabletPacket *>(buffer);
    int count = 0;
    while (count < maximum && !g_tablet->queue.empty()) {
        out[count++] = g_tablet->queue.front();
        g_tablet->queue.pop_front();
    }
    return count;
}

BOOL fakeGet(HCTX, LOGCONTEXTW *out)
{
    *out = g_tablet->opened;
    return 1;
}

int fakeQueueSizeGet(HCTX)
{
    return g_tablet->queueSize;
}

// Size 8, the one the queue starts with, is taken back as well, unless the tablet accepts nothing.
// With acceptedQueueSize 64, a request for 128 fails and the return to 8 works.
BOOL fakeQueueSizeSet(HCTX, int size)
{
    if (size != g_tablet->acceptedQueueSize && size != 8)
        return 0;
    // Reached with size 8 only, since other sizes were already refused above: now even the old
    // size cannot be restored.
    if (g_tablet->acceptedQueueSize == 0)
        return 0;
    g_tablet->queueSize = size;
    return 1;
}

// Keyed by the names the library exports. The casts drop the signatures, so the compiler cannot
// notice a substitute whose arguments differ from those the caller uses; they have to be kept
// equal by hand.
ProgramLibrary::Functions fakeFunctions()
{
    return {
        {"WTInfoW", reinterpret_cast<QFunctionPointer>(&fakeInfo)},
        {"WTOpenW", reinterpret_cast<QFunctionPointer>(&fakeOpen)},
        {"WTClose", reinterpret_cast<QFunctionPointer>(&fakeClose)},
        {"WTEnable", reinterpret_cast<QFunctionPointer>(&fakeTrue)},
        {"WTOverlap", reinterpret_cast<QFunctionPointer>(&fakeTrue)},
        {"WTPacketsGet", reinterpret_cast<QFunctionPointer>(&fakePacketsGet)},
        {"WTGetW", reinterpret_cast<QFunctionPointer>(&fakeGet)},
        {"WTQueueSizeGet", reinterpret_cast<QFunctionPointer>(&fakeQueueSizeGet)},
        {"WTQueueSizeSet", reinterpret_cast<QFunctionPointer>(&fakeQueueSizeSet)},
    };
}

// A copy of the values, because a QTabletEvent does not outlive its handler. Both recorders fill
// it by position, so the order of the fields matters to them.
struct SeenEvent
{
    QEvent::Type type;
    QPointF globalPos;
    int pointer;
    int device;
    qreal pressure;
    int xTilt;
    int yTilt;
    qreal rotation;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    QWidget *receiver;
};

// A pad that takes every tablet event and keeps it, filling a top-level window of its own (the
// driver path gives moves without a held pen only to a window's children).
class PenPad : public QWidget
{
public:
    // The list belongs to the test and must outlive the pad. Several pads may write to one list;
    // receiver then tells them apart.
    PenPad(QWidget *parent, std::vector<SeenEvent> *seen)
        : QWidget(parent)
        , m_pSeen(seen)
    {
    }

protected:
    void tabletEvent(QTabletEvent *e) override
    {
        m_pSeen->push_back({e->type(), e->globalPosF(), e->pointerType(), e->deviceType(), e->pressure(), e->xTilt(),
                            e->yTilt(), e->rotation(), e->button(), e->buttons(), this});
        // An event left unaccepted would be passed on to the parent, and Qt could make mouse
        // events of it.
        e->accept();
    }

private:
    std::vector<SeenEvent> *m_pSeen;
};

class PenRecorder : public QWidget
{
public:
    PenRecorder(QRect geometry, std::vector<SeenEvent> *seen)
        : pad(this, seen)
    {
        // Without a frame the window covers exactly the given screen rectangle, so the tests can
        // work out from pixels which window a packet hits.
        setWindowFlag(Qt::FramelessWindowHint);
        setGeometry(geometry);
        // Must follow setGeometry(), as rect() is the window's new size.
        pad.setGeometry(rect());
        pad.setTabletTracking(true); // hover moves too
        show();
        (void)QTest::qWaitForWindowExposed(this);
    }

    PenPad pad;
};

class ProximityRecorder : public QObject
{
public:
    std::vector<SeenEvent> seen;

protected:
    // Qt sends proximity events to the application object, not to a widget, so the filter sits on
    // qApp and checks the receiver. It returns false to let every event go on.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == qApp && (e->type() == QEvent::TabletEnterProximity || e->type() == QEvent::TabletLeaveProximity)) {
            auto *t = static_cast<QTabletEvent *>(e);
            seen.push_back({e->type(), t->globalPosF(), t->pointerType(), t->deviceType(), 0, 0, 0, 0, Qt::NoButton,
                            Qt::NoButton, nullptr});
        }
        return false;
    }
};

// A tablet position of a screen pixel.
TabletPacket packetAt(QPoint pixel, std::uint32_t buttons = 0, std::uint32_t pressure = 0, std::uint32_t cursor = 1)
{
    // The tablet has two units per pixel: pixel (40, 50) becomes x = 80, y = 100. Altitude 900 is
    // a pen held upright, so there is no tilt unless a test sets it.
    TabletPacket p;
    p.cursor = cursor;
    p.buttons = buttons;
    p.x = pixel.x() * 2;
    p.y = pixel.y() * 2;
    p.normalPressure = pressure;
    p.altitude = 900;
    return p;
}

// Runs the support against the substitute driver. A test calls start() first, then enter() to
// bring a tool near, then packets().
class WintabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_tablet = &tablet;
        // Drops whatever table an earlier test left, so that load() really resolves the
        // substitute, which has to be installed before it.
        WintabFunctions::unload();
        ProgramLibrary::installSubstitute(QStringLiteral("wintab32"), fakeFunctions());
        ASSERT_TRUE(WintabFunctions::load());
        qApp->installEventFilter(&proximity);
    }
    void TearDown() override
    {
        // First of all, while the table is still loaded: deleting the support closes its context
        // through WTClose. When start() failed this deletes null, which does nothing.
        delete QWindowsTabletSupport::current();
        ProgramLibrary::removeSubstitute(QStringLiteral("wintab32"));
        WintabFunctions::unload();
        qApp->removeEventFilter(&proximity);
    }

    // Gives null when create() gave up, which the tests on failures rely on.
    QWindowsTabletSupport *start()
    {
        QWindowsTabletSupport::setCurrent(QWindowsTabletSupport::create());
        return QWindowsTabletSupport::current();
    }
    // The support learns which tool came near from a packet, so one must be queued before the
    // message. The low word of the last argument is not zero for a tool entering, and zero for one
    // leaving. Needs start() first, as only the open sets the window.
    void enter(std::uint32_t cursor = 1)
    {
        tablet.queue.push_back(packetAt(QPoint(0, 0), 0, 0, cursor));
        ASSERT_EQ(SendMessageW(tablet.window, WT_PROXIMITY, 0, 0x00010001), 0);
    }
    // One message stands for the whole list: the support fetches all that is queued. SendMessageW
    // returns after the window procedure has run, so the events can be checked right afterwards.
    void packets(std::initializer_list<TabletPacket> list)
    {
        tablet.queue.insert(tablet.queue.end(), list.begin(), list.end());
        SendMessageW(tablet.window, WT_PACKET, 0, 0);
    }

    FakeTablet tablet;
    ProximityRecorder proximity;
    std::vector<SeenEvent> seen;
};

} // namespace

TEST(TabletRules, ButtonMappingFromTheDriversMap)
{
    struct Case
    {
        quint8 logical;
        Qt::MouseButton button;
    } cases[] = {{1, Qt::LeftButton}, {2, Qt::MiddleButton}, {4, Qt::RightButton}, {7, Qt::MiddleButton},
                 {0, Qt::NoButton}, {3, Qt::LeftButton}, {9, Qt::LeftButton}};
    // Besides 0, 2, 4 and 7, the logical numbers tried here, 1, 3 and 9, all give the left button.
    for (const Case &c : cases) {
        TabletButtonMapper mapper;
        mapper.setButtonMap({{1, c.logical}});
        EXPECT_EQ(mapper.buttonOf(1), c.button) << int(c.logical);
    }

    TabletButtonMapper mapper;
    mapper.setButtonMap({{1, 1}, {2, 0}, {4, 4}});
    Qt::MouseButton changed;
    Qt::MouseButtons pressed;
    // The arguments are the old and the new button bits. What changed is their difference: from 1
    // to 5 it is bit 4, the right button, while the pressed ones come from all bits of the 5.
    mapper.map(0, 1, Qt::NoModifier, &changed, &pressed);
    EXPECT_EQ(changed, Qt::LeftButton);
    EXPECT_EQ(pressed, Qt::LeftButton);
    mapper.map(1, 5, Qt::NoModifier, &changed, &pressed);
    EXPECT_EQ(changed, Qt::RightButton);
    EXPECT_EQ(pressed, Qt::LeftButton | Qt::RightButton);
    // A button the driver keeps for itself silences the packet, unless a modifier is held.
    mapper.map(1, 3, Qt::NoModifier, &changed, &pressed);
    EXPECT_EQ(changed, Qt::NoButton);
    EXPECT_EQ(pressed, Qt::NoButton);
    // With Shift held, bit 2 no longer silences the packet but adds no button either: bits 1 and 4
    // of the 7 give left and right.
    mapper.map(1, 7, Qt::ShiftModifier, &changed, &pressed);
    EXPECT_EQ(changed, Qt::NoButton) << "the changed bits 6 are no single button";
    EXPECT_EQ(pressed, Qt::LeftButton | Qt::RightButton);
}

TEST(TabletRules, PressureScalingAndArea)
{
    TabletDeviceRecord record;
    record.maxPressure = 1023;
    EXPECT_DOUBLE_EQ(record.normalPressure(512), 512.0 / 1023);
    record.minPressure = 100;
    record.maxPressure = 1123;
    // Only the range takes the minimum into account: 1123 - 100 = 1023, so 512 still gives 512 /
    // 1023.
    EXPECT_DOUBLE_EQ(record.normalPressure(512), 512.0 / 1023) << "the raw value is not reduced by the minimum";
    record.maxTanPressure = 511;
    EXPECT_DOUBLE_EQ(record.tangentialPressure(511), 1.0);

    record.maxX = 1000;
    record.maxY = 2000;
    // x = 10 + 500 / 1000 * 400 = 210 and y = 20 + 500 / 2000 * 300 = 95.
    EXPECT_EQ(record.mapToArea(500, 500, QRect(10, 20, 400, 300)), QPointF(210, 95));
    // An area against the tablet's direction mirrors the axis.
    record.maxX = -1000;
    // A quarter of the way, 250 of 1000, is 100 pixels, counted from the right edge: 400 - 100 =
    // 300.
    EXPECT_EQ(record.mapToArea(250, 0, QRect(0, 0, 400, 300)).x(), 300);
}

TEST(TabletRules, DeviceAndPointerKinds)
{
    const std::pair<std::uint32_t, int> devices[] = {
        {0x0802, QTabletEvent::Stylus},     {0x0812, QTabletEvent::Stylus},    {0x4020, QTabletEvent::Stylus},
        {0x0004, QTabletEvent::FourDMouse}, {0x0006, QTabletEvent::Puck},      {0x0804, QTabletEvent::RotationStylus},
        {0x0902, QTabletEvent::Airbrush},   {0x0000, QTabletEvent::NoDevice},
    };
    // 0x0812 differs from 0x0802 only in bit 0x10, which does not change the kind.
    for (const auto &d : devices)
        EXPECT_EQ(tabletDeviceKind(d.first), d.second) << std::hex << d.first;
    // The kinds repeat every three cursor indexes: 3 is like 0, and 5 is like 2.
    EXPECT_EQ(tabletPointerKind(0), QTabletEvent::Cursor);
    EXPECT_EQ(tabletPointerKind(1), QTabletEvent::Pen);
    EXPECT_EQ(tabletPointerKind(2), QTabletEvent::Eraser);
    EXPECT_EQ(tabletPointerKind(3), QTabletEvent::Cursor);
    EXPECT_EQ(tabletPointerKind(5), QTabletEvent::Eraser);
}

TEST_F(WintabTest, TheContextIsOpenedForMessagesWithAFullQueue)
{
    // Made before start(), since the message about the queue size comes while the support is
    // created.
    MessageLog log;
    ASSERT_TRUE(start());
    EXPECT_EQ(tablet.opened.lcOptions & (CXO_MESSAGES | CXO_CSRMESSAGES), CXO_MESSAGES | CXO_CSRMESSAGES);
    // Selects the fields a packet carries. They must agree with the layout of TabletPacket,
    // because the driver writes packets straight into an array of that type.
    EXPECT_EQ(tablet.opened.lcPktData, 0x1FE4u);
    EXPECT_EQ(tablet.opened.lcMoveMask, 0x1FE4u);
    EXPECT_EQ(tablet.opened.lcOutExtX, 1000);
    // The negative extent turns the y axis round: a tablet counts upwards, the screen downwards.
    EXPECT_EQ(tablet.opened.lcOutExtY, -1000);
    EXPECT_EQ(tablet.queueSize, 128);
    EXPECT_TRUE(log.has(QStringLiteral("changed packet queue size 8->128")));
    EXPECT_TRUE(QWindowsTabletSupport::current()->tiltSupported());
    // No tool is known until one comes near.
    EXPECT_EQ(QWindowsTabletSupport::current()->currentDevice(), -1);
}

TEST_F(WintabTest, TheQueueSizeFallsBackOrTheTabletIsGivenUp)
{
    tablet.acceptedQueueSize = 64; // 128 refused, the old size taken back
    ASSERT_TRUE(start());
    EXPECT_EQ(tablet.queueSize, 8);
    delete QWindowsTabletSupport::current();
    EXPECT_EQ(tablet.closes, 1);

    tablet.acceptedQueueSize = 0;
    MessageLog log;
    EXPECT_EQ(start(), nullptr);
    EXPECT_TRUE(log.has(QStringLiteral("Unable to set queue size on tablet. The tablet will not work.")));
    // The context was already open when the queue size was refused, so giving up has to close it:
    // the second close after the one above.
    EXPECT_EQ(tablet.closes, 2);

    tablet.openFails = true;
    EXPECT_EQ(start(), nullptr);
    EXPECT_TRUE(log.has(QStringLiteral("QWindowsTabletSupport::create Unable to open tablet.")));
}

TEST_F(WintabTest, ButtonsPressureAndTheFirstPacketsPosition)
{
    PenRecorder window(QRect(0, 0, 300, 300), &seen);
    ASSERT_TRUE(start());
    enter();
    ASSERT_EQ(proximity.seen.size(), 1u);
    EXPECT_EQ(proximity.seen[0].type, QEvent::TabletEnterProximity);
    EXPECT_EQ(proximity.seen[0].pointer, QTabletEvent::Pen);

    // The first two packets share a position, so that the press, which carries the position before
    // it, lands at (40, 50) too. The last one has pressure 300 but no button.
    packets({packetAt({40, 50}), packetAt({40, 50}, 1, 512), packetAt({60, 70}, 1, 1023), packetAt({80, 90}, 0, 300)});
    ASSERT_EQ(seen.size(), 4u);
    // The first packet after the support was made is placed at (0, 0); each event carries the
    // position of the packet before.
    EXPECT_EQ(seen[0].globalPos, QPointF(0, 0));
    EXPECT_EQ(seen[0].pressure, 0);
    EXPECT_EQ(seen[1].type, QEvent::TabletPress);
    EXPECT_EQ(seen[1].button, Qt::LeftButton);
    EXPECT_EQ(seen[1].globalPos, QPointF(40, 50));
    EXPECT_DOUBLE_EQ(seen[1].pressure, 512.0 / 1023);
    EXPECT_EQ(seen[1].device, QTabletEvent::Stylus);
    EXPECT_EQ(seen[2].type, QEvent::TabletMove);
    EXPECT_EQ(seen[2].buttons, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(seen[2].pressure, 1.0);
    EXPECT_EQ(seen[2].globalPos, QPointF(40, 50));
    EXPECT_EQ(seen[3].type, QEvent::TabletRelease);
    EXPECT_EQ(seen[3].globalPos, QPointF(60, 70));
    EXPECT_EQ(seen[3].pressure, 0) << "no buttons, no pressure";

    // A button the driver keeps (logical 0): a move without buttons.
    seen.clear();
    tablet.buttonMap[1] = 0;
    // Without a new physical id the record of the known tool, with its old button map, would be
    // used again.
    tablet.physicalId[1] = 8; // a new tool reads the map
    enter();
    packets({packetAt({80, 90}, 2, 700)});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, QEvent::TabletMove);
    EXPECT_EQ(seen[0].buttons, Qt::NoButton);
}

TEST_F(WintabTest, ACursorHasNoPressure)
{
    PenRecorder window(QRect(0, 0, 300, 300), &seen);
    ASSERT_TRUE(start());
    // Index 3 is of the cursor kind, like 0. Its press still arrives, but the raw pressure of 800
    // is reported as 0.
    enter(3);
    packets({packetAt({10, 10}), packetAt({10, 10}, 1, 800)});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].type, QEvent::TabletPress);
    EXPECT_EQ(seen[1].pointer, QTabletEvent::Cursor);
    EXPECT_EQ(seen[1].pressure, 0);
}

TEST_F(WintabTest, TiltAndRotation)
{
    PenRecorder window(QRect(0, 0, 300, 300), &seen);
    ASSERT_TRUE(start());
    enter();
    struct Case
    {
        int azimuth, altitude, twist;
        int xTilt, yTilt;
        // Angles are in tenths of a degree. Altitude 450 leans the pen by 90 - 45 = 45 degrees,
        // and the azimuth decides whether that shows in y (0) or in x (900). Rotation counts
        // against the twist and stays within half a turn: 270 degrees of twist give 360 - 270 =
        // 90.
        qreal rotation;
    } cases[] = {{0, 450, 0, 0, -45, 0}, {0, 900, 900, 0, 0, -90}, {0, 900, 2700, 0, 0, 90},
                 {900, 450, 0, 45, 0, 0}};
    for (const Case &c : cases) {
        seen.clear();
        TabletPacket p = packetAt({10, 10}, 1, 500);
        p.azimuth = c.azimuth;
        p.altitude = c.altitude;
        p.twist = c.twist;
        packets({p});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].xTilt, c.xTilt) << c.azimuth << " " << c.altitude;
        EXPECT_EQ(seen[0].yTilt, c.yTilt) << c.azimuth << " " << c.altitude;
        EXPECT_DOUBLE_EQ(seen[0].rotation, c.rotation) << c.twist;
    }

    // A tablet without orientation resolution gives no tilt.
    delete QWindowsTabletSupport::current();
    // The resolution is read when the support is created, so a new one is needed to see the
    // change.
    tablet.tiltResolution = 0;
    ASSERT_TRUE(start());
    EXPECT_FALSE(QWindowsTabletSupport::current()->tiltSupported());
}

TEST_F(WintabTest, AToolSeenTwiceKeepsItsRecordAndButtonMap)
{
    ASSERT_TRUE(start());
    QWindowsTabletSupport *support = QWindowsTabletSupport::current();
    tablet.cursorType[1] = 0x0902;
    support->switchCursor(1);
    ASSERT_EQ(support->devices().size(), 1);
    // The masked type goes into the upper half and the physical id into the lower: 0x0902 & 0xFF6
    // stays 0x0902, and the id is 7.
    EXPECT_EQ(support->devices()[0].uniqueId, (qint64(0x0902 & 0xFF6) << 32) | 7);
    EXPECT_EQ(support->devices()[0].currentDevice, QTabletEvent::Airbrush);
    EXPECT_EQ(support->devices()[0].maxX, 1000);
    EXPECT_EQ(support->devices()[0].desktopArea, QRect(0, 0, 500, 500));

    // Changed after the tool was registered, so the record must go on showing the old value 1.
    tablet.buttonMap[0] = 4;
    tablet.cursorType[2] = 0x0902; // the same tool through another index: its eraser end
    support->switchCursor(2);
    ASSERT_EQ(support->devices().size(), 1);
    EXPECT_EQ(support->devices()[0].buttonsMap.value(1), 1) << "the map is read once per tool";
    EXPECT_EQ(support->devices()[0].currentPointerType, QTabletEvent::Eraser);

    // A new physical id makes index 1 another tool: it gets a second record, and this one reads
    // the changed map.
    tablet.physicalId[1] = 9;
    support->switchCursor(1);
    ASSERT_EQ(support->devices().size(), 2);
    EXPECT_EQ(support->currentDevice(), 1);
    EXPECT_EQ(support->devices()[1].buttonsMap.value(1), 4);
}

TEST_F(WintabTest, TheEraserWorkaroundByExactNameAndItsInlineSwitch)
{
    const std::pair<std::u16string, bool> names[] = {
        {u"Microsoft device", true}, {u"N-trig DuoSense device", true}, {u"Microsoft device ", false},
        {u"Test tablet", false}};
    // The names are compared whole: the blank at the end of the third one is enough to leave the
    // workaround off.
    for (const auto &n : names) {
        tablet.name = n.first;
        ASSERT_TRUE(start());
        MessageLog log;
        QWindowsTabletSupport::current()->switchCursor(1);
        EXPECT_EQ(QWindowsTabletSupport::current()->eraserWorkaround(), n.second);
        EXPECT_EQ(log.has(QStringLiteral("This looks like a Surface Pro 3. Enabling eraser workaround.")), n.second);
        delete QWindowsTabletSupport::current();
    }

    PenRecorder window(QRect(0, 0, 300, 300), &seen);
    tablet.name = u"Microsoft device";
    ASSERT_TRUE(start());
    enter(1);
    packets({packetAt({20, 20}, 1, 400)});
    seen.clear();
    MessageLog log;
    // The eraser's cursor index appears in a packet with no proximity message before it and the
    // button still held. The pen is released and the eraser pressed in its place, so neither tool
    // is left with half a stroke; then the packet's own move follows.
    packets({packetAt({30, 30}, 1, 400, 2)});
    EXPECT_TRUE(log.has(QStringLiteral("Got an inline tool switch.")));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, QEvent::TabletRelease);
    EXPECT_EQ(seen[0].pointer, QTabletEvent::Pen);
    EXPECT_EQ(seen[1].type, QEvent::TabletPress);
    EXPECT_EQ(seen[1].pointer, QTabletEvent::Eraser);
    EXPECT_EQ(seen[2].type, QEvent::TabletMove);
    EXPECT_EQ(seen[2].pointer, QTabletEvent::Eraser);
}

TEST_F(WintabTest, ATooLongNameIsCutAndWarned)
{
    tablet.name = std::u16string(1500, u'x');
    ASSERT_TRUE(start());
    MessageLog log;
    QWindowsTabletSupport::current()->switchCursor(1);
    EXPECT_TRUE(log.has(QStringLiteral("WINTAB WARNING: tablet name is too long!")));
    // Of the 1500 characters 1023 are kept.
    EXPECT_TRUE(log.has(QStringLiteral("DVC_NAME = \"") + QString(1023, QLatin1Char('x')) + QLatin1Char('"')));
}

TEST_F(WintabTest, APressLocksTheTargetWindowUntilTheRelease)
{
    // The windows cover x from 0 to 199 and from 250 to 449, which leaves a gap where no pad lies.
    PenRecorder left(QRect(0, 0, 200, 300), &seen);
    PenRecorder right(QRect(250, 0, 200, 300), &seen);
    ASSERT_TRUE(start());
    enter();
    MessageLog log;
    // Events lag one packet behind in position, so the packet at (300, 50) is sent twice: only the
    // second event carries that place.
    packets({packetAt({50, 50}), packetAt({50, 50}, 1, 500), packetAt({300, 50}, 1, 500), packetAt({300, 50}, 1, 500)});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].receiver, &left.pad);
    EXPECT_EQ(seen[3].receiver, &left.pad) << "held over the other window";
    EXPECT_EQ(seen[3].globalPos, QPointF(300, 50));
    EXPECT_TRUE(log.has(QStringLiteral("Locking target window")));

    packets({packetAt({300, 50}), packetAt({300, 60})});
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[4].type, QEvent::TabletRelease);
    // The release still goes to the locked window although it happens over the other one; only the
    // move after it finds the window by position.
    EXPECT_EQ(seen[4].receiver, &left.pad);
    EXPECT_EQ(seen[5].receiver, &right.pad) << "released";
    EXPECT_TRUE(log.inOrder({QStringLiteral("Locking target window"), QStringLiteral("Releasing target window")}));

    // A packet with no window under it is dropped.
    packets({packetAt({220, 50}), packetAt({220, 60})});
    // Two packets give one event: the first still carries (300, 60) and reaches the right pad, the
    // second carries (220, 50), in the gap, and is dropped.
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(WintabTest, ProximityAndPacketsWithoutADevice)
{
    ASSERT_TRUE(start());
    // Packets before any tool came near, and a leave before any tool: nothing is read.
    tablet.queue.push_back(packetAt({1, 1}));
    // Without a current tool the packet stays in the queue, which is why the queue is cleared
    // before the last check.
    EXPECT_FALSE(QWindowsTabletSupport::current()->onPackets());
    EXPECT_TRUE(QWindowsTabletSupport::current()->onProximity(0, 0));
    ASSERT_EQ(proximity.seen.size(), 1u);
    EXPECT_EQ(proximity.seen[0].type, QEvent::TabletLeaveProximity);
    EXPECT_EQ(proximity.seen[0].pointer, QTabletEvent::UnknownPointer);
    // An entry whose packet cannot be read.
    tablet.queue.clear();
    EXPECT_FALSE(QWindowsTabletSupport::current()->onProximity(0, 1));
}

// The real libraries of the tests' folder: the driver library, and copies built without a
// required function and without WTGetW, each in a folder of its own.
class WintabLibraryTest : public ::testing::Test
{
protected:
    // No substitute is installed in this fixture, so load() goes to the library files in the
    // folder it is given.
    void SetUp() override { WintabFunctions::unload(); }
    void TearDown() override
    {
        // Before the unload, as in WintabTest: the support still needs the driver's functions to
        // close its context.
        delete QWindowsTabletSupport::current();
        WintabFunctions::unload();
    }
    static QString folder(const char *name) { return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name; }
};

TEST_F(WintabLibraryTest, AMissingOrIncompleteLibraryIsWarned)
{
    QTemporaryDir empty;
    MessageLog log;
    EXPECT_FALSE(WintabFunctions::load(empty.path()));
    ASSERT_EQ(log.warnings().size(), 1);
    EXPECT_TRUE(log.warnings()[0].startsWith(QStringLiteral("Could not load wintab32 dll: ")));

    log.clear();
    EXPECT_FALSE(WintabFunctions::load(folder("wintab-incomplete")));
    ASSERT_EQ(log.warnings().size(), 1);
    const QString text = log.warnings()[0];
    // The warning lists the functions with their addresses; the one that is missing,
    // wTQueueSizeSet, shows as 0x0.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Could not resolve the following symbols:\n\t wTOpen 0x"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\t wTQueueSizeSet 0x0\n")));
    EXPECT_FALSE(WintabFunctions::table().wTInfo) << "nothing of an incomplete library is used";
}

TEST_F(WintabLibraryTest, ALibraryWithoutGetRegistersDevicesAllTheSame)
{
    ASSERT_TRUE(WintabFunctions::load(folder("wintab-nogetw")));
    // WTGetW is the function the loader can do without: the load succeeds, and the entry in the
    // table stays null.
    EXPECT_FALSE(WintabFunctions::table().wTGet);
    QWindowsTabletSupport::setCurrent(QWindowsTabletSupport::create());
    ASSERT_TRUE(QWindowsTabletSupport::current());
    QWindowsTabletSupport::current()->switchCursor(1);
    ASSERT_EQ(QWindowsTabletSupport::current()->devices().size(), 1);
    EXPECT_EQ(QWindowsTabletSupport::current()->devices()[0].maxPressure, 1023);
}

TEST_F(WintabLibraryTest, InitWarnsWhenTheLibraryIsMissing)
{
    // The empty list makes a library that is found but has no functions, so the warning is about
    // unresolved symbols and not about a failed load.
    ProgramLibrary::installSubstitute(QStringLiteral("wintab32"), {});
    MessageLog log;
    WintabSupport::init();
    // TearDown of this fixture does not remove substitutes, so it is done here, before a later
    // test could meet this one.
    ProgramLibrary::removeSubstitute(QStringLiteral("wintab32"));
    EXPECT_TRUE(log.inOrder({QStringLiteral("Could not resolve the following symbols:"),
                             QStringLiteral("Failed to initialize Wintab")}));
    EXPECT_FALSE(QWindowsTabletSupport::current());
}
