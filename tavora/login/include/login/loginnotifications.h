// The notifications that the feature of signing in and the class life cycle sends, each with its body type (app/notify.h).
#pragma once

#include <QString>

namespace notify {

// The user is signed in: the application builds its main window.
struct LoginSuccess { static constexpr const char *name = "login_success"; using Body = void; };
// The join answer was accepted: the class type, live status and room data are in DataSingleton.
struct GetClassInfo { static constexpr const char *name = "get_class_info"; using Body = void; };
// Signing out: the main window forgets every module view.
struct ClearLayoutViews { static constexpr const char *name = "clear_layout_views"; using Body = void; };
// An address lookup named the client's own IPv4 address; the body is its text.
struct ComunicationIp { static constexpr const char *name = "comunication_ip"; using Body = QString; };
// Class over and class begin of an open class: the recording frame is shown and taken away.
struct ClassFrameAdd { static constexpr const char *name = "class_frame_add"; using Body = void; };
struct ClassFrameRemove { static constexpr const char *name = "class_frame_remove"; using Body = void; };

} // namespace notify
