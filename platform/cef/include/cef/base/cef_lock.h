// The wrapper library's lock: a plain mutex with the engine's names.
#pragma once

#include <mutex>

namespace base {

class Lock
{
public:
    void Acquire() { m_mutex.lock(); }
    void Release() { m_mutex.unlock(); }
    bool Try() { return m_mutex.try_lock(); }
    void AssertAcquired() const {}

private:
    std::mutex m_mutex;
};

class AutoLock
{
public:
    explicit AutoLock(Lock &lock) : m_lock(lock) { m_lock.Acquire(); }
    ~AutoLock() { m_lock.Release(); }
    AutoLock(const AutoLock &) = delete;
    AutoLock &operator=(const AutoLock &) = delete;

private:
    Lock &m_lock;
};

} // namespace base
