#pragma once
// Conversions between C++ values and Lua stack values, written so that code calling into Lua does not need the
// Lua headers. Each Convert<T> has:
//   static void Push(lua_State*, const T&)   push one value
//   static T    Get(lua_State*, int index)   read the value at an absolute index; throws ArgError on a mismatch
//   static int  Match(lua_State*, int index) kNoMatch, kConvertible or kExact (chooses between overloads)
// Here: booleans, integers (range-checked; an integral float is accepted), floating point, enums (as integers),
// strings, byte arrays (as Lua strings), optional values (nil is none), vectors (as array tables), maps with
// string keys (as keyed tables), nil.
// engine/lua/Class.h adds bound classes, shared pointers, handles and delegates; LuaRef.h and LuaFunction.h add
// references and typed functions.

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

struct lua_State;

namespace engine::lua {

// A Lua value that does not convert to the C++ type asked for. Index is the stack index of the value; the
// binder turns it into "bad argument #n to 'name' (message)".
class ArgError : public std::invalid_argument {
public:
    ArgError(int index, const std::string& message) : std::invalid_argument(message), m_index(index) {}
    int Index() const { return m_index; }

private:
    int m_index;
};

// How well a Lua value fits a parameter, for overload choice. The best total wins; any kNoMatch rules a candidate out.
inline constexpr int kNoMatch = 0;
inline constexpr int kConvertible = 1;
inline constexpr int kExact = 2;

template <class T, class Enable = void>
struct Convert;

namespace detail {

// The Lua type codes (LUA_TNONE .. LUA_TTHREAD).
enum class LuaType : int {
    None = -1,
    Nil = 0,
    Boolean = 1,
    LightUserdata = 2,
    Number = 3,
    String = 4,
    Table = 5,
    Function = 6,
    Userdata = 7,
    Thread = 8
};

LuaType TypeAt(lua_State* L, int index);
int Top(lua_State* L);
void SetTop(lua_State* L, int top);
int AbsIndex(lua_State* L, int index);
// The type name for messages; bound objects give their class name ("engine.Vector3").
std::string TypeNameAt(lua_State* L, int index);
// Throws ArgError(index, "<expected> expected, got <type>").
[[noreturn]] void ThrowTypeError(lua_State* L, int index, std::string_view expected);

void PushNil(lua_State* L);
void PushBoolean(lua_State* L, bool value);
void PushInteger(lua_State* L, std::int64_t value);
void PushNumber(lua_State* L, double value);
void PushString(lua_State* L, std::string_view bytes);

bool GetBoolean(lua_State* L, int index);
// Integers and integral floats within [min, max].
std::int64_t GetInteger(lua_State* L, int index, std::int64_t min, std::int64_t max);
std::uint64_t GetUnsigned(lua_State* L, int index, std::uint64_t max);
double GetNumber(lua_State* L, int index);
std::string_view GetString(lua_State* L, int index);

int MatchInteger(lua_State* L, int index);
int MatchNumber(lua_State* L, int index);
int MatchType(lua_State* L, int index, LuaType type);

// Array tables.
void NewTable(lua_State* L, int arraySize);
void RawSetIndex(lua_State* L, int tableIndex, std::int64_t i);  // t[i] = top value, popped
void RawGetIndex(lua_State* L, int tableIndex, std::int64_t i);  // pushes t[i]
std::int64_t RawLength(lua_State* L, int index);
void Pop(lua_State* L, int n);
// Keyed tables.
void RawSetField(lua_State* L, int tableIndex, std::string_view key);  // t[key] = top value, popped
// lua_next: pops a key, pushes the next key and value; false (nothing pushed) after the last.
bool Next(lua_State* L, int tableIndex);

template <class T>
inline constexpr bool kIsByteVector = std::is_same_v<T, std::vector<std::uint8_t>>;

// String literals and char pointers push as C strings.
template <class T>
struct PushAs {
    using type = T;
};
template <std::size_t N>
struct PushAs<char[N]> {
    using type = const char*;
};
template <>
struct PushAs<char*> {
    using type = const char*;
};

}  // namespace detail

// Pushes any convertible value.
template <class T>
void Push(lua_State* L, const T& value) {
    Convert<typename detail::PushAs<std::remove_cvref_t<T>>::type>::Push(L, value);
}

template <>
struct Convert<bool> {
    static void Push(lua_State* L, bool v) { detail::PushBoolean(L, v); }
    static bool Get(lua_State* L, int i) { return detail::GetBoolean(L, i); }
    static int Match(lua_State* L, int i) { return detail::MatchType(L, i, detail::LuaType::Boolean); }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Push(lua_State* L, T v) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            // Beyond the integer range a float keeps the magnitude.
            if (v > static_cast<T>(std::numeric_limits<std::int64_t>::max())) {
                detail::PushNumber(L, static_cast<double>(v));
                return;
            }
        }
        detail::PushInteger(L, static_cast<std::int64_t>(v));
    }
    static T Get(lua_State* L, int i) {
        if constexpr (std::is_unsigned_v<T>) {
            return static_cast<T>(detail::GetUnsigned(L, i, std::numeric_limits<T>::max()));
        } else {
            return static_cast<T>(
                detail::GetInteger(L, i, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        }
    }
    static int Match(lua_State* L, int i) { return detail::MatchInteger(L, i); }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Push(lua_State* L, T v) { detail::PushNumber(L, static_cast<double>(v)); }
    static T Get(lua_State* L, int i) { return static_cast<T>(detail::GetNumber(L, i)); }
    static int Match(lua_State* L, int i) { return detail::MatchNumber(L, i); }
};

// Enums cross as integers, range-checked against the underlying type.
template <class T>
struct Convert<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static void Push(lua_State* L, T v) { Convert<U>::Push(L, static_cast<U>(v)); }
    static T Get(lua_State* L, int i) { return static_cast<T>(Convert<U>::Get(L, i)); }
    static int Match(lua_State* L, int i) { return detail::MatchInteger(L, i); }
};

