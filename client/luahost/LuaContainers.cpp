/*
 * Implements the containers over plain vectors of LuaValue. Values and keys coming in pass through
 * StoreAs for the declared type, which gives stored items a uniform form and lets SameValue
 * compare them by alternative and value. Conversions run before the vector is changed, so a
 * refused value leaves the container as it was. Searches are linear, in lists and dictionaries
 * alike.
 */
#include "client/luahost/LuaContainers.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace velko {

namespace {

// Checks an index against size possible places and names the container in the error. With size 3
// the text says 0..2; the signed cast makes an empty container read 0..-1 instead of a huge
// number.
std::size_t CheckedIndex(std::int64_t index, std::size_t size, const char* what) {
    if (index < 0 || static_cast<std::uint64_t>(index) >= size) {
        throw std::out_of_range(std::string(what) + " index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(static_cast<std::int64_t>(size) - 1));
    }
    return static_cast<std::size_t>(index);
}

}  // namespace

// Values of different alternatives are never equal: an int32 5 does not match an int64 5. Callers
// therefore convert the value they search for with StoreAs first.
bool SameValue(const LuaValue& a, const LuaValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* t = std::get_if<LuaTypePtr>(&a)) return SameType(*t, std::get<LuaTypePtr>(b));
    if (const auto* r = std::get_if<engine::LuaRef>(&a)) {
        const auto& s = std::get<engine::LuaRef>(b);
        // Two empty references count as equal without asking RawEquals.
        return (r->IsEmpty() && s.IsEmpty()) || r->RawEquals(s);
    }
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // Types and references have their own rules above, so this branch keeps the plain ==
            // from being compiled for them.
            if constexpr (std::is_same_v<T, LuaTypePtr> || std::is_same_v<T, engine::LuaRef>) {
                return false;  // handled above
            } else {
                // Floating-point values compare by ==, so a NaN matches nothing, not even itself.
                return x == std::get<T>(b);
            }
        },
        a);
}

// ---- array ----

LuaArray::LuaArray(LuaTypePtr itemType, std::int64_t length) : m_type(LuaType::ArrayOf(std::move(itemType))) {
    if (length < 0) throw OverflowError("array length " + std::to_string(length) + " is negative");
    // A new array holds the type's default: 0, false, or nil.
    LuaValue fill;
    // Kinds not listed leave fill as a default-made LuaValue, which is nil.
    switch (ItemType()->GetKind()) {
        case LuaType::Kind::Boolean: fill = false; break;
        case LuaType::Kind::Int32: fill = std::int32_t{0}; break;
        case LuaType::Kind::Int64: fill = std::int64_t{0}; break;
        case LuaType::Kind::Single: fill = 0.0f; break;
        case LuaType::Kind::Double: fill = 0.0; break;
        default: break;
    }
    // The length is fixed from here on, since Set only overwrites existing places.
    m_items.assign(static_cast<std::size_t>(length), fill);
}

const LuaValue& LuaArray::Get(std::int64_t index) const { return m_items[CheckedIndex(index, m_items.size(), "array")]; }

void LuaArray::Set(std::int64_t index, const LuaValue& value) {
    // The index is checked before the value is converted, so with both wrong the index error is
    // the one raised.
    const std::size_t i = CheckedIndex(index, m_items.size(), "array");
    m_items[i] = StoreAs(*ItemType(), value);
}

// ---- list ----

LuaList::LuaList(LuaTypePtr itemType) : m_type(LuaType::ListOf(std::move(itemType))) {}

std::size_t LuaList::Checked(std::int64_t index, std::size_t size) const { return CheckedIndex(index, size, "list"); }

// Converts a value for searching. One that StoreAs refuses with either of these exceptions cannot
// be in the list, so the search answers "absent" instead of throwing.
std::optional<LuaValue> LuaList::Comparable(const LuaValue& value) const {
    try {
        return StoreAs(*ItemType(), value);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

std::int64_t LuaList::Add(const LuaValue& value) {
    m_items.push_back(StoreAs(*ItemType(), value));
    return Count() - 1;
}

// The reference points into the vector, so a later insertion or removal can invalidate it.
const LuaValue& LuaList::Get(std::int64_t index) const { return m_items[Checked(index, m_items.size())]; }

void LuaList::Set(std::int64_t index, const LuaValue& value) {
    const std::size_t i = Checked(index, m_items.size());
    m_items[i] = StoreAs(*ItemType(), value);
}

void LuaList::Insert(std::int64_t index, const LuaValue& value) {
    // With 3 items, indexes 0 to 3 are accepted, and 3 appends.
    const std::size_t i = Checked(index, m_items.size() + 1);  // the end is a place too
    LuaValue stored = StoreAs(*ItemType(), value);
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(i), std::move(stored));
}

void LuaList::RemoveAt(std::int64_t index) {
    const std::size_t i = Checked(index, m_items.size());
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
}

// Finds the first match from the front, so with duplicates the lowest index is returned.
std::int64_t LuaList::IndexOf(const LuaValue& value) const {
    const std::optional<LuaValue> v = Comparable(value);
    if (!v) return -1;
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const LuaValue& x) { return SameValue(x, *v); });
    return it == m_items.end() ? -1 : static_cast<std::int64_t>(it - m_items.begin());
}

