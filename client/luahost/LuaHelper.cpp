/*
 * Component lookup works on the name held by the type object, through the engine's registry; the
 * other methods forward to the container constructors and LuaType factories, so their argument
 * checks and errors are the ones that apply here.
 */
#include "client/luahost/LuaHelper.h"

#include <stdexcept>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace velko {

engine::Component* LuaHelper::AddMissingComponent(engine::SceneObject* go, const LuaType& cmpType) {
    if (!go) throw std::invalid_argument("AddMissingComponent: the scene object is nil");
    // Only a Class kind is looked up by name; other kinds, such as a list or Action, end in the
    // error below.
    const engine::ComponentType* type =
        cmpType.GetKind() == LuaType::Kind::Class ? engine::ComponentRegistry::Find(cmpType.Name()) : nullptr;
    if (!type) throw std::invalid_argument("AddMissingComponent: " + cmpType.Name() + " is not a component type");
    // Comes before the CanCreate test, so a component that cannot be added is still returned when
    // the object already has one.
    if (engine::Component* existing = go->GetComponent(*type)) return existing;
    if (!type->CanCreate()) throw std::invalid_argument("AddMissingComponent: " + cmpType.Name() + " cannot be added");
    return go->AddComponent(*type);
}

// The containers are returned as shared_ptr, so they live as long as their last holder. A negative
// count throws from the LuaArray constructor.
std::shared_ptr<LuaArray> LuaHelper::CreateArrayInstance(LuaTypePtr itemType, std::int64_t itemCount) {
    return std::make_shared<LuaArray>(std::move(itemType), itemCount);
}

std::shared_ptr<LuaList> LuaHelper::CreateListInstance(LuaTypePtr itemType) {
    return std::make_shared<LuaList>(std::move(itemType));
}

std::shared_ptr<LuaDictionary> LuaHelper::CreateDictionaryInstance(LuaTypePtr keyType, LuaTypePtr valueType) {
    return std::make_shared<LuaDictionary>(std::move(keyType), std::move(valueType));
}

LuaTypePtr LuaHelper::MakeGenericListType(LuaTypePtr itemType) { return LuaType::ListOf(std::move(itemType)); }

LuaTypePtr LuaHelper::MakeGenericDictionaryType(LuaTypePtr keyType, LuaTypePtr valueType) {
    return LuaType::DictionaryOf(std::move(keyType), std::move(valueType));
}

LuaTypePtr LuaHelper::MakeGenericActionType(const std::vector<LuaTypePtr>& paramTypes) {
    return LuaType::ActionOf(paramTypes);
}

LuaTypePtr LuaHelper::MakeGenericCallbackType(const std::vector<LuaTypePtr>& paramTypes) {
    return LuaType::CallbackOf(paramTypes);
}

}  // namespace velko
