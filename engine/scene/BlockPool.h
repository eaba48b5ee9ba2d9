#pragma once
// Fixed-size-class pools behind the allocation of components and routine frames: same-sized blocks made in a row
// sit side by side, so the frame loop walks memory in order.
// Memory goes back to its pool, never to the system. Thread-safe (one lock; allocation is never on a hot path).
// Under AddressSanitizer the pools step aside so that use after free is still caught.

#include <cstddef>

namespace engine::detail {

void* PoolAllocate(std::size_t size);
void PoolFree(void* p, std::size_t size) noexcept;

}  // namespace engine::detail
