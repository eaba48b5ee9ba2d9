#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "client/core/buffers/StreamBufferPool.h"

namespace {

using CustomDataStruct::ByteArray;
using CustomDataStruct::ByteArrayPtr;
using CustomDataStruct::StreamBuffer;
using CustomDataStruct::StreamBufferPool;
using CustomDataStruct::StreamBufferPtr;

template <class E>
void ExpectThrowWith(const std::function<void()>& f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "expected \"" << message << "\"";
    } catch (const E& e) {
        EXPECT_EQ(e.what(), message);
    }
}

bool AllZero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

TEST(StreamBufferTest, MisuseThrowsTheFixedMessages) {
    const struct {
        const char* message;
        std::function<void()> misuse;
    } cases[] = {
        {"expectedSize must > 0!", [] { StreamBuffer b(0, true, true); }},
        {"expectedSize must > 0!", [] { StreamBufferPool::GetBuffer(0); }},
        {"expectedSize must > 0!", [] { StreamBufferPool::GetStream(-1, true, true); }},
        {"The stream buffer can not read and can not write!", [] { StreamBuffer(4, false, false).GetMemStream(); }},
        {"The stream buffer can not read!", [] { StreamBuffer(4, true, false).GetBinaryReader(); }},
        {"The stream buffer can not write!", [] { StreamBuffer(4, false, true).GetBinaryWriter(); }},
        {"The stream buffer has no stream!", [] { (void)StreamBuffer(4, true, true).Position(); }},
        {"bufferSize must > 0 when can not write",
         [] {
             StreamBuffer b(4, true, true);
             b.Dispose();
             b.SetOperate(false, true);
         }},
        {"The stream buffer is disposed!",
         [] {
             StreamBuffer b(4, true, true);
             b.Dispose();
             b.GetSize();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.misuse();
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(StreamBufferTest, BlockCopiesCheckBothRangesBeforeMovingAByte) {
    StreamBuffer buffer(16, true, true);
    const std::vector<std::uint8_t> src{1, 2, 3, 4, 5, 6, 7, 8};
    buffer.CopyFrom(src, 2, 14, 2);
    EXPECT_EQ(buffer.GetBuffer()[14], 3);
    EXPECT_EQ(buffer.GetBuffer()[15], 4);
    EXPECT_THROW(buffer.CopyFrom(src, 0, 10, 8), std::out_of_range);
    EXPECT_THROW(buffer.CopyFrom(src, 4, 0, 5), std::out_of_range);
    EXPECT_THROW(buffer.CopyFrom(src, -1, 0, 1), std::out_of_range);
    EXPECT_EQ(std::count(buffer.GetBuffer().begin(), buffer.GetBuffer().end(), 0), 14) << "nothing moved";
    std::vector<std::uint8_t> dst(4, 9);
    buffer.CopyTo(dst, 14, 1, 2);
    EXPECT_EQ(dst, (std::vector<std::uint8_t>{9, 3, 4, 9}));
    EXPECT_THROW(buffer.CopyTo(dst, 15, 0, 2), std::out_of_range);
    EXPECT_THROW(buffer.CopyTo(dst, 0, 3, 2), std::out_of_range);
}

TEST(StreamBufferTest, ToArrayIsAPooledCopyOfTheRange) {
    StreamBuffer buffer(8, true, true);
    const std::vector<std::uint8_t> src{1, 2, 3, 4, 5, 6, 7, 8};
    buffer.CopyFrom(src, 0, 0, 8);
    const ByteArrayPtr all = buffer.ToArray();
    const ByteArrayPtr part = buffer.ToArray(5, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(all->Span().begin(), all->Span().end()), src);
    EXPECT_EQ(std::vector<std::uint8_t>(part->Span().begin(), part->Span().end()), (std::vector<std::uint8_t>{6, 7, 8}));
    EXPECT_THROW(buffer.ToArray(6, 3), std::out_of_range);
    ExpectThrowWith<std::invalid_argument>([&] { buffer.ToArray(0, -1); }, "expectedSize must > 0!");
    StreamBufferPool::RecycleBuffer(all);
    StreamBufferPool::RecycleBuffer(part);
}

TEST(StreamBufferTest, ReadersAndWritersOutlivingTheirBufferThrowInsteadOfDangling) {
    std::shared_ptr<CustomDataStruct::BinaryWriter> writer;
    {
        StreamBuffer buffer(8, true, true);
        writer = buffer.GetBinaryWriter();
        buffer.Dispose();
        EXPECT_TRUE(buffer.IsDisposed());
    }
    EXPECT_THROW(writer->Write(std::int32_t{1}), std::logic_error);
}

// Each test below uses its own sizes: the pools are process-wide.

TEST(StreamBufferPoolTest, RecycledArrayComesBackZeroedForItsExactSizeOnly) {
    ByteArrayPtr a = StreamBufferPool::GetBuffer(16);
    std::fill(a->Span().begin(), a->Span().end(), 0x5A);
    StreamBufferPool::RecycleBuffer(a);
    const ByteArrayPtr other = StreamBufferPool::GetBuffer(15);
    EXPECT_NE(other, a);
    EXPECT_EQ(other->Length(), 15u);
    const ByteArrayPtr again = StreamBufferPool::GetBuffer(16);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(AllZero(again->Span()));
    StreamBufferPool::RecycleBuffer(other);
    StreamBufferPool::RecycleBuffer(again);
}

TEST(StreamBufferPoolTest, AnArrayRecycledTwiceIsPooledOnce) {
    const ByteArrayPtr a = StreamBufferPool::GetBuffer(17);
    StreamBufferPool::RecycleBuffer(a);
    const int pooled = StreamBufferPool::BufferCount();
    StreamBufferPool::RecycleBuffer(a);
    EXPECT_EQ(StreamBufferPool::BufferCount(), pooled);
    const ByteArrayPtr first = StreamBufferPool::GetBuffer(17);
    const ByteArrayPtr second = StreamBufferPool::GetBuffer(17);
    EXPECT_NE(first, second);
    StreamBufferPool::RecycleBuffer(first);
    StreamBufferPool::RecycleBuffer(second);
}

TEST(StreamBufferPoolTest, ArraysAreDroppedOnceMoreThanFiveHundredArePooled) {
    constexpr int size = 19;
    std::vector<ByteArrayPtr> held;
    const int need = 501 - StreamBufferPool::BufferCount();  // nothing of this size is pooled yet
    for (int i = 0; i < need; ++i) held.push_back(StreamBufferPool::GetBuffer(size));
    for (const auto& a : held) StreamBufferPool::RecycleBuffer(a);
    ASSERT_EQ(StreamBufferPool::BufferCount(), 501);
    const std::int64_t outstanding = StreamBufferPool::OutstandingBuffers();
    const ByteArrayPtr extra = StreamBufferPool::GetBuffer(size + 1);  // a new one: nothing of that size is pooled
    StreamBufferPool::RecycleBuffer(extra);
    EXPECT_EQ(StreamBufferPool::BufferCount(), 501);
    EXPECT_EQ(StreamBufferPool::OutstandingBuffers(), outstanding) << "a dropped array counts as given back";
    EXPECT_NE(StreamBufferPool::GetBuffer(size + 1), extra) << "it was not pooled";
    // Leave the pool as other tests expect it.
    for (std::size_t i = 0; i < held.size(); ++i) held[i] = StreamBufferPool::GetBuffer(size);
    held.clear();
}

TEST(StreamBufferPoolTest, DeepCopy) {
    EXPECT_EQ(StreamBufferPool::DeepCopy(nullptr), nullptr);
    const auto empty = std::make_shared<ByteArray>(0);
    const ByteArrayPtr emptyCopy = StreamBufferPool::DeepCopy(empty);
    ASSERT_NE(emptyCopy, nullptr);
    EXPECT_NE(emptyCopy, empty);
    EXPECT_EQ(emptyCopy->Length(), 0u);
    const ByteArrayPtr src = StreamBufferPool::GetBuffer(21);
    (*src)[0] = 7;
    (*src)[20] = 9;
    const ByteArrayPtr copy = StreamBufferPool::DeepCopy(src);
    EXPECT_NE(copy, src);
    EXPECT_TRUE(std::equal(copy->Span().begin(), copy->Span().end(), src->Span().begin(), src->Span().end()));
    StreamBufferPool::RecycleBuffer(src);
    StreamBufferPool::RecycleBuffer(copy);
}

TEST(StreamBufferPoolTest, RecycledStreamComesBackZeroedAtZeroWithTheNewModes) {
    const StreamBufferPtr s = StreamBufferPool::GetStream(23, true, false);
    s->GetBinaryWriter()->Write(std::int32_t{-1});
    EXPECT_EQ(s->Position(), 4);
    StreamBufferPool::RecycleStream(s);
    const StreamBufferPtr again = StreamBufferPool::GetStream(23, false, true);
    EXPECT_EQ(again, s);
    EXPECT_TRUE(AllZero(again->GetBuffer()));
    EXPECT_EQ(again->Position(), 0);
    EXPECT_FALSE(again->canWrite());
    EXPECT_TRUE(again->canRead());
    EXPECT_EQ(again->GetBinaryReader()->ReadInt32(), 0);
    StreamBufferPool::RecycleStream(again);
}

TEST(StreamBufferPoolTest, DisposedModelessAndRepeatedStreamRecyclesAreSafe) {
    const int pooled = StreamBufferPool::StreamCount();
    const StreamBufferPtr disposed = StreamBufferPool::GetStream(29, true, true);
    disposed->Dispose();
    StreamBufferPool::RecycleStream(disposed);
    StreamBufferPool::RecycleStream(nullptr);
    EXPECT_EQ(StreamBufferPool::StreamCount(), pooled);
    const StreamBufferPtr modeless = StreamBufferPool::GetStream(29, false, false);
    StreamBufferPool::RecycleStream(modeless);
    StreamBufferPool::RecycleStream(modeless);
    EXPECT_EQ(StreamBufferPool::StreamCount(), pooled + 1);
    EXPECT_EQ(StreamBufferPool::GetStream(29, true, true), modeless);
}

TEST(StreamBufferPoolTest, FourThreadsNeverShareAnArray) {
    const std::int64_t outstanding = StreamBufferPool::OutstandingBuffers();
    const std::int64_t streams = StreamBufferPool::OutstandingStreams();
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            const auto mark = static_cast<std::uint8_t>(t + 1);
            for (int i = 0; i < 2000; ++i) {
                const int size = 31 + i % 3;
                const ByteArrayPtr a = StreamBufferPool::GetBuffer(size);
                if (!AllZero(a->Span())) ++faults;
                std::fill(a->Span().begin(), a->Span().end(), mark);
                std::this_thread::yield();
                if (std::any_of(a->Span().begin(), a->Span().end(), [&](std::uint8_t b) { return b != mark; })) ++faults;
                StreamBufferPool::RecycleBuffer(a);
                const StreamBufferPtr s = StreamBufferPool::GetStream(37, true, true);
                if (!AllZero(s->GetBuffer())) ++faults;
                s->GetBuffer()[0] = mark;
                StreamBufferPool::RecycleStream(s);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(StreamBufferPool::OutstandingBuffers(), outstanding);
    EXPECT_EQ(StreamBufferPool::OutstandingStreams(), streams);
}

}  // namespace
