#include "client/core/utility/MemoryLeakDetecter.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "client/core/utility/CustomDataStructHelper.h"
#include "engine/base/Debug.h"
#include "engine/base/Format.h"

namespace CustomDataStruct {

namespace {

struct DetectorList {
    std::mutex mutex;
    std::vector<std::weak_ptr<MemoryLeakDetecter>> detectors;
};

DetectorList& List() {
    static DetectorList list;
    return list;
}

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

MemoryLeakDetecter::MemoryLeakDetecter() : m_clock(SteadyMs) {}

std::shared_ptr<MemoryLeakDetecter> MemoryLeakDetecter::Add(const std::string& moduleName, int usingLimit,
                                                             int poolLimit, int checkPendingMS) {
    auto detector = std::make_shared<MemoryLeakDetecter>();
    detector->MODULE_NAME = Helper::HandleTypeFullName(moduleName);
    detector->USING_LIMIT = usingLimit;
    detector->POOL_LIMIT = poolLimit;
    detector->CHECK_PENDING_MS = checkPendingMS;
    DetectorList& l = List();
    std::lock_guard lock(l.mutex);
    l.detectors.push_back(detector);
    return detector;
}

void MemoryLeakDetecter::Remove(const std::shared_ptr<MemoryLeakDetecter>& detector) {
    DetectorList& l = List();
    std::lock_guard lock(l.mutex);
    std::erase_if(l.detectors, [&](const std::weak_ptr<MemoryLeakDetecter>& d) { return d.lock() == detector; });
}

void MemoryLeakDetecter::Cleanup() {
    DetectorList& l = List();
    std::lock_guard lock(l.mutex);
    std::erase_if(l.detectors, [](const std::weak_ptr<MemoryLeakDetecter>& d) { return d.expired(); });
    for (const auto& d : l.detectors)
        if (auto detector = d.lock()) detector->Reset();
}

std::size_t MemoryLeakDetecter::RegisteredCount() {
    DetectorList& l = List();
    std::lock_guard lock(l.mutex);
    return l.detectors.size();
}

bool MemoryLeakDetecter::Overdue(Watch& watch, int count, int limit) {
    if (count < limit) {
        watch.running = false;
        return false;
    }
    const std::int64_t now = m_clock();
    if (!watch.running) {
        watch.running = true;
        watch.startMs = now;
        return false;
    }
    if (now - watch.startMs < CHECK_PENDING_MS) return false;
    watch.startMs = now;
    return true;
}

void MemoryLeakDetecter::DetectMemoryLeaks() {
    if (Overdue(m_usingWatch, m_inUsingCount, USING_LIMIT))
        engine::Debug::LogError(engine::Format("[{0}]inUsingCount = <{1}>, USING_LIMIT = <{2}>", MODULE_NAME,
                                               m_inUsingCount, USING_LIMIT));
    if (!m_poolReported && Overdue(m_poolWatch, m_poolCount, POOL_LIMIT)) {
        m_poolReported = true;
        engine::Debug::LogError(
            engine::Format("[{0}]poolCount = <{1}>, POOL_LIMIT = <{2}>", MODULE_NAME, m_poolCount, POOL_LIMIT));
    }
}

std::string MemoryLeakDetecter::ToLogString() const {
    return engine::Format("poolCount = <{0}>, inUsingCount = <{1}> <<===[{2}]", m_poolCount, m_inUsingCount,
                          MODULE_NAME);
}

void MemoryLeakDetecter::Reset() {
    m_inUsingCount = 0;
    m_poolCount = 0;
    m_usingWatch = Watch{};
    m_poolWatch = Watch{};
}

}  // namespace CustomDataStruct
