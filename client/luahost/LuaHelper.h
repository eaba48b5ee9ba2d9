#pragma once
// What the scripts need beyond the bindings: typed arrays, lists and dictionaries, generic type objects, delegates
// bound to registered methods (made in the bindings, which know the registered members), and
// AddMissingComponent, which scripts call as a method of scene objects. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/luahost/LuaContainers.h"
#include "client/luahost/LuaType.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace velko {

class LuaHelper {
public:
    LuaHelper() = delete;

    // The object's component of the (registered component) type, added when it has none. Throws
    // std::invalid_argument for a type that is not a registered component type.
    static engine::Component* AddMissingComponent(engine::SceneObject* go, const LuaType& cmpType);

    static std::shared_ptr<LuaArray> CreateArrayInstance(LuaTypePtr itemType, std::int64_t itemCount);
    static std::shared_ptr<LuaList> CreateListInstance(LuaTypePtr itemType);
    static std::shared_ptr<LuaDictionary> CreateDictionaryInstance(LuaTypePtr keyType, LuaTypePtr valueType);

    static LuaTypePtr MakeGenericListType(LuaTypePtr itemType);
    static LuaTypePtr MakeGenericDictionaryType(LuaTypePtr keyType, LuaTypePtr valueType);
    // None: Action; one to four: Action<...> in order. Throws std::invalid_argument beyond four.
    static LuaTypePtr MakeGenericActionType(const std::vector<LuaTypePtr>& paramTypes);
    // None: Callback; one to three: Callback<...>. Throws std::invalid_argument beyond three.
    static LuaTypePtr MakeGenericCallbackType(const std::vector<LuaTypePtr>& paramTypes);
};

}  // namespace velko
