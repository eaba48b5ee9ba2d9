// "pb": protocol-buffer messages between Lua tables and bytes, through libprotobuf's dynamic messages.
//
//   pb.load(bytes)             a serialized FileDescriptorSet -> true, or nil and the reason (all or nothing);
//                              the well-known google/protobuf types are always there
//   pb.encode(type, table)     -> bytes (deterministic: map entries sorted by key)
//   pb.decode(type, bytes)     -> table
//
// Field values: integers of every width as Lua integers (uint64 values from 2^63 up read as negative integers with
// the same 64 bits), float/double as numbers, bool as booleans, string/bytes as strings, enums as integers (names
// accepted on encode), messages as tables, repeated fields as lists, maps as tables. Decoded tables hold every
// field without presence (the default when unset), repeated and map fields always (maybe empty), and fields with
// presence (messages, oneof members, optional scalars) only when set.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>

#include <cmath>
#include <cfloat>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/lua/ModuleSupport.h"
#include "engine/lua/NativeModules.h"

namespace {

namespace gpb = google::protobuf;
using namespace engine::lua::modules;

// Registry key of the metatable that marks the userdata holding a Registry; RegistryOf and
// RegistryGc check against it.
constexpr const char* kRegistryMeta = "pb.registry";
// Matches the parser's own recursion limit, so whatever encodes also decodes.
constexpr int kMaxDepth = 100;

// Gathers what the descriptor pool reports while building one file. Load makes a new collector per
// file, so the text it throws concerns that file alone.
class CollectErrors : public gpb::DescriptorPool::ErrorCollector {
public:
    void AddError(const std::string& filename, const std::string& element, const gpb::Message*, ErrorLocation,
                  const std::string& message) override {
        // Several errors are joined into one line, each as "file (element): message", with the
        // parentheses left out when no element is given.
        if (!m_text.empty()) m_text += "; ";
        m_text += filename + (element.empty() ? "" : " (" + element + ")") + ": " + message;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// The descriptor files loaded so far and the pool built from them. A load builds a new pool from the old files
// plus the new ones and keeps it only when everything built, so a bad set changes nothing.
class Registry {
public:
    // Throws std::invalid_argument with the reason.
    void Load(std::string_view bytes) {
        gpb::FileDescriptorSet set;
        // The size is tested before the cast because ParseFromArray takes an int length. An empty
        // string parses as a set without files, so loading it succeeds and adds nothing.
        if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
            !set.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
            throw std::invalid_argument("not a serialized FileDescriptorSet");
        }
        // Works on a copy, so any throw below leaves m_files and m_pool as they were.
        std::map<std::string, gpb::FileDescriptorProto> files = m_files;
        for (const gpb::FileDescriptorProto& file : set.file()) {
            if (file.name().empty()) throw std::invalid_argument("a file in the set has no name");
            const auto [it, added] = files.try_emplace(file.name(), file);
            // The same file may arrive again, as when two sets both carry a shared import,
            // provided its content is identical. A changed definition under a known name is
            // refused rather than replaced.
            if (!added && it->second.SerializeAsString() != file.SerializeAsString()) {
                throw std::invalid_argument("file '" + file.name() + "' is already loaded with other content");
            }
        }
        auto pool = std::make_unique<Pool>();
        std::set<std::string> building;
        // Builds depth first, imports before the file that needs them, because the pool resolves a
        // file's imports against what it already holds. A std::function is used so that the lambda
        // can call itself.
        const std::function<void(const gpb::FileDescriptorProto&)> build = [&](const gpb::FileDescriptorProto& f) {
            // Ends the visit for a file already built through an earlier importer, and for one the
            // underlying generated pool supplies.
            if (pool->pool.FindFileByName(f.name())) return;
            // Names are never taken out of the set, but a finished file is found in the pool
            // above, so a repeated name here is still in progress. If a imports b and b imports a,
            // the visits run a, b, a, and the third one throws.
            if (!building.insert(f.name()).second) throw std::invalid_argument("import cycle at '" + f.name() + "'");
            for (const std::string& dep : f.dependency()) {
                const auto d = files.find(dep);
                if (d != files.end()) build(d->second);  // a missing import is reported by the build below
            }
            CollectErrors errors;
            if (!pool->pool.BuildFileCollectingErrors(f, &errors)) throw std::invalid_argument(errors.Text());
        };
        for (const auto& entry : files) build(entry.second);
        // Reached only when every file has been built, so both members change together. Replacing
        // m_pool destroys the former pool together with the descriptors and prototypes made in it,
        // so no pointer to those may be kept across a successful Load.
        m_files = std::move(files);
        m_pool = std::move(pool);
    }

    // Throws std::invalid_argument for an unknown type.
    const gpb::Descriptor& Find(std::string_view name) const {
        // Accepts the fully qualified spelling with a leading dot: ".game.Unit" is looked up as
        // "game.Unit".
        if (!name.empty() && name.front() == '.') name.remove_prefix(1);
        const gpb::Descriptor* d = m_pool ? m_pool->pool.FindMessageTypeByName(std::string(name)) : nullptr;
        if (!d) throw std::invalid_argument("unknown message type '" + std::string(name) + "'");
        return *d;
    }

    // The type must come from Find on this registry: m_pool is used without a null test, and a
    // successful Find proves that it is set. The message depends on the pool's factory and has to
    // be destroyed before the pool is.
    std::unique_ptr<gpb::Message> New(const gpb::Descriptor& type) const {
        return std::unique_ptr<gpb::Message>(m_pool->factory.GetPrototype(&type)->New());
    }

    // Null until the first successful Load. The encoder hands it to reflection so that nested
    // messages come from the same factory as the outer one.
    gpb::MessageFactory* Factory() const { return m_pool ? &m_pool->factory : nullptr; }

private:
    // The factory keeps the address of pool, so the pair is built in place on the heap, and Load
    // exchanges the pointer instead of moving the contents.
    struct Pool {
        // The well-known types (google/protobuf/*.proto) resolve even when a set leaves them out.
        gpb::DescriptorPool pool{gpb::DescriptorPool::generated_pool()};
        gpb::DynamicMessageFactory factory{&pool};  // declared after the pool: its messages die first
    };
    // The source for every rebuild: each Load starts from these files, so they must always match
    // what m_pool was built from.
    std::map<std::string, gpb::FileDescriptorProto> m_files;
    std::unique_ptr<Pool> m_pool;
};

// The registry comes from the first upvalue, so this works only inside functions registered by
// luaopen_pb. The argument positions stay free for the script's own values.
Registry& RegistryOf(lua_State* L) {
    return *static_cast<Registry*>(luaL_checkudata(L, lua_upvalueindex(1), kRegistryMeta));
}

using Fd = gpb::FieldDescriptor;

// Lua table -> message.
class Encoder {
public:
    // Use one encoder per message: a failure throws without restoring m_path, which leaves the
    // object unfit for another run.
    Encoder(lua_State* L, gpb::MessageFactory* factory) : m_L(L), m_factory(factory) {}

