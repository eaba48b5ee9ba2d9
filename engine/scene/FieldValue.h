#pragma once
// The value of one serialisable component field, as templates write it and clones copy it:
// null, boolean, integer, number, text, a list of values (vectors and colours are lists of numbers), or a
// reference to an engine object (a scene object, a component or an asset).
//
// Conversions are strict but forgiving where data formats are: an integral number reads as an integer, an
// integer reads as a number. A value of the wrong kind throws FieldError naming what was expected.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class FieldError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class FieldValue {
public:
    using List = std::vector<FieldValue>;
    enum class Kind { Null, Bool, Int, Number, String, List, Object };

    FieldValue() = default;
    FieldValue(std::nullptr_t) {}
    FieldValue(bool v) : m_value(v) {}
    FieldValue(int v) : m_value(static_cast<std::int64_t>(v)) {}
    FieldValue(long v) : m_value(static_cast<std::int64_t>(v)) {}
    FieldValue(long long v) : m_value(static_cast<std::int64_t>(v)) {}
    FieldValue(unsigned v) : m_value(static_cast<std::int64_t>(v)) {}
    FieldValue(float v) : m_value(static_cast<double>(v)) {}
    FieldValue(double v) : m_value(v) {}
    FieldValue(const char* v) : m_value(std::string(v ? v : "")) {}
    FieldValue(std::string_view v) : m_value(std::string(v)) {}
    FieldValue(std::string v) : m_value(std::move(v)) {}
    FieldValue(List v) : m_value(std::move(v)) {}
    FieldValue(Ref<Object> v) : m_value(std::move(v)) {}
    template <class T>
        requires(std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>)
    FieldValue(const Ref<T>& v) : m_value(Ref<Object>(v.Get())) {}

    Kind GetKind() const { return static_cast<Kind>(m_value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsNumeric() const { return GetKind() == Kind::Int || GetKind() == Kind::Number; }

    bool AsBool() const;
    std::int64_t AsInt() const;       // Int, or a Number with an integral value
    double AsNumber() const;          // Number or Int
    const std::string& AsString() const;
    const List& AsList() const;
    // None for Null; a reference to a destroyed object reads as none too.
    Ref<Object> AsObject() const;

    bool operator==(const FieldValue& other) const;

    // Short text for error lines: "3", "\"text\"", "[1, 2]", "ref engine.Camera 'Main Camera'".
    std::string Describe() const;
    static const char* KindName(Kind kind);

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, List, Ref<Object>> m_value;
};

}  // namespace engine
