// The status window as the teacher sees it: its place, its two modes and their colours read from
// what it paints, its lines, its growth and leftward moves with the CPU and memory lines, the
// recording mark, dragging, and pictures of its states for the gallery (English and Chinese).
#define QTEST_QPA_MOUSE_HANDLING // mouse events travel through the window, with the held buttons
#include <pusher/floatwidget.h>
#include <pusher/pusherrules.h>

#include <testsupport/gallery.h>
#include <testsupport/inivalue.h>
#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test drives one FloatWidget through its setters and reads the result back from the outside:
// pixels of a screenshot, displayText, size and position. FloatWidgetTest owns the window and
// shows it before the test body runs, so a screenshot finds it already exposed. The colour table
// calls SetUp again for each row and so starts each state on a new window. The gallery does
// without the fixture and makes its windows inside the lifetime of a loaded translation. The two
// helpers that build a stream status and a process sample serve both halves.
const QColor Black(0, 0, 0), Red(255, 0, 0), Green(0, 255, 0), Yellow(255, 255, 0);

// A status whose connected flag and rate are set; the rate in kbit/s as the window computes it.
NDStreamStatus streamStatus(bool connected, quint32 kbps)
{
    NDStreamStatus status;
    status.state = connected ? NDStreamStatus::kConnected : 0u;
    // A rate of 250 becomes 31250 bytes a second, and 31250 * 8 / 1000 gives 250 again. As 1000 is
    // a multiple of 8 the division leaves no remainder, so the text and the colour limits see
    // exactly the rate a test asks for.
    status.bytesPerSecond = kbps * 1000 / 8;
    return status;
}

// The tables take cpu as a percentage and memory in MiB. The name is given as a file name with its
// extension, because the window's own shortening of it is under test.
SysStatus sample(const char *name, double cpu, double memory)
{
    SysStatus status;
    status.name = QLatin1String(name);
    status.cpu = cpu;
    status.memory = memory;
    return status;
}

// Pixels painted fully in the colour: the cores of the letters (their edges blend with the ground).
int inkOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Half-transparent pixels are left out, since their colour is mixed with whatever lies
            // behind. The tolerance of 8 allows for small deviations in painting.
            if (pixel.alpha() == 255 && widgetprobe::near(pixel, colour, 8))
                ++count;
        }
    }
    return count;
}

QPoint topRight(QSize size)
{
    // On a screen with 1920 available pixels a window 135 wide belongs at x 1785. A wider one
    // starts further left, so the right edge is the same for both.
    return QPoint(QGuiApplication::primaryScreen()->availableGeometry().width() - size.width(), 90);
}

// The members are public because the lambdas of the colour table reach them through a
// FloatWidgetTest reference. Inside a TEST_F body, which belongs to a derived class, protected
// members could not be used that way.
class FloatWidgetTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // On a repeated call the new window is built before the assignment destroys the old one,
        // so for a moment both exist.
        m_widget = std::make_unique<FloatWidget>(nullptr, false);
        m_widget->show();
        // A failure here skips the test body when gtest makes the call. When a test calls SetUp by
        // hand, the assertion leaves only SetUp and the caller goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_widget.get()));
    }

    FloatWidget &widget() { return *m_widget; }
    QImage shot() { return widgetprobe::shot(m_widget.get()); }

    // Brings the window into the pushing mode with everything its colour depends on apart from the
    // alarm. The loss is a fraction: 0.01 stands for 1 %.
    void push(bool connected, quint32 kbps, double loss)
    {
        widget().setPushing(true);
        widget().setStreamStatus(streamStatus(connected, kbps));
        widget().setLossRate(loss);
    }

    // A second SetUp replaces the window, so a reference kept from widget() before it would
    // dangle. The tests ask widget() anew each time.
    std::unique_ptr<FloatWidget> m_widget;
};

// Counts the window's paints.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returning false passes the event on, so the window still paints while it is being counted.
    // Returning true would swallow the paint.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

