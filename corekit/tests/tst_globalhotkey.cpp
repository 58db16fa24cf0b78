// System-wide hotkeys under the virtual display: keys pressed through XTest while another client has the focus.
#include <corekit/globalhotkey.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <initializer_list>

namespace {

// Log lines of failed registrations go to a folder of the test's own.
class AppFolder : public ::testing::Environment
{
public:
    void SetUp() override { qputenv("TAVORA_APP_DIR", m_dir.path().toUtf8()); }

private:
    QTemporaryDir m_dir;
};

::testing::Environment *const g_appFolder = ::testing::AddGlobalTestEnvironment(new AppFolder);

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Another X client with a focused window of its own; it presses keys through XTest and
// tells which presses reached its window, or a grab of its own.
class OtherClient
{
public:
    OtherClient()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        XSetErrorHandler(ignoreErrors);
        const Window root = DefaultRootWindow(m_display);
        m_window = XCreateSimpleWindow(m_display, root, 0, 0, 200, 200, 0, 0, 0);
        XSelectInput(m_display, m_window, KeyPressMask | StructureNotifyMask);
        XSelectInput(m_display, root, KeyPressMask);
        XMapRaised(m_display, m_window);
        for (XEvent event;;) {
            XNextEvent(m_display, &event);
            if (event.type == MapNotify)
                break;
        }
        focus();
    }
    ~OtherClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool ok() const { return m_display != nullptr; }

    // Gives the window the focus and waits until the server says it has it.
    bool focus()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000) {
            XSetInputFocus(m_display, m_window, RevertToPointerRoot, CurrentTime);
            XSync(m_display, False);
            Window focused = 0;
            int revert = 0;
            XGetInputFocus(m_display, &focused, &revert);
            if (focused == m_window)
                return true;
            QThread::msleep(10);
        }
        return false;
    }

    void drain()
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }
    Display *display() const { return m_display; }

    // Presses the keys together and releases them in reverse order.
    void press(std::initializer_list<KeySym> symbols)
    {
        for (const KeySym symbol : symbols)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, symbol), True, CurrentTime);
        for (auto it = std::rbegin(symbols); it != std::rend(symbols); ++it)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, *it), False, CurrentTime);
        XFlush(m_display);
    }

    // Waits for a key press of the symbol at this client (its window or its own grab).
    bool received(KeySym symbol, int timeoutMs = 5000)
    {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == KeyPress && event.xkey.keycode == code)
                    return true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return false;
    }

private:
    Display *m_display = nullptr;
    Window m_window = 0;
};

class GlobalHotKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X11 display";
        ASSERT_TRUE(m_other.ok());
    }
    void TearDown() override { GlobalHotKey::instance()->unregisterAllHotkeys(); }

    // Presses the keys and waits for the hotkey signal; its ids.
    QList<int> hotkeyIds(std::initializer_list<KeySym> keys)
    {
        QSignalSpy spy(GlobalHotKey::instance(), &GlobalHotKey::sigHotKeyActive);
        m_other.drain();
        m_other.press(keys);
        spy.wait(5000);
        QList<int> ids;
        for (const QList<QVariant> &args : spy)
            ids.append(args.at(0).toInt());
        return ids;
    }

    // Presses the keys; true when the last one reached the other client and no hotkey fired.
    bool reachesTheOtherClientOnly(std::initializer_list<KeySym> keys, KeySym last)
    {
        QSignalSpy spy(GlobalHotKey::instance(), &GlobalHotKey::sigHotKeyActive);
        m_other.drain();
        m_other.press(keys);
        const bool reached = m_other.received(last);
        QCoreApplication::processEvents();
        return reached && spy.isEmpty();
    }

    OtherClient m_other;
};

} // namespace

TEST_F(GlobalHotKeyTest, ARegisteredKeyFiresWhileAnotherClientHasTheFocus)
{
    GlobalHotKey *hotkeys = GlobalHotKey::instance();
    EXPECT_EQ(GlobalHotKey::instance(), hotkeys);
    EXPECT_TRUE(reachesTheOtherClientOnly({XK_Up}, XK_Up)) << "the focused window does not get keys";

    hotkeys->registerHotkey(Qt::Key_Up, Qt::Key_Up);
    hotkeys->registerHotkey(Qt::Key_Down, Qt::Key_Down);
    EXPECT_EQ(hotkeyIds({XK_Up}), QList<int>{Qt::Key_Up});
    EXPECT_FALSE(m_other.received(XK_Up, 200)) << "the focused window saw the hotkey too";

    // Unregistering an id never registered leaves the others alone.
    hotkeys->unregisterHotkey(4242);
    EXPECT_EQ(hotkeyIds({XK_Down}), QList<int>{Qt::Key_Down});

    hotkeys->unregisterHotkey(Qt::Key_Up);
    EXPECT_TRUE(reachesTheOtherClientOnly({XK_Up}, XK_Up));
    EXPECT_EQ(hotkeyIds({XK_Down}), QList<int>{Qt::Key_Down});
}

TEST_F(GlobalHotKeyTest, EnterFiresForTheMainEnterKeyAndTheKeypadOne)
{
    GlobalHotKey::instance()->registerHotkey(Qt::Key_Enter, Qt::Key_Enter);
    EXPECT_EQ(hotkeyIds({XK_Return}), QList<int>{Qt::Key_Enter});
    EXPECT_EQ(hotkeyIds({XK_KP_Enter}), QList<int>{Qt::Key_Enter});
}

TEST_F(GlobalHotKeyTest, ACombinationWrittenAsText)
{
    GlobalHotKey::instance()->registerHotkey(QStringLiteral("Ctrl+Shift+F12"), 7);
    EXPECT_EQ(hotkeyIds({XK_Control_L, XK_Shift_L, XK_F12}), QList<int>{7});
    // With Caps Lock on it still fires.
    m_other.press({XK_Caps_Lock});
    EXPECT_EQ(hotkeyIds({XK_Control_L, XK_Shift_L, XK_F12}), QList<int>{7});
    m_other.press({XK_Caps_Lock});
    // The key alone, or with one of the two modifiers, is no hotkey.
    EXPECT_TRUE(reachesTheOtherClientOnly({XK_F12}, XK_F12));
    EXPECT_TRUE(reachesTheOtherClientOnly({XK_Control_L, XK_F12}, XK_F12));

    GlobalHotKey::instance()->unregisterAllHotkeys();
    EXPECT_TRUE(reachesTheOtherClientOnly({XK_Control_L, XK_Shift_L, XK_F12}, XK_F12));
}

TEST_F(GlobalHotKeyTest, AKeyHeldByAnotherProgramIsNotTaken)
{
    Display *display = m_other.display();
    const KeyCode f11 = XKeysymToKeycode(display, XK_F11);
    XGrabKey(display, f11, 0, DefaultRootWindow(display), True, GrabModeAsync, GrabModeAsync);
    XSync(display, False);

    GlobalHotKey::instance()->registerHotkey(Qt::Key_F11, 11);
    EXPECT_TRUE(reachesTheOtherClientOnly({XK_F11}, XK_F11)) << "the other program's grab lost the key";
    XUngrabKey(display, f11, 0, DefaultRootWindow(display));
    XSync(display, False);
    // Nothing of the failed registration is left behind.
    EXPECT_TRUE(reachesTheOtherClientOnly({XK_F11}, XK_F11));
}
