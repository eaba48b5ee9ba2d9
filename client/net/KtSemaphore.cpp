/*
 * Blocks threads until enough signals are available, with the count and the wake-up bookkeeping
 * guarded by one mutex.
 */
#include "client/net/KtSemaphore.h"

#include <climits>
#include <stdexcept>

namespace Networks {

void KtSemaphore::WaitResource(int count) {
    if (count < 0) throw std::invalid_argument("KtSemaphore count must not be negative");
    if (count == 0) return;
    std::unique_lock lock(mResourceObj);
    // Another waiter may have taken the signals first, or the wake-up may be spurious.
    while (mResource < count) {
        ++m_sleeping;
        m_wake.wait(lock);
        --m_sleeping;
        if (m_wakesPending > 0) --m_wakesPending;
    }
    mResource -= count;
}

void KtSemaphore::ProduceResrouce(int count) {
    if (count < 0) throw std::invalid_argument("KtSemaphore count must not be negative");
    if (count == 0) return;
    std::lock_guard lock(mResourceObj);
    // Subtracting keeps the test itself from overflowing.
    if (mResource > INT_MAX - count) throw std::overflow_error("KtSemaphore count overflow");
    mResource += count;
    // With two sleepers both already woken, 2 > 2 is false and no second notify is sent.
    if (m_sleeping > m_wakesPending) {
        m_wakesPending = m_sleeping;
        m_wake.notify_all();
    }
}

int KtSemaphore::Available() const {
    std::lock_guard lock(mResourceObj);
    return mResource;
}

}  // namespace Networks
