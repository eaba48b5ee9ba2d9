/*
 * Reads and writes a byte block of fixed length through one position shared by both directions, so
 * data just written can be read only after seeking back. Every operation checks for a closed
 * stream first, some by way of Remaining or Write.
 */
#include "client/core/buffers/MemoryStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace CustomDataStruct {

void MemoryStream::ThrowIfClosed() const {
    if (m_closed) throw std::logic_error("Cannot access a closed Stream.");
}

std::int64_t MemoryStream::Length() const {
    ThrowIfClosed();
    return m_length;
}

std::int64_t MemoryStream::Position() const {
    ThrowIfClosed();
    return m_position;
}

// A position past the end is accepted: reads there give nothing, and a write of one or more bytes
// throws.
void MemoryStream::SetPosition(std::int64_t position) {
    ThrowIfClosed();
    if (position < 0) throw std::out_of_range("Stream position must not be negative.");
    m_position = position;
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    ThrowIfClosed();
    std::int64_t base = 0;
    switch (origin) {
        case SeekOrigin::Begin: base = 0; break;
        case SeekOrigin::Current: base = m_position; break;
        case SeekOrigin::End: base = m_length; break;
    }
    // Offsets come from scripts: keep the sum from overflowing before the range test.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && offset > INT64_MAX - base))
        throw std::out_of_range("An attempt was made to move the position before the beginning of the stream.");
    // With length 10, offset -4 from End gives 6. A refused seek throws earlier and leaves the
    // position alone.
    m_position = base + offset;
    return m_position;
}

std::int64_t MemoryStream::Remaining() const {
    ThrowIfClosed();
    // Answers 0 past the end, since Read would turn a negative count into a huge size.
    return m_position >= m_length ? 0 : m_length - m_position;
}

// May read less than asked: with length 10 and position 8, a 4-byte dst gets 2 bytes.
std::size_t MemoryStream::Read(std::span<std::uint8_t> dst) {
    const std::int64_t left = Remaining();
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(dst.size())));
    if (n > 0) std::memcpy(dst.data(), m_data + m_position, n);
    m_position += static_cast<std::int64_t>(n);
    return n;
}

int MemoryStream::ReadByte() {
    // -1 marks the end and cannot be mistaken for a byte, which is 0 to 255.
    if (Remaining() == 0) return -1;
    return m_data[m_position++];
}

void MemoryStream::Write(std::span<const std::uint8_t> src) {
    ThrowIfClosed();
    if (src.empty()) return;
    // Compares with the space left instead of adding to the position, so nothing can overflow.
    if (m_position > m_length || static_cast<std::int64_t>(src.size()) > m_length - m_position)
        throw std::out_of_range("Memory stream is not expandable.");
    std::memcpy(m_data + m_position, src.data(), src.size());
    m_position += static_cast<std::int64_t>(src.size());
}

void MemoryStream::WriteByte(std::uint8_t value) {
    Write(std::span<const std::uint8_t>(&value, 1));
}

std::span<std::uint8_t> MemoryStream::GetBuffer() const {
    ThrowIfClosed();
    // A live view of the whole block: changes made through it change the stream.
    return {m_data, static_cast<std::size_t>(m_length)};
}

}  // namespace CustomDataStruct
