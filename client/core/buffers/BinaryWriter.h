#pragma once
// Typed little-endian writes to a memory stream, in the layout the game server and the scripts share:
// integers and IEEE-754 floats in 1/2/4/8 bytes, bool as 0 or 1, chars and strings as UTF-8, strings after a
// 7-bit variable-length byte count, decimals as four 32-bit words. Every write checks its whole size first, so a
// write that does not fit throws and leaves the stream as it was.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "client/core/buffers/Decimal.h"
#include "client/core/buffers/MemoryStream.h"

namespace CustomDataStruct {

class BinaryWriter {
public:
    explicit BinaryWriter(std::shared_ptr<MemoryStream> stream);
    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    void Write(bool value);
    void Write(std::uint8_t value);
    void Write(std::int8_t value);
    // One UTF-16 code unit as UTF-8; a lone surrogate throws std::invalid_argument.
    void Write(char16_t value);
    // UTF-16 code units as UTF-8 (surrogate pairs joined); a lone surrogate throws std::invalid_argument.
    void Write(std::span<const char16_t> chars);
    void Write(std::int16_t value);
    void Write(std::uint16_t value);
    void Write(std::int32_t value);
    void Write(std::uint32_t value);
    void Write(std::int64_t value);
    void Write(std::uint64_t value);
    void Write(float value);
    void Write(double value);
    void Write(const Decimal& value);
    // Length-prefixed UTF-8 text; text that is not valid UTF-8 throws std::invalid_argument.
    void Write(std::string_view text);
    void Write(const char* text) { Write(std::string_view(text)); }
    void Write(const std::string& text) { Write(std::string_view(text)); }
    // Raw bytes, no prefix.
    void Write(std::span<const std::uint8_t> bytes);

    std::int64_t Seek(std::int64_t offset, SeekOrigin origin);
    const std::shared_ptr<MemoryStream>& BaseStream() const { return m_stream; }
    // Closes the stream under it.
    void Close();

private:
    template <class U>
    void WriteLittle(U value);

    std::shared_ptr<MemoryStream> m_stream;
};

}  // namespace CustomDataStruct
