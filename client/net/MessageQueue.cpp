/*
 * Passes arrays between threads in batches: producers append under mMutex, and MoveTo takes the
 * whole list at once, so the consumer works through its own vector without holding the lock.
 * Dispose swaps the list out in the same way before recycling.
 */
#include "client/net/MessageQueue.h"

#include "client/core/buffers/StreamBufferPool.h"

namespace Networks {

using CustomDataStruct::ByteArrayPtr;
using CustomDataStruct::StreamBufferPool;

MessageQueue::MessageQueue(int capacity) {
    if (capacity > 0) mMessageList.reserve(static_cast<std::size_t>(capacity));
}

// Within a destructor this virtual call resolves to MessageQueue's own Dispose, so a derived
// override does not run here.
MessageQueue::~MessageQueue() { Dispose(true); }

void MessageQueue::Add(ByteArrayPtr msg) {
    if (!msg) return;
    std::lock_guard lock(mMutex);
    mMessageList.push_back(std::move(msg));
    m_size.store(mMessageList.size(), std::memory_order_release);
}

void MessageQueue::AddAll(std::vector<ByteArrayPtr>& msgs) {
    if (msgs.empty()) return;
    {
        std::lock_guard lock(mMutex);
        for (ByteArrayPtr& msg : msgs)
            if (msg) mMessageList.push_back(std::move(msg));
        // Counted from the list, not from msgs, because nulls were skipped: two arrays and one
        // null raise it by 2.
        m_size.store(mMessageList.size(), std::memory_order_release);
    }
    msgs.clear();
}

void MessageQueue::MoveTo(std::vector<ByteArrayPtr>& dst) {
    // An Add racing with this check may be missed; its array stays queued for the next call.
    if (m_size.load(std::memory_order_acquire) == 0) return;
    std::lock_guard lock(mMutex);
    // Another caller may have drained the list between the check above and the lock.
    if (mMessageList.empty()) return;
    dst.insert(dst.end(), std::make_move_iterator(mMessageList.begin()), std::make_move_iterator(mMessageList.end()));
    mMessageList.clear();
    m_size.store(0, std::memory_order_release);
}

bool MessageQueue::Empty() { return m_size.load(std::memory_order_acquire) == 0; }

void MessageQueue::Dispose() { Dispose(true); }

void MessageQueue::Dispose(bool disposing) {
    std::vector<ByteArrayPtr> queued;
    {
        std::lock_guard lock(mMutex);
        if (disposing) {
            queued.swap(mMessageList);
            // The swap left the list without storage, so the old capacity is reserved again for
            // later Adds.
            mMessageList.reserve(queued.capacity());
            m_size.store(0, std::memory_order_release);
        }
        disposedValue = true;
    }
    // Recycled outside our lock: the pool takes its own, and no code holds two.
    for (const ByteArrayPtr& msg : queued) StreamBufferPool::RecycleBuffer(msg);
}

}  // namespace Networks