    // Fills msg from the table at index, looking up each key as a field name and passing its value
    // to Map, List or Set. The index must be absolute, because lua_next pushes values and a
    // relative one would then point elsewhere. Depth is 1 for the outermost message. An empty
    // table sets nothing.
    void Message(gpb::Message& msg, int index, int depth) {
        const gpb::Descriptor& type = *msg.GetDescriptor();
        if (lua_type(m_L, index) != LUA_TTABLE) Fail("expects a table for " + type.full_name(), index);
        // A table that contains itself would recurse without end; this stops it on reaching level
        // 101.
        if (depth > kMaxDepth) Fail("nests deeper than " + std::to_string(kMaxDepth) + " messages (a cyclic table?)");
        // Room for what one level holds at once: its own key and value, a map's key and value, and
        // the copy of the map key with its text, 2 + 2 + 2 = 6. Each nested level asks again.
        luaL_checkstack(m_L, 6, "message nesting");
        const gpb::Reflection& refl = *msg.GetReflection();
        lua_pushnil(m_L);
        while (lua_next(m_L, index)) {
            // Checked by type before lua_tostring, which would turn a number key into a string in
            // place and confuse lua_next.
            if (lua_type(m_L, -2) != LUA_TSTRING) {
                Fail(std::string("has a key of type ") + luaL_typename(m_L, -2) + " (field names are strings)");
            }
            const std::string name = lua_tostring(m_L, -2);
            const Fd* field = type.FindFieldByName(name);
            if (!field) Fail("has unknown field '" + name + "' of " + type.full_name());
            // Lua visits keys in no fixed order, so letting the last member win would make the
            // result vary; a second member is an error instead. real_containing_oneof leaves out
            // the synthetic oneof behind a proto3 optional field, which is not a choice between
            // members.
            if (const gpb::OneofDescriptor* oneof = field->real_containing_oneof()) {
                if (refl.HasOneof(msg, oneof)) {
                    Fail("sets both '" + refl.GetOneofFieldDescriptor(msg, oneof)->name() + "' and '" + name +
                         "' of oneof '" + oneof->name() + "'");
                }
            }
            const std::size_t pathSize = m_path.size();
            // Extends the path for error texts. The second member's name in a list gives "party",
            // "party.members", "party.members[2]" and then "party.members[2].name"; each level
            // cuts the path back to the size it found.
            m_path += (m_path.empty() ? "" : ".") + name;
            const int value = lua_gettop(m_L);
            if (field->is_map()) Map(msg, *field, value, depth);
            else if (field->is_repeated()) List(msg, *field, value, depth);
            else Set(msg, *field, value, depth, false);
            m_path.resize(pathSize);
            // Drops the value and leaves the key, from which lua_next finds the following pair.
            lua_pop(m_L, 1);
        }
    }

private:
    // Builds the text from the current path: a string given for the number field hp reads
    // "pb.encode: field 'hp' expects a number, got string". Stack index 0 is never valid, so it
    // can mean that no type is to be named.
    [[noreturn]] void Fail(const std::string& what, int valueIndex = 0) const {
        std::string message = "pb.encode: " + (m_path.empty() ? std::string("message") : "field '" + m_path + "'") +
                              " " + what;
        if (valueIndex) message += ", got " + std::string(luaL_typename(m_L, valueIndex));
        throw std::invalid_argument(message);
    }

