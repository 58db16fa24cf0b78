// The engine's membership of a channel of the RTC room.
#include "roomsession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rtclayer {

namespace {
// Keeps one channel membership alive over a line-based JSON connection, reconnecting when it
// breaks. join() stores the request and calls open(); onConnected sends the join message, and
// onLine turns the room's answers into listener calls. onClosed schedules another open() until the
// state is Idle. Timers handle retries, pings, the grace time before roomLost and the goodbye.
// leave() moves the connection aside to m_leaving, where it no longer affects the state.
constexpr unsigned int kRetryMs = 500;
constexpr unsigned int kPingMs = 1000;
constexpr int64_t kSilentUs = 3000 * 1000;   // no pong this long: the connection is broken

std::string textOf(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// JSON numbers are doubles, which hold every 32-bit uid exactly. A missing, non-numeric or
// out-of-range value becomes 0.
uint32_t uidOf(const QJsonValue &value)
{
    const double number = value.toDouble(-1);
    return number >= 0 && number <= 4294967295.0 ? static_cast<uint32_t>(number) : 0;
}
} // namespace

RoomSession::RoomSession(LayerThread &thread, Listener &listener, std::string host, unsigned short port,
                         unsigned int lostAfterMs)
    : m_thread(thread)
    , m_listener(listener)
    , m_host(std::move(host))
    , m_port(port)
    , m_lostAfterMs(lostAfterMs)
{
}

RoomSession::~RoomSession()
{
    // The timer callbacks capture this, so none may outlive the session.
    stopTimers();
    endLeaving();
}

void RoomSession::stopTimers()
{
    m_thread.cancel(m_retryTimer);
    m_thread.cancel(m_lostTimer);
    m_thread.cancel(m_pingTimer);
}

void RoomSession::join(const JoinRequest &request)
{
    m_request = request;
    m_uid = request.uid;
    m_everJoined = false;
    m_lostTold = false;
    m_state = State::Connecting;
    // A join that gets nowhere within the grace time is lost too (and keeps trying).
    m_lostTimer = m_thread.addTimer(m_lostAfterMs, [this] {
        // Returning false ends the timer, so its id is cleared first; a later cancel or check must
        // not see a stale one.
        m_lostTimer = 0;
        if (m_state == State::Connecting || m_state == State::Reconnecting) {
            m_lostTold = true;
            m_listener.roomLost();
        }
        return false;
    });
    open();
}

void RoomSession::open()
{
    // A connection that is no longer the session's (one saying goodbye) only waits for its end.
    const unsigned int generation = ++m_generation;
    // Each handler carries the generation it was made with. If open() made 1 and leave() moved on
    // to 2, a line from connection 1 is ignored, and its closing just ends the goodbye.
    m_connection = std::make_unique<LineConnection>(
        m_thread.context(),
        LineConnection::Handlers{[this, generation] {
                                     if (generation == m_generation)
                                         onConnected();
                                 },
                                 [this, generation](const std::string &line) {
                                     if (generation == m_generation)
                                         onLine(line);
                                 },
                                 [this, generation](const std::string &reason) {
                                     if (generation == m_generation)
                                         onClosed(reason);
                                     else
                                         endLeavingIn(0);
                                 }});
    m_connection->open(m_host, m_port);
}

void RoomSession::onConnected()
{
    // The silence count starts at connecting; an old pong time would make the first ping give up
    // at once.
    m_lastPongUs = g_get_monotonic_time();
    sendJoin();
    if (!m_pingTimer)
        m_pingTimer = m_thread.addTimer(kPingMs, [this] { return ping(); });
}

// m_uid holds the uid from the last "joined", so a rejoin asks for the same one again. The role is
// likewise the latest stored.
void RoomSession::sendJoin()
{
    QJsonObject join{{"op", "join"},
                     {"app_id", QString::fromStdString(m_request.appId)},
                     {"channel", QString::fromStdString(m_request.channel)},
                     {"uid", static_cast<double>(m_uid)},
                     {"token", QString::fromStdString(m_request.token)},
                     {"info", QString::fromStdString(m_request.info)},
                     {"role", m_request.role},
                     {"profile", m_request.profile},
                     {"media_port", m_request.mediaPort},
                     {"rejoin", m_everJoined}};
    m_connection->send(textOf(join));
}

bool RoomSession::ping()
{
    if (!m_connection || !m_connection->isOpen()) {
        m_pingTimer = 0;
        return false;
    }
    const int64_t now = g_get_monotonic_time();
    // Checked once per ping: with the last pong at 0 s, a tick at exactly 3 s still passes and one
    // at 4 s gives up.
    if (now - m_lastPongUs > kSilentUs) {
        m_pingTimer = 0;
        m_connection->close();
        // Called directly to start the retry; the check of m_retryTimer there keeps a second call
        // from adding another.
        onClosed("the room does not answer");
        return false;
    }
    m_connection->send(textOf({{"op", "ping"}, {"t", static_cast<double>(now)}}));
    return true;
}

void RoomSession::onLine(const std::string &line)
{
    // A line that is not a JSON object gives an empty op, matches no branch and is ignored.
    const QJsonObject message = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
    const QString op = message.value("op").toString();
    if (op == "pong") {
        m_lastPongUs = g_get_monotonic_time();
        const double sent = message.value("t").toDouble();
        // The room echoes our own clock in microseconds, so no clocks are compared: sent 5000000,
        // back at 5042000, gives 42 ms.
        if (sent > 0)
            m_listener.roomRoundTrip(static_cast<int>((m_lastPongUs - static_cast<int64_t>(sent)) / 1000));
    } else if (op == "joined") {
        // Read before m_everJoined is set, or the first join would be reported as a rejoin.
        const bool rejoin = m_everJoined;
        m_uid = uidOf(message.value("uid"));
        m_everJoined = true;
        m_state = State::Joined;
        m_lostTold = false;
        m_thread.cancel(m_retryTimer);
        m_thread.cancel(m_lostTimer);
        std::vector<uint32_t> members;
        for (const QJsonValue &member : message.value("members").toArray())
            members.push_back(uidOf(member));
        m_listener.roomJoined(message.value("channel").toString().toStdString(), m_uid,
                              static_cast<unsigned short>(message.value("relay_port").toInt()), members, rejoin);
    } else if (op == "refused") {
        stopTimers();
        m_connection->close();
        // Idle makes a later onClosed return early, so a refusal is not retried.
        m_state = State::Idle;
        m_listener.roomRefused(message.value("code").toInt(1), message.value("reason").toString().toStdString());
    } else if (op == "user_joined") {
        m_listener.roomUserJoined(uidOf(message.value("uid")));
    } else if (op == "user_offline") {
        m_listener.roomUserOffline(uidOf(message.value("uid")), message.value("reason").toInt());
    } else if (op == "role_changed") {
        // Stored so that a rejoin asks for the role the room last confirmed; without "new" the
        // current role stays.
        m_request.role = message.value("new").toInt(m_request.role);
        m_listener.roomRoleChanged(message.value("old").toInt(), m_request.role);
    } else if (op == "quality") {
        std::vector<MemberQuality> members;
        for (const QJsonValue &value : message.value("members").toArray()) {
            const QJsonObject member = value.toObject();
            members.push_back({uidOf(member.value("uid")), member.value("tx").toInt(), member.value("rx").toInt()});
        }
        m_listener.roomQuality(members);
    }
}

void RoomSession::onClosed(const std::string &)
{
    m_thread.cancel(m_pingTimer);
    if (m_state == State::Idle)
        return;
    if (m_state == State::Joined) {
        m_state = State::Reconnecting;
        m_listener.roomInterrupted();
        // Entered when a joined session breaks, not on failed retries, so the grace time runs from
        // the break and is not extended by them.
        if (!m_lostTimer && !m_lostTold) {
            m_lostTimer = m_thread.addTimer(m_lostAfterMs, [this] {
                m_lostTimer = 0;
                if (m_state == State::Reconnecting) {
                    m_lostTold = true;
                    m_listener.roomLost();
                }
                return false;
            });
        }
    }
    // One retry waits at a time. Its state check when it fires covers a session that went Idle
    // meanwhile.
    if (!m_retryTimer) {
        m_retryTimer = m_thread.addTimer(kRetryMs, [this] {
            m_retryTimer = 0;
            if (m_state == State::Connecting || m_state == State::Reconnecting)
                open();
            return false;
        });
    }
}

void RoomSession::setRole(int role)
{
    // Stored even when not joined, so the next join message carries it.
    m_request.role = role;
    if (m_state == State::Joined && m_connection)
        m_connection->send(textOf({{"op", "role"}, {"role", role}}));
}

void RoomSession::report(const std::vector<ReceiveReport> &reports)
{
    // Reports are dropped, not queued, while the session is not joined.
    if (m_state != State::Joined || !m_connection)
        return;
    QJsonArray rx;
    for (const ReceiveReport &r : reports)
        rx.append(QJsonObject{{"uid", static_cast<double>(r.uid)},
                              {"expected", static_cast<double>(r.expected)},
                              {"received", static_cast<double>(r.received)}});
    m_connection->send(textOf({{"op", "report"}, {"rx", rx}}));
}

void RoomSession::leave()
{
    stopTimers();
    const bool connected = m_connection && m_connection->isOpen();
    // Idle is set on both paths, so neither a closing connection nor a timer reopens the session.
    m_state = State::Idle;
    if (!connected) {
        m_connection.reset();
        return;
    }
    // There is one slot for a goodbye, so an earlier one still waiting is cut off here.
    endLeaving();
    // The connection stays until the room has taken the goodbye, so the others hear "quit".
    ++m_generation;
    m_leaving = std::move(m_connection);
    m_leaving->send(textOf({{"op", "leave"}}));
    // The limit if the room does not close its end; if it does, the stale handler shortens the
    // wait to 0.
    endLeavingIn(1000);
}

void RoomSession::endLeavingIn(unsigned int ms)
{
    // Also for the connection's own callback, which cannot end it: a timer the session cancels
    // when it goes.
    m_thread.cancel(m_leaveTimer);
    // Even 0 ms goes through the loop, so the connection is destroyed after its own callback has
    // returned.
    m_leaveTimer = m_thread.addTimer(ms, [this] {
        m_leaveTimer = 0;
        endLeaving();
        return false;
    });
}

void RoomSession::endLeaving()
{
    m_thread.cancel(m_leaveTimer);
    m_leaving.reset();
}

void RoomSession::finishLeaving(unsigned int timeoutMs)
{
    const int64_t deadline = g_get_monotonic_time() + int64_t(timeoutMs) * 1000;
    // Runs the context by hand so that the goodbye can go out while the caller waits. m_leaving is
    // tested on each pass because an iteration may run the leave timer and clear it.
    while (m_leaving && m_leaving->isOpen() && g_get_monotonic_time() < deadline)
    {
        // Does not block, and sleeps 2 ms when idle, so the deadline is still noticed if nothing
        // happens.
        if (!g_main_context_iteration(m_thread.context(), FALSE))
            g_usleep(2000);
    }
    endLeaving();
}

} // namespace rtclayer
