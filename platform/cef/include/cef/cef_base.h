// Reference counting of the browser-engine objects: the counted base, the smart pointer and a helper count.
#pragma once

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

#include <cef/cef_export.h>

// Every engine object is shared by counting; the Release that brings the count to 0 deletes it.
class CefBaseRefCounted
{
public:
    // Const, like the other counting methods, so that an object reached through a pointer to const
    // can be shared too.
    virtual void AddRef() const = 0;
    // True means that the object is gone and the pointer must not be used again.
    virtual bool Release() const = 0;
    virtual bool HasOneRef() const = 0;
    virtual bool HasAtLeastOneRef() const = 0;

protected:
    // Protected, so that outside code cannot delete through a pointer to this base and bypass the
    // count.
    virtual ~CefBaseRefCounted() = default;
};

// Strong reference: adds a count on taking a pointer, releases it when dropped.
template <class T>
class CefRefPtr
{
public:
    CefRefPtr() = default;
    CefRefPtr(std::nullptr_t) {}
    // A new object starts with count 0 and its first CefRefPtr makes it 1. The conversion is
    // implicit, so passing a new raw pointer to a function that takes a CefRefPtr works, but the
    // object dies with that pointer unless someone else keeps a reference.
    CefRefPtr(T *p) : m_ptr(p)
    {
        if (m_ptr)
            m_ptr->AddRef();
    }
    CefRefPtr(const CefRefPtr &other) : CefRefPtr(other.m_ptr) {}
    // Takes part only where U* converts to T*, for example from a derived class to its base.
    template <class U, class = std::enable_if_t<std::is_convertible<U *, T *>::value>>
    CefRefPtr(const CefRefPtr<U> &other) : CefRefPtr(other.get())
    {
    }
    // Takes over the count the other pointer held, so the count itself does not change.
    CefRefPtr(CefRefPtr &&other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    ~CefRefPtr()
    {
        if (m_ptr)
            m_ptr->Release();
    }

    CefRefPtr &operator=(T *p)
    {
        // The new object is counted before the temporary releases the old one. Assigning the
        // pointer already held thus goes from 1 to 2 and back to 1, never through 0.
        CefRefPtr(p).swap(*this);
        return *this;
    }
    CefRefPtr &operator=(const CefRefPtr &other)
    {
        CefRefPtr(other).swap(*this);
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible<U *, T *>::value>>
    CefRefPtr &operator=(const CefRefPtr<U> &other)
    {
        CefRefPtr(other.get()).swap(*this);
        return *this;
    }
    CefRefPtr &operator=(CefRefPtr &&other) noexcept
    {
        CefRefPtr(std::move(other)).swap(*this);
        return *this;
    }
    CefRefPtr &operator=(std::nullptr_t)
    {
        CefRefPtr().swap(*this);
        return *this;
    }

    T *get() const { return m_ptr; }
    T *operator->() const { return m_ptr; }
    T &operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    void swap(CefRefPtr &other) noexcept { std::swap(m_ptr, other.m_ptr); }

private:
    T *m_ptr = nullptr;
};

template <class T, class U>
bool operator==(const CefRefPtr<T> &a, const CefRefPtr<U> &b) { return a.get() == b.get(); }
template <class T, class U>
bool operator!=(const CefRefPtr<T> &a, const CefRefPtr<U> &b) { return a.get() != b.get(); }
template <class T>
bool operator==(const CefRefPtr<T> &a, std::nullptr_t) { return !a; }
template <class T>
bool operator!=(const CefRefPtr<T> &a, std::nullptr_t) { return static_cast<bool>(a); }

// A plain pointer that holds no count: it does not keep the object alive.
template <class T>
using CefRawPtr = T *;

// Atomic count for classes that use IMPLEMENT_REFCOUNTING.
class CefRefCount
{
public:
    // Relaxed order is enough, since adding a reference publishes no data to other threads.
    void AddRef() const { m_count.fetch_add(1, std::memory_order_relaxed); }
    // fetch_sub returns the value before the subtraction, so 1 means this was the last reference.
    // The acquire and release order makes the other threads' earlier writes visible before the
    // object is deleted.
    bool Release() const { return m_count.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    bool HasOneRef() const { return m_count.load(std::memory_order_acquire) == 1; }
    bool HasAtLeastOneRef() const { return m_count.load(std::memory_order_acquire) > 0; }

private:
    mutable std::atomic<int> m_count{0};
};

// Overrides the counting methods once for the whole class, so a class that implements several
// handlers still has one count. The delete stands inside the class, so its destructor may be
// private. The macro ends in a private section: members written after it are private, and the user
// supplies the last semicolon.
#define IMPLEMENT_REFCOUNTING(ClassName)                                   \
public:                                                                    \
    void AddRef() const override { m_refCount.AddRef(); }                  \
    bool Release() const override                                          \
    {                                                                      \
        if (m_refCount.Release()) {                                        \
            delete static_cast<const ClassName *>(this);                   \
            return true;                                                   \
        }                                                                  \
        return false;                                                      \
    }                                                                      \
    bool HasOneRef() const override { return m_refCount.HasOneRef(); }     \
    bool HasAtLeastOneRef() const override { return m_refCount.HasAtLeastOneRef(); } \
                                                                           \
private:                                                                   \
    CefRefCount m_refCount

#define DISALLOW_COPY_AND_ASSIGN(TypeName) \
    TypeName(const TypeName &) = delete;   \
    TypeName &operator=(const TypeName &) = delete
