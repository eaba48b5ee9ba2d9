#pragma once
// A fixed-length byte array with identity, as the buffer pools hand it out and the TCP client passes it around.
// Arrays cross into Lua as strings; in C++ they travel as shared handles so that "the same array" stays meaningful
// (a pooled array must never be handed out twice).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace CustomDataStruct {

class StreamBufferPool;

class ByteArray {
public:
    // length zeroed bytes.
    explicit ByteArray(std::size_t length)
        : m_length(length), m_data(length > 0 ? std::make_unique<std::uint8_t[]>(length) : nullptr) {}
    ByteArray(const ByteArray&) = delete;
    ByteArray& operator=(const ByteArray&) = delete;

    std::size_t Length() const { return m_length; }
    bool Empty() const { return m_length == 0; }
    std::uint8_t* Data() { return m_data.get(); }
    const std::uint8_t* Data() const { return m_data.get(); }
    std::span<std::uint8_t> Span() { return {m_data.get(), m_length}; }
    std::span<const std::uint8_t> Span() const { return {m_data.get(), m_length}; }
    std::uint8_t& operator[](std::size_t i) { return m_data[i]; }
    std::uint8_t operator[](std::size_t i) const { return m_data[i]; }

private:
    friend class StreamBufferPool;
    std::size_t m_length;
    std::unique_ptr<std::uint8_t[]> m_data;
    bool m_pooled = false;  // guarded by the byte-array pool's lock
};

using ByteArrayPtr = std::shared_ptr<ByteArray>;

}  // namespace CustomDataStruct
