#pragma once
// Typed little-endian reads from a memory stream, the counterpart of BinaryWriter. A read that needs more bytes
// than are left throws std::out_of_range and consumes nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/buffers/Decimal.h"
#include "client/core/buffers/MemoryStream.h"

namespace CustomDataStruct {

class BinaryReader {
public:
    explicit BinaryReader(std::shared_ptr<MemoryStream> stream);
    BinaryReader(const BinaryReader&) = delete;
    BinaryReader& operator=(const BinaryReader&) = delete;

    bool ReadBoolean();
    std::uint8_t ReadByte();
    std::int8_t ReadSByte();
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
    std::uint64_t ReadUInt64();
    float ReadSingle();
    double ReadDouble();
    Decimal ReadDecimal();
    // A 7-bit variable-length byte count, then that many bytes of UTF-8 text (returned as they are).
    std::string ReadString();
    // Up to count bytes (fewer at the end of the stream); a negative count throws std::invalid_argument.
    std::vector<std::uint8_t> ReadBytes(int count);

    const std::shared_ptr<MemoryStream>& BaseStream() const { return m_stream; }
    void Close();

private:
    template <class U>
    U ReadLittle();
    void Take(std::uint8_t* dst, std::size_t n);

    std::shared_ptr<MemoryStream> m_stream;
};

}  // namespace CustomDataStruct
