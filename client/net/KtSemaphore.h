#pragma once
// A counting signal: producers add signals, waiters block until enough are there and take them. Testing the
// count and going to sleep happen under one lock, so no signal is ever lost.

#include <condition_variable>
#include <mutex>

namespace Networks {

class KtSemaphore {
public:
    KtSemaphore() = default;
    KtSemaphore(const KtSemaphore&) = delete;
    KtSemaphore& operator=(const KtSemaphore&) = delete;

    // A negative count throws std::invalid_argument; 0 returns at once.
    void WaitResource(int count = 1);
    // A negative count throws std::invalid_argument; 0 does nothing.
    void ProduceResrouce(int count = 1);

    // Signals available now.
    int Available() const;

private:
    int mResource = 0;
    mutable std::mutex mResourceObj;
    std::condition_variable m_wake;
    // Waiters asleep, and how many of them were woken but have not run yet: a producer skips the wake-up call
    // when every sleeper is already on its way (the send thread gets a burst of signals per frame batch).
    int m_sleeping = 0;
    int m_wakesPending = 0;
};

}  // namespace Networks