    // Appends the elements in order 1 to n. An empty table passes and leaves the field empty.
    void List(gpb::Message& msg, const Fd& field, int index, int depth) {
        if (lua_type(m_L, index) != LUA_TTABLE) Fail("expects a list", index);
        const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(m_L, index));
        lua_Integer keys = 0;
        lua_pushnil(m_L);
        while (lua_next(m_L, index)) {
            lua_pop(m_L, 1);
            ++keys;
        }
        // Counting the keys exposes tables that are not plain lists: {1, 2, x = 3} has length 2
        // but 3 keys. A gap the count fails to reveal still ends in an error, because Set accepts
        // nil for no field type.
        if (keys != n) Fail("expects a list (keys 1..n only)");
        const std::size_t pathSize = m_path.size();
        for (lua_Integer i = 1; i <= n; ++i) {
            m_path += "[" + std::to_string(i) + "]";
            lua_rawgeti(m_L, index, i);
            Set(msg, field, lua_gettop(m_L), depth, true);
            lua_pop(m_L, 1);
            m_path.resize(pathSize);
        }
    }

    // Protobuf represents a map as repeated entry messages with a key and a value field, so each
    // Lua pair becomes one added entry filled through Set. The declared key type is therefore
    // checked like any other field: a string key in a map keyed by int32 fails.
    void Map(gpb::Message& msg, const Fd& field, int index, int depth) {
        if (lua_type(m_L, index) != LUA_TTABLE) Fail("expects a table (map)", index);
        const gpb::Reflection& refl = *msg.GetReflection();
        const Fd& keyField = *field.message_type()->map_key();
        const Fd& valueField = *field.message_type()->map_value();
        const std::size_t pathSize = m_path.size();
        lua_pushnil(m_L);
        while (lua_next(m_L, index)) {
            const int key = lua_gettop(m_L) - 1, value = lua_gettop(m_L);
            // The key text for messages, without converting a number key in place (that would upset lua_next).
            lua_pushvalue(m_L, key);
            m_path += "[" + std::string(luaL_tolstring(m_L, -1, nullptr)) + "]";
            // Removes both the copied key and the text luaL_tolstring pushed, leaving the pair on
            // top again.
            lua_pop(m_L, 2);
            gpb::Message& entry = *refl.AddMessage(&msg, &field, m_factory);
            Set(entry, keyField, key, depth, false);
            Set(entry, valueField, value, depth, false);
            m_path.resize(pathSize);
            lua_pop(m_L, 1);
        }
    }

