// The engine layer's own logic: switch mapping, changed rectangles, error names, values, command lines,
// the query router and the key and text tables.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <cef/cef_browser.h>
#include <cef/cef_command_line.h>
#include <cef/wrapper/cef_message_router.h>

#include "engine_options.h"
#include "frame_diff.h"
#include "input_events.h"
#include "net_errors.h"
#include "renderer_bridge.h"

#include <testsupport/fakebrowser.h>

using namespace cefimpl;

namespace {

// Checks the layer's parts separately, without a running web engine: inputs are built by hand and
// the results compared as whole lists, so order counts as well as content. For the router, this
// helper builds the message a renderer would send, with context id, request id, text and
// persistent flag at 0 to 3, the places the router reads them from. Its name has to be the
// configured query function's name plus "Msg", or the router passes the message over. A fake
// browser collects the replies.
CefRefPtr<CefProcessMessage> query(int context, int request, const char *text, bool persistent)
{
    CefRefPtr<CefProcessMessage> m = CefProcessMessage::Create("cefQueryMsg");
    CefRefPtr<CefListValue> a = m->GetArgumentList();
    a->SetInt(0, context);
    a->SetInt(1, request);
    a->SetString(2, text);
    a->SetBool(3, persistent);
    return m;
}

} // namespace

TEST(EngineOptions, SecurityLoweringSwitchesAreRefusedAndFlashDropped)
{
    // The switches are split over several results. js-flags is given twice: the empty one leaves
    // no trace, the one with a value is passed on. autoplay-policy both reaches Chromium as a flag
    // and sets autoplayWithoutGesture.
    const EngineOptions o = engineOptionsFromSwitches({
        {"allow-running-insecure-content", ""}, {"disable-web-security", ""}, {"enable-local-file-accesses", ""},
        {"enable-media-stream", ""}, {"ppapi-flash-version", "25.0.0.127"},
        {"ppapi-flash-path", "pepflashplayer32_25_0_0_127.dll"}, {"js-flags", ""},
        {"off-screen-rendering-enabled", ""}, {"autoplay-policy", "no-user-gesture-required"},
        {"no-sandbox", ""}, {"js-flags", "--expose-gc"}, {"disable-gpu", ""},
    });
    // Refused switches are reported with their leading dashes and in the order given.
    EXPECT_EQ(o.refused, (QStringList{"--allow-running-insecure-content", "--disable-web-security", "--no-sandbox"}));
    EXPECT_EQ(o.dropped, (QStringList{"--ppapi-flash-version=25.0.0.127", "--ppapi-flash-path=pepflashplayer32_25_0_0_127.dll"}));
    EXPECT_EQ(o.chromiumFlags,
              (QStringList{"--autoplay-policy=no-user-gesture-required", "--js-flags=--expose-gc", "--disable-gpu"}));
    EXPECT_TRUE(o.localFileAccess);
    EXPECT_TRUE(o.grantMediaStream);
    EXPECT_TRUE(o.autoplayWithoutGesture);
}

TEST(FrameDiff, ChangedRowsBecomeNarrowBands)
{
    QImage a(100, 80, QImage::Format_ARGB32);
    a.fill(Qt::white);
    QImage b = a.copy();
    EXPECT_TRUE(changedRects(a, b).isEmpty());
    // The block covers x 30 to 39 and y 10 to 19; the single pixel in the last corner is far
    // enough away to need a rectangle of its own.
    for (int y = 10; y < 20; ++y)
        for (int x = 30; x < 40; ++x)
            b.setPixel(x, y, qRgb(1, 2, 3));
    b.setPixel(99, 79, qRgb(9, 9, 9));
    EXPECT_EQ(changedRects(a, b), (QVector<QRect>{QRect(30, 10, 10, 10), QRect(99, 79, 1, 1)}));
    // With room for one rectangle the result spans both changes: x 30 to 99 and y 10 to 79, so 70
    // by 70.
    EXPECT_EQ(changedRects(a, b, 1), QVector<QRect>{QRect(30, 10, 70, 70)}) << "too many bands merge";
    // Images of different size cannot be compared by pixel, so the whole new image counts as
    // changed.
    EXPECT_EQ(changedRects(a, QImage(50, 50, QImage::Format_ARGB32)), QVector<QRect>{QRect(0, 0, 50, 50)});
}

