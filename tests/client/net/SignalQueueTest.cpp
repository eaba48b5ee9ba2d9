/*
 * Tests the counting semaphore, the message queue and the reading of address-family answers,
 * without opening a socket. The semaphore is first checked on one thread with exact counts, then
 * with several threads whose supply and demand must balance. The queue tests use arrays from the
 * shared pool, so they have to give each one back and compare the pool's counts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "client/core/buffers/StreamBufferPool.h"
#include "client/net/IPv6SupportMidleware.h"
#include "client/net/KtSemaphore.h"
#include "client/net/MessageQueue.h"

namespace {

using CustomDataStruct::ByteArrayPtr;
using CustomDataStruct::StreamBufferPool;
using Networks::KtSemaphore;
using Networks::MessageQueue;

// All on one thread, so a lost signal would block a wait instead of failing an expectation. The
// first three signals are used up by three waits; then 3 produced less 2 taken leaves 1, and a
// wait for 0 takes nothing.
TEST(KtSemaphoreTest, SignalsProducedBeforeWaitingAreKept) {
    KtSemaphore s;
    s.ProduceResrouce();
    s.WaitResource();
    s.ProduceResrouce();
    s.ProduceResrouce();
    s.WaitResource();
    s.WaitResource();
    s.ProduceResrouce(3);
    s.WaitResource(2);
    EXPECT_EQ(s.Available(), 1);
    s.WaitResource(0);
    EXPECT_EQ(s.Available(), 1);
}

TEST(KtSemaphoreTest, NegativeCountsAreMisuse) {
    KtSemaphore s;
    EXPECT_THROW(s.ProduceResrouce(-1), std::invalid_argument);
    EXPECT_THROW(s.WaitResource(-1), std::invalid_argument);
    // A refused call must leave the count as it was.
    EXPECT_EQ(s.Available(), 0);
}

// Three consumers take 5000 signals each and the producer gives 15000, so nothing may be left
// over. A lost signal would leave a consumer blocked and its join would not return.
TEST(KtSemaphoreTest, ProducerAndConsumersLoseNoSignal) {
    KtSemaphore s;
    constexpr int perConsumer = 5000;
    std::atomic<int> taken{0};
    std::vector<std::thread> consumers;
    for (int c = 0; c < 3; ++c)
        consumers.emplace_back([&] {
            for (int i = 0; i < perConsumer; ++i) {
                s.WaitResource();
                taken.fetch_add(1);
            }
        });
    std::thread producer([&] {
        for (int i = 0; i < 3 * perConsumer; ++i) s.ProduceResrouce();
    });
    producer.join();
    for (auto& t : consumers) t.join();
    EXPECT_EQ(taken.load(), 3 * perConsumer);
    EXPECT_EQ(s.Available(), 0);
}

// The demands are 1 and 2 and the supply is 3, so both threads finish whichever is served first.
TEST(KtSemaphoreTest, WaitersWakeOnceEnoughSignalsArrive) {
    KtSemaphore s;
    std::atomic<int> woke{0};
    std::thread one([&] {
        s.WaitResource();
        ++woke;
    });
    std::thread two([&] {
        s.WaitResource(2);
        ++woke;
    });
    // One signal at a time: the waiter for two must not miss the second while the first is taken.
    for (int i = 0; i < 3; ++i) s.ProduceResrouce();
    one.join();
    two.join();
    EXPECT_EQ(woke.load(), 2);
    EXPECT_EQ(s.Available(), 0);
}

// Takes an array out of the pool, which the caller or a queue's Dispose has to give back. The loop
// goes by the array's own Length(), not by n.
ByteArrayPtr Filled(int n, std::uint8_t value) {
    ByteArrayPtr a = StreamBufferPool::GetBuffer(n);
    for (std::size_t i = 0; i < a->Length(); ++i) (*a)[i] = value;
    return a;
}

TEST(MessageQueueTest, MoveToAppendsInOrderAndEmptyLeavesTargetAlone) {
    MessageQueue q(10);
    std::vector<ByteArrayPtr> target{Filled(3, 9)};
    q.MoveTo(target);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_TRUE(q.Empty());
    const ByteArrayPtr a = Filled(3, 1), b = Filled(3, 2);
    q.Add(a);
    // A null is dropped, so the target later receives a and b with nothing between them.
    q.Add(nullptr);
    q.Add(b);
    EXPECT_FALSE(q.Empty());
    q.MoveTo(target);
    EXPECT_EQ(target, (std::vector<ByteArrayPtr>{target[0], a, b}));
    EXPECT_TRUE(q.Empty());
    for (const auto& x : target) StreamBufferPool::RecycleBuffer(x);
}

TEST(MessageQueueTest, EachDisposeRecyclesWhatWasQueuedOnceAndTheQueueStaysUsable) {
    const std::int64_t base = StreamBufferPool::OutstandingBuffers();
    MessageQueue q(10);
    q.Add(Filled(33, 1));
    q.Add(Filled(33, 2));
    q.Dispose(false);
    EXPECT_FALSE(q.Empty()) << "Dispose(false) recycles nothing";
    q.Dispose();
    EXPECT_TRUE(q.Empty());
    EXPECT_EQ(StreamBufferPool::OutstandingBuffers(), base);
    // Read after the first Dispose, when the arrays are back in the pool. Taking one of the same
    // size and returning it leaves this count unchanged, while recycling it twice would not.
    const int pooled = StreamBufferPool::BufferCount();
    q.Add(Filled(33, 3));
    q.Dispose();
    q.Dispose();
    EXPECT_EQ(StreamBufferPool::OutstandingBuffers(), base);
    EXPECT_EQ(StreamBufferPool::BufferCount(), pooled) << "the array taken and given back, once";
}

// The answer is cut at "&&", and its host is used only when the second piece is exactly ipv6.
// "h&&&ipv6" gives "h" and "&ipv6", which does not match, so the caller's host stays with IPv4. A
// third piece is ignored.
TEST(IPv6SupportMidlewareTest, AnswersAreReadStrictly) {
    using velko::AddressFamily;
    const struct {
        const char* answer;
        const char* host;
        AddressFamily family;
    } cases[] = {
        {"h&&ipv6", "h", AddressFamily::InterNetworkV6},
        {"x&&ipv4", "input", AddressFamily::InterNetwork},
        {"x", "input", AddressFamily::InterNetwork},
        {"", "input", AddressFamily::InterNetwork},
        {"h&&&ipv6", "input", AddressFamily::InterNetwork},
        {"h&&IPV6", "input", AddressFamily::InterNetwork},
        {"h&&ipv6&&more", "h", AddressFamily::InterNetworkV6},
        {"&&ipv6", "", AddressFamily::InterNetworkV6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const velko::IPTypeResult r = velko::IPv6SupportMidleware::FromAnswer("input", c.answer);
        EXPECT_EQ(r.host, c.host);
        EXPECT_EQ(r.family, c.family);
    }
}

TEST(IPv6SupportMidlewareTest, ThePlatformAnswerIsIPv4UnderTheGivenHost) {
    EXPECT_EQ(velko::IPv6SupportMidleware::GetIPv6("game.example", "9000"), "game.example&&ipv4");
    const velko::IPTypeResult r = velko::IPv6SupportMidleware::getIPType("10.0.0.1", "9000");
    EXPECT_EQ(r.host, "10.0.0.1");
    EXPECT_EQ(r.family, velko::AddressFamily::InterNetwork);
}

}  // namespace