    // Returns an integer within lo..hi or fails. A float with a whole value is accepted, so 3.0
    // gives 3 while 3.5 is refused. The type test comes first because lua_tointegerx would also
    // convert a string such as "12".
    std::int64_t Integer(int index, std::int64_t lo, std::int64_t hi, const char* what) {
        if (lua_type(m_L, index) != LUA_TNUMBER) Fail(std::string("expects ") + what, index);
        int exact = 0;
        const lua_Integer v = lua_tointegerx(m_L, index, &exact);
        if (!exact) Fail(std::string("expects ") + what + ", got a number with a fraction");
        if (v < lo || v > hi) Fail(std::string("expects ") + what + ", got " + std::to_string(v) + " (out of range)");
        return v;
    }

    // Accepts Lua integers and floats alike, but not numeric strings, which lua_tonumber would
    // convert.
    double Number(int index) {
        if (lua_type(m_L, index) != LUA_TNUMBER) Fail("expects a number", index);
        return lua_tonumber(m_L, index);
    }

    // One value of a singular field, or one element of a repeated field (add = true).
    void Set(gpb::Message& msg, const Fd& field, int index, int depth, bool add) {
        const gpb::Reflection& refl = *msg.GetReflection();
        constexpr std::int64_t i32min = INT32_MIN, i32max = INT32_MAX, u32max = UINT32_MAX;
        constexpr std::int64_t i64min = INT64_MIN, i64max = INT64_MAX;
        // Each case checks the Lua value before touching the message. Add appends to a repeated
        // field where Set overwrites, and calling the wrong one for the field's kind is a fatal
        // error in protobuf reflection.
        switch (field.cpp_type()) {
            case Fd::CPPTYPE_INT32: {
                const auto v = static_cast<std::int32_t>(Integer(index, i32min, i32max, "an int32 integer"));
                add ? refl.AddInt32(&msg, &field, v) : refl.SetInt32(&msg, &field, v);
                break;
            }
            case Fd::CPPTYPE_UINT32: {
                const auto v = static_cast<std::uint32_t>(Integer(index, 0, u32max, "a uint32 integer"));
                add ? refl.AddUInt32(&msg, &field, v) : refl.SetUInt32(&msg, &field, v);
                break;
            }
            case Fd::CPPTYPE_INT64: {
                const std::int64_t v = Integer(index, i64min, i64max, "an integer");
                add ? refl.AddInt64(&msg, &field, v) : refl.SetInt64(&msg, &field, v);
                break;
            }
            case Fd::CPPTYPE_UINT64: {
                // Same 64 bits: values from 2^63 up arrive as negative Lua integers.
                const auto v = static_cast<std::uint64_t>(Integer(index, i64min, i64max, "an integer"));
                add ? refl.AddUInt64(&msg, &field, v) : refl.SetUInt64(&msg, &field, v);
                break;
            }
            case Fd::CPPTYPE_DOUBLE: {
                const double v = Number(index);
                add ? refl.AddDouble(&msg, &field, v) : refl.SetDouble(&msg, &field, v);
                break;
            }
            case Fd::CPPTYPE_FLOAT: {
                const double d = Number(index);
                // A finite double such as 1e39 has no finite float counterpart and is refused.
                // Infinity and NaN pass, since a float can hold both.
                if (std::isfinite(d) && std::fabs(d) > FLT_MAX) Fail("expects a number in float range");
                const auto v = static_cast<float>(d);
                add ? refl.AddFloat(&msg, &field, v) : refl.SetFloat(&msg, &field, v);
                break;
            }
            case Fd::CPPTYPE_BOOL: {
                if (lua_type(m_L, index) != LUA_TBOOLEAN) Fail("expects a boolean", index);
                const bool v = lua_toboolean(m_L, index) != 0;
                add ? refl.AddBool(&msg, &field, v) : refl.SetBool(&msg, &field, v);
                break;
            }
            case Fd::CPPTYPE_ENUM: {
                const int v = EnumValue(field, index);
                add ? refl.AddEnumValue(&msg, &field, v) : refl.SetEnumValue(&msg, &field, v);
                break;
            }
            case Fd::CPPTYPE_STRING: {
                // This case covers string and bytes fields. Numbers are refused by type, because
                // lua_tolstring would convert them in place.
                if (lua_type(m_L, index) != LUA_TSTRING) Fail("expects a string", index);
                std::size_t size = 0;
                // The explicit size keeps zero bytes inside the value, which a plain C string
                // would cut off.
                const char* s = lua_tolstring(m_L, index, &size);
                std::string v(s, size);
                // proto3 strings must be UTF-8, or the bytes would not decode again.
                if (field.type() == Fd::TYPE_STRING && field.file()->syntax() == gpb::FileDescriptor::SYNTAX_PROTO3 &&
                    !IsValidUtf8(v)) {
                    Fail("expects UTF-8 text");
                }
                add ? refl.AddString(&msg, &field, std::move(v)) : refl.SetString(&msg, &field, std::move(v));
                break;
            }
            case Fd::CPPTYPE_MESSAGE: {
                if (lua_type(m_L, index) != LUA_TTABLE) Fail("expects a table for " + field.message_type()->full_name(), index);
                // MutableMessage marks the field as present even if the table is empty, so {}
                // encodes as a set but empty message and not as an absent one.
                gpb::Message& sub = add ? *refl.AddMessage(&msg, &field, m_factory)
                                        : *refl.MutableMessage(&msg, &field, m_factory);
                Message(sub, index, depth + 1);
                break;
            }
        }
    }

