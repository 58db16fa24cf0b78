// The chat's rules that need no widget and no singleton: the request and user types by role,
// the completed answers, the privileged-user steps, the entry's limit and notices, and the
// shape of a message row.
#pragma once

#include <wirelink/kodectypes.h>

#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace chatrules {

// The request of a chat message: STUDENT_CHAT_REQ from a student, CHAT_REQ from the staff.
kodec::MsgType chatRequestType(bool isStudent);

// The user type an answer to the own message carries: 2 assistant, else 3 teacher, else 1.
quint32 ownUserType(bool isAssistant, bool isTeacher);

// A forbid-chat answer's operation: 0 when the user was forbidden before (the answer lifts the
// forbid), 1 otherwise (it imposes one). Read before anybody updates the set.
quint32 forbidAnswerOperation(const QSet<QString> &forbidden, const QString &userId);

// A privilege broadcast concerns the local user: it names the own id, which is known.
bool namesOwnUser(const QString &namedUserId, const QString &ownUserId);

// What the answer naming the privileged user does, step by step, in order.
enum class GrantStep {
    KeepGrantUser,        // the named user holds the grant now
    AddGrantUserToList,   // "addgrantusertolist" with the record
    ReshowToolbar,        // "reshowtoolbar"
    GrantPrivilege,       // "grant_privilege"
    RevokeGrantBroadcast, // "revoke_grant_privilege_broadcast" naming who held the grant
    RemoveGrantUser,      // nobody holds it any more
    DeleteToolbar,        // "deletetoolbar"
    RevokePrivilege,      // "revoke_privilege"
};
QVector<GrantStep> privilegedUserSteps(const QString &namedUserId, const QString &ownUserId, bool isStudent);

// The entry's text after the length limit (counted in UTF-16 units): what overflows is the run
// that ends at the cursor, so a paste or a keystroke loses its own last characters and the text
// around it stays. A surrogate pair is never split: a half at either end of the run goes with
// it. A cursor too near the start for the run (a text put in from elsewhere) cuts from the end.
struct LimitedText
{
    QString text;
    int cursor = 0;
    bool changed = false;
};
LimitedText limitAtCursor(const QString &text, int cursor, int maxLength);

// Which notice covers the entry: none (the editor shows), the room's or the personal forbid. The
// room's state comes first; a teacher always keeps the editor.
enum class EntryNotice { None, RoomForbidden, ChatForbidden };
EntryNotice entryNotice(bool roomForbidden, bool chatForbidden, bool isTeacher);

// A content of digits (and brackets) in brackets, such as "[12]", is an emoticon; its picture
// is ":/res/emotions/<digits>.gif".
bool isEmoticon(const QString &content);
QString emoticonPath(const QString &content);

// The bubble of a text whose wrapped bounds are measured (205 pixels wide at most): at least 50
// wide, 20 wider and 30 higher than the text, ending at x 234 for an own message and starting at
// x 23 for another's, from y 15.
QRect textBubbleGeometry(const QSize &measured, bool own);
// An emoticon's bubble, whoever sent it.
QRect emoticonBubbleGeometry();

// The name label's style: blue for another's message from an assistant, grey otherwise.
QString nameStyleSheet(bool own, int userType);

// An avatar click asks for the per-user menu: only a teacher or an assistant asks, and only for
// a student's row.
bool avatarClickOpensMenu(int localUserType, int rowUserType);

// A notice's link is opened (and its text underlined) only when it parses strictly as an
// absolute http or https address with a host; the server hands it to every student's desktop.
bool isOpenableNoticeLink(const QString &link);

// How far above a clicked row's point the per-user menu stands, by class type, the local role
// and the clicked user's device type (the menu of a desktop student is the tallest).
int userMenuOffsetY(int classType, bool localTeacher, int deviceType);

// The list's limits: at most this many rows and kept messages; one more is added only after the
// oldest goes.
constexpr int MaxChatRows = 201;

// The program's thin vertical scroll bar of the chat's lists: 6 px, transparent track, a handle of
// translucent black (darker when hovered), rounded, no arrow buttons.
QString thinScrollBarStyle();

// The user list's page buttons: pages of 20 counted from the online total plus one (so 19 users
// give one page and 20 give two); the previous page is offered off page 1, the next one below
// the count.
int userListPageCount(int totalCount);
bool userListPreviousEnabled(int currentPage);
bool userListNextEnabled(int currentPage, int totalCount);

// Where the user list's menu opens, vertically from a row's top.
int userListMenuOffsetY(int classType, bool localTeacher, int deviceType);


// Which chat views a room gets, by the local role and the class type: every user the panel and
// the tab view, a teacher the user list (two tabs) and, in the open class, the hands-up list
// too (its tab comes and goes later); the six-seat class starts with the tab view hidden.
struct ChatViews
{
    bool userList = false;
    bool handsUpList = false;
    int tabs = 1;
    bool startsHidden = false;
};
ChatViews chatViewsFor(bool isTeacher, int classType);

// The tab view's titles (untranslated, context "ChatMediator") and widths for one, two or three
// tabs; another count reads as one.
struct TabSet
{
    QStringList titles;
    QVector<int> widths;
};
TabSet tabSet(int count);

// A forbid-list entry's time left in whole seconds: its expiry (server time) against the local
// clock moved to the server's by the offset (local minus server, ms). Not positive: expired.
qint64 forbidListRemainingSeconds(quint64 expiryMs, qint64 nowSecs, qint64 offsetMs);
// The own forbid's time left in ms, its end (server time) against the local clock moved to the
// server's; a countdown runs only for more than 0 and less than 20 minutes.
qint64 ownForbidRemainingMs(quint64 endMs, qint64 nowMs, qint64 offsetMs);
bool ownForbidStartsCountdown(qint64 remainingMs);
constexpr qint64 kOwnForbidLimitMs = 1200000;
// A countdown's time as a QTimer interval: negative reads as 0, beyond int's range as its maximum.
int timerInterval(qint64 ms);

} // namespace chatrules
