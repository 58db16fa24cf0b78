// The engine's membership of one channel of the RTC room, over the room's signalling (TCP, one
// JSON object a line): join and rejoin, role changes, leave, pings (the round trip feeds the
// last-mile quality), receive reports, and what the room announces. A broken connection is
// interrupted at once and lost after the grace time; it is tried again every 500 ms and, once
// back, the channel is joined again with the same uid.
//
// Wire form (client to room): {"op":"join","app_id","channel","uid","token","info","role",
// "profile","media_port","rejoin"}, {"op":"role","role"}, {"op":"leave"}, {"op":"ping","t"},
// {"op":"report","rx":[{"uid","expected","received"}]}. Room to client: {"op":"joined","uid",
// "channel","relay_port","members":[uid...]}, {"op":"refused","code","reason"},
// {"op":"user_joined","uid"}, {"op":"user_offline","uid","reason"}, {"op":"role_changed","old",
// "new"}, {"op":"pong","t"}, {"op":"quality","members":[{"uid","tx","rx"}]}, {"op":"left"}.
#pragma once

#include "layerthread.h"
#include "lineconnection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rtclayer {

struct JoinRequest
{
    std::string appId;
    std::string channel;
    std::string token;
    std::string info;
    uint32_t uid = 0;
    int role = 1;
    int profile = 0;
    unsigned short mediaPort = 0;
};

struct MemberQuality
{
    uint32_t uid;
    int tx;
    int rx;
};

struct ReceiveReport
{
    uint32_t uid;
    uint32_t expected;
    uint32_t received;
};

class RoomSession
{
public:
    class Listener
    {
    public:
        virtual void roomJoined(const std::string &channel, uint32_t uid, unsigned short relayPort,
                                const std::vector<uint32_t> &members, bool rejoin) = 0;
        virtual void roomRefused(int code, const std::string &reason) = 0;
        virtual void roomUserJoined(uint32_t uid) = 0;
        virtual void roomUserOffline(uint32_t uid, int reason) = 0;
        virtual void roomRoleChanged(int oldRole, int newRole) = 0;
        virtual void roomQuality(const std::vector<MemberQuality> &members) = 0;
        virtual void roomRoundTrip(int ms) = 0;
        virtual void roomInterrupted() = 0;
        virtual void roomLost() = 0;

    protected:
        ~Listener() = default;
    };

    RoomSession(LayerThread &thread, Listener &listener, std::string host, unsigned short port,
                unsigned int lostAfterMs);
    ~RoomSession();

    void join(const JoinRequest &request);
    void setRole(int role);
    void report(const std::vector<ReceiveReport> &reports);
    // Says goodbye; the room's answer (or a second) ends the connection.
    void leave();
    // Runs the engine's loop until a leave under way has ended, for at most timeoutMs.
    void finishLeaving(unsigned int timeoutMs);

    bool active() const { return m_state != State::Idle; }
    bool joined() const { return m_state == State::Joined; }
    uint32_t uid() const { return m_uid; }

private:
    enum class State { Idle, Connecting, Joined, Reconnecting };

    void open();
    void onConnected();
    void onLine(const std::string &line);
    void onClosed(const std::string &reason);
    void sendJoin();
    void stopTimers();
    void endLeaving();
    void endLeavingIn(unsigned int ms);
    bool ping();

    LayerThread &m_thread;
    Listener &m_listener;
    std::string m_host;
    unsigned short m_port;
    unsigned int m_lostAfterMs;

    State m_state = State::Idle;
    JoinRequest m_request;
    uint32_t m_uid = 0;
    bool m_everJoined = false;
    unsigned int m_generation = 0;   // of the connection that is the session's
    bool m_lostTold = false;
    int64_t m_lastPongUs = 0;
    std::unique_ptr<LineConnection> m_connection;
    std::unique_ptr<LineConnection> m_leaving;   // a connection saying goodbye
    guint m_retryTimer = 0;
    guint m_lostTimer = 0;
    guint m_pingTimer = 0;
    guint m_leaveTimer = 0;
};

} // namespace rtclayer
