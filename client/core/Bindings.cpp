#include "client/core/Bindings.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/core/BetterStringBuilder.h"
#include "client/core/BinaryReader.h"
#include "client/core/BinaryWriter.h"
#include "client/core/BinaryWriterExtentions.h"
#include "client/core/CustomDataStructHelper.h"
#include "client/core/DataUtils.h"
#include "client/core/Decimal.h"
#include "client/core/GameUtility.h"
#include "client/core/HttpInfo.h"
#include "client/core/Logger.h"
#include "client/core/LoggerHelper.h"
#include "client/core/MemoryStream.h"
#include "client/core/MessageName.h"
#include "client/core/Messenger.h"
#include "client/core/PlatformConfig.h"
#include "client/core/SceneHelperBindings.h"
#include "client/core/Setting.h"
#include "client/core/SimpleHttp.h"
#include "client/core/StreamBuffer.h"
#include "client/core/StreamBufferPool.h"
#include "client/core/StringHelper.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Format.h"
#include "engine/lua/Class.h"
#include "engine/scene/Bindings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/web/Bindings.h"
#include "engine/web/Download.h"
#include "engine/web/WebRequest.h"

namespace {

// A Lua table of string keys and string values (form data, query tables); nil reads as an empty table.
struct StringTable {
    std::map<std::string, std::string> values;
};

}  // namespace

namespace engine::lua {

namespace detail {
template <>
struct IsSpecialClass<StringTable> : std::true_type {};
}  // namespace detail

template <>
struct Convert<StringTable> {
    static void Push(lua_State* L, const StringTable& t) {
        lua_createtable(L, 0, static_cast<int>(t.values.size()));
        for (const auto& [k, v] : t.values) {
            lua_pushlstring(L, k.data(), k.size());
            lua_pushlstring(L, v.data(), v.size());
            lua_rawset(L, -3);
        }
    }
    static StringTable Get(lua_State* L, int i) {
        StringTable out;
        if (lua_type(L, i) <= LUA_TNIL) return out;
        if (lua_type(L, i) != LUA_TTABLE) detail::ThrowTypeError(L, i, "table");
        lua_pushnil(L);
        while (lua_next(L, i) != 0) {
            // lua_tolstring would turn a number key into a string and confuse lua_next: test the types first.
            if (lua_type(L, -2) != LUA_TSTRING || lua_type(L, -1) != LUA_TSTRING) {
                lua_pop(L, 2);
                throw ArgError(i, "a table of string keys and string values expected");
            }
            std::size_t kn = 0;
            std::size_t vn = 0;
            const char* k = lua_tolstring(L, -2, &kn);
            const char* v = lua_tolstring(L, -1, &vn);
            out.values.emplace(std::string(k, kn), std::string(v, vn));
            lua_pop(L, 1);
        }
        return out;
    }
    static int Match(lua_State* L, int i) {
        const int t = lua_type(L, i);
        if (t == LUA_TTABLE) return kExact;
        return t <= LUA_TNIL ? kConvertible : kNoMatch;
    }
};

}  // namespace engine::lua

