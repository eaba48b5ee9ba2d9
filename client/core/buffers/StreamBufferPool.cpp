#include "client/core/buffers/StreamBufferPool.h"

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace CustomDataStruct {
namespace {

// Each size's items are taken from the back, most recently recycled first: that one is still warm in the cache,
// and a vector neither allocates nor frees as items come and go.
template <class Item>
struct Pool {
    std::mutex lock;
    std::unordered_map<int, std::vector<Item>> queues;
    // Written only under the lock, so a plain load and store updates them; read without it by the counters.
    std::atomic<int> count{0};
    std::atomic<std::int64_t> outstanding{0};
    // Callers mostly reuse one size: remember its queue (map nodes never move). Guarded by lock.
    int lastSize = 0;
    std::vector<Item>* lastQueue = nullptr;

    std::vector<Item>& QueueFor(int size) {
        if (size != lastSize || !lastQueue) {
            lastQueue = &queues[size];
            lastSize = size;
        }
        return *lastQueue;
    }
    template <class T>
    static void Add(std::atomic<T>& counter, T delta) {
        counter.store(counter.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
    }
    // A failed allocation after the count was taken.
    void Unhand() {
        std::lock_guard guard(lock);
        Add(outstanding, std::int64_t{-1});
    }
};

struct PoolState {
    Pool<StreamBufferPtr> streams;
    Pool<ByteArrayPtr> buffers;
};

// Never destroyed: worker threads may still recycle while statics are torn down at exit.
PoolState& State() {
    static PoolState* const state = new PoolState();
    return *state;
}

void CheckSize(int expectedSize) {
    if (expectedSize <= 0) throw std::invalid_argument("expectedSize must > 0!");
}

}  // namespace

StreamBufferPtr StreamBufferPool::GetStream(int expectedSize, bool canWrite, bool canRead) {
    CheckSize(expectedSize);
    auto& pool = State().streams;
    StreamBufferPtr taken;
    {
        std::lock_guard guard(pool.lock);
        auto& queue = pool.QueueFor(expectedSize);
        while (!queue.empty() && !taken) {
            taken = std::move(queue.back());
            queue.pop_back();
            pool.Add(pool.count, -1);
            taken->m_pooled = false;
            // A buffer disposed by a stale holder while pooled is no use to anyone.
            if (taken->IsDisposed()) taken.reset();
        }
        if (taken) taken->SetOperate(canWrite, canRead);
        pool.Add(pool.outstanding, std::int64_t{1});
    }
    if (!taken) {
        try {
            taken = std::make_shared<StreamBuffer>(expectedSize, canWrite, canRead);
        } catch (...) {
            pool.Unhand();
            throw;
        }
    }
    return taken;
}

void StreamBufferPool::RecycleStream(const StreamBufferPtr& buffer) {
    if (!buffer || buffer->IsDisposed() || buffer->mBuffer.empty()) return;
    auto& pool = State().streams;
    std::lock_guard guard(pool.lock);
    if (buffer->m_pooled) return;
    auto& queue = pool.QueueFor(buffer->GetSize());
    buffer->ClearBuffer();
    // A buffer that never made its stream is at position 0 already; making one here could throw on a buffer
    // without modes.
    if (buffer->mMemStream) buffer->mMemStream->Seek(0, SeekOrigin::Begin);
    buffer->m_pooled = true;
    queue.push_back(buffer);
    pool.Add(pool.count, 1);
    pool.Add(pool.outstanding, std::int64_t{-1});
}

// A pooled or new array of exactly size bytes. A pooled one still holds what its last holder wrote: the caller
// zeroes or overwrites it, outside the lock (it owns the array now).
ByteArrayPtr StreamBufferPool::TakeArray(int size) {
    CheckSize(size);
    auto& pool = State().buffers;
    ByteArrayPtr taken;
    {
        std::lock_guard guard(pool.lock);
        auto& queue = pool.QueueFor(size);
        if (!queue.empty()) {
            taken = std::move(queue.back());
            queue.pop_back();
            pool.Add(pool.count, -1);
            taken->m_pooled = false;
        }
        pool.Add(pool.outstanding, std::int64_t{1});
    }
    if (!taken) {
        try {
            taken = std::make_shared<ByteArray>(static_cast<std::size_t>(size));
        } catch (...) {
            pool.Unhand();
            throw;
        }
    }
    return taken;
}

ByteArrayPtr StreamBufferPool::GetBuffer(int expectedSize) {
    ByteArrayPtr array = TakeArray(expectedSize);
    std::memset(array->Data(), 0, array->Length());
    return array;
}

ByteArrayPtr StreamBufferPool::GetBuffer(const StreamBuffer& buffer) {
    return GetBuffer(buffer, 0, buffer.GetSize());
}

ByteArrayPtr StreamBufferPool::GetBuffer(const StreamBuffer& buffer, int start, int length) {
    const int size = buffer.GetSize();
    CheckSize(length);
    if (start < 0 || static_cast<std::int64_t>(start) + length > size)
        throw std::out_of_range("Source range is outside the array.");
    ByteArrayPtr copy = TakeArray(length);
    std::memcpy(copy->Data(), buffer.GetBuffer().data() + start, static_cast<std::size_t>(length));
    return copy;
}

ByteArrayPtr StreamBufferPool::DeepCopy(const ByteArrayPtr& src) {
    if (!src) return nullptr;
    if (src->Empty()) return std::make_shared<ByteArray>(0);
    if (src->Length() > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("array too large to pool");
    ByteArrayPtr copy = TakeArray(static_cast<int>(src->Length()));
    std::memcpy(copy->Data(), src->Data(), src->Length());
    return copy;
}

void StreamBufferPool::RecycleBuffer(const ByteArrayPtr& buffer) {
    if (!buffer || buffer->Empty() || buffer->Length() > static_cast<std::size_t>(INT32_MAX)) return;
    auto& pool = State().buffers;
    // Read outside the lock, as a cheap cap: a few more than 500 may be pooled when threads race here.
    const bool full = pool.count.load(std::memory_order_relaxed) > BUFFER_POOL_SIZE;
    std::lock_guard guard(pool.lock);
    if (buffer->m_pooled) return;
    if (full) {
        pool.Add(pool.outstanding, std::int64_t{-1});
        return;
    }
    // Not zeroed here: GetBuffer zeroes what it hands out, outside the lock.
    auto& queue = pool.QueueFor(static_cast<int>(buffer->Length()));
    buffer->m_pooled = true;
    queue.push_back(buffer);
    pool.Add(pool.count, 1);
    pool.Add(pool.outstanding, std::int64_t{-1});
}

int StreamBufferPool::StreamCount() { return State().streams.count.load(std::memory_order_relaxed); }
int StreamBufferPool::BufferCount() { return State().buffers.count.load(std::memory_order_relaxed); }
std::int64_t StreamBufferPool::OutstandingStreams() { return State().streams.outstanding.load(std::memory_order_relaxed); }
std::int64_t StreamBufferPool::OutstandingBuffers() { return State().buffers.outstanding.load(std::memory_order_relaxed); }

}  // namespace CustomDataStruct