    // Turns a value name or an integer into the enum's number. A name must exist in the enum; a
    // numeric string such as "1" is looked up as a name and not read as a number.
    int EnumValue(const Fd& field, int index) {
        const gpb::EnumDescriptor& type = *field.enum_type();
        if (lua_type(m_L, index) == LUA_TSTRING) {
            const gpb::EnumValueDescriptor* v = type.FindValueByName(lua_tostring(m_L, index));
            if (!v) Fail("has no value named '" + std::string(lua_tostring(m_L, index)) + "' in " + type.full_name());
            return v->number();
        }
        // In a proto3 file any int32 passes, known to the enum or not, because proto3 enums are
        // open.
        const auto n = static_cast<int>(Integer(index, INT32_MIN, INT32_MAX, "an enum value (integer or name)"));
        // proto2 enums are closed: an unknown number would silently become an unknown field.
        if (field.file()->syntax() == gpb::FileDescriptor::SYNTAX_PROTO2 && !type.FindValueByNumber(n)) {
            Fail("has no value " + std::to_string(n) + " in " + type.full_name());
        }
        return n;
    }

    lua_State* m_L;
    gpb::MessageFactory* m_factory;
    // Where the encoder currently is, for Fail. It is empty at the outermost message, which Fail
    // then calls "message".
    std::string m_path;
};

// Message -> Lua table.
class Decoder {
public:
    explicit Decoder(lua_State* L) : m_L(L) {}

