// The context of the signed-in user: the current room record and the room's live configuration.
#pragma once

#include <mirrow/mirrow_global.h>

#include <wirelink/joinroominfo.h>
#include <wirelink/liveconfiginfo.h>

class MIRROW_EXPORT Mirrow
{
public:
    // The kind of participant an operation concerns, numbered as JoinRoomInfo::user_type.
    enum ClientType {
        ClientUnknown = 0,
        ClientStudent = 1,
        ClientAssistant = 2,
        ClientTeacher = 3,
    };

    // The one object of the process, created on the first call and never destroyed.
    static Mirrow *getInstance();

    // The current room's record: never null, the same record for the whole process. Read and
    // written in place on the GUI thread.
    JoinRoomInfo *const m_pJoinRoomInfo;
    // The room's live configuration, assigned whole when the live-configuration answer comes.
    LiveConfigInfo m_liveConfigInfo;

private:
    Mirrow();
    ~Mirrow() = delete;
    Mirrow(const Mirrow &) = delete;
    Mirrow &operator=(const Mirrow &) = delete;
};