bool LuaList::Contains(const LuaValue& value) const { return IndexOf(value) >= 0; }

// Later items move down by one; further duplicates of the value stay in the list.
bool LuaList::Remove(const LuaValue& value) {
    const std::int64_t i = IndexOf(value);
    if (i < 0) return false;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

// ---- dictionary ----

LuaDictionary::LuaDictionary(LuaTypePtr keyType, LuaTypePtr valueType)
    : m_type(LuaType::DictionaryOf(std::move(keyType), std::move(valueType))) {}

// Brings a caller's key into stored form, which Find needs in order to match. Nil is refused here,
// before any conversion.
LuaValue LuaDictionary::Key(const LuaValue& key) const {
    if (std::holds_alternative<std::monostate>(key)) throw std::invalid_argument("a dictionary key must not be nil");
    return StoreAs(*KeyType(), key);
}

// Expects a key already converted to the key type and returns its position, or -1. Entries are
// kept free of equal keys by Add and Set, so the first match is the only one.
std::ptrdiff_t LuaDictionary::Find(const LuaValue& key) const {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return SameValue(e.first, key); });
    return it == m_entries.end() ? -1 : it - m_entries.begin();
}

void LuaDictionary::Add(const LuaValue& key, const LuaValue& value) {
    LuaValue k = Key(key);
    // Checked before the value is converted, so a duplicate key is reported even if the value is
    // unsuitable as well.
    if (Find(k) >= 0) throw std::invalid_argument("an item with the same key has already been added");
    LuaValue v = StoreAs(*ValueType(), value);
    m_entries.emplace_back(std::move(k), std::move(v));
}

void LuaDictionary::Set(const LuaValue& key, const LuaValue& value) {
    LuaValue k = Key(key);
    LuaValue v = StoreAs(*ValueType(), value);
    if (const std::ptrdiff_t i = Find(k); i >= 0) {
        // Only the value is replaced, so the key keeps its place in the order that Keys returns.
        m_entries[static_cast<std::size_t>(i)].second = std::move(v);
    } else {
        m_entries.emplace_back(std::move(k), std::move(v));
    }
}

// The reference points into the entry vector and can be invalidated by a later Add, Set, Remove or
// Clear.
const LuaValue& LuaDictionary::Get(const LuaValue& key) const {
    const std::ptrdiff_t i = Find(Key(key));
    if (i < 0) throw std::out_of_range("the key is not in the dictionary");
    return m_entries[static_cast<std::size_t>(i)].second;
}

// Unlike Get, takes a nil key or one of the wrong type as merely missing. The result is a copy,
// and a key stored with a nil value still gives an engaged optional, so ContainsKey reports it as
// present.
std::optional<LuaValue> LuaDictionary::TryGetValue(const LuaValue& key) const {
    if (std::holds_alternative<std::monostate>(key)) return std::nullopt;
    try {
        const std::ptrdiff_t i = Find(StoreAs(*KeyType(), key));
        if (i >= 0) return m_entries[static_cast<std::size_t>(i)].second;
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return std::nullopt;
}

bool LuaDictionary::ContainsKey(const LuaValue& key) const { return TryGetValue(key).has_value(); }

bool LuaDictionary::Remove(const LuaValue& key) {
    // Goes through Key, so a nil key throws here, while ContainsKey answers false for it.
    const std::ptrdiff_t i = Find(Key(key));
    if (i < 0) return false;
    // Erasing shifts the later entries instead of swapping in the last one, which preserves
    // insertion order.
    m_entries.erase(m_entries.begin() + i);
    return true;
}

std::vector<LuaValue> LuaDictionary::Keys() const {
    std::vector<LuaValue> out;
    out.reserve(m_entries.size());
    for (const auto& e : m_entries) out.push_back(e.first);
    return out;
}

}  // namespace velko
