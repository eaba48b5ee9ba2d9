#pragma once
// Lets scripts take part in the event messenger with Lua functions as listeners. Scripts first register each
// event's listener type in MessageNameTypeMap (event name -> delegate type: a Callback or an Action); CreateDelegate then turns a Lua
// function into a delegate of that type. Broadcast converts its arguments to the listeners' parameter types
// (a Lua 3.0 reaches a Callback<int> listener as 3). Errors of the listeners reach the caller. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "client/luahost/LuaContainers.h"
#include "client/luahost/LuaDelegate.h"
#include "client/luahost/LuaType.h"

namespace velko {

class LuaMessenger {
public:
    LuaMessenger() = delete;

    // A Dictionary<string,Type>, shared with the scripts (they add to it in place) and replaceable.
    static const std::shared_ptr<LuaDictionary>& MessageNameTypeMap();
    // Throws std::invalid_argument for null or a map of other key and value types.
    static void SetMessageNameTypeMap(std::shared_ptr<LuaDictionary> map);

    // The delegate type registered for the event. Unregistered: logs "You should register eventType : {0} first!"
    // and answers null. A registered type that is not a delegate type throws std::invalid_argument.
    static LuaTypePtr DelegateTypeFor(const std::string& eventType);

    // Throws std::invalid_argument for a null handler; the messenger's
    // ListenerException for a handler of another signature than the event's.
    static void AddListener(const std::string& eventType, const std::shared_ptr<const LuaDelegate>& handler);
    static void RemoveListener(const std::string& eventType, const std::shared_ptr<const LuaDelegate>& handler);
    // One to three arguments. Converts each by CastType when the listeners' type has at least as many type
    // arguments, then calls them; an event without listeners does nothing.
    static void Broadcast(const std::string& eventType, const std::vector<LuaValue>& args);

    // The broadcast argument conversion: the standard conversion to the type's code (Object: unchanged).
    static LuaValue CastType(const LuaType& type, const LuaValue& valueObj);

    // Back to an empty map (a fresh client, and tests).
    static void Reset();

private:
    static std::shared_ptr<LuaDictionary>& Map();
};

}  // namespace velko
