// The notifications the application part sends, and the two module-view notifications whose
// body it defines and that every feature sends.
#pragma once

#include <app/moduleviewinfo.h>

#include <QString>

namespace notify {

// Sent once by the program entry after every feature has registered; no body.
struct AppInit { static constexpr const char *name = "app_init"; using Body = void; };

// The main window has been built after the login.
struct AppStarted { static constexpr const char *name = "app_started"; using Body = void; };
// The class type's layout is in place: every feature adds its views now.
struct EnterLiveroom { static constexpr const char *name = "enter_liveroom"; using Body = void; };
// The room is left (the window's close, the reconnecting tip's button, a kick).
struct LeaveLiveroom { static constexpr const char *name = "leave_liveroom"; using Body = void; };
// The main window was closed outside a room: the program ends.
struct AppEnded { static constexpr const char *name = "app_ended"; using Body = void; };
// The teacher ended a begun class by closing the window; the body is the wanted live status (4).
struct RequestLiveStatusChange { static constexpr const char *name = "request_live_status_change"; using Body = int; };

// What the teacher's screen-shot keys ask for.
struct ScreenShotRequest
{
    bool hideOtherWidgets = false; // the key's flag: F2 true, F4 false
    bool upload = false;           // always false from the main window
    QString text;
};
struct DoScreenShot { static constexpr const char *name = "do_screen_shot"; using Body = ScreenShotRequest; };
// F3 of the teacher in a begun class while no question-like module runs.
struct PhoneticQuestion { static constexpr const char *name = "phonetic_question"; using Body = void; };
// The settings button of the window's strip.
struct OpenSetting { static constexpr const char *name = "open_setting"; using Body = void; };

// The server signed the user out (the account logged in elsewhere); the program ends after it.
struct LoginOut { static constexpr const char *name = "login_out"; using Body = void; };
// The connection dropped inside a room; the client reconnects by itself.
struct LostConnectInRoom { static constexpr const char *name = "lost_connect_in_room"; using Body = void; };
// The connection is back after a loss; the room is to be joined again.
struct ReConnectSuccess { static constexpr const char *name = "reConnect_success"; using Body = void; };

// Sent by every feature that shows a view in the main window, and to take it out again.
struct AddModuleView { static constexpr const char *name = "add_moduleview"; using Body = ModuleViewInfo; };
struct RemoveModuleView { static constexpr const char *name = "remove_moduleview"; using Body = ModuleViewInfo; };

} // namespace notify
