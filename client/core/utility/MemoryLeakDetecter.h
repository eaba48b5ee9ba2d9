#pragma once
// A watchdog over one pool's counts: DetectMemoryLeaks logs an engine-console error when the in-use count has
// stayed at or above USING_LIMIT for CHECK_PENDING_MS milliseconds (again after each further such period), and,
// once for the detector's life, when the pooled count has done the same against POOL_LIMIT. Detectors register
// in a shared list (Add, Remove); Cleanup resets every registered one and forgets those that are gone.
// The list is locked; a detector is single-threaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace CustomDataStruct {

class MemoryLeakDetecter {
public:
    // Milliseconds on a monotonic clock; replaceable so that tests step time themselves.
    using Clock = std::function<std::int64_t()>;

    int USING_LIMIT = 1000;
    int POOL_LIMIT = 1000;
    int CHECK_PENDING_MS = 1000;
    // The module's type name, cleaned by Helper::HandleTypeFullName.
    std::string MODULE_NAME;

    MemoryLeakDetecter();

    static std::shared_ptr<MemoryLeakDetecter> Add(const std::string& moduleName, int usingLimit = 1000,
                                                   int poolLimit = 1000, int checkPendingMS = 1000);
    static void Remove(const std::shared_ptr<MemoryLeakDetecter>& detector);
    static void Cleanup();
    static std::size_t RegisteredCount();

    int InUsingCount() const { return m_inUsingCount; }
    int PoolCount() const { return m_poolCount; }
    void SetInUsingCount(int count) { m_inUsingCount = count; }
    void SetPoolCount(int count) { m_poolCount = count; }
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    void DetectMemoryLeaks();
    std::string ToLogString() const;
    // Counts and both watches back to zero.
    void Reset();

private:
    // Started when its count first reaches the limit, stopped when the count falls below it.
    struct Watch {
        bool running = false;
        std::int64_t startMs = 0;
    };
    // True once the count has stayed at or above the limit for the pending time; restarts the watch then.
    bool Overdue(Watch& watch, int count, int limit);

    int m_inUsingCount = 0;
    int m_poolCount = 0;
    Watch m_usingWatch;
    Watch m_poolWatch;
    bool m_poolReported = false;
    Clock m_clock;
};

}  // namespace CustomDataStruct
