/*
 * Describes the types scripts can name as immutable shared descriptors, and converts values
 * between the Lua variant and C++ types. Descriptors are compared by structure, so two built
 * separately for the same type are equal. Values convert in two ways: StoreAs is strict and
 * refuses whatever would change the value's meaning, while ChangeType also parses text, rounds and
 * turns booleans into numbers. NativeArgs does the last step of a call: it expects values already
 * converted and exposes them as untyped pointers.
 */
#include "client/luahost/LuaType.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "engine/base/Format.h"

namespace velko {

namespace {

struct PrimitiveName {
    std::string_view name;
    LuaType::Kind kind;
};
// Read both ways: FromName searches it by name, and Primitive builds its shared descriptors from
// it. A kind without a row here is refused by Primitive. The names also become parts of composite
// names such as "List<int>".
constexpr PrimitiveName kPrimitives[] = {
    {"bool", LuaType::Kind::Boolean}, {"int", LuaType::Kind::Int32},     {"long", LuaType::Kind::Int64},
    {"float", LuaType::Kind::Single}, {"double", LuaType::Kind::Double}, {"string", LuaType::Kind::String},
    {"object", LuaType::Kind::Object}, {"Type", LuaType::Kind::Type},
};

// The one place in this file that creates descriptors. They are const and shared, so many
// composite types can hold the same argument descriptor.
LuaTypePtr Make(LuaType::Kind kind, std::string name, std::vector<LuaTypePtr> arguments = {}) {
    return std::make_shared<const LuaType>(LuaType::Key{}, kind, std::move(name), std::move(arguments));
}

std::string Joined(const std::vector<LuaTypePtr>& types) {
    std::string out;
    for (const LuaTypePtr& t : types) out += (out.empty() ? "" : ",") + t->Name();
    return out;
}

// Builds an Action or Callback descriptor. Parameters int and string with the family "Callback"
// give "Callback<int,string>"; no parameters give plain "Callback". The name has to be composed
// before the parameters are moved into the descriptor.
LuaTypePtr DelegateOf(LuaType::Kind kind, const char* family, std::size_t max, std::vector<LuaTypePtr> parameters) {
    if (parameters.size() > max) {
        throw std::invalid_argument(std::string("there is no ") + family + " type with " +
                                    std::to_string(parameters.size()) + " parameters (at most " + std::to_string(max) +
                                    ")");
    }
    // Must come before Joined, which dereferences every entry.
    for (const LuaTypePtr& p : parameters)
        if (!p) throw std::invalid_argument(std::string(family) + " parameter type is nil");
    std::string name = family;
    if (!parameters.empty()) name += "<" + Joined(parameters) + ">";
    return Make(kind, std::move(name), std::move(parameters));
}

// For a value of the wrong kind; ThrowOverflow is for a number outside the target's range. Being
// noreturn lets the cases of StoreAs end in this call without a return or break.
[[noreturn]] void ThrowCast(const LuaValue& value, std::string_view target) {
    throw InvalidCastError("cannot convert " + DescribeValue(value) + " to " + std::string(target));
}

[[noreturn]] void ThrowOverflow(std::string_view target) {
    throw OverflowError("value was either too large or too small for " + std::string(target));
}

const char* CodeName(TypeCode code) {
    switch (code) {
        case TypeCode::Boolean: return "bool";
        case TypeCode::Int32: return "int";
        case TypeCode::Int64: return "long";
        case TypeCode::Single: return "float";
        case TypeCode::Double: return "double";
        case TypeCode::String: return "string";
        case TypeCode::Object: return "object";
    }
    return "object";
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text and lives no longer than it. Text made only of
// blanks gives an empty view.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Booleans and text are not numbers here, so callers handle them separately. A 64-bit integer
// beyond 2^53 may lose its low digits, which is why the integer conversions look at the integer
// alternatives first.
std::optional<double> AsNumber(const LuaValue& v) {
    if (const auto* p = std::get_if<std::int32_t>(&v)) return *p;
    if (const auto* p = std::get_if<std::int64_t>(&v)) return static_cast<double>(*p);
    if (const auto* p = std::get_if<float>(&v)) return *p;
    if (const auto* p = std::get_if<double>(&v)) return *p;
    return std::nullopt;
}

// An integer in [lo, hi] from a value, rounding numbers to nearest with ties to even.
std::int64_t ToInteger(const LuaValue& v, std::int64_t lo, std::int64_t hi, TypeCode code) {
    // Integers are compared as integers: 9007199254740993 would turn into 9007199254740992 on the
    // way through a double.
    if (const auto* p = std::get_if<std::int32_t>(&v)) {
        if (*p < lo || *p > hi) ThrowOverflow(CodeName(code));
        return *p;
    }
    if (const auto* p = std::get_if<std::int64_t>(&v)) {
        if (*p < lo || *p > hi) ThrowOverflow(CodeName(code));
        return *p;
    }
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (const auto* s = std::get_if<std::string>(&v)) {
        // Copied into a string because strtoll needs a terminating null, which a view does not
        // promise.
        const std::string text(Trimmed(*s));
        std::size_t start = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
        // Only an optional sign followed by decimal digits passes: " +42 " is 42, while "", "-",
        // "3.0" and "0x10" are refused.
        if (start >= text.size() || text.find_first_not_of("0123456789", start) != std::string::npos) {
            throw InvalidCastError("the text \"" + *s + "\" is not an integer");
        }
        // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise be
        // taken for this call's.
        errno = 0;
        const long long n = std::strtoll(text.c_str(), nullptr, 10);
        // ERANGE catches text beyond 64 bits, the bounds catch the narrower target: "2147483648"
        // parses well but is too large for an int.
        if (errno == ERANGE || n < lo || n > hi) ThrowOverflow(CodeName(code));
        return n;
    }
    const std::optional<double> d = AsNumber(v);
    if (!d) ThrowCast(v, CodeName(code));
    // Rounds by the current floating-point mode, which is ties to even by default: 2.5 gives 2 and
    // 3.5 gives 4. The range is checked after rounding, so for an int 2147483647.4 passes and
    // 2147483647.5 overflows.
    const double r = std::nearbyint(*d);
    // The bounds are exact as doubles except the upper one of long, which is 2^63: it must stay below.
    if (std::isnan(r) || r < static_cast<double>(lo) || r >= static_cast<double>(hi) + 1.0) ThrowOverflow(CodeName(code));
    // The cast is defined only because NaN and values out of range have been thrown out above.
    return static_cast<std::int64_t>(r);
}

double ToFloating(const LuaValue& v, TypeCode code) {
    if (const std::optional<double> d = AsNumber(v)) return *d;
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (const auto* s = std::get_if<std::string>(&v)) {
        const std::string text(Trimmed(*s));
        char* end = nullptr;
        const double d = std::strtod(text.c_str(), &end);
        // The whole text has to be consumed: "1.5" passes and "1.5x" does not. Empty text needs
        // its own test, since there strtod stops at the end as well.
        if (text.empty() || end != text.c_str() + text.size()) {
            throw InvalidCastError("the text \"" + *s + "\" is not a number");
        }
        return d;
    }
    ThrowCast(v, CodeName(code));
}

// Folds only the letters A to Z, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

LuaType::LuaType(Key, Kind kind, std::string name, std::vector<LuaTypePtr> arguments)
    : m_kind(kind), m_name(std::move(name)), m_arguments(std::move(arguments)) {}

// Matches the exact spelling of a primitive and answers null for anything else, including
// composite names such as "List<int>".
LuaTypePtr LuaType::FromName(std::string_view name) {
    for (const PrimitiveName& p : kPrimitives)
        if (p.name == name) return Primitive(p.kind);
    return nullptr;
}

// Hands out one shared descriptor per primitive kind, all built on the first call.
LuaTypePtr LuaType::Primitive(Kind kind) {
    static const std::vector<LuaTypePtr> all = [] {
        // Indexed by kind, with Callback's value setting the size: a primitive kind numbered above
        // Callback would be written past the end by the unchecked fill below.
        std::vector<LuaTypePtr> out(static_cast<std::size_t>(Kind::Callback) + 1);
        for (const PrimitiveName& p : kPrimitives) out[static_cast<std::size_t>(p.kind)] = Make(p.kind, std::string(p.name));
        return out;
    }();
    const LuaTypePtr& t = all.at(static_cast<std::size_t>(kind));
    // Kinds such as List or Class have a slot that was never filled.
    if (!t) throw std::invalid_argument("not a primitive type kind");
    return t;
}

// Each call makes a new descriptor; two of the same name are equal by SameType though their
// pointers differ.
LuaTypePtr LuaType::ForClass(std::string luaName) {
    if (luaName.empty()) throw std::invalid_argument("a class type needs its name");
    return Make(Kind::Class, std::move(luaName));
}

// Names nest by appending: an item type int gives "int[]", and that as the item gives "int[][]".
// As in the other composite types, the name is read from the item before the item is moved away.
LuaTypePtr LuaType::ArrayOf(LuaTypePtr item) {
    if (!item) throw std::invalid_argument("array item type is nil");
    std::string name = item->Name() + "[]";
    return Make(Kind::Array, std::move(name), {std::move(item)});
}

LuaTypePtr LuaType::ListOf(LuaTypePtr item) {
    if (!item) throw std::invalid_argument("list item type is nil");
    std::string name = "List<" + item->Name() + ">";
    return Make(Kind::List, std::move(name), {std::move(item)});
}

LuaTypePtr LuaType::DictionaryOf(LuaTypePtr key, LuaTypePtr value) {
    if (!key || !value) throw std::invalid_argument("dictionary key or value type is nil");
    std::string name = "Dictionary<" + key->Name() + "," + value->Name() + ">";
    return Make(Kind::Dictionary, std::move(name), {std::move(key), std::move(value)});
}

LuaTypePtr LuaType::ActionOf(std::vector<LuaTypePtr> parameters) {
    return DelegateOf(Kind::Action, "Action", MaxActionParameters, std::move(parameters));
}

LuaTypePtr LuaType::CallbackOf(std::vector<LuaTypePtr> parameters) {
    return DelegateOf(Kind::Callback, "Callback", MaxCallbackParameters, std::move(parameters));
}

// Finds the descriptor for a listener's C++ parameter type. Any type outside the six listed,
// LuaValue included, counts as Object, so a conversion by its type code leaves the argument as it
// is and NativeArgs decides whether it can be passed.
LuaTypePtr LuaType::FromNative(std::type_index type) {
    if (type == typeid(std::int32_t)) return Primitive(Kind::Int32);
    if (type == typeid(std::int64_t)) return Primitive(Kind::Int64);
    if (type == typeid(float)) return Primitive(Kind::Single);
    if (type == typeid(double)) return Primitive(Kind::Double);
    if (type == typeid(bool)) return Primitive(Kind::Boolean);
    if (type == typeid(std::string)) return Primitive(Kind::String);
    return Primitive(Kind::Object);
}

// Type, classes, containers and delegates share the code Object, for which ChangeType hands values
// back unchanged.
TypeCode LuaType::GetTypeCode() const {
    switch (m_kind) {
        case Kind::Boolean: return TypeCode::Boolean;
        case Kind::Int32: return TypeCode::Int32;
        case Kind::Int64: return TypeCode::Int64;
        case Kind::Single: return TypeCode::Single;
        case Kind::Double: return TypeCode::Double;
        case Kind::String: return TypeCode::String;
        default: return TypeCode::Object;
    }
}

// By this rule a string is not a reference, while Object and Type are.
bool LuaType::IsReference() const { return GetTypeCode() == TypeCode::Object; }

// Kinds without a C++ type of their own travel as a whole LuaValue.
std::type_index LuaType::NativeType() const {
    switch (m_kind) {
        case Kind::Boolean: return typeid(bool);
        case Kind::Int32: return typeid(std::int32_t);
        case Kind::Int64: return typeid(std::int64_t);
        case Kind::Single: return typeid(float);
        case Kind::Double: return typeid(double);
        case Kind::String: return typeid(std::string);
        default: return typeid(LuaValue);
    }
}

// Structural equality: kind, name and, recursively, the arguments must agree.
bool LuaType::operator==(const LuaType& other) const {
    if (m_kind != other.m_kind || m_name != other.m_name || m_arguments.size() != other.m_arguments.size()) return false;
    for (std::size_t i = 0; i < m_arguments.size(); ++i)
        if (!SameType(m_arguments[i], other.m_arguments[i])) return false;
    return true;
}

// The pointer test is a shortcut for shared descriptors and also makes two nulls equal; a null and
// a descriptor differ.
bool SameType(const LuaTypePtr& a, const LuaTypePtr& b) {
    if (a == b) return true;
    return a && b && *a == *b;
}

// Wording for error messages. Both integer widths read "integer", so a 64-bit 5 refused for an int
// parameter is reported as "integer 5 cannot be passed as int". The content of a string is left
// out.
std::string DescribeValue(const LuaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nil"; }
        std::string operator()(bool b) const { return b ? "boolean true" : "boolean false"; }
        std::string operator()(std::int32_t n) const { return "integer " + std::to_string(n); }
        std::string operator()(std::int64_t n) const { return "integer " + std::to_string(n); }
        std::string operator()(float f) const { return "float " + engine::Format("{0}", f); }
        std::string operator()(double d) const { return "float " + engine::Format("{0}", d); }
        std::string operator()(const std::string&) const { return "string"; }
        std::string operator()(const LuaTypePtr& t) const { return "Type " + (t ? t->Name() : std::string("nil")); }
        std::string operator()(const engine::LuaRef&) const { return "reference"; }
    };
    return std::visit(Visitor{}, value);
}

// Makes a value fit a typed slot without parsing text, rounding fractions to integers or mixing
// booleans with numbers. Nil is kept for Object, String, Type and the reference kinds, and refused
// for booleans and numbers. The result holds the variant alternative that belongs to the type, so
// an int slot given 3.0 ends up with a 32-bit 3.
LuaValue StoreAs(const LuaType& type, const LuaValue& value) {
    const bool isNil = std::holds_alternative<std::monostate>(value);
    switch (type.GetKind()) {
        case LuaType::Kind::Object: return value;
        case LuaType::Kind::Boolean:
            if (!std::holds_alternative<bool>(value)) ThrowCast(value, type.Name());
            return value;
        case LuaType::Kind::Int32:
        case LuaType::Kind::Int64: {
            const bool wide = type.GetKind() == LuaType::Kind::Int64;
            const std::int64_t lo = wide ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int32_t>::min();
            const std::int64_t hi = wide ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int32_t>::max();
            std::int64_t n = 0;
            if (const auto* p = std::get_if<std::int32_t>(&value)) {
                n = *p;
            } else if (const auto* q = std::get_if<std::int64_t>(&value)) {
                n = *q;
            } else if (const std::optional<double> d = AsNumber(value)) {
                // An integral float fits; 2.5 does not.
                if (!std::isfinite(*d) || std::trunc(*d) != *d) ThrowCast(value, type.Name());
                // Tested before the cast, which is undefined for a double outside the 64-bit
                // range. For long, hi + 1.0 comes to 2^63 as a double, so 2^63 itself overflows.
                if (*d < static_cast<double>(lo) || *d >= static_cast<double>(hi) + 1.0) ThrowOverflow(type.Name());
                n = static_cast<std::int64_t>(*d);
            } else {
                ThrowCast(value, type.Name());
            }
            // Needed for integer inputs, which skip the test above: a 64-bit 3000000000 overflows
            // an int slot.
            if (n < lo || n > hi) ThrowOverflow(type.Name());
            // The static type of the returned number picks the variant alternative, so each width
            // needs its own return.
            if (wide) return n;
            return static_cast<std::int32_t>(n);
        }
        case LuaType::Kind::Single:
            if (const std::optional<double> d = AsNumber(value)) return static_cast<float>(*d);
            ThrowCast(value, type.Name());
        case LuaType::Kind::Double:
            if (const std::optional<double> d = AsNumber(value)) return *d;
            ThrowCast(value, type.Name());
        case LuaType::Kind::String:
            if (isNil || std::holds_alternative<std::string>(value)) return value;
            ThrowCast(value, type.Name());
        case LuaType::Kind::Type:
            if (isNil || std::holds_alternative<LuaTypePtr>(value)) return value;
            ThrowCast(value, type.Name());
        // Classes, arrays, lists, dictionaries and delegates. Only being a reference is checked
        // here, not what it refers to.
        default:
            if (isNil || std::holds_alternative<engine::LuaRef>(value)) return value;
            ThrowCast(value, type.Name());
    }
}

// The lenient conversion, chosen by type code alone. Text " 3 " becomes the integer 3, 2.5 becomes
// 2 and true becomes 1. A value that cannot be converted throws InvalidCastError, one out of range
// OverflowError.
LuaValue ChangeType(const LuaValue& value, TypeCode code) {
    if (code == TypeCode::Object) return value;
    if (std::holds_alternative<std::monostate>(value)) {
        // Besides Object, String is the only target that accepts nil, and it stays nil rather than
        // becoming empty text.
        if (code == TypeCode::String) return value;
        throw InvalidCastError(std::string("nil cannot be converted to ") + CodeName(code));
    }
    switch (code) {
        case TypeCode::Int32:
            return static_cast<std::int32_t>(ToInteger(value, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max(), code));
        case TypeCode::Int64:
            return ToInteger(value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                             code);
        case TypeCode::Single: {
            const double d = ToFloating(value, code);
            // A finite 1e39 is too large for a float and throws, while infinity and NaN pass
            // through to the cast.
            if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
                ThrowOverflow(CodeName(code));
            }
            return static_cast<float>(d);
        }
        case TypeCode::Double: return ToFloating(value, code);
        case TypeCode::Boolean: {
            if (const auto* b = std::get_if<bool>(&value)) return *b;
            // Any number other than zero is true, NaN included.
            if (const std::optional<double> d = AsNumber(value)) return *d != 0.0;
            if (const auto* s = std::get_if<std::string>(&value)) {
                const std::string_view t = Trimmed(*s);
                // "TRUE" and " false " are accepted; "1" and "yes" are not, although the number 1
                // is.
                if (EqualsIgnoreCase(t, "True")) return true;
                if (EqualsIgnoreCase(t, "False")) return false;
                throw InvalidCastError("the text \"" + *s + "\" is not a boolean");
            }
            ThrowCast(value, CodeName(code));
        }
        case TypeCode::String: {
            struct Visitor {
                LuaValue operator()(std::monostate) const { return std::monostate{}; }
                // The same words the boolean conversion reads, so a bool survives the way to text
                // and back.
                LuaValue operator()(bool b) const { return std::string(b ? "True" : "False"); }
                LuaValue operator()(std::int32_t n) const { return std::to_string(n); }
                LuaValue operator()(std::int64_t n) const { return std::to_string(n); }
                LuaValue operator()(float f) const { return engine::Format("{0}", f); }
                LuaValue operator()(double d) const { return engine::Format("{0}", d); }
                LuaValue operator()(const std::string& s) const { return s; }
                LuaValue operator()(const LuaTypePtr& t) const { return t ? t->Name() : std::string(); }
                LuaValue operator()(const engine::LuaRef&) const {
                    throw InvalidCastError("cannot convert a reference to string");
                }
            };
            return std::visit(Visitor{}, value);
        }
        case TypeCode::Object: break;
    }
    return value;
}

// Copies a C++ payload into a Lua value. The pointer must lead to an object of exactly the given
// type, as the casts cannot check it. Unlike LuaType::FromNative, which falls back to Object, an
// unlisted type throws.
LuaValue FromNative(std::type_index type, const void* value) {
    if (type == typeid(std::int32_t)) return *static_cast<const std::int32_t*>(value);
    if (type == typeid(std::int64_t)) return *static_cast<const std::int64_t*>(value);
    if (type == typeid(float)) return *static_cast<const float*>(value);
    if (type == typeid(double)) return *static_cast<const double*>(value);
    if (type == typeid(bool)) return *static_cast<const bool*>(value);
    if (type == typeid(std::string)) return *static_cast<const std::string*>(value);
    if (type == typeid(LuaValue)) return *static_cast<const LuaValue*>(value);
    throw InvalidCastError("a payload of C++ type " + std::string(type.name()) + " cannot reach Lua");
}

// Lays out arguments for a call through untyped pointers. Nothing is converted between number
// types: each value must already hold the alternative of its parameter, so a 64-bit 3 is refused
// for an int parameter.
NativeArgs::NativeArgs(const std::vector<std::type_index>& types, const std::vector<LuaValue>& values) {
    if (types.size() != values.size()) {
        throw InvalidCastError("parameter count mismatch: " + std::to_string(types.size()) + " expected, got " +
                               std::to_string(values.size()));
    }
    m_slots.reserve(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        const std::type_index t = types[i];
        const LuaValue& v = values[i];
        // Only builds the error, and the caller throws it. Arguments are counted from 1 in the
        // message.
        auto mismatch = [&]() -> InvalidCastError {
            return InvalidCastError("argument #" + std::to_string(i + 1) + ": " + DescribeValue(v) +
                                    " cannot be passed as " + LuaType::FromNative(t)->Name());
        };
        // Such a listener receives the value as it is, nil included.
        if (t == typeid(LuaValue)) {
            m_slots.emplace_back(v);
        } else if (t == typeid(std::string)) {
            if (const auto* s = std::get_if<std::string>(&v)) {
                m_slots.emplace_back(*s);
            } else if (std::holds_alternative<std::monostate>(v)) {
                // A std::string parameter has no nil, so the listener gets empty text.
                m_slots.emplace_back(std::string());
            } else {
                throw mismatch();
            }
        } else if (t == typeid(std::int32_t)) {
            const auto* p = std::get_if<std::int32_t>(&v);
            if (!p) throw mismatch();
            m_slots.emplace_back(*p);
        } else if (t == typeid(std::int64_t)) {
            const auto* p = std::get_if<std::int64_t>(&v);
            if (!p) throw mismatch();
            m_slots.emplace_back(*p);
        } else if (t == typeid(float)) {
            const auto* p = std::get_if<float>(&v);
            if (!p) throw mismatch();
            m_slots.emplace_back(*p);
        } else if (t == typeid(double)) {
            const auto* p = std::get_if<double>(&v);
            if (!p) throw mismatch();
            m_slots.emplace_back(*p);
        } else if (t == typeid(bool)) {
            const auto* p = std::get_if<bool>(&v);
            if (!p) throw mismatch();
            m_slots.emplace_back(*p);
        } else {
            throw InvalidCastError("argument #" + std::to_string(i + 1) + ": a listener taking C++ type " +
                                   std::string(t.name()) + " cannot be called from Lua");
        }
    }
    // Taken only once all slots are in place, since a vector that grows may move its elements. The
    // pointers lead to the values inside this object's own slots and are valid only while those
    // stay unchanged.
    for (const Slot& s : m_slots) m_pointers.push_back(std::visit([](const auto& x) -> const void* { return &x; }, s));
}

}  // namespace velko
