/*
 * Turns roles, ids, times and sizes into the chat's decisions, each computed from the arguments
 * alone. Callers such as ChatProxy fetch the live state, pass it in and act on the returned value,
 * so a rule can be changed or tested without a running class. Nothing is remembered between calls;
 * the one static object is a compiled pattern. Times are compared on the server's clock, and
 * values from outside are clamped before they are narrowed or subtracted.
 */
#include "chatrules.h"

#include <cmath>
#include <limits>

#include <QCoreApplication>
#include <QUrl>

#include <msg_type.pb.h>

#include <QRegularExpression>

namespace chatrules {

namespace {

// These numbers are written into the records' user_type and compared with the types of message
// rows, so they cannot be renumbered here alone.
constexpr int kStudent = 1;
constexpr int kAssistant = 2;
constexpr int kTeacher = 3;

} // namespace

kodec::MsgType chatRequestType(bool isStudent)
{
    return isStudent ? kodec::STUDENT_CHAT_REQ : kodec::CHAT_REQ;
}

quint32 ownUserType(bool isAssistant, bool isTeacher)
{
    // Asked first: a user for whom both flags are set counts as an assistant.
    if (isAssistant)
        return kAssistant;
    return isTeacher ? kTeacher : kStudent;
}

quint32 forbidAnswerOperation(const QSet<QString> &forbidden, const QString &userId)
{
    return forbidden.contains(userId) ? 0 : 1;
}

bool namesOwnUser(const QString &namedUserId, const QString &ownUserId)
{
    // Without the check for an empty own id, a broadcast naming nobody would match a user whose id
    // is not known yet, as two empty strings are equal.
    return !ownUserId.isEmpty() && namedUserId == ownUserId;
}

// For named "u1" and own id "u1" all four grant steps come back; for own id "u2" only the first
// two. With an empty name the role decides: a student gets four steps, the staff two. The role
// plays no part when somebody is named.
QVector<GrantStep> privilegedUserSteps(const QString &namedUserId, const QString &ownUserId, bool isStudent)
{
    if (!namedUserId.isEmpty()) {
        QVector<GrantStep> steps{GrantStep::KeepGrantUser, GrantStep::AddGrantUserToList};
        if (namesOwnUser(namedUserId, ownUserId))
            steps << GrantStep::ReshowToolbar << GrantStep::GrantPrivilege;
        return steps;
    }
    // The broadcast comes first because it names the holder whom the next step removes.
    QVector<GrantStep> steps{GrantStep::RevokeGrantBroadcast, GrantStep::RemoveGrantUser};
    if (isStudent)
        steps << GrantStep::DeleteToolbar << GrantStep::RevokePrivilege;
    return steps;
}

LimitedText limitAtCursor(const QString &text, int cursor, int maxLength)
{
    // The cursor is forced into the text, so the positions computed from it below stay within
    // bounds.
    LimitedText out{text, qBound(0, cursor, int(text.size())), false};
    const int excess = text.size() - qMax(0, maxLength);
    if (excess <= 0)
        return out;
    int end = out.cursor;
    // With "abcdef", cursor 4 and a limit of 4, the excess is 2: units 2 and 3 go, "abef" stays
    // and the cursor lands at 2. With cursor 1 the start would be -1, so the last two go instead,
    // leaving "abcd" and cursor 4.
    int start = end - excess;
    if (start < 0) {
        end = text.size();
        start = end - excess;
    }
    // Widening the cut by a unit at either end can leave the text shorter than the limit, but
    // never longer.
    if (start > 0 && text.at(start - 1).isHighSurrogate() && text.at(start).isLowSurrogate())
        --start;
    if (end < text.size() && end > 0 && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        ++end;
    out.text = text.left(start) + text.mid(end);
    out.cursor = start;
    out.changed = true;
    return out;
}

EntryNotice entryNotice(bool roomForbidden, bool chatForbidden, bool isTeacher)
{
    if (isTeacher)
        return EntryNotice::None;
    if (roomForbidden)
        return EntryNotice::RoomForbidden;
    return chatForbidden ? EntryNotice::ChatForbidden : EntryNotice::None;
}

bool isEmoticon(const QString &content)
{
    // Taken as it stands: a class of "[" and the digits, then the closing "]".
    static const QRegularExpression emoticon(QStringLiteral("^[[0-9]*]$"));
    return emoticon.match(content).hasMatch();
}

// Removes the brackets wherever they stand and keeps all other characters, so isEmoticon should
// have accepted the content first.
QString emoticonPath(const QString &content)
{
    QString digits = content;
    digits.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return QStringLiteral(":/res/emotions/") + digits + QStringLiteral(".gif");
}

QRect textBubbleGeometry(const QSize &measured, bool own)
{
    // An own text measured 30 by 17 is taken as 50 wide: the bubble starts at 164, is 70 wide and
    // 47 high, and so ends at 234. Growing to the left keeps own bubbles aligned on the right.
    const int w = qMax(measured.width(), 50);
    const int h = measured.height();
    return QRect(own ? 214 - w : 23, 15, w + 20, h + 30);
}

QRect emoticonBubbleGeometry()
{
    return QRect(0, 15, 50, 37);
}

QString nameStyleSheet(bool own, int userType)
{
    return !own && userType == kAssistant ? QStringLiteral("color:#63b8ff;") : QStringLiteral("color:#9099a2;");
}

bool avatarClickOpensMenu(int localUserType, int rowUserType)
{
    const bool staff = localUserType == kTeacher || localUserType == kAssistant;
    // A row type other than 2 and 3 counts as a student's.
    return staff && rowUserType != kTeacher && rowUserType != kAssistant;
}

bool isOpenableNoticeLink(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    // Text without a scheme parses as relative and is refused here; a mailto address is absolute
    // but has no host.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Negative values move the menu up. The role and the device type matter only in class type 1.
int userMenuOffsetY(int classType, bool localTeacher, int deviceType)
{
    switch (classType) {
    case 1:
        if (!localTeacher)
            return -21;
        return deviceType == 0 ? -68 : -47;
    case 2:
        return -47;
    default:
        return -21;
    }
}

QString thinScrollBarStyle()
{
    return QStringLiteral(
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 0px; }"
        "QScrollBar::handle:vertical { width: 8px; background: rgba(0, 0, 0, 25%); border-radius: 4px; min-height: 20px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(0, 0, 0, 50%); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { width: 0px; height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: rgba(0, 0, 0, 10%); border-radius: 4px; }");
}

int userListPageCount(int totalCount)
{
    // The total comes from the online count; plus one, read unsigned, as the list always counted.
    return int(std::ceil(double(quint32(totalCount + 1)) / 20.0));
}

bool userListPreviousEnabled(int currentPage)
{
    return currentPage != 1;
}

bool userListNextEnabled(int currentPage, int totalCount)
{
    // With 45 users online the count is 46 / 20, rounded up to 3: next is offered on page 2 and
    // not on page 3.
    return currentPage < userListPageCount(totalCount);
}

int userListMenuOffsetY(int classType, bool localTeacher, int deviceType)
{
    if (!localTeacher || classType == 3)
        return -18;
    return deviceType == 0 ? -64 : -42;
}

ChatViews chatViewsFor(bool isTeacher, int classType)
{
    ChatViews views;
    views.userList = isTeacher;
    // The hands-up list does not raise the tab count below, which stays at 2 until its tab is
    // added.
    views.handsUpList = isTeacher && classType == 3;
    views.tabs = isTeacher ? 2 : 1;
    views.startsHidden = classType == 2;
    return views;
}

TabSet tabSet(int count)
{
    // QT_TRANSLATE_NOOP only marks the titles for the translation tools; the caller translates
    // them. Titles and widths belong together by index.
    switch (count) {
    case 2:
        return {{QStringLiteral(QT_TRANSLATE_NOOP("ChatMediator", "Chat")),
                 QStringLiteral(QT_TRANSLATE_NOOP("ChatMediator", "Students(0)"))},
                {136, 136}};
    case 3:
        return {{QStringLiteral(QT_TRANSLATE_NOOP("ChatMediator", "Chat")),
                 QStringLiteral(QT_TRANSLATE_NOOP("ChatMediator", "Students(0)")),
                 QStringLiteral(QT_TRANSLATE_NOOP("ChatMediator", "raise hand"))},
                {77, 130, 78}};
    default:
        return {{QStringLiteral(QT_TRANSLATE_NOOP("ChatMediator", "Chat"))}, {150}};
    }
}

qint64 forbidListRemainingSeconds(quint64 expiryMs, qint64 nowSecs, qint64 offsetMs)
{
    // An expiry beyond qint64 is no real time; it reads as the largest.
    const qint64 expirySecs = qint64(qMin<quint64>(expiryMs, quint64(std::numeric_limits<qint64>::max())) / 1000);
    // An expiry of 100000 ms, a local clock at 95 s and an offset of 5000 ms give 100 - (95 - 5) =
    // 10 seconds.
    return expirySecs - (nowSecs - offsetMs / 1000);
}

qint64 ownForbidRemainingMs(quint64 endMs, qint64 nowMs, qint64 offsetMs)
{
    const qint64 end = qint64(qMin<quint64>(endMs, quint64(std::numeric_limits<qint64>::max())));
    // The same shift as for the list, but kept in milliseconds: end 100000, now 95000 and offset
    // 5000 leave 10000.
    return end - (nowMs - offsetMs);
}

bool ownForbidStartsCountdown(qint64 remainingMs)
{
    return remainingMs > 0 && remainingMs < kOwnForbidLimitMs;
}

int timerInterval(qint64 ms)
{
    // Clamped before the cast: 3000000000 ms would not fit an int and becomes 2147483647.
    return int(qBound<qint64>(0, ms, std::numeric_limits<int>::max()));
}

} // namespace chatrules
