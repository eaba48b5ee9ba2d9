#pragma once
// Pools of stream buffers and byte arrays keyed by their exact size, so that the TCP client and the scripts can
// pass packets without allocating each time. Safe to call from any thread: each pool has its own lock and no
// operation holds both. Everything handed out is zeroed (an array when it is taken, outside the lock) or holds
// the bytes copied into it; byte arrays stop being pooled above 500.

#include <atomic>
#include <cstdint>

#include "client/core/buffers/ByteArray.h"
#include "client/core/buffers/StreamBuffer.h"

namespace CustomDataStruct {

class StreamBufferPool {
public:
    StreamBufferPool() = delete;

    static constexpr int BUFFER_POOL_SIZE = 500;

    // expectedSize <= 0 throws "expectedSize must > 0!".
    static StreamBufferPtr GetStream(int expectedSize, bool canWrite, bool canRead);
    // Null, empty, disposed and already pooled buffers are ignored.
    static void RecycleStream(const StreamBufferPtr& buffer);

    // An all-zero array of exactly expectedSize bytes; expectedSize <= 0 throws "expectedSize must > 0!".
    static ByteArrayPtr GetBuffer(int expectedSize);
    // A pooled copy of all of the buffer's bytes, or of length bytes from start (outside it: std::out_of_range).
    static ByteArrayPtr GetBuffer(const StreamBuffer& buffer);
    static ByteArrayPtr GetBuffer(const StreamBuffer& buffer, int start, int length);
    // Null for null, a new unpooled empty array for an empty one, else a pooled copy.
    static ByteArrayPtr DeepCopy(const ByteArrayPtr& src);
    // Null, empty and already pooled arrays are ignored; with more than BUFFER_POOL_SIZE pooled the array is dropped.
    static void RecycleBuffer(const ByteArrayPtr& buffer);

    // Pooled right now.
    static int StreamCount();
    static int BufferCount();
    // Handed out by the Get members and not yet given back through the Recycle members (dropped counts as given
    // back). A diagnostic for leak checks: tests compare it before and after.
    static std::int64_t OutstandingStreams();
    static std::int64_t OutstandingBuffers();

private:
    static ByteArrayPtr TakeArray(int size);
};

}  // namespace CustomDataStruct
