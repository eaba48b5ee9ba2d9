/*
 * Keeps a single map from event name to delegate type and passes listeners and broadcasts on to
 * Messenger. Only DelegateTypeFor reads the map's entries: adding, removing and broadcasting work
 * without them. A broadcast takes its parameter types from the signature Messenger holds for the
 * event, converts the arguments to them and passes on pointers to the results.
 */
#include "client/luahost/LuaMessenger.h"

#include <stdexcept>

#include "client/core/logging/Logger.h"
#include "client/core/messenger/Messenger.h"

namespace velko {

namespace {

std::shared_ptr<LuaDictionary> NewMap() {
    return std::make_shared<LuaDictionary>(LuaType::Primitive(LuaType::Kind::String),
                                           LuaType::Primitive(LuaType::Kind::Type));
}

AnyCallback ListenerOf(const std::shared_ptr<const LuaDelegate>& handler) {
    if (!handler) throw std::invalid_argument("the handler is nil");
    return handler->ToCallback();
}

}  // namespace

std::shared_ptr<LuaDictionary>& LuaMessenger::Map() {
    static std::shared_ptr<LuaDictionary> map = NewMap();
    return map;
}

const std::shared_ptr<LuaDictionary>& LuaMessenger::MessageNameTypeMap() { return Map(); }

void LuaMessenger::SetMessageNameTypeMap(std::shared_ptr<LuaDictionary> map) {
    if (!map) throw std::invalid_argument("MessageNameTypeMap cannot be nil");
    // Compared by structure, so a map whose type was built separately passes as long as it is
    // Dictionary<string,Type>.
    if (!SameType(map->GetType(), NewMap()->GetType())) {
        throw std::invalid_argument("MessageNameTypeMap must be a Dictionary<string,Type>, not " + map->GetType()->Name());
    }
    Map() = std::move(map);
}

void LuaMessenger::Reset() { Map() = NewMap(); }

LuaTypePtr LuaMessenger::DelegateTypeFor(const std::string& eventType) {
    const std::optional<LuaValue> entry = Map()->TryGetValue(eventType);
    // A missing name, a value that is not a Type and a null Type all end in the same logged error.
    const LuaTypePtr* type = entry ? std::get_if<LuaTypePtr>(&*entry) : nullptr;
    if (!type || !*type) {
        Logger::LogError("You should register eventType : {0} first!", eventType);
        return nullptr;
    }
    if (!(*type)->IsDelegate()) throw std::invalid_argument((*type)->Name() + " is not a delegate type");
    return *type;
}

void LuaMessenger::AddListener(const std::string& eventType, const std::shared_ptr<const LuaDelegate>& handler) {
    Messenger::AddListener(eventType, ListenerOf(handler));
}

void LuaMessenger::RemoveListener(const std::string& eventType, const std::shared_ptr<const LuaDelegate>& handler) {
    Messenger::RemoveListener(eventType, ListenerOf(handler));
}

LuaValue LuaMessenger::CastType(const LuaType& type, const LuaValue& valueObj) {
    return ChangeType(valueObj, type.GetTypeCode());
}

void LuaMessenger::Broadcast(const std::string& eventType, const std::vector<LuaValue>& args) {
    Messenger::OnBroadcasting(eventType);
    const std::shared_ptr<const CallbackSignature> signature = Messenger::EntrySignature(eventType);
    if (!signature) return;
    std::vector<LuaValue> converted = args;
    // With more arguments than parameters nothing is converted, as argTypes would be read past its
    // end.
    if (signature->argTypes.size() >= args.size()) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            LuaValue v = CastType(*LuaType::FromNative(signature->argTypes[i]), args[i]);
            // Only a nil argument gives nil here, for a string or object parameter; for a number
            // or bool CastType has already thrown.
            if (!std::holds_alternative<std::monostate>(v)) converted[i] = std::move(v);
        }
    }
    // Fewer type arguments than arguments fails here, on the count, as a dynamic call would.
    const NativeArgs native(signature->argTypes, converted);
    // The pointers lead into native, which must therefore live until the call returns.
    Messenger::BroadcastAny(eventType, *signature, native.Pointers());
}

}  // namespace velko