    // Pushes exactly one table for msg, which the caller stores or returns. Fields are visited
    // through the descriptor rather than by what is set, so unset ones can be given their
    // defaults.
    void Message(const gpb::Message& msg) {
        luaL_checkstack(m_L, 6, "message nesting");
        const gpb::Descriptor& type = *msg.GetDescriptor();
        const gpb::Reflection& refl = *msg.GetReflection();
        lua_createtable(m_L, 0, type.field_count());
        for (int i = 0; i < type.field_count(); ++i) {
            const Fd& field = *type.field(i);
            if (field.is_map()) {
                const Fd& keyField = *field.message_type()->map_key();
                const Fd& valueField = *field.message_type()->map_value();
                // Reflection presents a map as a repeated field of entry messages, so it is read
                // by position and each entry's key and value are pushed as a pair for lua_rawset.
                const int n = refl.FieldSize(msg, &field);
                lua_createtable(m_L, 0, n);
                for (int j = 0; j < n; ++j) {
                    const gpb::Message& entry = refl.GetRepeatedMessage(msg, &field, j);
                    Value(entry, keyField, -1);
                    Value(entry, valueField, -1);
                    lua_rawset(m_L, -3);
                }
            } else if (field.is_repeated()) {
                const int n = refl.FieldSize(msg, &field);
                lua_createtable(m_L, n, 0);
                for (int j = 0; j < n; ++j) {
                    Value(msg, field, j);
                    // Element 0 of the field goes to list position 1.
                    lua_rawseti(m_L, -2, j + 1);
                }
            } else {
                // Skips before anything is pushed, so the table stays on top for the next field. A
                // plain proto3 int32 has no presence and goes on to read as 0 when unset.
                if (field.has_presence() && !refl.HasField(msg, &field)) continue;
                Value(msg, field, -1);
            }
            // Takes the pushed scalar, list, map or message off the stack, so each round ends with
            // only the result table on top.
            lua_setfield(m_L, -2, field.name().c_str());
        }
    }

private:
    // Pushes a singular field's value (at < 0) or one element of a repeated field.
    void Value(const gpb::Message& msg, const Fd& field, int at) {
        const gpb::Reflection& refl = *msg.GetReflection();
        const bool rep = at >= 0;
        switch (field.cpp_type()) {
            case Fd::CPPTYPE_INT32:
                lua_pushinteger(m_L, rep ? refl.GetRepeatedInt32(msg, &field, at) : refl.GetInt32(msg, &field));
                break;
            case Fd::CPPTYPE_UINT32:
                lua_pushinteger(m_L, rep ? refl.GetRepeatedUInt32(msg, &field, at) : refl.GetUInt32(msg, &field));
                break;
            case Fd::CPPTYPE_INT64:
                lua_pushinteger(m_L, rep ? refl.GetRepeatedInt64(msg, &field, at) : refl.GetInt64(msg, &field));
                break;
            case Fd::CPPTYPE_UINT64:
                // Reverses the encoder's cast: 18446744073709551615 reads as -1.
                lua_pushinteger(m_L, static_cast<lua_Integer>(rep ? refl.GetRepeatedUInt64(msg, &field, at)
                                                                  : refl.GetUInt64(msg, &field)));
                break;
            case Fd::CPPTYPE_DOUBLE:
                lua_pushnumber(m_L, rep ? refl.GetRepeatedDouble(msg, &field, at) : refl.GetDouble(msg, &field));
                break;
            case Fd::CPPTYPE_FLOAT:
                // The float is widened to a double, so 0.1 stored in a float field comes back as
                // about 0.10000000149.
                lua_pushnumber(m_L, rep ? refl.GetRepeatedFloat(msg, &field, at) : refl.GetFloat(msg, &field));
                break;
            case Fd::CPPTYPE_BOOL:
                lua_pushboolean(m_L, (rep ? refl.GetRepeatedBool(msg, &field, at) : refl.GetBool(msg, &field)) ? 1 : 0);
                break;
            case Fd::CPPTYPE_ENUM:
                // Read as a plain number, so a value the enum does not name still gets through.
                lua_pushinteger(m_L, rep ? refl.GetRepeatedEnumValue(msg, &field, at) : refl.GetEnumValue(msg, &field));
                break;
            case Fd::CPPTYPE_STRING: {
                std::string scratch;
                // The reference points either into the message or to scratch, so scratch has to
                // live until the string has been pushed.
                const std::string& s = rep ? refl.GetRepeatedStringReference(msg, &field, at, &scratch)
                                           : refl.GetStringReference(msg, &field, &scratch);
                PushString(m_L, s);
                break;
            }
            case Fd::CPPTYPE_MESSAGE:
                // Recurses for the nested message, whose finished table is the one value left on
                // the stack.
                Message(rep ? refl.GetRepeatedMessage(msg, &field, at) : refl.GetMessage(msg, &field));
                break;
        }
    }