namespace velko {

namespace {

using CustomDataStruct::BetterStringBuilder;
using CustomDataStruct::BetterStringBuilderBufferType;
using CustomDataStruct::BinaryReader;
using CustomDataStruct::BinaryWriter;
using CustomDataStruct::ByteArrayPtr;
using CustomDataStruct::MemoryStream;
using CustomDataStruct::SeekOrigin;
using CustomDataStruct::StreamBuffer;
using CustomDataStruct::StreamBufferPool;
using CustomDataStruct::StreamBufferPtr;
using engine::LuaFunction;
using engine::LuaRef;
using engine::lua::Args;
using engine::lua::Class;
using engine::lua::Defaults;
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// ---- shared conversions ---------------------------------------------------------------------------------------

// The values after a format as the formatter's arguments. None, or a single nil, is a null array. Numbers keep
// their Lua subtype (so 5 and 5.0 both print "5"); tables and objects print as tostring shows them.
std::vector<engine::FormatValue> FormatValues(const Args& args) {
    std::vector<engine::FormatValue> out;
    if (args.Count() == 0 || (args.Count() == 1 && args.Type(0) == LUA_TNIL)) return out;
    lua_State* L = args.State();
    out.reserve(static_cast<std::size_t>(args.Count()));
    for (int i = 0; i < args.Count(); ++i) {
        const int index = args.Index(i);
        switch (lua_type(L, index)) {
            case LUA_TNIL:
                out.emplace_back();
                break;
            case LUA_TBOOLEAN:
                out.emplace_back(lua_toboolean(L, index) != 0);
                break;
            case LUA_TNUMBER:
                if (lua_isinteger(L, index))
                    out.emplace_back(static_cast<std::int64_t>(lua_tointeger(L, index)));
                else
                    out.emplace_back(static_cast<double>(lua_tonumber(L, index)));
                break;
            case LUA_TSTRING: {
                std::size_t n = 0;
                const char* s = lua_tolstring(L, index, &n);
                out.emplace_back(std::string(s, n));
                break;
            }
            default: {
                std::size_t n = 0;
                const char* s = luaL_tolstring(L, index, &n);
                out.emplace_back(std::string(s, n));
                lua_pop(L, 1);
                break;
            }
        }
    }
    return out;
}

Bytes ToBytes(const ByteArrayPtr& array) {
    if (!array) return {};
    const auto span = array->Span();
    return Bytes(span.begin(), span.end());
}

std::optional<Bytes> ToOptionalBytes(const ByteArrayPtr& array) {
    if (!array) return std::nullopt;
    return ToBytes(array);
}

// Where the Safe helpers and the listings take a path, nil means the same as "".
std::string PathOf(std::optional<std::string> path) {
    return path ? std::move(*path) : std::string();
}

// ---- web types the helpers hand to Lua ----------------------------------------------------------------------------

// A Lua function as SimpleHttp's completion: the download is lent for the length of the call.
struct LuaHttpCallback {
    LuaRef function;
    void operator()(engine::Download* www) const {
        if (!www) {
            function.Call(std::shared_ptr<LuaDownload>());
            return;
        }
        const std::shared_ptr<LuaDownload> lent = LuaDownload::Lend(*www);
        struct EndLoan {
            const std::shared_ptr<LuaDownload>& d;
            ~EndLoan() { d->EndLoan(); }
        } guard{lent};
        function.Call(lent);
    }
};

HttpInfo::Callback HttpCallbackOf(const LuaFunction<void()>& function) {
    if (function.IsEmpty()) return nullptr;
    return LuaHttpCallback{function.Ref()};
}

// ---- logging ----------------------------------------------------------------------------------------------------

void BindLogging(engine::LuaEnv& env) {
    Class<Logger> c(env, "velko.Logger");
    // One argument is the plain form (no time, no formatting); any value after the format, even a single nil,
    // makes it the (format, args) form, which is time-prefixed.
    c.Static("Log",
             [](std::string_view format, Args args) {
                 if (args.Count() == 0) {
                     Logger::Log(format);
                     return;
                 }
                 const auto values = FormatValues(args);
                 Logger::Log(format, LogArgs(values));
             })
        .Static("LogError",
                [](std::string_view format, Args args) {
                    const auto values = FormatValues(args);
                    Logger::LogError(format, LogArgs(values));
                })
        .Static("LogToMainThread",
                [](std::string_view format, Args args) {
                    const auto values = FormatValues(args);
                    Logger::LogToMainThread(format, LogArgs(values));
                })
        .Static("LogErrorToMainThread",
                [](std::string_view format, Args args) {
                    const auto values = FormatValues(args);
                    Logger::LogErrorToMainThread(format, LogArgs(values));
                })
        .Static("Assert",
                [](bool condition, std::string_view format, Args args) {
                    const auto values = FormatValues(args);
                    Logger::Assert(condition, format, LogArgs(values));
                })
        .Static("LogStackTrace", [](std::string_view msg) { Logger::LogStackTrace(msg); })
        .Static("Watch", &Logger::Watch)
        .Static("LogWithTime", [](std::string_view msg, float startTime) { Logger::LogWithTime(msg, startTime); })
        .Static("GetUseTime", &Logger::GetUseTime)
        .Static("GetUseMemory", &Logger::GetUseMemory)
        .Static("CheckReportError", &Logger::CheckReportError);
    for (const ReportFieldName& f : ReportFieldNames) {
        const ReportField field = f.field;
        c.StaticProperty(
            f.name, [field] { return Logger::Get(field); },
            [field](std::string value) { Logger::Set(field, std::move(value)); });
    }

    // Keeps the timer's "CheckReport" target registered with the component type.
    LoggerHelper::RegisterType();
    using LOG_TYPE = LoggerHelper::LOG_TYPE;
    Class<LoggerHelper, engine::Behaviour>(env, "velko.LoggerHelper")
        .StaticReadOnly("Instance", [] { return LoggerHelper::Instance(); })
        .Method("Startup", [](LoggerHelper& h) { h.Startup(); })
        .Method("LogToMainThread",
                [](LoggerHelper& h, int type, std::string msg) { h.LogToMainThread(type, std::move(msg)); })
        .Method("Dispose", [](LoggerHelper& h) { h.Dispose(); })
        .Method("DestroySelf", [](LoggerHelper& h) { h.DestroySelf(); })
        .Enum<LOG_TYPE>("LOG_TYPE", {{"LOG", LOG_TYPE::LOG}, {"LOG_ERR", LOG_TYPE::LOG_ERR}});
}

// ---- settings, build switches, codec ------------------------------------------------------------------------------

void BindSettings(engine::LuaEnv& env) {
    Class<Setting> c(env, "velko.Setting");
    const std::pair<const char*, std::string*> texts[] = {
        {"packageID", &Setting::packageID},
        {"platformName", &Setting::platformName},
        {"serverlistAdd", &Setting::serverlistAdd},
        {"loginAdd", &Setting::loginAdd},
        {"dandingadd", &Setting::dandingadd},
        {"addhuidiao", &Setting::addhuidiao},
        {"idfareport", &Setting::idfareport},
        {"resbanben", &Setting::resbanben},
        {"updaterole", &Setting::updaterole},
        {"framedataadd", &Setting::framedataadd},
        {"startup_backup", &Setting::startup_backup},
        {"noticebanben", &Setting::noticebanben},
        {"dinoticezhi", &Setting::dinoticezhi},
        {"wujiangPingjiaUrl", &Setting::wujiangPingjiaUrl},
        {"webresbanben", &Setting::webresbanben},
        {"resadd", &Setting::resadd},
        {"appadd", &Setting::appadd},
        {"deviceadd", &Setting::deviceadd},
        {"backuppa", &Setting::backuppa},
        {"backuppb", &Setting::backuppb},
        {"backuppc", &Setting::backuppc},
        {"backuppd", &Setting::backuppd},
        {"chatReportAdd", &Setting::chatReportAdd},
        {"compressName", &Setting::compressName},
    };
    for (const auto& [name, field] : texts) c.StaticProperty(name, field);
    const std::pair<const char*, bool*> flags[] = {
        {"forbidden", &Setting::forbidden}, {"isheshen", &Setting::isheshen},
        {"iscut", &Setting::iscut},         {"isbigbanben", &Setting::isbigbanben},
        {"needhot", &Setting::needhot},     {"backuppe", &Setting::backuppe},
        {"isdefacc", &Setting::isdefacc},   {"IsAssetbundleEncrypted", &Setting::IsAssetbundleEncrypted},
    };
    for (const auto& [name, field] : flags) c.StaticProperty(name, field);
    c.StaticProperty(
         "isWhiteList", [] { return Setting::isWhiteList.load(); }, [](bool on) { Setting::isWhiteList = on; })
        .StaticProperty("StartupUrl1", &Setting::StartupUrl1)
        .StaticProperty("StartupUrl2", &Setting::StartupUrl2)
        .StaticProperty("StartupUrl3", &Setting::StartupUrl3)
        .StaticProperty("startupSplitStartPos", &Setting::startupSplitStartPos)
        .StaticProperty("ABNameMapSplitStartPos", &Setting::ABNameMapSplitStartPos)
        // The signing key comes from the settings file: scripts may read it, never replace it.
        .StaticReadOnly("API_KEY", [] { return Setting::API_KEY(); })
        .Static("GetStartUpAdd1", &Setting::GetStartUpAdd1)
        .Static("GetStartUpAdd2", &Setting::GetStartUpAdd2)
        .Static("GetStartUpAdd3", &Setting::GetStartUpAdd3);

    engine::lua::Enum<AB_COMPRESS_TYPE>(env, "velko.AB_COMPRESS_TYPE",
                                        {{"NONE", AB_COMPRESS_TYPE::NONE},
                                         {"XOR", AB_COMPRESS_TYPE::XOR},
                                         {"STATEGY1", AB_COMPRESS_TYPE::STATEGY1},
                                         {"STATEGY2", AB_COMPRESS_TYPE::STATEGY2}});
    // Every answer is the same for any platform name, nil included.
    Class<PlatformConfig>(env, "velko.PlatformConfig")
        .Const("REGION_CHINA", PlatformConfig::REGION_CHINA)
        .Const("REGION_SOUTHEASTASIA", PlatformConfig::REGION_SOUTHEASTASIA)
        .Const("REGION_CHINA2", PlatformConfig::REGION_CHINA2)
        .Static(
            "GetABCompressType",
            [](std::optional<std::string_view> name) { return PlatformConfig::GetABCompressType(name.value_or("")); })
        .Static("IsVietnamVersion", &PlatformConfig::IsVietnamVersion)
        .Static("IsZdIOSVersion", &PlatformConfig::IsZdIOSVersion)
        .Static("IsVietnamIOSVersion", &PlatformConfig::IsVietnamIOSVersion)
        .Static("IsEncrptyLua",
                [](std::optional<std::string_view> name) { return PlatformConfig::IsEncrptyLua(name.value_or("")); });

    Class<StringHelper>(env, "StringHelper")
        .Static("EncodeStringToArray",
                [](std::string_view input, int splitCount, int startPos) {
                    return StringHelper::EncodeStringToArray(input, splitCount, startPos);
                })
        .Static("EncodeString", &StringHelper::EncodeString)
        .Static("DecodeString",
                [](const std::vector<std::string>& inputArray, int splitCount, int startPos) {
                    return StringHelper::DecodeString(inputArray, splitCount, startPos);
                })
        .Static("DecodeString", [](std::string_view input, int splitCount, int startPos) {
            return StringHelper::DecodeString(input, splitCount, startPos);
        });
}

// ---- messenger ----------------------------------------------------------------------------------------------------

// A Lua listener is the same listener as another when it holds the same function.
class LuaCallbackIdentity final : public CallbackIdentity {
public:
    explicit LuaCallbackIdentity(LuaRef function) : m_function(std::move(function)) {}
    bool Equals(const CallbackIdentity& other) const override {
        const auto* lua = dynamic_cast<const LuaCallbackIdentity*>(&other);
        return lua && m_function.RawEquals(lua->m_function);
    }

private:
    LuaRef m_function;
};

void BindMessenger(engine::LuaEnv& env) {
    // Lua functions convert to the payload-free Callback only; listeners with payloads are native.
    Class<Messenger>(env, "velko.Messenger")
        .Static("AddListener",
                [](const std::string& eventType, LuaFunction<void()> handler) {
                    Messenger::AddListener(eventType, LuaCallback(handler.Ref()));
                })
        .Static("RemoveListener",
                [](const std::string& eventType, LuaFunction<void()> handler) {
                    Messenger::RemoveListener(eventType, LuaCallback(handler.Ref()));
                })
        .Static("Broadcast", [](const std::string& eventType) { Messenger::Broadcast<>(eventType); })
        .Static("MarkAsPermanent", &Messenger::MarkAsPermanent)
        .Static("Cleanup", &Messenger::Cleanup)
        .Static("PrintEventTable", &Messenger::PrintEventTable)
        .Static("RemovedUIMgrOnBroad", &Messenger::RemovedUIMgrOnBroad);

    Class<MessageName>(env, "velko.MessageName").Const("MN_TEST_MSG", MessageName::MN_TEST_MSG);
}

// ---- HTTP ---------------------------------------------------------------------------------------------------------

void BindHttp(engine::LuaEnv& env) {
    engine::lua::Enum<HTTP_TYPE>(env, "velko.HTTP_TYPE", {{"GET", HTTP_TYPE::GET}, {"POST", HTTP_TYPE::POST}});
    Class<HttpInfo>(env, "velko.HttpInfo")
        .Ctor()
        .Property("url", &HttpInfo::url)
        .Property(
            "type", [](const HttpInfo& i) { return i.type; },
            [](HttpInfo& i, HTTP_TYPE t) {
                i.type = engine::scene::EnumInRange(t, HTTP_TYPE::GET, HTTP_TYPE::POST, "type");
            })
        .Property(
            "formData", [](const HttpInfo& i) { return StringTable{i.formData}; },
            [](HttpInfo& i, StringTable t) { i.formData = std::move(t.values); })
        .Property("byteData", &HttpInfo::byteData)
        .Property("timeOut", &HttpInfo::timeOut)
        // Reads the Lua function back; a native callback reads as nil.
        .Property(
            "callbackDel",
            [](const HttpInfo& i) {
                const auto* lua = i.callbackDel.target<LuaHttpCallback>();
                return lua ? lua->function : LuaRef();
            },
            [](HttpInfo& i, LuaFunction<void()> f) { i.callbackDel = HttpCallbackOf(f); });

    static const bool registered = [] {
        engine::ComponentRegistry::Register<SimpleHttp>("velko.SimpleHttp");
        return true;
    }();
    (void)registered;
    Class<SimpleHttp, engine::Behaviour>(env, "velko.SimpleHttp")
        .StaticReadOnly("newInstance", [] { return SimpleHttp::newInstance(); })
        .Static("HttpPost",
                [](const std::string& url, StringTable formData, std::optional<Bytes> byteData,
                   LuaFunction<void()> callback, float timeOut) {
                    SimpleHttp::HttpPost(url, formData.values, byteData ? ByteView(*byteData) : ByteView(),
                                         HttpCallbackOf(callback), timeOut);
                })
        .Static("HttpPost", [](const std::string& url, std::string_view msg,
                               float timeOut) { SimpleHttp::HttpPost(url, msg, timeOut); })
        .Static("HttpGet",
                [](const std::string& url, StringTable formData, std::optional<Bytes> byteData,
                   LuaFunction<void()> callback, float timeOut) {
                    SimpleHttp::HttpGet(url, formData.values, byteData ? ByteView(*byteData) : ByteView(),
                                        HttpCallbackOf(callback), timeOut);
                })
        .Method("StartHttp", [](SimpleHttp& h, std::shared_ptr<HttpInfo> info) { h.StartHttp(std::move(info)); });
}

// ---- buffers and binary helpers -----------------------------------------------------------------------------------

// The typed writes, as statics of velko.BinaryWriterExtentions and as methods of the writer.
template <class Add>
void ForEachWrite(Add&& add) {
    using X = BinaryWriterExtentions;
    add("WriteBool", [](BinaryWriter& w, bool v) { X::WriteBool(w, v); });
    add("WriteByte", [](BinaryWriter& w, std::uint8_t v) { X::WriteByte(w, v); });
    add("WriteSbyte", [](BinaryWriter& w, std::int8_t v) { X::WriteSbyte(w, v); });
    add("WriteChar", [](BinaryWriter& w, char16_t v) { X::WriteChar(w, v); });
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
    add("WriteBuffer", [](BinaryWriter& w, ByteView v) { X::WriteBuffer(w, v); });
    add("WriteBuffer", [](BinaryWriter& w, ByteView v, int index, int count) { X::WriteBuffer(w, v, index, count); });
}

void BindStreams(engine::LuaEnv& env) {
    engine::lua::Enum<SeekOrigin>(
        env, "CustomDataStruct.SeekOrigin",
        {{"Begin", SeekOrigin::Begin}, {"Current", SeekOrigin::Current}, {"End", SeekOrigin::End}});
    Class<MemoryStream>(env, "CustomDataStruct.MemoryStream")
        .ReadOnly("length", &MemoryStream::Length)
        .Property("position", &MemoryStream::Position, &MemoryStream::SetPosition)
        .Method("Seek",
                [](MemoryStream& s, std::int64_t offset, SeekOrigin origin) {
                    return s.Seek(offset,
                                  engine::scene::EnumInRange(origin, SeekOrigin::Begin, SeekOrigin::End, "origin"));
                })
        .Method("GetBuffer", [](const MemoryStream& s) {
            const auto b = s.GetBuffer();
            return Bytes(b.begin(), b.end());
        });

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

    Class<BinaryWriter> writer(env, "CustomDataStruct.BinaryWriter");
    Class<BinaryWriterExtentions> extensions(env, "velko.BinaryWriterExtentions");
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
                    const auto s = b.GetBuffer();
                    return Bytes(s.begin(), s.end());
                })
        .Method("CopyFrom", &StreamBuffer::CopyFrom)
        // The destination comes back as a new string.
        .Method("CopyTo",
                [](const StreamBuffer& b, Bytes dst, int srcOffset, int dstOffset, int length) {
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
                    if (!src) return std::nullopt;
                    if (src->empty()) return Bytes();
                    auto copy = std::make_shared<CustomDataStruct::ByteArray>(src->size());
                    std::copy(src->begin(), src->end(), copy->Data());
                    return ToOptionalBytes(StreamBufferPool::DeepCopy(copy));
                })
        .Static("RecycleBuffer", [](std::optional<ByteView> buffer) {
            if (!buffer || buffer->empty()) return;
            StreamBufferPool::RecycleBuffer(std::make_shared<CustomDataStruct::ByteArray>(buffer->size()));
        });

