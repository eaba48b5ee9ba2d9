#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "client/core/buffers/BinaryReader.h"
#include "client/core/buffers/BinaryWriterExtentions.h"
#include "client/core/buffers/StreamBuffer.h"

namespace {

using CustomDataStruct::BinaryWriter;
using CustomDataStruct::Decimal;
using CustomDataStruct::StreamBuffer;
using W = velko::BinaryWriterExtentions;

std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (std::uint8_t b : bytes) {
        if (!s.empty()) s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// What the writer left in the buffer, up to its position.
std::string Written(StreamBuffer& buffer) {
    return Hex(buffer.GetBuffer().first(static_cast<std::size_t>(buffer.Position())));
}

struct WriteCase {
    const char* name;
    std::function<void(BinaryWriter&)> write;
    const char* bytes;
};

TEST(BinaryWriterExtentionsTest, WritesTheStandardLittleEndianBytes) {
    const std::u16string smile = u"a\U0001F600";  // a surrogate pair in the middle of the chars
    const std::vector<std::uint8_t> raw{1, 2, 3, 4};
    const WriteCase cases[] = {
        {"bool true", [](BinaryWriter& w) { W::WriteBool(w, true); }, "01"},
        {"bool false", [](BinaryWriter& w) { W::WriteBool(w, false); }, "00"},
        {"byte", [](BinaryWriter& w) { W::WriteByte(w, 0xAB); }, "AB"},
        {"sbyte", [](BinaryWriter& w) { W::WriteSbyte(w, -2); }, "FE"},
        {"char ascii", [](BinaryWriter& w) { W::WriteChar(w, u'A'); }, "41"},
        {"char two bytes", [](BinaryWriter& w) { W::WriteChar(w, u'\u00E9'); }, "C3 A9"},
        {"char three bytes", [](BinaryWriter& w) { W::WriteChar(w, u'\u4E2D'); }, "E4 B8 AD"},
        {"chars with pair", [&](BinaryWriter& w) { W::WriteChars(w, smile); }, "61 F0 9F 98 80"},
        {"chars slice", [&](BinaryWriter& w) { W::WriteChars(w, smile, 1, 2); }, "F0 9F 98 80"},
        {"short", [](BinaryWriter& w) { W::WriteShort(w, -2); }, "FE FF"},
        {"ushort", [](BinaryWriter& w) { W::WriteUShort(w, 0x1234); }, "34 12"},
        {"int -1", [](BinaryWriter& w) { W::WriteInt(w, -1); }, "FF FF FF FF"},
        {"int", [](BinaryWriter& w) { W::WriteInt(w, 0x01020304); }, "04 03 02 01"},
        {"uint", [](BinaryWriter& w) { W::WriteUInt(w, 0x80000000u); }, "00 00 00 80"},
        {"long", [](BinaryWriter& w) { W::WriteLong(w, -256); }, "00 FF FF FF FF FF FF FF"},
        {"ulong", [](BinaryWriter& w) { W::WriteULong(w, 0x0102030405060708ull); }, "08 07 06 05 04 03 02 01"},
        {"float", [](BinaryWriter& w) { W::WriteFloat(w, 1.0f); }, "00 00 80 3F"},
        {"double", [](BinaryWriter& w) { W::WriteDouble(w, -2.0); }, "00 00 00 00 00 00 00 C0"},
        {"decimal 1.5", [](BinaryWriter& w) { W::WriteDecimal(w, Decimal::FromDouble(1.5)); },
         "0F 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00"},
        {"decimal -0.001", [](BinaryWriter& w) { W::WriteDecimal(w, Decimal::FromDouble(-0.001)); },
         "01 00 00 00 00 00 00 00 00 00 00 00 00 00 03 80"},
        {"string", [](BinaryWriter& w) { W::WriteString(w, "h\xC3\xA9"); }, "03 68 C3 A9"},
        {"empty string", [](BinaryWriter& w) { W::WriteString(w, ""); }, "00"},
        {"string 200 bytes", [](BinaryWriter& w) { W::WriteString(w, std::string(200, 'a')); },
         nullptr},  // checked below: two-byte prefix C8 01
        {"buffer", [&](BinaryWriter& w) { W::WriteBuffer(w, raw); }, "01 02 03 04"},
        {"buffer slice", [&](BinaryWriter& w) { W::WriteBuffer(w, raw, 1, 2); }, "02 03"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBuffer buffer(256, true, false);
        c.write(*buffer.GetBinaryWriter());
        if (c.bytes) {
            EXPECT_EQ(Written(buffer), c.bytes);
        } else {
            EXPECT_EQ(buffer.Position(), 202);
            EXPECT_EQ(Hex(buffer.GetBuffer().first(3)), "C8 01 61");
        }
    }
}

TEST(BinaryWriterExtentionsTest, BadWritesThrowAndLeaveTheBufferAsItWas) {
    const std::u16string lone = u"a\xD800";
    const std::vector<std::uint8_t> raw{1, 2, 3};
    const struct {
        const char* name;
        std::function<void(BinaryWriter&)> write;
    } cases[] = {
        {"lone surrogate char", [](BinaryWriter& w) { W::WriteChar(w, char16_t(0xDC00)); }},
        {"lone surrogate in chars", [&](BinaryWriter& w) { W::WriteChars(w, lone); }},
        {"invalid utf-8 string", [](BinaryWriter& w) { W::WriteString(w, "ok\xFF"); }},
        {"past the end", [](BinaryWriter& w) { W::WriteLong(w, 1); }},
        {"string past the end", [](BinaryWriter& w) { W::WriteString(w, "abcdefg"); }},
        {"buffer slice outside", [&](BinaryWriter& w) { W::WriteBuffer(w, raw, 2, 2); }},
        {"negative count", [&](BinaryWriter& w) { W::WriteBuffer(w, raw, 0, -1); }},
        {"chars slice outside", [&](BinaryWriter& w) { W::WriteChars(w, lone, 1, 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBuffer buffer(8, true, false);
        auto writer = buffer.GetBinaryWriter();
        W::WriteByte(*writer, 0x11);  // 7 bytes left
        EXPECT_ANY_THROW(c.write(*writer));
        EXPECT_EQ(buffer.Position(), 1);
        EXPECT_EQ(Hex(buffer.GetBuffer()), "11 00 00 00 00 00 00 00");
    }
}

TEST(BinaryReaderTest, ReadsBackWhatTheWriterWrote) {
    StreamBuffer buffer(128, true, true);
    auto w = buffer.GetBinaryWriter();
    W::WriteBool(*w, true);
    W::WriteSbyte(*w, -7);
    W::WriteShort(*w, -12345);
    W::WriteUInt(*w, 4000000000u);
    W::WriteLong(*w, std::numeric_limits<std::int64_t>::min());
    W::WriteFloat(*w, 0.25f);
    W::WriteDouble(*w, -1e300);
    W::WriteDecimal(*w, Decimal::FromDouble(-12.5));
    W::WriteString(*w, "\xE4\xB8\xAD\xE6\x96\x87 text");
    buffer.ResetStream();
    auto r = buffer.GetBinaryReader();
    EXPECT_TRUE(r->ReadBoolean());
    EXPECT_EQ(r->ReadSByte(), -7);
    EXPECT_EQ(r->ReadInt16(), -12345);
    EXPECT_EQ(r->ReadUInt32(), 4000000000u);
    EXPECT_EQ(r->ReadInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(r->ReadSingle(), 0.25f);
    EXPECT_EQ(r->ReadDouble(), -1e300);
    EXPECT_EQ(r->ReadDecimal().ToString(), "-12.5");
    EXPECT_EQ(r->ReadString(), "\xE4\xB8\xAD\xE6\x96\x87 text");
    const std::int64_t at = buffer.Position();
    buffer.SetPosition(126);
    EXPECT_THROW(r->ReadInt32(), std::out_of_range);
    EXPECT_EQ(buffer.Position(), 126) << "a short read consumes nothing";
    EXPECT_EQ(r->ReadBytes(10).size(), 2u);
    EXPECT_GT(at, 0);
}

TEST(DecimalTest, FromDoubleKeepsFifteenSignificantDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.5"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {100.0, "100"},
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {1e-30, "0"},
        {0.0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Decimal d = Decimal::FromDouble(c.value);
        EXPECT_EQ(d.ToString(), c.text);
        EXPECT_DOUBLE_EQ(d.ToDouble(), std::strtod(c.text, nullptr));
    }
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e30, -1e29})
        EXPECT_THROW(Decimal::FromDouble(bad), std::overflow_error) << bad;
    EXPECT_THROW(Decimal::FromBits(1, 0, 0, 29u << 16), std::invalid_argument);
    EXPECT_THROW(Decimal::FromBits(1, 0, 0, 1u), std::invalid_argument);
}

}  // namespace