TEST(NetErrors, NamesGiveTheirCodes)
{
    EXPECT_EQ(netErrorCode("ERR_CONNECTION_REFUSED"), -102);
    EXPECT_EQ(netErrorCode("ERR_NAME_NOT_RESOLVED"), -105);
    EXPECT_EQ(netErrorCode("ERR_ABORTED"), -3);
    EXPECT_EQ(netErrorCode("ERR_CERT_AUTHORITY_INVALID"), -202);
    // An unlisted "ERR_" name still gives a non-zero code, which tells it apart from text that is
    // no error name at all.
    EXPECT_EQ(netErrorCode("ERR_SOMETHING_NEW"), -2);
    EXPECT_EQ(netErrorCode("ERR_HTTP_RESPONSE_CODE_FAILURE"), -379);
    // The engine's page of an error status that came without a body.
    EXPECT_EQ(netErrorCode("HTTP ERROR 404"), -379);
    EXPECT_EQ(netErrorCode("HTTP ERROR 500"), -379);
    EXPECT_EQ(netErrorCode("Something else"), 0);
}

TEST(Values, MistypedAndMissingElementsReadAsEmpty)
{
    // One element for each conversion case, at indices 0 to 7. The last is 2 to the power of 32,
    // too large for an int.
    CefRefPtr<CefListValue> list = listFromJson(
        QJsonDocument::fromJson(R"([1, 2.5, "text", true, null, {"o": 1}, [7, "x"], 4294967296])").array());
    ASSERT_EQ(list->GetSize(), 8u);
    EXPECT_EQ(list->GetType(0), VTYPE_INT);
    EXPECT_EQ(list->GetType(1), VTYPE_DOUBLE);
    EXPECT_EQ(list->GetType(2), VTYPE_STRING);
    EXPECT_EQ(list->GetType(3), VTYPE_BOOL);
    EXPECT_EQ(list->GetType(4), VTYPE_NULL);
    EXPECT_EQ(list->GetType(5), VTYPE_NULL) << "objects have no list form";
    EXPECT_EQ(list->GetType(6), VTYPE_LIST);
    EXPECT_EQ(list->GetType(7), VTYPE_DOUBLE) << "outside int range";
    // Index 8 is one past the end.
    EXPECT_EQ(list->GetType(8), VTYPE_INVALID);
    // Reading the int at 0 as a string, or the string at 2 as an int, gives the empty value and
    // not a conversion.
    EXPECT_EQ(list->GetString(0).ToString(), "");
    EXPECT_EQ(list->GetInt(2), 0);
    EXPECT_EQ(list->GetInt(99), 0);
    EXPECT_EQ(list->GetList(6)->GetString(1).ToString(), "x");
    // The way back restores the text except for the object, which was already lost as null.
    EXPECT_EQ(QJsonDocument(jsonFromList(list)).toJson(QJsonDocument::Compact),
              QByteArray(R"([1,2.5,"text",true,null,null,[7,"x"],4294967296])"));
    CefRefPtr<CefListValue> copy = list->Copy();
    // Changes the nested list of the original after copying; a shallow copy would show the 8 as
    // well.
    list->GetList(6)->SetInt(0, 8);
    EXPECT_EQ(copy->GetList(6)->GetInt(0), 7) << "copies are deep";
}

TEST(CommandLine, KeepsAppendOrderAndParsesArgv)
{
    CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
    // The bare "--" ends the switches, so what follows is an argument despite its dashes.
    const char *argv[] = {"tavora", "--a=1", "file.txt", "--b", "--", "--not-a-switch"};
    line->InitFromArgv(6, argv);
    line->AppendSwitchWithValue("a", "2");
    line->AppendSwitch("c");
    std::vector<CefString> out;
    line->GetArgv(out);
    std::vector<std::string> text;
    for (const CefString &s : out)
        text.push_back(s.ToString());
    // Program first, then switches, then arguments, so "file.txt" moves behind switches appended
    // later. Both values of "a" stay in the output and "--" itself is gone.
    EXPECT_EQ(text, (std::vector<std::string>{"tavora", "--a=1", "--b", "--a=2", "--c", "file.txt", "--not-a-switch"}));
    EXPECT_EQ(line->GetSwitchValue("a").ToString(), "2") << "the last value counts";
    EXPECT_TRUE(line->HasSwitch("b"));
    EXPECT_FALSE(line->HasSwitch("not-a-switch"));
}

