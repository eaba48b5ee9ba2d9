#pragma once
// Boxes for primitive values, pooled so that passing a number through an untyped slot costs no allocation once
// the pool is warm. A box holds exactly one primitive; asking it for another type throws std::logic_error.
// The pool is locked; a box is single-threaded.

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace CustomDataStruct {

class ValueObject {
public:
    using Value = std::variant<bool, char, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t,
                               std::uint32_t, std::int64_t, std::uint64_t, float, double>;

    template <class T>
    static constexpr bool IsSupported = std::is_constructible_v<Value, std::in_place_type_t<T>, T>;

    // A box from the pool (or a new one) holding value.
    template <class T>
        requires IsSupported<T>
    static std::shared_ptr<ValueObject> Get(T value) {
        std::shared_ptr<ValueObject> box = Take();
        box->m_value.emplace<T>(value);
        return box;
    }
    // The same for a loosely typed value; anything but a supported primitive is logged as "Unknow type <...>"
    // and answers null.
    static std::shared_ptr<ValueObject> Get(const std::any& value);

    template <class T>
        requires IsSupported<T>
    T GetValue() const {
        if (const T* v = std::get_if<T>(&m_value)) return *v;
        throw std::logic_error("ValueObject: the box holds another type");
    }
    const Value& Raw() const { return m_value; }

    static void Release(std::shared_ptr<ValueObject> box);
    // Empties the pool.
    static void Cleanup();
    static std::size_t PooledCount();

private:
    static std::shared_ptr<ValueObject> Take();

    Value m_value;
};

}  // namespace CustomDataStruct
