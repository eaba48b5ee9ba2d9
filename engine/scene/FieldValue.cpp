/*
 * Reads a FieldValue as a concrete type and describes it for error messages. Each As method asks
 * the variant for its own alternative; the only conversions are between integer and number, and
 * from null to an empty reference. Everything else ends in Mismatch, which throws with Describe's
 * text. GetKind casts the variant's index, so the Kind enumerators must stay in the order of the
 * variant's alternatives.
 */
#include "engine/scene/FieldValue.h"

#include <cmath>
#include <limits>

#include "engine/base/Format.h"

namespace engine {

namespace {
// Being noreturn lets the As methods end with this call and no return statement.
[[noreturn]] void Mismatch(const FieldValue& v, const char* expected) {
    throw FieldError(std::string("expected ") + expected + ", got " + v.Describe());
}
}  // namespace

const char* FieldValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a boolean";
        case Kind::Int: return "an integer";
        case Kind::Number: return "a number";
        case Kind::String: return "a text";
        case Kind::List: return "a list";
        case Kind::Object: return "a reference";
    }
    return "?";
}

// Numbers do not count as booleans: 1 throws.
bool FieldValue::AsBool() const {
    if (const bool* b = std::get_if<bool>(&m_value)) return *b;
    Mismatch(*this, "a boolean");
}

std::int64_t FieldValue::AsInt() const {
    if (const auto* i = std::get_if<std::int64_t>(&m_value)) return *i;
    // 3.0 reads as 3, while 2.5 throws. The upper bound is 2^63, which int64 cannot hold, so it is
    // excluded; -2^63 fits and is allowed. Casting a double outside the range would be undefined
    // behaviour.
    if (const double* d = std::get_if<double>(&m_value)) {
        // Only integral values inside the 64-bit range read as integers.
        if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= -9.2233720368547758e18 && *d < 9.2233720368547758e18)
            return static_cast<std::int64_t>(*d);
        Mismatch(*this, "an integer");
    }
    Mismatch(*this, "an integer");
}

// Integers beyond 2^53 may be rounded to the nearest double.
double FieldValue::AsNumber() const {
    if (const double* d = std::get_if<double>(&m_value)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&m_value)) return static_cast<double>(*i);
    Mismatch(*this, "a number");
}

// The reference points into this value and is valid only while the value lives unchanged.
const std::string& FieldValue::AsString() const {
    if (const auto* s = std::get_if<std::string>(&m_value)) return *s;
    Mismatch(*this, "a text");
}

const FieldValue::List& FieldValue::AsList() const {
    if (const auto* l = std::get_if<List>(&m_value)) return *l;
    Mismatch(*this, "a list");
}

Ref<Object> FieldValue::AsObject() const {
    if (std::holds_alternative<std::monostate>(m_value)) return {};
    if (const auto* r = std::get_if<Ref<Object>>(&m_value)) return *r;
    Mismatch(*this, "a reference");
}

// Variants compare the alternative first, so integer 3 and number 3.0 are unequal although both
// read as 3.
bool FieldValue::operator==(const FieldValue& other) const {
    return m_value == other.m_value;
}

std::string FieldValue::Describe() const {
    switch (GetKind()) {
        case Kind::Null: return "null";
        case Kind::Bool: return std::get<bool>(m_value) ? "true" : "false";
        case Kind::Int: return ToText(std::get<std::int64_t>(m_value));
        case Kind::Number: return ToText(std::get<double>(m_value));
        case Kind::String: return "\"" + std::get<std::string>(m_value) + "\"";
        // Nested lists recurse, giving text such as [1, [2, 3]].
        case Kind::List: {
            std::string out = "[";
            const List& l = std::get<List>(m_value);
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (i) out += ", ";
                out += l[i].Describe();
            }
            return out + "]";
        }
        case Kind::Object: {
            const Object* o = std::get<Ref<Object>>(m_value).Get();
            // An empty reference has no object to ask for its type and name.
            if (!o) return "ref none";
            return std::string("ref ") + o->TypeName() + " '" + o->GetName() + "'";
        }
    }
    return "?";
}

}  // namespace engine
