/*
 * Encodes typed values into a shared memory stream in the layout BinaryReader expects. Integers
 * and the bit patterns of floats are written lowest byte first. Text and decimals are assembled
 * completely before a single write, so input that is refused leaves the stream as it was.
 */
#include "client/core/buffers/BinaryWriter.h"

#include <bit>
#include <stdexcept>

#include "client/core/buffers/Utf8Codec.h"

namespace CustomDataStruct {

BinaryWriter::BinaryWriter(std::shared_ptr<MemoryStream> stream) : m_stream(std::move(stream)) {
    if (!m_stream) throw std::invalid_argument("stream must not be null");
}

template <class U>
void BinaryWriter::WriteLittle(U value) {
    std::uint8_t bytes[sizeof(U)];
    // Lowest byte first: 0x1234 is written as 34 12 (hex).
    for (std::size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    m_stream->Write(bytes);
}

void BinaryWriter::Write(bool value) { m_stream->WriteByte(value ? 1 : 0); }
void BinaryWriter::Write(std::uint8_t value) { m_stream->WriteByte(value); }
void BinaryWriter::Write(std::int8_t value) { m_stream->WriteByte(static_cast<std::uint8_t>(value)); }
void BinaryWriter::Write(std::int16_t value) { WriteLittle(static_cast<std::uint16_t>(value)); }
void BinaryWriter::Write(std::uint16_t value) { WriteLittle(value); }
void BinaryWriter::Write(std::int32_t value) { WriteLittle(static_cast<std::uint32_t>(value)); }
void BinaryWriter::Write(std::uint32_t value) { WriteLittle(value); }
void BinaryWriter::Write(std::int64_t value) { WriteLittle(static_cast<std::uint64_t>(value)); }
void BinaryWriter::Write(std::uint64_t value) { WriteLittle(value); }
void BinaryWriter::Write(float value) { WriteLittle(std::bit_cast<std::uint32_t>(value)); }
void BinaryWriter::Write(double value) { WriteLittle(std::bit_cast<std::uint64_t>(value)); }

// Uses the span overload, so half of a surrogate pair throws here: a pair must be written in one
// call.
void BinaryWriter::Write(char16_t value) {
    Write(std::span<const char16_t>(&value, 1));
}

// Writes UTF-16 units as UTF-8 without a length in front, so ReadString cannot read them back; the
// reader has to know the size.
void BinaryWriter::Write(std::span<const char16_t> chars) {
    std::string out;
    // Three bytes per unit is the upper limit: a single unit needs at most 3, and a pair needs 4
    // for its two units.
    out.reserve(chars.size() * 3);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char16_t c = chars[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < chars.size() && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            // Joins both halves into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The low half is then skipped.
            utf8::Append(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (chars[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Reached by a high half with no low half after it, and by a low half on its own.
            throw std::invalid_argument("A lone surrogate char cannot be written.");
        } else {
            utf8::Append(out, c);
        }
    }
    m_stream->Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
}

void BinaryWriter::Write(const Decimal& value) {
    std::uint8_t bytes[16];
    // This word order is the one ReadDecimal relies on.
    const std::uint32_t words[4] = {value.lo, value.mid, value.hi, value.flags};
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i) bytes[w * 4 + i] = static_cast<std::uint8_t>(words[w] >> (8 * i));
    m_stream->Write(bytes);
}

void BinaryWriter::Write(std::string_view text) {
    if (!utf8::IsValid(text)) throw std::invalid_argument("The string is not valid UTF-8 text.");
    std::string out;
    // Five extra bytes cover the longest prefix, since a length of at most 31 bits fills five
    // groups of seven.
    out.reserve(text.size() + 5);
    std::uint64_t n = text.size();
    if (n > 0x7FFFFFFFu) throw std::length_error("The string is too long to write.");
    // The body runs at least once, so an empty string still writes its length as one zero byte.
    do {
        std::uint8_t b = static_cast<std::uint8_t>(n & 0x7F);
        n >>= 7;
        // The high bit says that another byte follows: 300 gives 0x2C with the bit set, AC, and
        // then 02.
        if (n != 0) b |= 0x80;
        out.push_back(static_cast<char>(b));
    } while (n != 0);
    out.append(text);
    m_stream->Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
}

// Raw bytes carry no count; ReadBytes must be told how many to fetch.
void BinaryWriter::Write(std::span<const std::uint8_t> bytes) { m_stream->Write(bytes); }

// Moves the position of the shared stream, so other users of that stream continue from there too.
std::int64_t BinaryWriter::Seek(std::int64_t offset, SeekOrigin origin) { return m_stream->Seek(offset, origin); }

void BinaryWriter::Close() { m_stream->Close(); }

}  // namespace CustomDataStruct
