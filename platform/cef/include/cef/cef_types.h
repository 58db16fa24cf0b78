// Plain types of the engine interface: integers, handles, enumerations, geometry and input records.
#pragma once

#include <cstdint>
#include <vector>

#include <cef/cef_string.h>

// Supplies the shared vocabulary of the engine interface: fixed-width integers, opaque handles,
// enumerations and small records passed between the application and the engine. The records are
// plain data with public fields and defaults, so a default-constructed one can be filled field by
// field. Bit-flag enumerations travel in integer fields such as the modifiers of the input events,
// while the settings structs gather choices for the process, a browser or its window.
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;
typedef char16_t char16;
typedef uint32_t cef_color_t;

// A native window is an X11 window id on Linux (Qt's WId).
typedef uintptr_t CefWindowHandle;
// Cursor and event handles are both plain void pointers, so the compiler will not notice if one is
// passed for the other.
typedef void *CefCursorHandle;
typedef void *CefEventHandle;
constexpr CefWindowHandle kNullWindowHandle = 0;

enum cef_thread_id_t { TID_UI, TID_FILE, TID_IO, TID_RENDERER };
typedef cef_thread_id_t CefThreadId;

enum cef_process_id_t { PID_BROWSER, PID_RENDERER };
typedef cef_process_id_t CefProcessId;

// Three values keep "not set" apart from an explicit choice. STATE_DISABLED is 2 and so converts
// to true: compare with the named values, never test a state as a bool.
enum cef_state_t { STATE_DEFAULT = 0, STATE_ENABLED, STATE_DISABLED };

enum cef_log_severity_t {
    LOGSEVERITY_DEFAULT,
    LOGSEVERITY_VERBOSE,
    // Shares the value 1 with LOGSEVERITY_VERBOSE, so a switch cannot have a case for both;
    // LOGSEVERITY_INFO follows with 2.
    LOGSEVERITY_DEBUG = LOGSEVERITY_VERBOSE,
    LOGSEVERITY_INFO,
    LOGSEVERITY_WARNING,
    LOGSEVERITY_ERROR,
    // Lies far above LOGSEVERITY_ERROR (4), so used as a minimum level it lets none of the named
    // severities through.
    LOGSEVERITY_DISABLE = 99
};

// PET_POPUP marks the pixels of a widget such as an open drop-down list, which is painted apart
// from the page (PET_VIEW) and placed over it by the owner.
enum cef_paint_element_type_t { PET_VIEW = 0, PET_POPUP };

enum cef_mouse_button_type_t { MBT_LEFT = 0, MBT_MIDDLE, MBT_RIGHT };

enum cef_key_event_type_t { KEYEVENT_RAWKEYDOWN = 0, KEYEVENT_KEYDOWN, KEYEVENT_KEYUP, KEYEVENT_CHAR };

// One bit per key or button, combined with | into the uint32 modifiers of mouse and key events.
// Shift with Control gives 2 | 4 = 6, so test a single flag with & and not with ==.
enum cef_event_flags_t {
    EVENTFLAG_NONE = 0,
    EVENTFLAG_CAPS_LOCK_ON = 1 << 0,
    EVENTFLAG_SHIFT_DOWN = 1 << 1,
    EVENTFLAG_CONTROL_DOWN = 1 << 2,
    EVENTFLAG_ALT_DOWN = 1 << 3,
    EVENTFLAG_LEFT_MOUSE_BUTTON = 1 << 4,
    EVENTFLAG_MIDDLE_MOUSE_BUTTON = 1 << 5,
    EVENTFLAG_RIGHT_MOUSE_BUTTON = 1 << 6,
    EVENTFLAG_COMMAND_DOWN = 1 << 7,
    EVENTFLAG_NUM_LOCK_ON = 1 << 8,
    EVENTFLAG_IS_KEY_PAD = 1 << 9,
    EVENTFLAG_IS_LEFT = 1 << 10,
    EVENTFLAG_IS_RIGHT = 1 << 11
};

