/*
 * Serves sizes from 1 to 1024 bytes from 64 classes, sixteen bytes apart, each with its own free
 * list and slab cursor. PoolAllocate takes a freed block first, then the next one in the slab,
 * then a new slab. PoolFree finds the class from the size alone, so it must get the size that was
 * allocated.
 */
#include "engine/scene/BlockPool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kClasses = kLargest / kGranule;

// Lives inside the freed block itself, so the free lists need no memory of their own.
struct FreeNode {
    FreeNode* next;
};

struct Pools {
    std::mutex mutex;
    std::array<FreeNode*, kClasses> free{};
    std::array<char*, kClasses> cursor{};
    std::array<char*, kClasses> end{};
    std::vector<void*> slabs;  // kept for the life of the process
};

Pools& ThePools() {
    // Never destroyed: components may be freed during static destruction.
    static Pools* pools = new Pools();
    return *pools;
}

}  // namespace

void* PoolAllocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    // Sizes 1 to 16 give class 0, 17 gives 1 and 1024 gives 63.
    const std::size_t cls = (size + kGranule - 1) / kGranule - 1;
    const std::size_t bytes = (cls + 1) * kGranule;
    Pools& p = ThePools();
    std::lock_guard lock(p.mutex);
    if (FreeNode* n = p.free[cls]) {
        p.free[cls] = n->next;
        return n;
    }
    if (p.cursor[cls] == p.end[cls]) {
        p.slabs.push_back(::operator new(kSlabBytes, std::align_val_t{64}));
        p.cursor[cls] = static_cast<char*>(p.slabs.back());
        // Only whole blocks count, so the cursor meets end exactly: 48-byte blocks fit 1365 times
        // and end at byte 65520.
        p.end[cls] = p.cursor[cls] + (kSlabBytes / bytes) * bytes;
    }
    void* out = p.cursor[cls];
    p.cursor[cls] += bytes;
    return out;
}

void PoolFree(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(ptr, size);
        return;
    }
    const std::size_t cls = (size + kGranule - 1) / kGranule - 1;
    Pools& p = ThePools();
    std::lock_guard lock(p.mutex);
    auto* n = static_cast<FreeNode*>(ptr);
    n->next = p.free[cls];
    p.free[cls] = n;
}

}  // namespace engine::detail
