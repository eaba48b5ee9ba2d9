// Pooled 4 KiB arrays (get, which zeroes, then recycle) against allocating, zeroing and freeing each time.

#include <cstdint>
#include <cstring>

#include "bench/Ratio.h"
#include "client/core/buffers/StreamBufferPool.h"

namespace {

using CustomDataStruct::StreamBufferPool;

constexpr int Size = 4096;

// Each array goes back before the next is requested, so at most one is out at a time and the pool
// can serve the same one again.
void BM_PoolGetRecycle4K(benchmark::State& state) {
    for (auto _ : state) {
        auto array = StreamBufferPool::GetBuffer(Size);
        array->Data()[Size - 1] = 1;
        benchmark::DoNotOptimize(array->Data());
        StreamBufferPool::RecycleBuffer(array);
    }
}
BENCHMARK(BM_PoolGetRecycle4K);

void BM_NewZeroDelete4K(benchmark::State& state) {
    for (auto _ : state) {
        auto* bytes = new std::uint8_t[Size];
        // Matches the zeroing that GetBuffer does, so both sides clear 4096 bytes per iteration.
        std::memset(bytes, 0, Size);
        bytes[Size - 1] = 1;
        // Letting the pointer escape and clobbering memory keeps the compiler from dropping the
        // allocation and its writes as unused.
        benchmark::DoNotOptimize(bytes);
        benchmark::ClobberMemory();
        delete[] bytes;
    }
}
BENCHMARK(BM_NewZeroDelete4K);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"buffer_pool", "BM_PoolGetRecycle4K", "BM_NewZeroDelete4K"}});
}