    Class<DataUtils>(env, "velko.DataUtils")
        // The destination comes back as a new string.
        .Static("CopyBytes",
                [](Bytes dst, int dstOffset, ByteView src, int srcOffset, int length) {
                    DataUtils::CopyBytes(dst, dstOffset, src, srcOffset, length);
                    return dst;
                })
        .Static("StringToBytes", &DataUtils::StringToBytes)
        .Static("StringToUTFBytes", &DataUtils::StringToUTFBytes)
        .Static("BytesToString", &DataUtils::BytesToString)
        .Static("HttpGetInfo", [](std::optional<std::string_view> query) -> std::optional<StringTable> {
            auto table = DataUtils::HttpGetInfo(query.value_or(""));
            if (!table) return std::nullopt;
            return StringTable{{table->begin(), table->end()}};
        });
}

// ---- pooled containers and builders -------------------------------------------------------------------------------

// The builder itself, so that calls chain (sb:Append("a"):Append(1)).
LuaRef Self(lua_State* L) {
    return LuaRef::FromStack(L, 1);
}

void BindContainers(engine::LuaEnv& env) {
    using CustomDataStruct::Helper;
    Class<Helper>(env, "CustomDataStruct.Helper")
        .Static("Startup", &Helper::Startup)
        .Static("Cleanup", &Helper::Cleanup)
        .Static("HandleTypeFullName", &Helper::HandleTypeFullName);

    using B = BetterStringBuilderBufferType;
    engine::lua::Enum<B>(
        env, "CustomDataStruct.BetterStringBuilderBufferType",
        {{"None", B::None}, {"GlobalOnly", B::GlobalOnly}, {"LocalOnly", B::LocalOnly}, {"Both", B::Both}});
    using SB = BetterStringBuilder;
    Class<SB>(env, "CustomDataStruct.BetterStringBuilder")
        .Factory(
            [](B type, std::size_t capacity) {
                return std::make_shared<SB>(engine::scene::EnumInRange(type, B::None, B::Both, "bufferType"), capacity);
            },
            Defaults(B::None, std::size_t{16}))
        .Method("Length", &SB::Length)
        .Method("ToString", &SB::ToString)
        .ToString([](const SB& b) { return b.ToString(); })
        .Method("Append",
                [](SB& b, std::string_view text, lua_State* L) {
                    b.Append(text);
                    return Self(L);
                })
        .Method("Append",
                [](SB& b, bool v, lua_State* L) {
                    b.Append(v);
                    return Self(L);
                })
        .Method("Append",
                [](SB& b, std::int64_t v, lua_State* L) {
                    b.Append(v);
                    return Self(L);
                })
        .Method("Append",
                [](SB& b, double v, lua_State* L) {
                    b.Append(v);
                    return Self(L);
                })
        .Method(
            "AppendLine",
            [](SB& b, std::string_view text, lua_State* L) {
                b.AppendLine(text);
                return Self(L);
            },
            Defaults(std::string_view()))
        .Method("AppendFormat",
                [](SB& b, std::string_view format, Args args, lua_State* L) {
                    const auto values = FormatValues(args);
                    b.Append(std::string_view(engine::FormatArgs(format, values)));
                    return Self(L);
                })
        .Method("Insert",
                [](SB& b, int index, std::string_view text, lua_State* L) {
                    b.Insert(index, text);
                    return Self(L);
                })
        .Method("Replace",
                [](SB& b, std::string_view oldValue, std::string_view newValue, lua_State* L) {
                    b.Replace(oldValue, newValue);
                    return Self(L);
                })
        .Method("Remove",
                [](SB& b, int start, int length, lua_State* L) {
                    b.Remove(start, length);
                    return Self(L);
                })
        .Method("ToUpper",
                [](SB& b, lua_State* L) {
                    b.ToUpper();
                    return Self(L);
                })
        .Method("ToLower",
                [](SB& b, lua_State* L) {
                    b.ToLower();
                    return Self(L);
                })
        .Method("Clear",
                [](SB& b, lua_State* L) {
                    b.Clear();
                    return Self(L);
                })
        .Method("Equals", &SB::Equals)
        .Method("CompareTo", &SB::CompareTo)
        .Method("SaveToBuffer", &SB::SaveToBuffer)
        .Method("TryGetFromBuffer",
                [](const SB& b) -> std::optional<std::string> {
                    const SB::Cached cached = b.TryGetFromBuffer();
                    if (!cached) return std::nullopt;
                    return *cached;
                })
        .Static("Cleanup", &SB::Cleanup);
}

