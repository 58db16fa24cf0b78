// The process-wide user context.
#include <mirrow/mirrow.h>

#include <QMutexLocker>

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

void Mirrow::setGroups(const QStringList &groups)
{
    m_pJoinRoomInfo->groups = groups;
    QMutexLocker locker(&m_groupsLock);
    m_groups = groups;
}

QStringList Mirrow::groups() const
{
    QMutexLocker locker(&m_groupsLock);
    return m_groups;
}