enum cef_cursor_type_t {
    CT_POINTER = 0,
    CT_CROSS,
    CT_HAND,
    CT_IBEAM,
    CT_WAIT,
    CT_HELP,
    CT_EASTRESIZE,
    CT_NORTHRESIZE,
    CT_NORTHEASTRESIZE,
    CT_NORTHWESTRESIZE,
    CT_SOUTHRESIZE,
    CT_SOUTHEASTRESIZE,
    CT_SOUTHWESTRESIZE,
    CT_WESTRESIZE,
    CT_NORTHSOUTHRESIZE,
    CT_EASTWESTRESIZE,
    CT_NORTHEASTSOUTHWESTRESIZE,
    CT_NORTHWESTSOUTHEASTRESIZE,
    CT_COLUMNRESIZE,
    CT_ROWRESIZE,
    CT_MIDDLEPANNING,
    CT_EASTPANNING,
    CT_NORTHPANNING,
    CT_NORTHEASTPANNING,
    CT_NORTHWESTPANNING,
    CT_SOUTHPANNING,
    CT_SOUTHEASTPANNING,
    CT_SOUTHWESTPANNING,
    CT_WESTPANNING,
    CT_MOVE,
    CT_VERTICALTEXT,
    CT_CELL,
    CT_CONTEXTMENU,
    CT_ALIAS,
    CT_PROGRESS,
    CT_NODROP,
    CT_COPY,
    CT_NONE,
    CT_NOTALLOWED,
    CT_ZOOMIN,
    CT_ZOOMOUT,
    CT_GRAB,
    CT_GRABBING,
    // The picture for this type comes from CefCursorInfo rather than from a stock cursor.
    CT_CUSTOM
};

// Bits that may be set together: a linked image can give CM_TYPEFLAG_LINK | CM_TYPEFLAG_MEDIA,
// which is 4 | 8 = 12. The kind of media is told separately by cef_context_menu_media_type_t,
// whose values are consecutive numbers and not bits.
enum cef_context_menu_type_flags_t {
    CM_TYPEFLAG_NONE = 0,
    CM_TYPEFLAG_PAGE = 1 << 0,
    CM_TYPEFLAG_FRAME = 1 << 1,
    CM_TYPEFLAG_LINK = 1 << 2,
    CM_TYPEFLAG_MEDIA = 1 << 3,
    CM_TYPEFLAG_SELECTION = 1 << 4,
    CM_TYPEFLAG_EDITABLE = 1 << 5
};

enum cef_context_menu_media_type_t {
    CM_MEDIATYPE_NONE,
    CM_MEDIATYPE_IMAGE,
    CM_MEDIATYPE_VIDEO,
    CM_MEDIATYPE_AUDIO,
    CM_MEDIATYPE_FILE,
    CM_MEDIATYPE_PLUGIN
};

enum cef_menu_id_t {
    MENU_ID_BACK = 100,
    MENU_ID_FORWARD = 101,
    MENU_ID_RELOAD = 102,
    MENU_ID_RELOAD_NOCACHE = 103,
    MENU_ID_STOPLOAD = 104,
    MENU_ID_UNDO = 110,
    MENU_ID_REDO = 111,
    MENU_ID_CUT = 112,
    MENU_ID_COPY = 113,
    MENU_ID_PASTE = 114,
    MENU_ID_DELETE = 115,
    MENU_ID_SELECT_ALL = 116,
    MENU_ID_FIND = 130,
    MENU_ID_PRINT = 131,
    MENU_ID_VIEW_SOURCE = 132,
    // Start of the range for an application's own commands, well clear of the built-in ids above,
    // which end at 132. Counting both ends, the range up to MENU_ID_USER_LAST holds 2001 ids.
    MENU_ID_USER_FIRST = 26500,
    MENU_ID_USER_LAST = 28500
};

enum cef_menu_item_type_t { MENUITEMTYPE_NONE, MENUITEMTYPE_COMMAND, MENUITEMTYPE_CHECK, MENUITEMTYPE_RADIO,
                            MENUITEMTYPE_SEPARATOR, MENUITEMTYPE_SUBMENU };

enum cef_window_open_disposition_t {
    WOD_UNKNOWN,
    WOD_CURRENT_TAB,
    WOD_SINGLETON_TAB,
    WOD_NEW_FOREGROUND_TAB,
    WOD_NEW_BACKGROUND_TAB,
    WOD_NEW_POPUP,
    WOD_NEW_WINDOW,
    WOD_SAVE_TO_DISK,
    WOD_OFF_THE_RECORD,
    WOD_IGNORE_ACTION
};

// The numbers are explicit and skip 2, 5 and 6, so a new entry needs its own number instead of
// following on from its neighbour.
enum cef_transition_type_t {
    TT_LINK = 0,
    TT_EXPLICIT = 1,
    TT_AUTO_SUBFRAME = 3,
    TT_MANUAL_SUBFRAME = 4,
    TT_FORM_SUBMIT = 7,
    TT_RELOAD = 8
};

enum cef_termination_status_t { TS_ABNORMAL_TERMINATION, TS_PROCESS_WAS_KILLED, TS_PROCESS_CRASHED, TS_PROCESS_OOM };

enum cef_drag_operations_mask_t {
    DRAG_OPERATION_NONE = 0,
    DRAG_OPERATION_COPY = 1,
    DRAG_OPERATION_LINK = 2,
    DRAG_OPERATION_GENERIC = 4,
    DRAG_OPERATION_PRIVATE = 8,
    DRAG_OPERATION_MOVE = 16,
    DRAG_OPERATION_DELETE = 32,
    // Sets all 32 bits, not just the six named ones, which add up to 63. Test for an operation
    // with &, since comparing with 63 would miss this value.
    DRAG_OPERATION_EVERY = 0xffffffff
};