// ---- GameUtility --------------------------------------------------------------------------------------------------

void BindGameUtility(engine::LuaEnv& env) {
    using G = GameUtility;
    using Path = std::optional<std::string>;
    using Lines = std::optional<std::vector<std::string>>;
    Class<G>(env, "velko.GameUtility")
        .Ctor()
        // Paths: nil is a caller error.
        .Static("FormatToEnginePath", &G::FormatToEnginePath)
        .Static("FormatToSysFilePath", &G::FormatToSysFilePath)
        .Static("FullPathToAssetPath", &G::FullPathToAssetPath)
        .Static("GetFileExtension", &G::GetFileExtension)
        // Listing and the Safe helpers: nil paths answer as "" does.
        .Static(
            "GetSpecifyFilesInFolder",
            [](Path path, Lines extensions, bool exclude) {
                if (!extensions) return G::GetSpecifyFilesInFolder(PathOf(std::move(path)), std::nullopt, exclude);
                return G::GetSpecifyFilesInFolder(PathOf(std::move(path)), std::span<const std::string>(*extensions),
                                                  exclude);
            },
            Defaults(Lines(), false))
        .Static("GetSpecifyFilesInFolder",
                [](Path path, const std::string& pattern) {
                    return G::GetSpecifyFilesInFolder(PathOf(std::move(path)), pattern);
                })
        .Static("GetAllFilesInFolder", [](Path path) { return G::GetAllFilesInFolder(PathOf(std::move(path))); })
        .Static("GetAllDirsInFolder", &G::GetAllDirsInFolder)
        .Static("CheckFileAndCreateDirWhenNeeded",
                [](Path path) { G::CheckFileAndCreateDirWhenNeeded(PathOf(std::move(path))); })
        .Static("CheckDirAndCreateWhenNeeded",
                [](Path path) { G::CheckDirAndCreateWhenNeeded(PathOf(std::move(path))); })
        .Static("SafeWriteAllBytes",
                [](Path path, ByteView bytes) { return G::SafeWriteAllBytes(PathOf(std::move(path)), bytes); })
        .Static("SafeWriteAllLines",
                [](Path path, const std::vector<std::string>& lines) {
                    return G::SafeWriteAllLines(PathOf(std::move(path)), lines);
                })
        // A nil text writes an empty file.
        .Static("SafeWriteAllText",
                [](Path path, std::optional<std::string_view> text) {
                    return G::SafeWriteAllText(PathOf(std::move(path)), text.value_or(""));
                })
        .Static("SafeWriteAllBytesForDecode",
                [](Path path, ByteView bytes) { return G::SafeWriteAllBytesForDecode(PathOf(std::move(path)), bytes); })
        .Static("SafeWriteWWWBytes",
                [](Path path, const LuaDownload* www) {
                    return G::SafeWriteWWWBytes(PathOf(std::move(path)), www ? &www->Get() : nullptr);
                })
        .Static("SafeWriteWWWText",
                [](Path path, const LuaDownload* www) {
                    return G::SafeWriteWWWText(PathOf(std::move(path)), www ? &www->Get() : nullptr);
                })
        .Static("LoadABFromMemory",
                [](const LuaDownload* www) { return G::LoadABFromMemory(www ? &www->Get() : nullptr); })
        .Static("LoadABFromMemoryAsync",
                [](const LuaDownload* www) { return G::LoadABFromMemoryAsync(www ? &www->Get() : nullptr); })
        .Static("SafeReadAllBytes", [](Path path) { return G::SafeReadAllBytes(PathOf(std::move(path))); })
        .Static("SafeReadAllLines", [](Path path) { return G::SafeReadAllLines(PathOf(std::move(path))); })
        .Static("SafeReadAllText", [](Path path) { return G::SafeReadAllText(PathOf(std::move(path))); })
        .Static("DeleteDirectory", &G::DeleteDirectory)
        .Static("SafeClearDir", [](Path path) { return G::SafeClearDir(PathOf(std::move(path))); })
        .Static("SafeDeleteDir", [](Path path) { return G::SafeDeleteDir(PathOf(std::move(path))); })
        .Static("SafeDeleteFile", [](Path path) { return G::SafeDeleteFile(PathOf(std::move(path))); })
        .Static("SafeRenameFile",
                [](Path from, Path to) { return G::SafeRenameFile(PathOf(std::move(from)), PathOf(std::move(to))); })
        .Static("SafeCopyFile",
                [](Path from, Path to) { return G::SafeCopyFile(PathOf(std::move(from)), PathOf(std::move(to))); })
        // Bundle bytes: nil passes through DecodeAB; DecodeStategy1 needs bytes.
        .Static("DecodeAB",
                [](std::optional<Bytes> bytes) -> std::optional<Bytes> {
                    if (!bytes) return std::nullopt;
                    return G::DecodeAB(std::move(*bytes));
                })
        .Static("DecodeStategy1", &G::DecodeStategy1)
        // Hashing, time, platform.
        .Static("GetMD5", &G::GetMD5)
        .Static("GetBytesMD5", &G::GetBytesMD5)
        .Static("GetFileMD5", [](Path file) { return G::GetFileMD5(PathOf(std::move(file))); })
        .Static("NowTimestamp", &G::NowTimestamp)
        .Static("GetNewStartupVersion", &G::GetNewStartupVersion)
        .Static("IsEditor", &G::IsEditor)
        .Static("RegisterIOSNotification",
                [](double addDays, const std::string& hour, const std::string& min, Path title, Path msg) {
                    G::RegisterIOSNotification(addDays, hour, min, PathOf(std::move(title)), PathOf(std::move(msg)));
                })
        .Static("ClearNotification", &G::ClearNotification)
        .Static(
            "NewWebRequest",
            [](const std::string& url, int timeOut, bool bypassHttps) {
                return std::shared_ptr<engine::WebRequest>(G::NewWebRequest(url, timeOut, bypassHttps));
            },
            Defaults(60, true));
}

}  // namespace

// ---- exported helpers -----------------------------------------------------------------------------------------------

Callback<> LuaCallback(engine::LuaRef function) {
    if (function.IsEmpty()) return {};
    auto identity = std::make_shared<const LuaCallbackIdentity>(function);
    return Callback<>(Callback<>::Function([function = std::move(function)] { function.Call(); }), std::move(identity));
}

void RegisterCoreLua(engine::LuaEnv& env) {
    lua_State* L = env.State();
    if (!L) throw std::logic_error("velko::RegisterCoreLua: the Lua VM is closed");
    if (engine::lua::FindClass(L, "velko.Logger")) return;
    engine::scene::RegisterLua(env);
    engine::web::RegisterLua(env);

    BindLogging(env);
    BindSettings(env);
    BindMessenger(env);
    BindHttp(env);
    BindStreams(env);
    BindContainers(env);
    BindGameUtility(env);
    RegisterSceneHelperLua(env);
}

}  // namespace velko
