#pragma once
// A seekable stream over a fixed block of memory that it does not own. It never grows: a write that would pass
// the end throws before any byte moves. Once closed, every use throws.

#include <cstddef>
#include <cstdint>
#include <span>

namespace CustomDataStruct {

enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

class MemoryStream {
public:
    MemoryStream(std::uint8_t* data, std::size_t length) : m_data(data), m_length(static_cast<std::int64_t>(length)) {}
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::int64_t Length() const;
    std::int64_t Position() const;
    void SetPosition(std::int64_t position);
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin);
    // Bytes left between the position and the end (0 when the position is past it).
    std::int64_t Remaining() const;

    // Copies up to dst.size() bytes; answers how many (0 at the end).
    std::size_t Read(std::span<std::uint8_t> dst);
    // The next byte, or -1 at the end.
    int ReadByte();
    void Write(std::span<const std::uint8_t> src);
    void WriteByte(std::uint8_t value);

    // The whole underlying block, whatever the position.
    std::span<std::uint8_t> GetBuffer() const;

    void Close() { m_closed = true; }
    bool IsClosed() const { return m_closed; }

private:
    void ThrowIfClosed() const;

    std::uint8_t* m_data;
    std::int64_t m_length;
    std::int64_t m_position = 0;
    bool m_closed = false;
};

}  // namespace CustomDataStruct
