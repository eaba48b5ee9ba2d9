#pragma once
// A locked list of byte arrays: frames from the scripts to the send thread, payloads from the receive thread to
// the main thread. Disposing recycles what is queued and leaves the queue usable.

#include <atomic>
#include <mutex>
#include <vector>

#include "client/core/buffers/ByteArray.h"

namespace Networks {

class IMessageQueue {
public:
    virtual ~IMessageQueue() = default;
    virtual void Add(CustomDataStruct::ByteArrayPtr msg) = 0;
    virtual void MoveTo(std::vector<CustomDataStruct::ByteArrayPtr>& dst) = 0;
    virtual bool Empty() = 0;
};

class MessageQueue : public IMessageQueue {
public:
    explicit MessageQueue(int capacity);
    ~MessageQueue() override;
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // A null array is ignored: nothing downstream can use it.
    void Add(CustomDataStruct::ByteArrayPtr msg) override;
    // Appends every array of msgs in order under one lock (nulls ignored) and empties msgs.
    void AddAll(std::vector<CustomDataStruct::ByteArrayPtr>& msgs);
    // Appends every queued array to dst in queue order and empties the queue.
    void MoveTo(std::vector<CustomDataStruct::ByteArrayPtr>& dst) override;
    bool Empty() override;

    void Dispose();
    // With disposing true, recycles every queued array and empties the queue; false recycles nothing.
    virtual void Dispose(bool disposing);

private:
    std::mutex mMutex;
    std::vector<CustomDataStruct::ByteArrayPtr> mMessageList;
    // Mirrors mMessageList.size(), changed under mMutex: a poll of an empty queue then takes no lock.
    std::atomic<std::size_t> m_size{0};
    bool disposedValue = false;
};

}  // namespace Networks
