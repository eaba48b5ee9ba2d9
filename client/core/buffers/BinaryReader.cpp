/*
 * Decodes typed values from a shared memory stream. The fixed-size numbers go through ReadLittle,
 * which assembles them from bytes that Take has checked and fetched. Decimals and strings consist
 * of several reads, so they remember the start position and return to it on failure.
 */
#include "client/core/buffers/BinaryReader.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace CustomDataStruct {

BinaryReader::BinaryReader(std::shared_ptr<MemoryStream> stream) : m_stream(std::move(stream)) {
    if (!m_stream) throw std::invalid_argument("stream must not be null");
}

void BinaryReader::Take(std::uint8_t* dst, std::size_t n) {
    // Compares before reading, so a failed read leaves the position untouched.
    if (m_stream->Remaining() < static_cast<std::int64_t>(n))
        throw std::out_of_range("Unable to read beyond the end of the stream.");
    m_stream->Read(std::span<std::uint8_t>(dst, n));
}

template <class U>
U BinaryReader::ReadLittle() {
    std::uint8_t bytes[sizeof(U)];
    Take(bytes, sizeof(U));
    U value = 0;
    // Builds the value by shifts, so the host's byte order does not matter: bytes 34 12 (hex) give
    // 0x34 | 0x12 << 8 = 0x1234. Each byte is widened to U first, as a shift by 56 would not fit
    // an int.
    for (std::size_t i = 0; i < sizeof(U); ++i) value = static_cast<U>(value | (static_cast<U>(bytes[i]) << (8 * i)));
    return value;
}

// Any non-zero byte counts as true, not just the 1 that BinaryWriter writes.
bool BinaryReader::ReadBoolean() { return ReadByte() != 0; }
std::uint8_t BinaryReader::ReadByte() { return ReadLittle<std::uint8_t>(); }
std::int8_t BinaryReader::ReadSByte() { return static_cast<std::int8_t>(ReadLittle<std::uint8_t>()); }
std::int16_t BinaryReader::ReadInt16() { return static_cast<std::int16_t>(ReadLittle<std::uint16_t>()); }
std::uint16_t BinaryReader::ReadUInt16() { return ReadLittle<std::uint16_t>(); }
std::int32_t BinaryReader::ReadInt32() { return static_cast<std::int32_t>(ReadLittle<std::uint32_t>()); }
std::uint32_t BinaryReader::ReadUInt32() { return ReadLittle<std::uint32_t>(); }
std::int64_t BinaryReader::ReadInt64() { return static_cast<std::int64_t>(ReadLittle<std::uint64_t>()); }
std::uint64_t BinaryReader::ReadUInt64() { return ReadLittle<std::uint64_t>(); }
float BinaryReader::ReadSingle() { return std::bit_cast<float>(ReadLittle<std::uint32_t>()); }
double BinaryReader::ReadDouble() { return std::bit_cast<double>(ReadLittle<std::uint64_t>()); }

Decimal BinaryReader::ReadDecimal() {
    // Checks all 16 bytes at once. The four reads below check only 4 each, so with 10 bytes left
    // two would succeed and move the position before the third threw.
    if (m_stream->Remaining() < 16) throw std::out_of_range("Unable to read beyond the end of the stream.");
    const std::int64_t start = m_stream->Position();
    // Declarators are evaluated from left to right, which fixes the word order; it matches
    // BinaryWriter.
    const std::uint32_t lo = ReadUInt32(), mid = ReadUInt32(), hi = ReadUInt32(), flags = ReadUInt32();
    try {
        return Decimal::FromBits(lo, mid, hi, flags);
    } catch (...) {
        // When FromBits throws, the 16 bytes are put back before the exception goes on.
        m_stream->SetPosition(start);
        throw;
    }
}

std::string BinaryReader::ReadString() {
    const std::int64_t start = m_stream->Position();
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        const int b = m_stream->ReadByte();
        // A negative b means the stream has ended. At shift 28, the fifth byte, only the low four
        // bits still fit into 32, so 0x70 must be clear; a sixth byte is refused.
        if (b < 0 || shift > 28 || (shift == 28 && (b & 0x70) != 0)) {
            m_stream->SetPosition(start);
            if (b < 0) throw std::out_of_range("Unable to read beyond the end of the stream.");
            throw std::invalid_argument("Bad string length prefix.");
        }
        // Seven bits per byte, lowest group first: AC 02 (hex) gives 0x2C + (2 << 7) = 44 + 256 =
        // 300.
        length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) break;
    }
    // Tested before the string is allocated, so a huge length in bad data costs no memory. The
    // position returns to before the prefix, not just after it.
    if (length > 0x7FFFFFFFu || m_stream->Remaining() < static_cast<std::int64_t>(length)) {
        m_stream->SetPosition(start);
        throw std::out_of_range("Unable to read beyond the end of the stream.");
    }
    std::string text(length, '\0');
    m_stream->Read(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()), length));
    return text;
}

std::vector<std::uint8_t> BinaryReader::ReadBytes(int count) {
    if (count < 0) throw std::invalid_argument("count must not be negative");
    // With 4 bytes left, a count of 10 yields 4; at the end the result is empty.
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, m_stream->Remaining()));
    std::vector<std::uint8_t> bytes(n);
    m_stream->Read(bytes);
    return bytes;
}

// Closes the stream itself, which affects everyone who shares it.
void BinaryReader::Close() { m_stream->Close(); }

}  // namespace CustomDataStruct
