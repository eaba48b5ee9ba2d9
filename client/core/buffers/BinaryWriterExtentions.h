#pragma once
// Typed writes for the scripts, each writing its value with the writer's standard little-endian encoding and
// nothing else. Lua sees them as methods of the binary writer.

#include <cstdint>
#include <span>
#include <string_view>

#include "client/core/buffers/BinaryWriter.h"
#include "client/core/buffers/Decimal.h"

namespace velko {

class BinaryWriterExtentions {
public:
    BinaryWriterExtentions() = delete;
    using BinaryWriter = CustomDataStruct::BinaryWriter;

    static void WriteBool(BinaryWriter& writer, bool value);
    static void WriteByte(BinaryWriter& writer, std::uint8_t value);
    static void WriteSbyte(BinaryWriter& writer, std::int8_t value);
    static void WriteChar(BinaryWriter& writer, char16_t value);
    static void WriteChars(BinaryWriter& writer, std::span<const char16_t> chars);
    // index and count outside chars throw std::out_of_range.
    static void WriteChars(BinaryWriter& writer, std::span<const char16_t> chars, int index, int count);
    static void WriteShort(BinaryWriter& writer, std::int16_t value);
    static void WriteUShort(BinaryWriter& writer, std::uint16_t value);
    static void WriteInt(BinaryWriter& writer, std::int32_t value);
    static void WriteUInt(BinaryWriter& writer, std::uint32_t value);
    static void WriteLong(BinaryWriter& writer, std::int64_t value);
    static void WriteULong(BinaryWriter& writer, std::uint64_t value);
    static void WriteFloat(BinaryWriter& writer, float value);
    static void WriteDouble(BinaryWriter& writer, double value);
    static void WriteDecimal(BinaryWriter& writer, const CustomDataStruct::Decimal& value);
    static void WriteString(BinaryWriter& writer, std::string_view value);
    static void WriteBuffer(BinaryWriter& writer, std::span<const std::uint8_t> buffer);
    // index and count outside buffer throw std::out_of_range.
    static void WriteBuffer(BinaryWriter& writer, std::span<const std::uint8_t> buffer, int index, int count);
};

}  // namespace velko
