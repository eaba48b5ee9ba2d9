#pragma once
// Object pools: one pool per type, reached through ObjPool<T>::Get and Release. Every pool registers itself in
// ObjPoolBase's list when first used; ObjPoolBase::Cleanup (run after each scene load) disposes and unlists the
// pools, and ObjPool<T>'s Dispose keeps its pooled objects. Objects are shared: the pool hands out and takes back
// std::shared_ptr<T>. Thread-safe.

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace CustomDataStruct {

class ObjPoolBase {
public:
    ObjPoolBase() = default;
    virtual ~ObjPoolBase() = default;
    ObjPoolBase(const ObjPoolBase&) = delete;
    ObjPoolBase& operator=(const ObjPoolBase&) = delete;

    virtual void Dispose() = 0;

    static void AddInstance(ObjPoolBase* pool);
    // Disposes every listed pool, then empties the list.
    static void Cleanup();
    // Pools currently listed (for tools and tests).
    static std::size_t InstanceCount();

protected:
    // A pool going away at exit takes itself off the list.
    static void RemoveInstance(ObjPoolBase* pool);
};

template <class T>
class ObjPool final : public ObjPoolBase {
public:
    // Objects released beyond this are dropped.
    static constexpr std::size_t MaxPooled = 1000;

    // The oldest pooled object, or a new T when none is pooled.
    static std::shared_ptr<T> Get() {
        ObjPool& pool = Instance();
        {
            std::lock_guard lock(pool.m_mutex);
            if (!pool.m_pool.empty()) {
                std::shared_ptr<T> obj = std::move(pool.m_pool.front());
                pool.m_pool.pop_front();
                return obj;
            }
        }
        return std::make_shared<T>();
    }

    // Pools obj while fewer than MaxPooled are held; null is ignored.
    static void Release(std::shared_ptr<T> obj) {
        if (!obj) return;
        ObjPool& pool = Instance();
        std::lock_guard lock(pool.m_mutex);
        if (pool.m_pool.size() < MaxPooled) pool.m_pool.push_back(std::move(obj));
    }

    static std::size_t PooledCount() {
        ObjPool& pool = Instance();
        std::lock_guard lock(pool.m_mutex);
        return pool.m_pool.size();
    }

    // Keeps the pooled objects: a scene load does not cost the pool its contents.
    void Dispose() override {}

    ~ObjPool() override { RemoveInstance(this); }

private:
    ObjPool() { AddInstance(this); }

    static ObjPool& Instance() {
        // Made on first use; its constructor lists it under the list's lock.
        static ObjPool pool;
        return pool;
    }

    std::mutex m_mutex;
    std::deque<std::shared_ptr<T>> m_pool;
};

}  // namespace CustomDataStruct
