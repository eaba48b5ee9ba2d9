/*
 * Gives scripts one plainly named function per value type, each handing its argument to the
 * BinaryWriter overload of the same type. The parameter type therefore decides the bytes: changing
 * a parameter from int16 to int32 would write four bytes where the reader expects two. The
 * functions keep no state, and whatever the writer throws reaches the caller. The ranged forms of
 * WriteChars and WriteBuffer first cut their input down with Slice, so a bad range throws before
 * the writer is touched.
 */
#include "client/core/buffers/BinaryWriterExtentions.h"

#include <stdexcept>

namespace velko {
namespace {

// Returns a view into items without copying, so the array behind it must stay alive until the
// write is done.
template <class T>
std::span<const T> Slice(std::span<const T> items, int index, int count) {
    // The sum is made in 64 bits because index 2147483647 plus count 1 would overflow an int. With
    // 5 items, index 3 and count 2 pass (5 <= 5) and count 3 throws; index 5 with count 0 is a
    // valid empty slice.
    if (index < 0 || count < 0 || static_cast<std::int64_t>(index) + count > static_cast<std::int64_t>(items.size()))
        throw std::out_of_range("index and count must refer to a location within the array.");
    return items.subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
}

}  // namespace

void BinaryWriterExtentions::WriteBool(BinaryWriter& writer, bool value) { writer.Write(value); }
void BinaryWriterExtentions::WriteByte(BinaryWriter& writer, std::uint8_t value) { writer.Write(value); }
void BinaryWriterExtentions::WriteSbyte(BinaryWriter& writer, std::int8_t value) { writer.Write(value); }
void BinaryWriterExtentions::WriteChar(BinaryWriter& writer, char16_t value) { writer.Write(value); }
void BinaryWriterExtentions::WriteChars(BinaryWriter& writer, std::span<const char16_t> chars) { writer.Write(chars); }
void BinaryWriterExtentions::WriteChars(BinaryWriter& writer, std::span<const char16_t> chars, int index, int count) {
    // index and count are in UTF-16 units, so a range that cuts a surrogate pair in half leaves a
    // lone surrogate, and the writer throws.
    writer.Write(Slice(chars, index, count));
}
void BinaryWriterExtentions::WriteShort(BinaryWriter& writer, std::int16_t value) { writer.Write(value); }
void BinaryWriterExtentions::WriteUShort(BinaryWriter& writer, std::uint16_t value) { writer.Write(value); }
void BinaryWriterExtentions::WriteInt(BinaryWriter& writer, std::int32_t value) { writer.Write(value); }
void BinaryWriterExtentions::WriteUInt(BinaryWriter& writer, std::uint32_t value) { writer.Write(value); }
void BinaryWriterExtentions::WriteLong(BinaryWriter& writer, std::int64_t value) { writer.Write(value); }
void BinaryWriterExtentions::WriteULong(BinaryWriter& writer, std::uint64_t value) { writer.Write(value); }
void BinaryWriterExtentions::WriteFloat(BinaryWriter& writer, float value) { writer.Write(value); }
void BinaryWriterExtentions::WriteDouble(BinaryWriter& writer, double value) { writer.Write(value); }
void BinaryWriterExtentions::WriteDecimal(BinaryWriter& writer, const CustomDataStruct::Decimal& value) {
    writer.Write(value);
}
void BinaryWriterExtentions::WriteString(BinaryWriter& writer, std::string_view value) { writer.Write(value); }
// No length goes into the stream, unlike WriteString, so the reading side must learn the size some
// other way.
void BinaryWriterExtentions::WriteBuffer(BinaryWriter& writer, std::span<const std::uint8_t> buffer) {
    writer.Write(buffer);
}
void BinaryWriterExtentions::WriteBuffer(BinaryWriter& writer, std::span<const std::uint8_t> buffer, int index,
                                         int count) {
    writer.Write(Slice(buffer, index, count));
}

}  // namespace velko