// Network error codes as the engine reports them (negative; 0 is no error).
enum cef_errorcode_t {
    ERR_NONE = 0,
    ERR_FAILED = -2,
    ERR_ABORTED = -3,
    ERR_INVALID_ARGUMENT = -4,
    ERR_INVALID_HANDLE = -5,
    ERR_FILE_NOT_FOUND = -6,
    ERR_TIMED_OUT = -7,
    ERR_FILE_TOO_BIG = -8,
    ERR_UNEXPECTED = -9,
    ERR_ACCESS_DENIED = -10,
    ERR_NOT_IMPLEMENTED = -11,
    ERR_CONNECTION_CLOSED = -100,
    ERR_CONNECTION_RESET = -101,
    ERR_CONNECTION_REFUSED = -102,
    ERR_CONNECTION_ABORTED = -103,
    ERR_CONNECTION_FAILED = -104,
    ERR_NAME_NOT_RESOLVED = -105,
    ERR_INTERNET_DISCONNECTED = -106,
    ERR_SSL_PROTOCOL_ERROR = -107,
    ERR_ADDRESS_INVALID = -108,
    ERR_ADDRESS_UNREACHABLE = -109,
    ERR_SSL_CLIENT_AUTH_CERT_NEEDED = -110,
    ERR_TUNNEL_CONNECTION_FAILED = -111,
    ERR_NO_SSL_VERSIONS_ENABLED = -112,
    ERR_SSL_VERSION_OR_CIPHER_MISMATCH = -113,
    ERR_SSL_RENEGOTIATION_REQUESTED = -114,
    ERR_CERT_COMMON_NAME_INVALID = -200,
    ERR_CERT_DATE_INVALID = -201,
    ERR_CERT_AUTHORITY_INVALID = -202,
    ERR_CERT_CONTAINS_ERRORS = -203,
    ERR_CERT_NO_REVOCATION_MECHANISM = -204,
    ERR_CERT_UNABLE_TO_CHECK_REVOCATION = -205,
    ERR_CERT_REVOKED = -206,
    ERR_CERT_INVALID = -207,
    // Marks the end of the certificate errors in this list and is no error itself: a code is one
    // of them when it is at most -200 and greater than -208. So -202 qualifies and -208 does not.
    ERR_CERT_END = -208,
    ERR_INVALID_URL = -300,
    ERR_DISALLOWED_URL_SCHEME = -301,
    ERR_UNKNOWN_URL_SCHEME = -302,
    ERR_TOO_MANY_REDIRECTS = -310,
    ERR_UNSAFE_REDIRECT = -311,
    ERR_UNSAFE_PORT = -312,
    ERR_INVALID_RESPONSE = -320,
    ERR_INVALID_CHUNKED_ENCODING = -321,
    ERR_METHOD_NOT_SUPPORTED = -322,
    ERR_UNEXPECTED_PROXY_AUTH = -323,
    ERR_EMPTY_RESPONSE = -324,
    ERR_RESPONSE_HEADERS_TOO_BIG = -325,
    ERR_HTTP_RESPONSE_CODE_FAILURE = -379,
    ERR_CACHE_MISS = -400,
    ERR_INSECURE_RESPONSE = -501
};

struct CefPoint
{
    int x = 0;
    int y = 0;
    CefPoint() = default;
    CefPoint(int ax, int ay) : x(ax), y(ay) {}
};

struct CefSize
{
    int width = 0;
    int height = 0;
    CefSize() = default;
    CefSize(int w, int h) : width(w), height(h) {}
};

