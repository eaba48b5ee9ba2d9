#pragma once
// A flat hash index from names, compared ignoring ASCII case, to entry numbers. It stores views: the names must
// outlive the index (bundles keep their bytes). Built once, then read; no allocation per name.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class NameIndex {
public:
    void Reserve(std::size_t count);
    // False when an equal name is present already (nothing is inserted).
    bool Insert(std::string_view name, std::uint32_t value);
    std::optional<std::uint32_t> Find(std::string_view name) const;
    std::size_t Size() const { return m_items.size(); }

private:
    static std::uint64_t Hash(std::string_view name);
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