TEST_F(FloatWidgetTest, ItIsAFramelessTopWindowOfTheDesktopAtTheTopRight)
{
    EXPECT_EQ(widget().size(), QSize(135, 70));
    EXPECT_EQ(widget().pos(), topRight(QSize(135, 70)));
    EXPECT_TRUE(widget().isWindow());
    EXPECT_TRUE(widget().windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(widget().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(widget().testAttribute(Qt::WA_TranslucentBackground));
    // Made for an owner, it is still the desktop's window.
    QWidget owner;
    FloatWidget owned(&owner, true);
    EXPECT_TRUE(owned.isWindow());
    EXPECT_NE(owned.parentWidget(), &owner);
    // The second constructor argument alone makes this window 20 pixels higher than the fixture's,
    // before any sample has come.
    EXPECT_EQ(owned.size(), QSize(135, 90));
}

TEST_F(FloatWidgetTest, TheStateGivesTheColourOfWhatItShows)
{
    // The rows meet the limits from both sides: 200 kbit/s for yellow, 2 % loss for red, and 30 %
    // CPU, 600 MiB or 60 % of the machine for the alarm. The text in state only names the row in a
    // failure message.
    const struct
    {
        const char *state;
        std::function<void(FloatWidgetTest &)> set;
        QColor colour;
    } cases[] = {
        {"waiting", [](FloatWidgetTest &) {}, Black},
        {"waiting, a recording commanded",
         [](FloatWidgetTest &t) {
             t.widget().setRecording(true);
             // setRecording does not repaint by itself, so the loss rate is set after it to bring
             // the window up to date. The colour must stay black all the same.
             t.widget().setLossRate(0);
         },
         Black},
        {"connected at 250 kbit/s, 1 % loss", [](FloatWidgetTest &t) { t.push(true, 250, 0.01); }, Green},
        {"connected at 150 kbit/s, 1 % loss", [](FloatWidgetTest &t) { t.push(true, 150, 0.01); }, Yellow},
        {"connected at 250 kbit/s, 3 % loss", [](FloatWidgetTest &t) { t.push(true, 250, 0.03); }, Red},
        {"connected, nothing sent", [](FloatWidgetTest &t) { t.push(true, 0, 0); }, Red},
        {"not connected", [](FloatWidgetTest &t) { t.push(false, 250, 0); }, Red},
        {"a process over 30 % CPU",
         [](FloatWidgetTest &t) {
             t.push(true, 250, 0);
             t.widget().setSysStatus({sample("tavora.exe", 30.5, 200)}, 40);
         },
         pusherrules::AlarmColour},
        {"a process over 600 MiB, over red",
         [](FloatWidgetTest &t) {
             // Not connected and 50 % loss are each enough for red. The 600.5 MiB that follow must
             // win over both, while 3 % CPU and 10 % for the machine stay below their limits.
             t.push(false, 0, 0.5);
             t.widget().setSysStatus({sample("pusher.exe", 3, 600.5)}, 10);
         },
         pusherrules::AlarmColour},
        {"the machine over 60 %",
         [](FloatWidgetTest &t) {
             t.push(true, 150, 0);
             t.widget().setSysStatus({sample("pusher.exe", 3, 100)}, 60.1);
         },
         pusherrules::AlarmColour},
        {"at the limits, no alarm",
         [](FloatWidgetTest &t) {
             t.push(true, 250, 0);
             // All three values sit exactly on their limits. The comparison is strict, so 30.0,
             // 600.0 and 60.0 raise no alarm and the green of the stream stays.
             t.widget().setSysStatus({sample("tavora.exe", 30.0, 600.0)}, 60.0);
         },
         Green},
    };
    const QColor all[] = {Black, Red, Green, Yellow, pusherrules::AlarmColour};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        // Without a new window the pushing mode, the samples and the alarm of the row before would
        // carry over into this one.
        SetUp();
        c.set(*this);
        const QImage image = shot();
        EXPECT_EQ(widget().textColour(), c.colour);
        // More than 15 full pixels show that text was really painted in the colour, whereas
        // textColour alone would only show what the window intends.
        EXPECT_GT(inkOf(image, c.colour), 15);
        for (const QColor &other : all) {
            if (other != c.colour) {
                // A single solid pixel of another state's colour fails the row. This relies on the
                // five colours lying further apart than the tolerance of inkOf.
                EXPECT_EQ(inkOf(image, other), 0) << other.name().toStdString();
            }
        }
    }
}

TEST_F(FloatWidgetTest, WaitingIsLargeCentredTextAndPushingShowsTheStatusLines)
{
    const QImage waiting = shot();
    // The blank at the end is the place of the recording mark. It turns into an exclamation mark
    // once a recording is on.
    EXPECT_EQ(widget().displayText(), QStringLiteral("waiting "));
    // 20 pixels high letters across the middle of the window.
    int top = waiting.height(), bottom = -1;
    for (int y = 0; y < waiting.height(); ++y) {
        for (int x = 0; x < waiting.width(); ++x) {
            if (waiting.pixelColor(x, y).alpha() == 255 && widgetprobe::near(waiting.pixelColor(x, y), Black, 8)) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    EXPECT_GE(bottom - top, 10);
    // The middle of the inked rows may lie up to 6 pixels from the window's middle, because
    // letters seldom fill their line evenly above and below.
    EXPECT_NEAR((top + bottom) / 2.0, waiting.height() / 2.0, 6);

    push(true, 620, 0.004);
    // The loss of 0.004 is shown as a percentage with one decimal, 0.4. The odd spellings belong
    // to the text being compared and must match letter for letter.
    EXPECT_EQ(widget().displayText(),
              QStringLiteral("info \nlostRate:0.4%\nconnected:con_succuss\nbandwidth:620kbps"));
    push(false, 0, 1);
    EXPECT_EQ(widget().displayText(), QStringLiteral("info \nlostRate:100.0%\nconnected:con_fail\nbandwidth:0kbps"));
}

TEST_F(FloatWidgetTest, TheDelayLineComesOnlyWithTheDetailsOfTheFirstSample)
{
    push(true, 250, 0);
    // A negative delay means a bad one. Here it only checks that the line is absent while the
    // details are off; the same value appears as "delay bad" once they are on.
    widget().setDelay(-1);
    EXPECT_FALSE(widget().displayText().contains(QStringLiteral("delay:")));
    widget().setSysStatus({sample("tavora.exe", 1.25, 300.9)}, 12.04);
    widget().setShowDetails(true);
    // The numbers are chosen to show the rounding: 1.25 goes up to 1.3, the memory of 300.9 is cut
    // to 300, and 12.04 becomes 12.0.
    EXPECT_EQ(widget().displayText(),
              QStringLiteral("info \nlostRate:0.0%\ndelay:delay bad\nconnected:con_succuss\nbandwidth:250kbps"
                             "\ntavoraCpu:1.3, tavoraMem:300\ntotalCpu:12.0"));
    widget().setDelay(38);
    EXPECT_TRUE(widget().displayText().contains(QStringLiteral("\ndelay:38ms\n")));
    // Zero is a valid delay and must not be taken for a missing or a bad one.
    widget().setDelay(0);
    EXPECT_TRUE(widget().displayText().contains(QStringLiteral("\ndelay:0ms\n")));
}

TEST_F(FloatWidgetTest, TheProcessLinesWidenItAndMoveItLeftWhenItsSizeChanges)
{
    const QPoint start = widget().pos();
    widget().setSysStatus({sample("tavora.exe", 1, 300), sample("pusher.exe", 2, 80), sample("cefclient.exe", 3, 500)}, 20);
    // The height is 70 plus 21 for each of the three processes and for two more lines: 70 + 5 * 21
    // = 175.
    EXPECT_EQ(widget().size(), QSize(190, 175));
    // The shift of 55 is the growth in width, 190 - 135.
    EXPECT_EQ(widget().pos(), start - QPoint(55, 0));
    EXPECT_EQ(widget().geometry().right(), QRect(start, QSize(135, 70)).right()) << "its right edge stays";

    widget().setSysStatus({sample("tavora.exe", 1, 300), sample("cefclient.exe", 3, 500)}, 20);
    EXPECT_EQ(widget().size(), QSize(190, 154));
    // Only the height changed, from 175 to 154, yet the window moves another 55 to the left. Any
    // move of the window is therefore tied to a change of size, not of width.
    EXPECT_EQ(widget().pos(), start - QPoint(110, 0)) << "another size, another move";
    widget().setSysStatus({sample("tavora.exe", 5, 310), sample("cefclient.exe", 1, 420)}, 22);
    EXPECT_EQ(widget().pos(), start - QPoint(110, 0)) << "the same size stays where it is";
    // A process name without a dot keeps its whole name; one with dots loses only its last part.
    widget().setSysStatus({sample("tavora", 1, 1), sample("tavora.exe", 1, 1), sample("a.b.exe", 2, 2)}, 1);
    // The process lines belong to the text of the pushing mode, so the names can be checked only
    // after switching to it.
    widget().setPushing(true);
    EXPECT_TRUE(widget().displayText().endsWith(
        QStringLiteral("\ntavoraCpu:1.0, tavoraMem:1\ntavoraCpu:1.0, tavoraMem:1\na.bCpu:2.0, a.bMem:2\ntotalCpu:1.0")));
}

TEST_F(FloatWidgetTest, TheRecordingMarkShowsAtTheNextUpdateAndTheRecordInformationOnlyInDebug)
{
    PaintCounter counter;
    widget().installEventFilter(&counter);
    // A condition that never holds makes waitUntil a plain wait. It lets the paints of showing the
    // window pass before the count is set to zero.
    testsupport::waitUntil([] { return false; }, 100);
    counter.paints = 0;
    widget().setRecording(true);
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(counter.paints, 0) << "setRecording alone repaints nothing";
    widget().setLossRate(0);
    // An update is only scheduled by the setter and painted later from the event loop, hence the
    // wait instead of a direct check.
    EXPECT_TRUE(testsupport::waitUntil([&] { return counter.paints > 0; }, 5000));
    EXPECT_EQ(widget().displayText(), QStringLiteral("waiting!"));
    push(true, 300, 0);
    EXPECT_TRUE(widget().displayText().startsWith(QStringLiteral("info:\n")));

    {
        testsupport::IniValue debug(QStringLiteral("/debug/enable"), 1);
        // No setter is called between the change of the setting and this check, so displayText
        // must read the setting on each call.
        EXPECT_TRUE(widget().displayText().startsWith(QStringLiteral("info:(record:on)\n")));
        widget().setRecording(false);
        widget().setPushing(false);
        EXPECT_EQ(widget().displayText(), QStringLiteral("waiting (record:off)"));
    }
    {
        // The value 2 also differs from 0, yet it brings no record information. The recording was
        // switched off above, so the plain blank is back.
        testsupport::IniValue debug(QStringLiteral("/debug/enable"), 2);
        EXPECT_EQ(widget().displayText(), QStringLiteral("waiting "));
    }
}

TEST_F(FloatWidgetTest, TheLeftButtonDragsItAndOtherButtonsDoNot)
{
    const QPoint start = widget().pos();
    // The path is kept in global coordinates, because the window moves along with the pointer and
    // its local coordinates shift under it.
    const QPoint grip = widget().mapToGlobal(QPoint(20, 20));
    // The conversion happens at the time of each call, with the window where it is then. Local
    // points worked out in advance would be wrong after the first move.
    const auto at = [this](QPoint global) { return widget().mapFromGlobal(global); };
    QTest::mouseMove(&widget(), at(grip));
    QTest::mousePress(&widget(), Qt::LeftButton, {}, at(grip));
    // The product is taken before the division: step 1 gives (-40, 30) / 8, rounded to (-5, 4),
    // and step 8 exactly (-40, 30). Dividing step by 8 first would give 0 up to step 7.
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(&widget(), at(grip + QPoint(-40, 30) * step / 8));
    QTest::mouseRelease(&widget(), Qt::LeftButton, {}, at(grip + QPoint(-40, 30)));
    EXPECT_TRUE(testsupport::waitUntil([&] { return widget().pos() == start + QPoint(-40, 30); }, 5000))
        << widget().pos().x() << "," << widget().pos().y();

    const QPoint dragged = widget().pos();
    const QPoint other = widget().mapToGlobal(QPoint(20, 20));
    QTest::mousePress(&widget(), Qt::RightButton, {}, at(other));
    QTest::mouseMove(&widget(), at(other + QPoint(30, 30)));
    QTest::mouseRelease(&widget(), Qt::RightButton, {}, at(other + QPoint(30, 30)));
    // Gives a wrong move time to show itself before the position is compared.
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(widget().pos(), dragged);
}

namespace {

// The window's picture over a piece of a desktop, as its translucent ground lets it through.
QPixmap overDesktop(const QPixmap &window)
{
    // The 24 extra pixels leave a margin of 12 on each side. A new pixmap has undefined content,
    // so the gradient must cover all of it before the window is drawn on top.
    QPixmap desktop(window.size() + QSize(24, 24));
    QPainter painter(&desktop);
    QLinearGradient ground(0, 0, desktop.width(), desktop.height());
    ground.setColorAt(0, QColor(0x2c, 0x5d, 0x73));
    ground.setColorAt(1, QColor(0x8f, 0xb8, 0xc9));
    painter.fillRect(desktop.rect(), ground);
    painter.drawPixmap(12, 12, window);
    return desktop;
}

// The states of the gallery, each set on a new window.
const struct
{
    const char *caption;
    // Takes the window itself and not the fixture, since these states are set on windows that
    // addStates makes.
    std::function<void(FloatWidget &)> set;
} galleryStates[] = {
    {"waiting", [](FloatWidget &) {}},
    {"waiting, recording commanded", [](FloatWidget &w) {
         w.setRecording(true);
         w.setLossRate(0);
     }},
    {"pushing: 620 kbit/s", [](FloatWidget &w) {
         w.setPushing(true);
         w.setStreamStatus(streamStatus(true, 620));
         w.setLossRate(0.004);
     }},
    {"pushing: 150 kbit/s", [](FloatWidget &w) {
         w.setPushing(true);
         w.setStreamStatus(streamStatus(true, 150));
         w.setLossRate(0.01);
     }},
    {"pushing: 3 % loss", [](FloatWidget &w) {
         w.setPushing(true);
         w.setStreamStatus(streamStatus(true, 610));
         w.setLossRate(0.031);
     }},
    {"pushing: not connected", [](FloatWidget &w) {
         w.setPushing(true);
         w.setStreamStatus(streamStatus(false, 0));
     }},
    {"with details, recording", [](FloatWidget &w) {
         w.setPushing(true);
         w.setRecording(true);
         w.setStreamStatus(streamStatus(true, 640));
         w.setLossRate(0.0);
         w.setDelay(38);
         w.setSysStatus({sample("tavora.exe", 12.4, 412.7), sample("pusher.exe", 9.8, 96.2),
                         sample("cefclient.exe", 4.1, 388.0)},
                        31.6);
         // The details show the process lines and the delay line, so the delay and the samples are
         // set before they are switched on.
         w.setShowDetails(true);
     }},
    {"with details: CPU alarm", [](FloatWidget &w) {
         w.setPushing(true);
         w.setStreamStatus(streamStatus(true, 590));
         w.setDelay(-1);
         // Raises the alarm in three ways at once: 41.2 is over 30 % CPU, 730.5 over 600 MiB and
         // 72.9 over 60 % for the machine.
         w.setSysStatus({sample("tavora.exe", 41.2, 730.5), sample("pusher.exe", 9.8, 96.2),
                         sample("cefclient.exe", 4.1, 388.0)},
                        72.9);
         w.setShowDetails(true);
     }},
};

// The caller must keep its translation alive during this call, because the windows are made,
// filled and painted here.
void addStates(gallery::Sheet &sheet, const QString &language)
{
    for (const auto &state : galleryStates) {
        FloatWidget widget(nullptr, false);
        widget.show();
        // A window that is not exposed in time is noted as a failure, but the remaining states
        // still get their pictures.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        state.set(widget);
        sheet.add(QStringLiteral("%1 (%2)").arg(QLatin1String(state.caption), language),
                  overDesktop(QPixmap::fromImage(widgetprobe::shot(&widget))));
    }
}

} // namespace

TEST(FloatWidgetGallery, PicturesOfItsStatesInEnglishAndChinese)
{
    gallery::Sheet sheet(QStringLiteral("pusher: the status window"), 1000);
    {
        gallery::Translation english(QStringLiteral("pusher_en_US"));
        // Without this stop a translation that failed to load would give a sheet of untranslated
        // pictures under the caption of that language.
        ASSERT_TRUE(english.loaded());
        addStates(sheet, QStringLiteral("English"));
    }
    {
        // The English translation was destroyed at the end of the block above, so the two are
        // never active together.
        gallery::Translation chinese(QStringLiteral("pusher_zh_CN"));
        ASSERT_TRUE(chinese.loaded());
        addStates(sheet, QStringLiteral("Chinese"));
    }
    // The sheet is finished once, after both languages have been added. An empty result from save
    // counts as a failure.
    EXPECT_FALSE(gallery::save(QStringLiteral("pusher-float-widget"), sheet.finish()).isEmpty());
}
