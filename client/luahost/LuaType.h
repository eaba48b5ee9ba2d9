#pragma once
// Type objects for the scripts: the primitive types by name ("int", "long", "float", "double", "bool",
// "string", "object", "Type"), the bound classes by their Lua name ("engine.SceneObject"), and the array, list,
// dictionary, action and Callback types made from them. Types are immutable and compared by structure.
//
//   LuaTypePtr t = LuaType::CallbackOf({LuaType::FromName("int")});   // "Callback<int>"
//
// LuaValue is what crosses between the scripts and these helpers: nil, a boolean, a number of one of the primitive
// types, a text, a type object, or any other Lua value kept by reference.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/lua/LuaRef.h"

namespace velko {

class LuaType;
using LuaTypePtr = std::shared_ptr<const LuaType>;

using LuaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, LuaTypePtr, engine::LuaRef>;

// The type codes of the standard conversion; everything that is not one of the primitives is Object.
enum class TypeCode { Object, Boolean, Int32, Int64, Single, Double, String };

class LuaType {
public:
    enum class Kind { Boolean, Int32, Int64, Single, Double, String, Object, Type, Class, Array, List, Dictionary, Action, Callback };

    static constexpr std::size_t MaxActionParameters = 4;
    static constexpr std::size_t MaxCallbackParameters = 3;

    // A primitive by the name scripts write; null for any other name.
    static LuaTypePtr FromName(std::string_view name);
    static LuaTypePtr Primitive(Kind kind);
    static LuaTypePtr ForClass(std::string luaName);
    static LuaTypePtr ArrayOf(LuaTypePtr item);
    static LuaTypePtr ListOf(LuaTypePtr item);
    static LuaTypePtr DictionaryOf(LuaTypePtr key, LuaTypePtr value);
    // Throws std::invalid_argument for more parameters than the family has, or a null one.
    static LuaTypePtr ActionOf(std::vector<LuaTypePtr> parameters);
    static LuaTypePtr CallbackOf(std::vector<LuaTypePtr> parameters);
    // The type of a messenger payload written in C++ (int, long, float, double, bool, string); object otherwise.
    static LuaTypePtr FromNative(std::type_index type);

    Kind GetKind() const { return m_kind; }
    // "int", "engine.SceneObject", "List<int>", "Dictionary<string,Type>", "Action<int,float>", "Callback".
    const std::string& Name() const { return m_name; }
    // The element, key and value, or parameter types.
    const std::vector<LuaTypePtr>& GenericArguments() const { return m_arguments; }
    TypeCode GetTypeCode() const;
    bool IsDelegate() const { return m_kind == Kind::Action || m_kind == Kind::Callback; }
    // Held by reference when stored: classes, containers, delegates, object.
    bool IsReference() const;
    // The C++ type a value of this type is passed as in messenger payloads (engine::LuaRef for references).
    std::type_index NativeType() const;

    bool operator==(const LuaType& other) const;

    struct Key {};  // construction goes through the factories
    LuaType(Key, Kind kind, std::string name, std::vector<LuaTypePtr> arguments);

private:
    Kind m_kind;
    std::string m_name;
    std::vector<LuaTypePtr> m_arguments;
};

bool SameType(const LuaTypePtr& a, const LuaTypePtr& b);

// A value that does not fit a type (std::invalid_argument), or a number out of the type's range (std::out_of_range).
class InvalidCastError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
class OverflowError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// How a value reads in messages: "integer 3", "float 2.5", "string", "nil", "Type", "reference".
std::string DescribeValue(const LuaValue& value);

// The value as stored in a slot of the type (a container element, a delegate argument), by the rules of a bound
// call's parameter: integers take integers and integral floats in range, floats take any number, texts take texts,
// booleans booleans; nil fits texts, types and references. Throws InvalidCastError or OverflowError. References are
// not checked against their class here (the bindings do that).
LuaValue StoreAs(const LuaType& type, const LuaValue& value);

// The standard conversion to a type code: numbers to integers round to nearest (ties to even) and are range-checked,
// texts parse as numbers or "True"/"False", numbers and booleans print as texts; Object returns the value unchanged.
// Nil converts only to Object and String. Throws InvalidCastError (FormatError for unparsable texts) or OverflowError.
LuaValue ChangeType(const LuaValue& value, TypeCode code);

// Payload values of the messenger: a C++ value of the native type behind the pointer, and back.
LuaValue FromNative(std::type_index type, const void* value);

// Native payloads made from values: one slot per value, each of the asked-for native type.
class NativeArgs {
public:
    using Slot = std::variant<std::int32_t, std::int64_t, float, double, bool, std::string, LuaValue>;
    // Throws InvalidCastError when a value is not of the slot's type, or the type is not one Lua values can become.
    NativeArgs(const std::vector<std::type_index>& types, const std::vector<LuaValue>& values);
    const void* const* Pointers() const { return m_pointers.data(); }

private:
    std::vector<Slot> m_slots;
    std::vector<const void*> m_pointers;
};

}  // namespace velko