template <>
struct Convert<std::string> {
    static void Push(lua_State* L, const std::string& v) { detail::PushString(L, v); }
    static std::string Get(lua_State* L, int i) { return std::string(detail::GetString(L, i)); }
    static int Match(lua_State* L, int i) { return detail::MatchType(L, i, detail::LuaType::String); }
};

// A view into the Lua string; valid while the value stays on the stack (the duration of a bound call).
template <>
struct Convert<std::string_view> {
    static void Push(lua_State* L, std::string_view v) { detail::PushString(L, v); }
    static std::string_view Get(lua_State* L, int i) { return detail::GetString(L, i); }
    static int Match(lua_State* L, int i) { return detail::MatchType(L, i, detail::LuaType::String); }
};

// nil reads as a null pointer.
template <>
struct Convert<const char*> {
    static void Push(lua_State* L, const char* v) {
        if (v)
            detail::PushString(L, v);
        else
            detail::PushNil(L);
    }
    static const char* Get(lua_State* L, int i) {
        if (detail::TypeAt(L, i) == detail::LuaType::Nil) return nullptr;
        return detail::GetString(L, i).data();
    }
    static int Match(lua_State* L, int i) {
        return detail::TypeAt(L, i) == detail::LuaType::Nil ? kConvertible
                                                            : detail::MatchType(L, i, detail::LuaType::String);
    }
};

template <>
struct Convert<std::nullptr_t> {
    static void Push(lua_State* L, std::nullptr_t) { detail::PushNil(L); }
    static std::nullptr_t Get(lua_State* L, int i) {
        if (detail::TypeAt(L, i) > detail::LuaType::Nil) detail::ThrowTypeError(L, i, "nil");
        return nullptr;
    }
    static int Match(lua_State* L, int i) { return detail::TypeAt(L, i) <= detail::LuaType::Nil ? kExact : kNoMatch; }
};

