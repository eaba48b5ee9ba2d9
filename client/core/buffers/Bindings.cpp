/*
 * Registers the byte buffer classes with Lua, binding a member function directly where its types
 * can cross as they are and using a lambda where a value must be converted. Byte arrays are copied
 * on the way: handles and spans become Bytes going out, and bytes coming in are wrapped in a new
 * ByteArray where the pool wants a handle. A script thus never holds a view into a stream or a
 * pooled array, and changes nothing native by altering what it received. The typed writes are
 * listed once, in ForEachWrite, and added to two classes from there.
 */
#include "client/core/buffers/Bindings.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "client/core/LuaValues.h"
#include "client/core/buffers/BinaryReader.h"
#include "client/core/buffers/BinaryWriter.h"
#include "client/core/buffers/BinaryWriterExtentions.h"
#include "client/core/buffers/DataUtils.h"
#include "client/core/buffers/Decimal.h"
#include "client/core/buffers/MemoryStream.h"
#include "client/core/buffers/StreamBuffer.h"
#include "client/core/buffers/StreamBufferPool.h"
#include "engine/lua/Class.h"
#include "engine/scene/Bindings.h"

namespace velko {

namespace {

using CustomDataStruct::BinaryReader;
using CustomDataStruct::BinaryWriter;
using CustomDataStruct::ByteArrayPtr;
using CustomDataStruct::MemoryStream;
using CustomDataStruct::SeekOrigin;
using CustomDataStruct::StreamBuffer;
using CustomDataStruct::StreamBufferPool;
using CustomDataStruct::StreamBufferPtr;
using engine::lua::Class;
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Copies the array's content, so the result stays valid whatever later happens to the handle. A
// null handle gives an empty result, which a script can't tell from an array of length zero; use
// ToOptionalBytes where that difference matters.
Bytes ToBytes(const ByteArrayPtr& array) {
    if (!array) return {};
    const auto span = array->Span();
    return Bytes(span.begin(), span.end());
}

// Keeps null apart from empty: a null handle gives nullopt, an array of length zero gives empty
// Bytes.
std::optional<Bytes> ToOptionalBytes(const ByteArrayPtr& array) {
    if (!array) return std::nullopt;
    return ToBytes(array);
}

// The typed writes, as statics of velko.BinaryWriterExtentions and as methods of the writer.
template <class Add>
void ForEachWrite(Add&& add) {
    using X = BinaryWriterExtentions;
    // The parameter types of these lambdas are what the binding layer sees, so they must match the
    // BinaryWriterExtentions signatures; a wider type here would be narrowed silently in the call.
    add("WriteBool", [](BinaryWriter& w, bool v) { X::WriteBool(w, v); });
    add("WriteByte", [](BinaryWriter& w, std::uint8_t v) { X::WriteByte(w, v); });
    add("WriteSbyte", [](BinaryWriter& w, std::int8_t v) { X::WriteSbyte(w, v); });
    add("WriteChar", [](BinaryWriter& w, char16_t v) { X::WriteChar(w, v); });
    // Added twice under one name, once for the whole array and once for a range. The characters
    // arrive as a vector of UTF-16 units, which converts to the span that WriteChars takes.
    add("WriteChars", [](BinaryWriter& w, const std::vector<char16_t>& v) { X::WriteChars(w, v); });
    add("WriteChars", [](BinaryWriter& w, const std::vector<char16_t>& v, int index, int count) {
        X::WriteChars(w, v, index, count);
    });
    add("WriteShort", [](BinaryWriter& w, std::int16_t v) { X::WriteShort(w, v); });
    add("WriteUShort", [](BinaryWriter& w, std::uint16_t v) { X::WriteUShort(w, v); });
    add("WriteInt", [](BinaryWriter& w, std::int32_t v) { X::WriteInt(w, v); });
    add("WriteUInt", [](BinaryWriter& w, std::uint32_t v) { X::WriteUInt(w, v); });
    add("WriteLong", [](BinaryWriter& w, std::int64_t v) { X::WriteLong(w, v); });
    add("WriteULong", [](BinaryWriter& w, std::uint64_t v) { X::WriteULong(w, v); });
    add("WriteFloat", [](BinaryWriter& w, float v) { X::WriteFloat(w, v); });
    add("WriteDouble", [](BinaryWriter& w, double v) { X::WriteDouble(w, v); });
    add("WriteDecimal",
        [](BinaryWriter& w, double v) { X::WriteDecimal(w, CustomDataStruct::Decimal::FromDouble(v)); });
    add("WriteString", [](BinaryWriter& w, std::string_view v) { X::WriteString(w, v); });
    // ByteView only borrows the caller's bytes for the length of the call, which is enough because
    // the writer puts them into its stream before returning.
    add("WriteBuffer", [](BinaryWriter& w, ByteView v) { X::WriteBuffer(w, v); });
    add("WriteBuffer", [](BinaryWriter& w, ByteView v, int index, int count) { X::WriteBuffer(w, v, index, count); });
}

}  // namespace

// A name used here is what scripts call, so renaming one breaks them without any compile error.
// Names such as ToArray and GetBuffer are registered once for each argument list.
void RegisterBuffersLua(engine::LuaEnv& env) {
    engine::lua::Enum<SeekOrigin>(
        env, "CustomDataStruct.SeekOrigin",
        {{"Begin", SeekOrigin::Begin}, {"Current", SeekOrigin::Current}, {"End", SeekOrigin::End}});
    // length has no setter, since writes never change the stream's length. Setting position goes
    // through SetPosition, which throws for a negative value but accepts one past the end.
    Class<MemoryStream>(env, "CustomDataStruct.MemoryStream")
        .ReadOnly("length", &MemoryStream::Length)
        .Property("position", &MemoryStream::Position, &MemoryStream::SetPosition)
        .Method("Seek",
                [](MemoryStream& s, std::int64_t offset, SeekOrigin origin) {
                    // The origin is passed through the range check first because the switch in
                    // MemoryStream::Seek has no default: an unknown value would leave the base at
                    // 0 and act like Begin.
                    return s.Seek(offset,
                                  engine::scene::EnumInRange(origin, SeekOrigin::Begin, SeekOrigin::End, "origin"));
                })
        .Method("GetBuffer", [](const MemoryStream& s) {
            // Covers the whole length of the stream, not just the part before the position, and
            // costs a full copy on each call.
            const auto b = s.GetBuffer();
            return Bytes(b.begin(), b.end());
        });

    // ReadDecimal is the one read that needs a lambda, because it hands Lua a double. A decimal
    // can hold 28 digits and a double about 17, so long values come back rounded.
    Class<BinaryReader>(env, "CustomDataStruct.BinaryReader")
        .Method("ReadBoolean", &BinaryReader::ReadBoolean)
        .Method("ReadByte", &BinaryReader::ReadByte)
        .Method("ReadSByte", &BinaryReader::ReadSByte)
        .Method("ReadInt16", &BinaryReader::ReadInt16)
        .Method("ReadUInt16", &BinaryReader::ReadUInt16)
        .Method("ReadInt32", &BinaryReader::ReadInt32)
        .Method("ReadUInt32", &BinaryReader::ReadUInt32)
        .Method("ReadInt64", &BinaryReader::ReadInt64)
        .Method("ReadUInt64", &BinaryReader::ReadUInt64)
        .Method("ReadSingle", &BinaryReader::ReadSingle)
        .Method("ReadDouble", &BinaryReader::ReadDouble)
        .Method("ReadDecimal", [](BinaryReader& r) { return r.ReadDecimal().ToDouble(); })
        .Method("ReadString", &BinaryReader::ReadString)
        .Method("ReadBytes", &BinaryReader::ReadBytes);

    // Both class objects are kept in named variables because ForEachWrite adds to them in turn,
    // whereas the other classes are registered in a single chain.
    Class<BinaryWriter> writer(env, "CustomDataStruct.BinaryWriter");
    Class<BinaryWriterExtentions> extensions(env, "velko.BinaryWriterExtentions");
    // fn is auto because every lambda in the list has a type of its own. The same function serves
    // as a method, with the writer as its object, and as a static that takes the writer as first
    // argument.
    ForEachWrite([&](const char* name, auto fn) {
        writer.Method(name, fn);
        extensions.Static(name, fn);
    });

    Class<StreamBuffer>(env, "CustomDataStruct.StreamBuffer")
        .Ctor<int, bool, bool>()
        .Method("SetOperate", &StreamBuffer::SetOperate)
        .Method("canWrite", &StreamBuffer::canWrite)
        .Method("canRead", &StreamBuffer::canRead)
        .Method("GetMemStream", &StreamBuffer::GetMemStream)
        .Method("GetBinaryReader", &StreamBuffer::GetBinaryReader)
        .Method("GetBinaryWriter", &StreamBuffer::GetBinaryWriter)
        .Method("GetSize", &StreamBuffer::GetSize)
        .Method("GetBuffer",
                [](const StreamBuffer& b) {
                    // The span points into the StreamBuffer's memory, so it is copied before it
                    // leaves the lambda.
                    const auto s = b.GetBuffer();
                    return Bytes(s.begin(), s.end());
                })
        .Method("CopyFrom", &StreamBuffer::CopyFrom)
        // The destination comes back as a new string.
        .Method("CopyTo",
                [](const StreamBuffer& b, Bytes dst, int srcOffset, int dstOffset, int length) {
                    // dst is taken by value, which gives CopyTo a writable copy; Lua strings are
                    // immutable, so the script must use the returned value, and the string it
                    // passed in stays as it was.
                    b.CopyTo(dst, srcOffset, dstOffset, length);
                    return dst;
                })
        .Method("Position", &StreamBuffer::Position)
        .Method("SetPosition", &StreamBuffer::SetPosition)
        .Method("ToArray", [](const StreamBuffer& b) { return ToBytes(b.ToArray()); })
        .Method("ToArray",
                [](const StreamBuffer& b, int start, int length) { return ToBytes(b.ToArray(start, length)); })
        .Method("ClearBuffer", &StreamBuffer::ClearBuffer)
        .Method("ResetStream", &StreamBuffer::ResetStream)
        .Method("Dispose", &StreamBuffer::Dispose);

    // Arrays handed to Lua are copies, so RecycleBuffer pools a fresh array of the same length.
    Class<StreamBufferPool>(env, "CustomDataStruct.StreamBufferPool")
        .Const("BUFFER_POOL_SIZE", StreamBufferPool::BUFFER_POOL_SIZE)
        .Static("GetStream", &StreamBufferPool::GetStream)
        .Static("RecycleStream", [](StreamBufferPtr buffer) { StreamBufferPool::RecycleStream(buffer); })
        .Static("GetBuffer", [](int expectedSize) { return ToBytes(StreamBufferPool::GetBuffer(expectedSize)); })
        .Static("GetBuffer", [](const StreamBuffer& b) { return ToBytes(StreamBufferPool::GetBuffer(b)); })
        .Static("GetBuffer", [](const StreamBuffer& b, int start,
                                int length) { return ToBytes(StreamBufferPool::GetBuffer(b, start, length)); })
        .Static("DeepCopy",
                [](std::optional<Bytes> src) -> std::optional<Bytes> {
                    // nil stays nil and an empty string stays empty; neither goes to the pool.
                    if (!src) return std::nullopt;
                    if (src->empty()) return Bytes();
                    // DeepCopy takes an array handle, so the bytes from Lua are first copied into
                    // a ByteArray of their exact size.
                    auto copy = std::make_shared<CustomDataStruct::ByteArray>(src->size());
                    std::copy(src->begin(), src->end(), copy->Data());
                    return ToOptionalBytes(StreamBufferPool::DeepCopy(copy));
                })
        .Static("RecycleBuffer", [](std::optional<ByteView> buffer) {
            // nil and empty input are ignored, as there is no storage to give back.
            if (!buffer || buffer->empty()) return;
            // Only the size of the script's buffer is used; its bytes are dropped and the new
            // array is zeroed. Recycling the same string twice therefore pools two separate
            // arrays, never one array twice.
            StreamBufferPool::RecycleBuffer(std::make_shared<CustomDataStruct::ByteArray>(buffer->size()));
        });

    Class<DataUtils>(env, "velko.DataUtils")
        // The destination comes back as a new string.
        .Static("CopyBytes",
                [](Bytes dst, int dstOffset, ByteView src, int srcOffset, int length) {
                    // Throws before copying if either range does not fit, and then the script gets
                    // no new string.
                    DataUtils::CopyBytes(dst, dstOffset, src, srcOffset, length);
                    return dst;
                })
        .Static("StringToBytes", &DataUtils::StringToBytes)
        .Static("StringToUTFBytes", &DataUtils::StringToUTFBytes)
        .Static("BytesToString", &DataUtils::BytesToString)
        .Static("HttpGetInfo", [](std::optional<std::string_view> query) -> std::optional<StringTable> {
            // nil is treated as an empty query, for which HttpGetInfo gives no table, so the
            // script gets nil back in both cases.
            auto table = DataUtils::HttpGetInfo(query.value_or(""));
            if (!table) return std::nullopt;
            return StringTable{{table->begin(), table->end()}};
        });
}

}  // namespace velko
