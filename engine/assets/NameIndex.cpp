#include "engine/assets/NameIndex.h"

#include <cstring>

namespace engine {

namespace {

constexpr std::uint64_t Ones = 0x0101010101010101ull;

// Eight bytes at a time, ASCII upper case folded to lower case (other bytes unchanged).
inline std::uint64_t FoldWord(std::uint64_t x) {
    const std::uint64_t low7 = x & (0x7F * Ones);
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * Ones;        // high bit: byte >= 'A'
    const std::uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * Ones;      // high bit: byte > 'Z'
    const std::uint64_t upper = atLeastA & ~aboveZ & ~x & (0x80 * Ones);  // and not a non-ASCII byte
    return x | (upper >> 2);                                          // 0x80 >> 2 is the case bit 0x20
}

inline std::uint64_t Load8(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The last `rem` (1..7) bytes of a text of at least 8 bytes, as the low bytes of a word; shorter texts byte by
// byte. Either way the bytes are those a byte-wise load would give.
inline std::uint64_t Tail(std::string_view s, std::size_t rem) {
    if (s.size() >= 8) return Load8(s.data() + s.size() - 8) >> (8 * (8 - rem));
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < rem; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[i])) << (8 * i);
    return v;
}

// For hashing only: the case bit set in every byte. Names equal ignoring ASCII case give equal words, which is
// all a hash needs; the few other byte pairs it merges (such as '_' and DEL) only cost a compare in Equal.
inline std::uint64_t HashFold(std::uint64_t x) { return x | (0x20 * Ones); }

}  // namespace

std::uint64_t HashNameIgnoringCase(std::string_view name) {
    // Two lanes over alternate words, so the multiplications do not wait on each other.
    std::uint64_t a = 0x9E3779B97F4A7C15ull ^ name.size(), b = 0xC2B2AE3D27D4EB4Full;
    const std::size_t words = name.size() / 8;
    std::size_t i = 0;
    for (; i + 1 < words; i += 2) {
        a = (a ^ HashFold(Load8(name.data() + 8 * i))) * 0xFF51AFD7ED558CCDull;
        b = (b ^ HashFold(Load8(name.data() + 8 * i + 8))) * 0xC4CEB9FE1A85EC53ull;
        a ^= a >> 29;
        b ^= b >> 31;
    }
    if (i < words) a = (a ^ HashFold(Load8(name.data() + 8 * i))) * 0xFF51AFD7ED558CCDull;
    if (const std::size_t rem = name.size() % 8) b = (b ^ HashFold(Tail(name, rem))) * 0xC4CEB9FE1A85EC53ull;
    std::uint64_t h = (a ^ (b >> 17) ^ (b << 47)) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 32);
}

bool NameIndex::Equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (std::memcmp(a.data(), b.data(), a.size()) == 0) return true;  // the usual case: the same spelling
    const std::size_t words = a.size() / 8;
    for (std::size_t i = 0; i < words; ++i)
        if (FoldWord(Load8(a.data() + 8 * i)) != FoldWord(Load8(b.data() + 8 * i))) return false;
    const std::size_t rem = a.size() % 8;
    return rem == 0 || FoldWord(Tail(a, rem)) == FoldWord(Tail(b, rem));
}

void NameIndex::Reserve(std::size_t count) {
    m_items.reserve(count);
    std::size_t slots = 16;
    while (slots < count * 2) slots *= 2;
    if (slots > m_slots.size()) Rehash(slots);
}

void NameIndex::Rehash(std::size_t slots) {
    m_slots.assign(slots, Slot{});
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const std::uint64_t hash = Hash(m_items[i].first);
        std::size_t s = hash & (slots - 1);
        while (m_slots[s].item != 0) s = (s + 1) & (slots - 1);
        m_slots[s] = Slot{static_cast<std::uint32_t>(i + 1), Tag(hash)};
    }
}

// The slot holding the name, or the empty slot where it would go.
std::size_t NameIndex::SlotOf(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = Tag(hash);
    std::size_t s = hash & mask;
    while (m_slots[s].item != 0 &&
           (m_slots[s].tag != tag || !Equal(m_items[m_slots[s].item - 1].first, name)))
        s = (s + 1) & mask;
    return s;
}

bool NameIndex::Insert(std::string_view name, std::uint32_t value) {
    if ((m_items.size() + 1) * 2 > m_slots.size()) Rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
    const std::uint64_t hash = Hash(name);
    const std::size_t s = SlotOf(name, hash);
    if (m_slots[s].item != 0) return false;
    m_items.emplace_back(name, value);
    m_slots[s] = Slot{static_cast<std::uint32_t>(m_items.size()), Tag(hash)};
    return true;
}

std::optional<std::uint32_t> NameIndex::Find(std::string_view name) const {
    if (m_slots.empty()) return std::nullopt;
    const std::size_t s = SlotOf(name, Hash(name));
    if (m_slots[s].item == 0) return std::nullopt;
    return m_items[m_slots[s].item - 1].second;
}

}  // namespace engine
