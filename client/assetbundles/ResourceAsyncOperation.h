#pragma once
// The base of the subsystem's asynchronous handles (requesters, bundle loaders, asset loaders). The manager steps
// each handle once per frame; callers wait until it is done, read it and dispose it. A routine awaits a handle
// directly (`co_await loader;` with a pointer or a reference), which is the whole enumerator protocol: advancing
// answers true while the handle is not done, the current value is always null, reset does nothing.
//
// Lua reaches Update, IsDone, Progress, Dispose and the properties isDone and progress. Main thread only.

#include <cstdint>

namespace AssetBundles {

template <class T>
class HandlePool;

class ResourceAsyncOperation {
public:
    virtual ~ResourceAsyncOperation() = default;
    ResourceAsyncOperation(const ResourceAsyncOperation&) = delete;
    ResourceAsyncOperation& operator=(const ResourceAsyncOperation&) = delete;

    // Enumerator face.
    const void* Current() const { return nullptr; }
    bool MoveNext() const { return !IsDone(); }
    void Reset() {}

    virtual void Dispose() {}
    virtual void Update() = 0;
    virtual bool IsDone() const = 0;
    virtual float Progress() const = 0;

    bool isDone() const { return IsDone(); }
    float progress() const { return Progress(); }

    // Native only: counts the uses of this object; returning it to its pool starts a new one. Holders that may outlive a use
    // (the manager's lists, a running download routine) keep the value they saw and ignore the object once it
    // changed, so a handle disposed early never reports on its next use.
    std::uint32_t Generation() const { return m_generation; }
    // Native only: resting in its pool.
    bool IsPooled() const { return m_pooled; }

protected:
    ResourceAsyncOperation() = default;
    // Starts a new use without a trip through the pool (a requester initialised again).
    void BeginUse() { ++m_generation; }

private:
    template <class T>
    friend class HandlePool;
    std::uint32_t m_generation = 0;
    bool m_pooled = false;
};

// A handle together with the use it was seen in.
template <class T>
struct HandleUse {
    T* handle = nullptr;
    std::uint32_t generation = 0;

    HandleUse() = default;
    explicit HandleUse(T* h) : handle(h), generation(h ? h->Generation() : 0) {}
    bool IsCurrent() const { return handle && handle->Generation() == generation && !handle->IsPooled(); }
    bool operator==(const HandleUse&) const = default;
};

}  // namespace AssetBundles
