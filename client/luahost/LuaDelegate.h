#pragma once
// A delegate the scripts made: a value of an Action or Callback type that calls a Lua function or a registered
// method with arguments of its parameter types. As a messenger listener it carries the Callback signature of its
// type, so C++ and Lua listeners of one event share one signature check; its identity (the function, or the
// method and target) lets a second delegate of the same function remove the first.
//
// The invoker is made by the bindings, which know how to call into Lua. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/messenger/Callback.h"
#include "client/luahost/LuaType.h"

namespace velko {

class LuaDelegate {
public:
    using Invoker = std::function<void(const std::vector<LuaValue>& args)>;

    // What a delegate calls: a Lua function, or a method (by class and name) of a target or of the class.
    struct Identity final : CallbackIdentity {
        LuaTypePtr type;
        engine::LuaRef function;
        engine::LuaRef target;
        std::string method;
        bool Equals(const CallbackIdentity& other) const override;
    };

    // Throws std::invalid_argument when the type is not a delegate type or there is nothing to call.
    LuaDelegate(LuaTypePtr type, Invoker invoker, std::shared_ptr<const Identity> identity);

    const LuaTypePtr& GetType() const { return m_type; }
    const Identity& GetIdentity() const { return *m_identity; }

    // Checks the count and stores each argument as its parameter's type, then calls. Throws InvalidCastError or
    // OverflowError on a mismatch; errors of the call itself pass through.
    void Invoke(const std::vector<LuaValue>& args) const;

    // The messenger listener for this delegate (any delegate type; an Action listens under its own signature).
    AnyCallback ToCallback() const;

    // The messenger signature of a delegate type: the parameters' native types, named like C++ Callbacks.
    static std::shared_ptr<const CallbackSignature> SignatureOf(const LuaType& delegateType);

private:
    LuaTypePtr m_type;
    Invoker m_invoker;
    std::shared_ptr<const Identity> m_identity;
};

}  // namespace velko
