/*
 * Lets Lua scripts add, remove and broadcast payload-free messages through the native event table.
 * Lua functions arrive as LuaFunction handles and LuaCallback wraps them in a Callback whose
 * identity compares the function itself. Adding and removing build separate wrappers, so that
 * comparison is what lets a removal find the listener added earlier.
 */
#include "client/core/messenger/Bindings.h"

#include <memory>
#include <string>
#include <utility>

#include "client/core/messenger/MessageName.h"
#include "client/core/messenger/Messenger.h"
#include "engine/lua/Class.h"

namespace velko {

namespace {

using engine::LuaFunction;
using engine::LuaRef;
using engine::lua::Class;

// A Lua listener is the same listener as another when it holds the same function.
class LuaCallbackIdentity final : public CallbackIdentity {
public:
    explicit LuaCallbackIdentity(LuaRef function) : m_function(std::move(function)) {}
    bool Equals(const CallbackIdentity& other) const override {
        // The other identity may belong to a native listener; the cast then gives null and the two
        // count as different.
        const auto* lua = dynamic_cast<const LuaCallbackIdentity*>(&other);
        return lua && m_function.RawEquals(lua->m_function);
    }

private:
    LuaRef m_function;
};

}  // namespace

Callback<> LuaCallback(engine::LuaRef function) {
    if (function.IsEmpty()) return {};
    // The identity takes its copy of the reference before the next line moves the function into
    // the lambda. In the opposite order it would hold a moved-from reference and match nothing
    // useful.
    auto identity = std::make_shared<const LuaCallbackIdentity>(function);
    return Callback<>(Callback<>::Function([function = std::move(function)] { function.Call(); }), std::move(identity));
}

void RegisterMessengerLua(engine::LuaEnv& env) {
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

}  // namespace velko
