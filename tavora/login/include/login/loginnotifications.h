// The notifications that the feature of signing in and the class life cycle sends, each with its body type (app/notify.h).
#pragma once

#include <login/httpresponseinfo.h>

#include <QString>

struct Context;
struct JoinRoomInfo;
struct count_down;
struct LiveConfigInfo;
struct course_info;

namespace notify {

// The replies of the login proxy's HTTPS requests, each named after its request's tag.
struct ApiPwdkey { static constexpr const char *name = "api_pwdkey"; using Body = HttpResponseInfo; };
struct ApiLoginByPwd { static constexpr const char *name = "api_LoginByPwd"; using Body = HttpResponseInfo; };
struct ApiLoginByVerifiCode { static constexpr const char *name = "api_LoginByVerifiCode"; using Body = HttpResponseInfo; };
struct ApiSecnMessage { static constexpr const char *name = "api_secnMessage"; using Body = HttpResponseInfo; };
struct QueryAllStudentInOneParent { static constexpr const char *name = "queryAllStudentInOneParent"; using Body = HttpResponseInfo; };
struct EnterTempClassroom { static constexpr const char *name = "enterTempClassroom"; using Body = HttpResponseInfo; };
// A parent's students came (the reply's text), after its "queryAllStudentInOneParent".
struct QueryAllStudents { static constexpr const char *name = "query_all_students"; using Body = QString; };

// The user is signed in: the application builds its main window.
struct LoginSuccess { static constexpr const char *name = "login_success"; using Body = void; };
// The join answer was accepted: the class type, live status and room data are in DataSingleton.
struct GetClassInfo { static constexpr const char *name = "get_class_info"; using Body = void; };
// Signing out: the main window forgets every module view.
struct ClearLayoutViews { static constexpr const char *name = "clear_layout_views"; using Body = void; };
// An address lookup named the client's own IPv4 address; the body is its text.
struct ComunicationIp { static constexpr const char *name = "comunication_ip"; using Body = QString; };
// The message server's addresses and port are in WireLink: the join can connect.
struct ComunicationOk { static constexpr const char *name = "comunication_ok"; using Body = void; };
// The message server's answers that concern the room; the records belong to WireLink (copy them).
struct LoginResult { static constexpr const char *name = "login_result"; using Body = JoinRoomInfo; };
struct RejoinRoom { static constexpr const char *name = "rejoin_room"; using Body = JoinRoomInfo; };
struct GetLiveInfo { static constexpr const char *name = "get_live_info"; using Body = course_info; };
struct GetLiveConfigRes { static constexpr const char *name = "get_live_config_res"; using Body = LiveConfigInfo; };
// The landing screen's personal panel and the start: the device check (true from the panel and
// a first web start, false on a normal start), the update check, the cloud disk (false from the panel).
struct DoSystemCheck { static constexpr const char *name = "do_system_check"; using Body = bool; };
struct DoUpdateManual { static constexpr const char *name = "do_update_manual"; using Body = void; };
struct OpenCloudDisk { static constexpr const char *name = "open_cloud_disk"; using Body = bool; };
// Class over and class begin of an open class: the recording frame is shown and taken away.
struct ClassFrameAdd { static constexpr const char *name = "class_frame_add"; using Body = void; };
struct ClassFrameRemove { static constexpr const char *name = "class_frame_remove"; using Body = void; };

// The room side of the login: a running count-down of the joined room (the receiver takes the
// record over), a successful re-join, and the user badge's two buttons.
struct CountDwonRestore { static constexpr const char *name = "count_dwon_restore"; using Body = count_down; };
struct ReenterLiveroom { static constexpr const char *name = "reenter_liveroom"; using Body = void; };
struct LoginShellIconClick { static constexpr const char *name = "login_shell_icon_click"; using Body = void; };
struct RankTextIconClick { static constexpr const char *name = "rank_text_icon_click"; using Body = void; };

// The live status: the server's answer to a change and its broadcast (bare records, the
// broadcast's code holds the new status), every new status (the body points to it), class
// begin and class over.
struct LiveStatusChangeRes { static constexpr const char *name = "live_status_change_res"; using Body = Context; };
struct LiveStatusChangeBroadcast { static constexpr const char *name = "live_status_change_broadcast"; using Body = Context; };
struct LiveStatusChanged { static constexpr const char *name = "live_status_changed"; using Body = int; };
struct ClassBegin { static constexpr const char *name = "class_begin"; using Body = void; };
struct ResetInstrument { static constexpr const char *name = "reset_Instrument"; using Body = void; };

} // namespace notify