    lua_State* m_L;
};

// Registry::Load reports each kind of bad input as std::invalid_argument, and that type alone
// becomes the nil answer. An allocation failure is not caught here and leaves through Guarded.
int Load(lua_State* L) {
    Registry& registry = RegistryOf(L);
    const std::string_view bytes = CheckString(L, 1);
    return Guarded(L, [&] {
        std::string error;
        try {
            registry.Load(bytes);
        } catch (const std::invalid_argument& e) {  // bad input answers nil, err; anything else raises
            error = e.what();
        }
        if (!error.empty()) {
            lua_pushnil(L);
            PushString(L, "pb.load: " + error);
            return 2;
        }
        lua_pushboolean(L, 1);
        return 1;
    });
}

int Encode(lua_State* L) {
    const Registry& registry = RegistryOf(L);
    const std::string_view typeName = CheckString(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    return Guarded(L, [&] {
        // The lambda lets a reference be initialised from inside a try block, so the registry's
        // message can be given the function's name.
        const gpb::Descriptor& type = [&]() -> const gpb::Descriptor& {
            try {
                return registry.Find(typeName);
            } catch (const std::invalid_argument& e) {
                throw std::invalid_argument(std::string("pb.encode: ") + e.what());
            }
        }();
        const std::unique_ptr<gpb::Message> msg = registry.New(type);
        Encoder encoder(L, registry.Factory());
        // The script's table is argument 2, an absolute index as the encoder requires, and the
        // outermost message counts as depth 1.
        encoder.Message(*msg, 2, 1);
        // Proto2 required fields can only be judged once the whole table has been read. The check
        // covers nested messages too.
        if (!msg->IsInitialized()) {
            throw std::invalid_argument("pb.encode: " + type.full_name() +
                                        " lacks required fields: " + msg->InitializationErrorString());
        }
        std::string out;
        {
            // The streams must be gone before out is read: the coded stream may still hold bytes,
            // and the string can be longer than what was written until it is trimmed. Being
            // declared last, coded is destroyed first and gives back its unused space.
            gpb::io::StringOutputStream stream(&out);
            gpb::io::CodedOutputStream coded(&stream);
            // Lua's table order and protobuf's map order are both unspecified; sorting the keys
            // keeps them from showing in the bytes.
            coded.SetSerializationDeterministic(true);
            // The partial form skips the required-field check, which has already been made above
            // with an error of its own.
            if (!msg->SerializePartialToCodedStream(&coded)) throw std::runtime_error("pb.encode: serialization failed");
        }
        PushString(L, out);
        return 1;
    });
}

int Decode(lua_State* L) {
    const Registry& registry = RegistryOf(L);
    const std::string_view typeName = CheckString(L, 1);
    const std::string_view bytes = CheckString(L, 2);
    return Guarded(L, [&] {
        const gpb::Descriptor* type = nullptr;
        try {
            type = &registry.Find(typeName);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(std::string("pb.decode: ") + e.what());
        }
        // The parser takes an int length, so a size above 2147483647 would not survive the cast
        // below.
        if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            throw std::invalid_argument("pb.decode: message too large");
        }
        const std::unique_ptr<gpb::Message> msg = registry.New(*type);
        bool parsed = false;
        {
            // The library would also print its reason to stderr; the script gets the error instead.
            const gpb::LogSilencer quiet;
            // The partial parse accepts missing required fields, so malformed bytes and an
            // incomplete message get separate errors.
            parsed = msg->ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()));
        }
        if (!parsed) {
            throw std::invalid_argument("pb.decode: the bytes do not parse as " + type->full_name());
        }
        if (!msg->IsInitialized()) {
            throw std::invalid_argument("pb.decode: " + type->full_name() +
                                        " lacks required fields: " + msg->InitializationErrorString());
        }
        Decoder(L).Message(*msg);
        return 1;
    });
}

// Runs the destructor only, since the memory belongs to the userdata that Lua is collecting.
int RegistryGc(lua_State* L) {
    static_cast<Registry*>(luaL_checkudata(L, 1, kRegistryMeta))->~Registry();
    return 0;
}

const luaL_Reg kFunctions[] = {
    {"load", Load},
    {"encode", Encode},
    {"decode", Decode},
    {nullptr, nullptr},
};

}  // namespace

int luaopen_pb(lua_State* L) {
    lua_createtable(L, 0, 3);
    // Each VM has its own registry, held by the module's functions as an upvalue.
    new (lua_newuserdata(L, sizeof(Registry))) Registry();
    // The metatable is pushed whether it is new or already there, so the lua_setmetatable below
    // works in both cases; only the first call has to fill it.
    if (luaL_newmetatable(L, kRegistryMeta)) {
        lua_pushcfunction(L, RegistryGc);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    // Gives all three functions the registry as their one shared upvalue, which is why a type
    // loaded by pb.load is visible to encode and decode. It also pops the registry, leaving the
    // module table on top to be returned.
    luaL_setfuncs(L, kFunctions, 1);
    return 1;
}