// Byte arrays cross as Lua strings.
template <>
struct Convert<std::vector<std::uint8_t>> {
    static void Push(lua_State* L, const std::vector<std::uint8_t>& v) {
        detail::PushString(L, std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
    }
    static std::vector<std::uint8_t> Get(lua_State* L, int i) {
        const std::string_view s = detail::GetString(L, i);
        return std::vector<std::uint8_t>(s.begin(), s.end());
    }
    static int Match(lua_State* L, int i) { return detail::MatchType(L, i, detail::LuaType::String); }
};

// A view of the bytes of a Lua string, without a copy.
template <>
struct Convert<std::span<const std::uint8_t>> {
    static void Push(lua_State* L, std::span<const std::uint8_t> v) {
        detail::PushString(L, std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
    }
    static std::span<const std::uint8_t> Get(lua_State* L, int i) {
        const std::string_view s = detail::GetString(L, i);
        return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
    }
    static int Match(lua_State* L, int i) { return detail::MatchType(L, i, detail::LuaType::String); }
};

// nil (or no value) is none.
template <class T>
struct Convert<std::optional<T>> {
    static void Push(lua_State* L, const std::optional<T>& v) {
        if (v)
            Convert<T>::Push(L, *v);
        else
            detail::PushNil(L);
    }
    static std::optional<T> Get(lua_State* L, int i) {
        if (detail::TypeAt(L, i) <= detail::LuaType::Nil) return std::nullopt;
        return Convert<T>::Get(L, i);
    }
    static int Match(lua_State* L, int i) {
        return detail::TypeAt(L, i) <= detail::LuaType::Nil ? kExact : Convert<T>::Match(L, i);
    }
};

// Other vectors cross as array tables (1-based, no holes).
template <class T>
struct Convert<std::vector<T>, std::enable_if_t<!detail::kIsByteVector<std::vector<T>>>> {
    static void Push(lua_State* L, const std::vector<T>& v) {
        detail::NewTable(L, static_cast<int>(v.size()));
        const int t = detail::Top(L);
        for (std::size_t k = 0; k < v.size(); ++k) {
            Convert<T>::Push(L, v[k]);
            detail::RawSetIndex(L, t, static_cast<std::int64_t>(k + 1));
        }
    }
    static std::vector<T> Get(lua_State* L, int i) {
        if (detail::TypeAt(L, i) != detail::LuaType::Table) detail::ThrowTypeError(L, i, "table");
        const std::int64_t n = detail::RawLength(L, i);
        std::vector<T> out;
        out.reserve(static_cast<std::size_t>(n));
        for (std::int64_t k = 1; k <= n; ++k) {
            detail::RawGetIndex(L, i, k);
            try {
                out.push_back(Convert<T>::Get(L, detail::Top(L)));
            } catch (const ArgError& e) {
                detail::Pop(L, 1);
                throw ArgError(i, "element [" + std::to_string(k) + "]: " + e.what());
            }
            detail::Pop(L, 1);
        }
        return out;
    }
    static int Match(lua_State* L, int i) { return detail::MatchType(L, i, detail::LuaType::Table); }
};

// Maps with string keys cross as keyed tables (copies both ways).
template <class V, class Less>
struct Convert<std::map<std::string, V, Less>> {
    using Map = std::map<std::string, V, Less>;
    static void Push(lua_State* L, const Map& m) {
        detail::NewTable(L, 0);
        const int t = detail::Top(L);
        for (const auto& [key, value] : m) {
            Convert<V>::Push(L, value);
            detail::RawSetField(L, t, key);
        }
    }
    static Map Get(lua_State* L, int i) {
        if (detail::TypeAt(L, i) != detail::LuaType::Table) detail::ThrowTypeError(L, i, "table");
        Map out;
        detail::PushNil(L);
        while (detail::Next(L, i)) {
            const int value = detail::Top(L);
            // Checked before reading: converting a number key in place would break the walk.
            if (detail::TypeAt(L, value - 1) != detail::LuaType::String) {
                const std::string got = detail::TypeNameAt(L, value - 1);
                detail::Pop(L, 2);
                throw ArgError(i, "string keys expected, got a " + got + " key");
            }
            std::string key(detail::GetString(L, value - 1));
            try {
                out.insert_or_assign(key, Convert<V>::Get(L, value));
            } catch (const ArgError& e) {
                detail::Pop(L, 2);
                throw ArgError(i, "element [\"" + key + "\"]: " + e.what());
            }
            detail::Pop(L, 1);
        }
        return out;
    }
    static int Match(lua_State* L, int i) { return detail::MatchType(L, i, detail::LuaType::Table); }
};

namespace detail {

// Several results: a std::tuple (or std::pair) pushes one value per element.
template <class R>
struct Results {
    static constexpr int kCount = 1;
    static void Push(lua_State* L, R&& r) { Convert<std::remove_cvref_t<R>>::Push(L, r); }
    static std::remove_cvref_t<R> Get(lua_State* L, int first) {
        return Convert<std::remove_cvref_t<R>>::Get(L, first);
    }
};
template <>
struct Results<void> {
    static constexpr int kCount = 0;
};
template <class... T>
struct Results<std::tuple<T...>> {
    static constexpr int kCount = sizeof...(T);
    static void Push(lua_State* L, std::tuple<T...>&& r) {
        std::apply([L](auto&... v) { (Convert<std::remove_cvref_t<decltype(v)>>::Push(L, v), ...); }, r);
    }
    static std::tuple<T...> Get(lua_State* L, int first) { return GetAll(L, first, std::index_sequence_for<T...>{}); }
    template <std::size_t... I>
    static std::tuple<T...> GetAll(lua_State* L, int first, std::index_sequence<I...>) {
        return std::tuple<T...>{Convert<std::remove_cvref_t<T>>::Get(L, first + static_cast<int>(I))...};
    }
};
template <class A, class B>
struct Results<std::pair<A, B>> {
    static constexpr int kCount = 2;
    static void Push(lua_State* L, std::pair<A, B>&& r) {
        Convert<std::remove_cvref_t<A>>::Push(L, r.first);
        Convert<std::remove_cvref_t<B>>::Push(L, r.second);
    }
    static std::pair<A, B> Get(lua_State* L, int first) {
        return {Convert<std::remove_cvref_t<A>>::Get(L, first), Convert<std::remove_cvref_t<B>>::Get(L, first + 1)};
    }
};

}  // namespace detail

}  // namespace engine::lua
