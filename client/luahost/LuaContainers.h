#pragma once
// Typed containers the scripts make through LuaHelper: a fixed-length array, a list and a dictionary, each
// holding values of its element types (stored by StoreAs, so a list of int refuses 2.5 and "x"). Indexes are
// 0-based; a bad index or a missing key is an error (std::out_of_range), never undefined behaviour. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/luahost/LuaType.h"

namespace velko {

class LuaArray {
public:
    // Throws OverflowError for a negative length.
    LuaArray(LuaTypePtr itemType, std::int64_t length);

    const LuaTypePtr& GetType() const { return m_type; }
    const LuaTypePtr& ItemType() const { return m_type->GenericArguments()[0]; }
    std::int64_t Length() const { return static_cast<std::int64_t>(m_items.size()); }
    const LuaValue& Get(std::int64_t index) const;
    void Set(std::int64_t index, const LuaValue& value);

private:
    LuaTypePtr m_type;
    std::vector<LuaValue> m_items;
};

class LuaList {
public:
    explicit LuaList(LuaTypePtr itemType);

    const LuaTypePtr& GetType() const { return m_type; }
    const LuaTypePtr& ItemType() const { return m_type->GenericArguments()[0]; }
    std::int64_t Count() const { return static_cast<std::int64_t>(m_items.size()); }
    // The new item's index.
    std::int64_t Add(const LuaValue& value);
    const LuaValue& Get(std::int64_t index) const;
    void Set(std::int64_t index, const LuaValue& value);
    void Insert(std::int64_t index, const LuaValue& value);
    void RemoveAt(std::int64_t index);
    // Removes the first equal item; false when there is none.
    bool Remove(const LuaValue& value);
    bool Contains(const LuaValue& value) const;
    // -1 when absent.
    std::int64_t IndexOf(const LuaValue& value) const;
    void Clear() { m_items.clear(); }

private:
    std::size_t Checked(std::int64_t index, std::size_t size) const;
    std::optional<LuaValue> Comparable(const LuaValue& value) const;

    LuaTypePtr m_type;
    std::vector<LuaValue> m_items;
};

class LuaDictionary {
public:
    LuaDictionary(LuaTypePtr keyType, LuaTypePtr valueType);

    const LuaTypePtr& GetType() const { return m_type; }
    const LuaTypePtr& KeyType() const { return m_type->GenericArguments()[0]; }
    const LuaTypePtr& ValueType() const { return m_type->GenericArguments()[1]; }
    std::int64_t Count() const { return static_cast<std::int64_t>(m_entries.size()); }
    // A key already present throws std::invalid_argument; a nil key too.
    void Add(const LuaValue& key, const LuaValue& value);
    // Adds or replaces.
    void Set(const LuaValue& key, const LuaValue& value);
    // Throws std::out_of_range for a missing key.
    const LuaValue& Get(const LuaValue& key) const;
    // The value, or nothing for a missing key.
    std::optional<LuaValue> TryGetValue(const LuaValue& key) const;
    bool ContainsKey(const LuaValue& key) const;
    bool Remove(const LuaValue& key);
    void Clear() { m_entries.clear(); }
    // In insertion order.
    std::vector<LuaValue> Keys() const;

private:
    LuaValue Key(const LuaValue& key) const;
    std::ptrdiff_t Find(const LuaValue& key) const;

    LuaTypePtr m_type;
    std::vector<std::pair<LuaValue, LuaValue>> m_entries;
};

// Equality of stored values: same alternative and value; types by structure; references by raw identity.
bool SameValue(const LuaValue& a, const LuaValue& b);

}  // namespace velko
