#pragma once
// A flat hash index from names, compared ignoring ASCII case, to entry numbers. It stores views: the names must
// outlive the index (bundles keep their bytes). Built once, then read; no allocation per name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The index's hash, for other tables of names too: names equal ignoring ASCII case hash alike (so it serves
// exact-match tables as well), eight bytes a step.
std::uint64_t HashNameIgnoringCase(std::string_view name);

// The same as the hasher of standard tables keyed by names; transparent, so views look up string keys.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
        return static_cast<std::size_t>(HashNameIgnoringCase(name));
    }
};

class NameIndex {
public:
    void Reserve(std::size_t count);
    // False when an equal name is present already (nothing is inserted).
    bool Insert(std::string_view name, std::uint32_t value);
    std::optional<std::uint32_t> Find(std::string_view name) const;
    std::size_t Size() const { return m_items.size(); }

private:
    static std::uint64_t Hash(std::string_view name) { return HashNameIgnoringCase(name); }
    static bool Equal(std::string_view a, std::string_view b);
    void Rehash(std::size_t slots);
    std::size_t SlotOf(std::string_view name, std::uint64_t hash) const;
    static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

    struct Slot {
        std::uint32_t item = 0;  // item number + 1; 0 is empty
        std::uint32_t tag = 0;   // high hash bits, so most probes skip the name compare
    };
    std::vector<std::pair<std::string_view, std::uint32_t>> m_items;
    std::vector<Slot> m_slots;
};

}  // namespace engine
