// The process-wide user context.
#include <mirrow/mirrow.h>

Mirrow *Mirrow::getInstance()
{
    // Thread-safe first initialisation; deliberately leaked so that nothing that runs late
    // during exit finds the record gone.
    static Mirrow *const instance = new Mirrow;
    return instance;
}

Mirrow::Mirrow()
    : m_pJoinRoomInfo(new JoinRoomInfo)
{
}