TEST(MessageRouter, QueriesGoToHandlersOrFail)
{
    struct Echo : CefMessageRouterBrowserSide::Handler
    {
        bool OnQuery(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int64, const CefString &request, bool,
                     CefRefPtr<Callback> callback) override
        {
            if (request.ToString() != "echo")
                return false;
            // Answers inside OnQuery(), which works only because the router has entered the query
            // by then.
            callback->Success("pong");
            return true;
        }
    } echo;
    // Declared after echo and so released before it, as the router keeps a plain pointer to the
    // handler.
    CefRefPtr<CefMessageRouterBrowserSide> router = CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
    CefRefPtr<FakeBrowser> browser = new FakeBrowser(1);

    // True although nobody takes the query: the message was the router's, and it has answered with
    // a failure.
    EXPECT_TRUE(router->OnProcessMessageReceived(browser, nullptr, PID_RENDERER, query(5, 1, "echo", false)));
    ASSERT_EQ(browser->sent.size(), 1u) << "no handler yet: the query fails";
    EXPECT_FALSE(browser->sent[0]->GetArgumentList()->GetBool(2));
    // In a failed reply index 3 holds the error code; in a successful one it holds the text.
    EXPECT_EQ(browser->sent[0]->GetArgumentList()->GetInt(3), -1);

    router->AddHandler(&echo, false);
    router->OnProcessMessageReceived(browser, nullptr, PID_RENDERER, query(5, 2, "echo", false));
    ASSERT_EQ(browser->sent.size(), 2u);
    CefRefPtr<CefListValue> answer = browser->sent[1]->GetArgumentList();
    // The reply repeats the ids of the query, 5 and 2, not the router's internal id.
    EXPECT_EQ(answer->GetInt(0), 5);
    EXPECT_EQ(answer->GetInt(1), 2);
    EXPECT_TRUE(answer->GetBool(2));
    EXPECT_EQ(answer->GetString(3).ToString(), "pong");
    // The query was not persistent, so its answer removed it.
    EXPECT_EQ(router->GetPendingCount(browser, nullptr), 0);
    EXPECT_FALSE(router->OnProcessMessageReceived(browser, nullptr, PID_RENDERER, CefProcessMessage::Create("other")));
}

TEST(InputTables, KeysAndTypedText)
{
    EXPECT_EQ(qtKeyForWindowsKeyCode(0x41), int(Qt::Key_A));
    EXPECT_EQ(qtKeyForWindowsKeyCode(0x0D), int(Qt::Key_Return));
    EXPECT_EQ(qtKeyForWindowsKeyCode(0x20), int(Qt::Key_Space));
    EXPECT_EQ(qtKeyForWindowsKeyCode(0x70), int(Qt::Key_F1));
    // The numeric pad's 2 gives the same Qt key as the 2 of the main row.
    EXPECT_EQ(qtKeyForWindowsKeyCode(0x62), int(Qt::Key_2));
    EXPECT_EQ(qtKeyForWindowsKeyCode(0xBA), int(Qt::Key_Semicolon));
    // A code without an entry gives 0.
    EXPECT_EQ(qtKeyForWindowsKeyCode(0xFF), 0);

    CefKeyEvent e;
    e.type = KEYEVENT_CHAR;
    e.windows_key_code = 'a';
    EXPECT_EQ(characterText(e), "a");
    // In a character event the field holds a UTF-16 unit, not a key code.
    e.windows_key_code = 0x4E2D;
    EXPECT_EQ(characterText(e), QString::fromUtf8("中"));
    e.windows_key_code = 'c';
    e.modifiers = EVENTFLAG_CONTROL_DOWN;
    // "c" is the third letter, hence character 3.
    EXPECT_EQ(characterText(e), QString(QChar(3))) << "Control with a letter types its control character";
    // Control and Alt together are how Windows reports AltGr, which types ordinary text.
    e.modifiers = EVENTFLAG_CONTROL_DOWN | EVENTFLAG_ALT_DOWN;
    EXPECT_EQ(characterText(e), "c");
    EXPECT_EQ(cursorTypeForShape(Qt::PointingHandCursor), CT_HAND);
    EXPECT_EQ(cursorTypeForShape(Qt::IBeamCursor), CT_IBEAM);
}