struct CefRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    CefRect() = default;
    CefRect(int ax, int ay, int w, int h) : x(ax), y(ay), width(w), height(h) {}
    void Set(int ax, int ay, int w, int h) { x = ax; y = ay; width = w; height = h; }
    // A negative extent counts as empty too, so a width computed as right minus left needs no
    // separate check when the edges are swapped.
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // Compares position as well as size: (0, 0, 0, 0) and (5, 5, 0, 0) are both empty yet not
    // equal.
    bool operator==(const CefRect &o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

struct CefRange
{
    int from = 0;
    int to = 0;
    CefRange() = default;
    // Stores the bounds as given; nothing orders them, so from may be greater than to.
    CefRange(int f, int t) : from(f), to(t) {}
};

struct CefScreenInfo
{
    // Physical pixels per logical pixel: at 2.0 a view 400 units wide covers 800 physical pixels.
    float device_scale_factor = 1.0f;
    int depth = 24;
    int depth_per_component = 8;
    int is_monochrome = 0;
    // Both rectangles start out empty, so whoever fills this record has to set them.
    CefRect rect;
    CefRect available_rect;
};

struct CefCursorInfo
{
    CefPoint hotspot;
    float image_scale_factor = 1.0f;
    // A bare pointer that this struct neither allocates nor frees; copies of the struct share the
    // same pixels.
    void *buffer = nullptr;
    CefSize size;
};

struct CefMouseEvent
{
    int x = 0;
    int y = 0;
    // Bits of cef_event_flags_t: a drag with the left button and Shift held carries 16 | 2 = 18.
    uint32 modifiers = 0;
};

struct CefKeyEvent
{
    cef_key_event_type_t type = KEYEVENT_RAWKEYDOWN;
    uint32 modifiers = 0;
    int windows_key_code = 0;
    int native_key_code = 0;
    int is_system_key = 0;
    // Holds one UTF-16 unit, so a character above U+FFFF does not fit in a single event.
    char16 character = 0;
    char16 unmodified_character = 0;
    int focus_on_editable_field = 0;
};

struct CefPopupFeatures
{
    // Each Set field tells whether the value beside it was given: x = 0 with xSet = 0 means no
    // position was asked for, while x = 0 with xSet = 1 asks for the left edge.
    int x = 0, xSet = 0, y = 0, ySet = 0;
    int width = 0, widthSet = 0, height = 0, heightSet = 0;
    int menuBarVisible = 1, statusBarVisible = 1, toolBarVisible = 1, scrollbarsVisible = 1;
};

// Process-wide start-up settings. Fields the layer cannot honour on Linux are documented where they are read.
struct CefSettings
{
    // Records the struct's size as the code creating it was compiled, so a mismatch in size
    // between two builds of this struct can be seen.
    size_t size = sizeof(CefSettings);
    // The int fields serve as switches and start at 0. Mind the negative names: 0 here does not
    // turn the sandbox off, and 0 in command_line_args_disabled does not turn the arguments off.
    int no_sandbox = 0;
    CefString browser_subprocess_path;
    int multi_threaded_message_loop = 0;
    int external_message_pump = 0;
    int windowless_rendering_enabled = 0;
    int command_line_args_disabled = 0;
    CefString cache_path;
    CefString user_data_path;
    int persist_session_cookies = 0;
    CefString user_agent;
    CefString product_version;
    CefString locale;
    CefString log_file;
    cef_log_severity_t log_severity = LOGSEVERITY_DEFAULT;
    CefString javascript_flags;
    CefString resources_dir_path;
    CefString locales_dir_path;
    int remote_debugging_port = 0;
    cef_color_t background_color = 0;
    CefString accept_language_list;
};

// Per-browser settings; every state left at STATE_DEFAULT keeps the engine's own default.
struct CefBrowserSettings
{
    size_t size = sizeof(CefBrowserSettings);
    int windowless_frame_rate = 0; // 0: 30 frames per second
    CefString standard_font_family;
    int default_font_size = 0;
    CefString default_encoding;
    cef_state_t javascript = STATE_DEFAULT;
    cef_state_t javascript_access_clipboard = STATE_DEFAULT;
    cef_state_t javascript_dom_paste = STATE_DEFAULT;
    cef_state_t plugins = STATE_DEFAULT;
    cef_state_t web_security = STATE_DEFAULT; // disabling is refused: web security stays on
    cef_state_t image_loading = STATE_DEFAULT;
    cef_state_t local_storage = STATE_DEFAULT;
    cef_state_t webgl = STATE_DEFAULT;
    cef_color_t background_color = 0;
};

struct CefWindowInfo
{
    CefWindowHandle parent_window = kNullWindowHandle;
    CefWindowHandle window = kNullWindowHandle;
    int x = 0, y = 0, width = 0, height = 0;
    CefString window_name;
    int windowless_rendering_enabled = 0;
    int shared_texture_enabled = 0;
    int external_begin_frame_enabled = 0;

    // Sets just the mode and the parent. Geometry, window name and the other fields keep their
    // values, so a reused object still carries what was set before.
    void SetAsWindowless(CefWindowHandle parent)
    {
        windowless_rendering_enabled = 1;
        parent_window = parent;
    }
    void SetAsPopup(CefWindowHandle parent, const CefString &name)
    {
        // Resets the mode explicitly, so an object that went through SetAsWindowless earlier
        // becomes windowed again.
        windowless_rendering_enabled = 0;
        parent_window = parent;
        window_name = name;
    }
};

// Keeps the caller's argv pointer without copying the strings, so the array must outlive this
// object and its copies.
struct CefMainArgs
{
    int argc = 0;
    char **argv = nullptr;
    CefMainArgs() = default;
    CefMainArgs(int c, char **v) : argc(c), argv(v) {}
};

// The layer's browser side runs on the application's GUI thread: it is the engine's UI thread.
CEF_EXPORT bool CefCurrentlyOn(CefThreadId threadId);
