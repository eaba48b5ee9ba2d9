/*
 * Builds the Lua classes through which scripts use scene objects, components, transforms and
 * templates. RegisterLua checks the VM, makes sure the base and runtime classes are there and then
 * runs the Bind functions in order, each chaining members onto a Class builder. Where a script
 * names a component type, the Convert specialisation turns its string or class table into a
 * registered ComponentType before the bound lambda runs. Overloads share one name and are told
 * apart by their arguments, with Defaults filling in what the script leaves out at the end. Enum
 * values arrive from Lua as integers, so they pass EnumInRange first.
 */
#include "engine/scene/Bindings.h"

#include <string>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/lua/Bindings.h"
#include "engine/lua/Class.h"
#include "engine/runtime/Bindings.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine::scene {
namespace {

// A component type as Lua names it: its registered name, or the class table of a bound component class.
struct ComponentTypeArg {
    // Convert::Get never returns with this null, so the bound lambdas dereference it directly. It
    // is null in a default-made value, which Push turns into nil.
    const ComponentType* type = nullptr;
};

}  // namespace
}  // namespace engine::scene

namespace engine::lua {

namespace detail {
// Both specialisations have to come before the first binding that takes a ComponentTypeArg,
// because a template can't be specialised for a type after it was implicitly instantiated for it.
// That is why engine::scene is closed above and opened again below.
template <>
struct IsSpecialClass<engine::scene::ComponentTypeArg> : std::true_type {};
}  // namespace detail

// Match looks only at the kind of value and Get does the lookup. A misspelt name therefore still
// matches its overload and fails in Get with a message that quotes it, instead of ending as a call
// that fits no overload.
template <>
struct Convert<engine::scene::ComponentTypeArg> {
    static void Push(lua_State* L, const engine::scene::ComponentTypeArg& t) {
        if (t.type)
            lua_pushstring(L, t.type->GetName().c_str());
        else
            lua_pushnil(L);
    }
    static engine::scene::ComponentTypeArg Get(lua_State* L, int i) {
        std::string name;
        // lua_type is used because lua_isstring also accepts numbers; a number here is a type
        // error.
        if (lua_type(L, i) == LUA_TSTRING) {
            name = lua_tostring(L, i);
        } else if (lua_type(L, i) == LUA_TTABLE && ClassOf(L, i)) {
            name = ClassOf(L, i)->name;
        } else {
            detail::ThrowTypeError(L, i, "component type name or class");
        }
        const ComponentType* type = ComponentRegistry::Find(name);
        if (!type || type->IsTemplateOnly()) throw ArgError(i, "unknown component type '" + name + "'");
        return {type};
    }
    static int Match(lua_State* L, int i) {
        const int t = lua_type(L, i);
        return (t == LUA_TSTRING || (t == LUA_TTABLE && ClassOf(L, i))) ? kExact : kNoMatch;
    }
};

}  // namespace engine::lua

namespace engine::scene {
namespace {

using lua::Class;
using lua::Defaults;
using TypeArg = ComponentTypeArg;

// Gives callers a reference they can use without a null check. Reading a component's tag doesn't
// come through here: with no object, k.tag is an empty string from Component::GetTag, while
// k.name, setting k.tag and the lookups throw.
SceneObject& OwnerOf(const Component& c) {
    SceneObject* o = c.GetSceneObject();
    if (!o) throw std::logic_error("the component is not on a scene object");
    return *o;
}

// The component lookups, shared by engine.SceneObject and engine.Component (which asks its object).
template <class T, class B, class Self>
void BindLookups(Class<T, B>& c, Self self) {
    // self maps the bound value to the scene object that answers. Each lambda holds its own copy
    // of it, since the lambdas are kept after this function has returned.
    c.Method("GetComponent", [self](const T& t, TypeArg type) { return self(t).GetComponent(*type.type); })
        .Method("GetComponents", [self](const T& t, TypeArg type) { return self(t).GetComponents(*type.type); })
        .Method(
            "GetComponentInChildren",
            [self](const T& t, TypeArg type, bool includeInactive) {
                return self(t).GetComponentInChildren(*type.type, includeInactive);
            },
            Defaults(false))
        .Method(
            "GetComponentsInChildren",
            [self](const T& t, TypeArg type, bool includeInactive) {
                return self(t).GetComponentsInChildren(*type.type, includeInactive);
            },
            Defaults(false))
        .Method(
            "GetComponentInParent",
            [self](const T& t, TypeArg type, bool includeInactive) {
                return self(t).GetComponentInParent(*type.type, includeInactive);
            },
            Defaults(false))
        .Method(
            "GetComponentsInParent",
            [self](const T& t, TypeArg type, bool includeInactive) {
                return self(t).GetComponentsInParent(*type.type, includeInactive);
            },
            Defaults(false))
        .Method("CompareTag", [self](const T& t, std::string_view tag) { return self(t).CompareTag(tag); });
}

// Names no Lua class because the statics join engine.Object, which has to be bound already;
// RegisterLua sees to that before it calls this.
void BindObjectStatics(LuaEnv& env) {
    // Destroyed or nil objects are ignored, as the engine ignores them.
    Class<Object>(env)
        .Static(
            "Destroy", [](Ref<Object> o, float delay) { Destroy(o.Get(), delay); }, Defaults(0.0f))
        .Static("DestroyNow", [](Ref<Object> o) { DestroyNow(o.Get()); })
        .Static("DontDestroyOnLoad", [](Ref<Object> o) { DontDestroyOnLoad(o.Get()); });
}

void BindSceneObject(LuaEnv& env) {
    Class<SceneObject, Object> c(env, "engine.SceneObject");
    // An object created without a name is called "New Game Object". Layer and tag can be assigned,
    // whereas the active state is read-only as a property and changes through SetActive.
    c.Factory([](std::string name) { return SceneObject::Create(std::move(name)); },
              Defaults(std::string("New Game Object")))
        .ReadOnly("activeSelf", &SceneObject::IsActiveSelf)
        .ReadOnly("activeInHierarchy", &SceneObject::IsActiveInHierarchy)
        .Property("layer", &SceneObject::GetLayer, &SceneObject::SetLayer)
        .Property("tag", &SceneObject::GetTag, &SceneObject::SetTag)
        .ReadOnly("transform", &SceneObject::GetTransform)
        .Method("SetActive", &SceneObject::SetActive)
        .Method("AddComponent", [](SceneObject& o, TypeArg type) { return o.AddComponent(*type.type); })
        .Method(
            "SendMessage",
            [](SceneObject& o, std::string_view method, const std::string& argument) {
                return o.SendMessage(method, argument);
            },
            Defaults(std::string()))
        .Static("Find", &SceneObject::Find)
        .Static("FindWithTag", &SceneObject::FindWithTag)
        .Static("FindGameObjectsWithTag", &SceneObject::FindGameObjectsWithTag)
        .Static(
            "FindObjectOfType",
            [](TypeArg type, bool includeInactive) {
                return SceneObject::FindObjectOfType(*type.type, includeInactive);
            },
            Defaults(false))
        .Static(
            "FindObjectsOfType",
            [](TypeArg type, bool includeInactive) {
                return SceneObject::FindObjectsOfType(*type.type, includeInactive);
            },
            Defaults(false))
        // Instantiate(original[, parent[, worldPositionStays]]), Instantiate(original, position, rotation[, parent]);
        // a component original gives the clone's counterpart of it.
        .Static(
            "Instantiate",
            [](const SceneObject& original, Transform* parent, bool worldPositionStays) {
                // Instantiate(original) runs with no parent and worldPositionStays false, which is
                // the opposite of the default of Transform's SetParent below. The second argument
                // tells the overloads apart: a Transform or nothing comes here, a Vector3 goes to
                // the next one.
                return Instantiate(original, parent, worldPositionStays);
            },
            Defaults(nullptr, false))
        .Static(
            "Instantiate",
            [](const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
                return Instantiate(original, position, rotation, parent);
            },
            Defaults(nullptr))
        .Static(
            "Instantiate",
            [](const Component& original, Transform* parent, bool worldPositionStays) {
                return Instantiate(original, parent, worldPositionStays);
            },
            Defaults(nullptr, false));
    // The written return type is needed: without it the lambda would deduce SceneObject and return
    // by value, and the lookups would have to run on a copy.
    BindLookups(c, [](const SceneObject& o) -> const SceneObject& { return o; });
}

void BindComponent(LuaEnv& env) {
    // Name and tag belong to the scene object, so writing either through one component changes
    // what the others on the same object report.
    Class<Component, Object> c(env, "engine.Component");
    // A component's name is its object's name.
    c.Property(
         "name", [](const Component& k) { return OwnerOf(k).GetName(); },
         [](Component& k, std::string name) { OwnerOf(k).SetName(std::move(name)); })
        .Property(
            "tag", [](const Component& k) { return k.GetTag(); },
            [](Component& k, std::string tag) { OwnerOf(k).SetTag(std::move(tag)); })
        .ReadOnly("sceneObject", &Component::GetSceneObject)
        .ReadOnly("transform", &Component::GetTransform);
    // Component's own lookups are templates on a C++ type, which a script can't supply, so these
    // go to the owner's overloads that take a ComponentType.
    BindLookups(c, [](const Component& k) -> const SceneObject& { return OwnerOf(k); });

    Class<Behaviour, Component>(env, "engine.Behaviour")
        .Property("enabled", &Behaviour::IsEnabled, &Behaviour::SetEnabled)
        .ReadOnly("isActiveAndEnabled", &Behaviour::IsActiveAndEnabled);
}

// Throws std::invalid_argument for a number that is neither space. The range test relies on World
// being the lowest value and Self the highest, with no gap between them.
Space CheckSpace(Space space) { return EnumInRange(space, Space::World, Space::Self, "space"); }

using PointFn = Vector3 (Transform::*)(Vector3) const;

// A point or direction conversion, from a Vector3 or from x, y, z.
void BindConversion(Class<Transform, Component>& c, const char* name, PointFn fn) {
    // Registers the name twice, once with the member pointer and once with a lambda that packs
    // three numbers: t:TransformPoint(1, 2, 3) calls fn with Vector3(1, 2, 3). fn is captured by
    // value because the parameter is gone by the time a script calls.
    c.Method(name, fn).Method(
        name, [fn](const Transform& t, float x, float y, float z) { return (t.*fn)(Vector3(x, y, z)); });
}

void BindTransform(LuaEnv& env) {
    lua::Enum<Space>(env, "engine.Space", {{"World", Space::World}, {"Self", Space::Self}});

    Class<Transform, Component> c(env, "engine.Transform");
    // Translate(v) can match only the Space overload, since relativeTo has no default, and so runs
    // in Space::Self. With a second argument its kind decides: an integer is a space, a Transform
    // is what to move relative to. LookAt works alike, with a point or a Transform as target, and
    // takes Vector3::up when no up is given.
    c.Property("position", &Transform::GetPosition, &Transform::SetPosition)
        .Property("localPosition", &Transform::GetLocalPosition, &Transform::SetLocalPosition)
        .Property("rotation", &Transform::GetRotation, &Transform::SetRotation)
        .Property("localRotation", &Transform::GetLocalRotation, &Transform::SetLocalRotation)
        .Property("eulerAngles", &Transform::GetEulerAngles, &Transform::SetEulerAngles)
        .Property("localEulerAngles", &Transform::GetLocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("localScale", &Transform::GetLocalScale, &Transform::SetLocalScale)
        .ReadOnly("lossyScale", &Transform::GetLossyScale)
        .Property("forward", &Transform::GetForward, &Transform::SetForward)
        .Property("right", &Transform::GetRight, &Transform::SetRight)
        .Property("up", &Transform::GetUp, &Transform::SetUp)
        // Assigning the parent keeps the world pose, as SetParent(p) does.
        .Property("parent", &Transform::GetParent, [](Transform& t, Transform* parent) { t.SetParent(parent, true); })
        .ReadOnly("root", &Transform::GetRoot)
        .ReadOnly("childCount", &Transform::GetChildCount)
        .Method(
            "SetParent",
            [](Transform& t, Transform* parent, bool worldPositionStays) { t.SetParent(parent, worldPositionStays); },
            Defaults(true))
        .Method("GetChild", &Transform::GetChild)  // 0-based
        .Method("Find", &Transform::Find)
        .Method("IsChildOf", &Transform::IsChildOf)
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("DetachChildren", &Transform::DetachChildren)
        .Method("SetPositionAndRotation", &Transform::SetPositionAndRotation)
        .Method("SetLocalPositionAndRotation", &Transform::SetLocalPositionAndRotation)
        .Method(
            "LookAt", [](Transform& t, Vector3 target, Vector3 up) { t.LookAt(target, up); }, Defaults(Vector3::up))
        .Method(
            "LookAt", [](Transform& t, const Transform& target, Vector3 up) { t.LookAt(target, up); },
            Defaults(Vector3::up))
        // Rotate(eulers), Rotate(axis, angle[, space]), Rotate(x, y, z[, space]). Two arguments always mean an axis
        // and an angle (an enum is an integer in Lua, so (eulers, space) could not be told from it).
        .Method("Rotate", [](Transform& t, Vector3 eulers) { t.Rotate(eulers, Space::Self); })
        .Method(
            "Rotate",
            [](Transform& t, Vector3 axis, float angle, Space space) { t.Rotate(axis, angle, CheckSpace(space)); },
            Defaults(Space::Self))
        .Method(
            "Rotate",
            [](Transform& t, float x, float y, float z, Space space) { t.Rotate(Vector3(x, y, z), CheckSpace(space)); },
            Defaults(Space::Self))
        .Method("RotateAround", &Transform::RotateAround)
        // Translate(v[, space]), Translate(v, relativeTo), Translate(x, y, z[, space]).
        .Method(
            "Translate", [](Transform& t, Vector3 v, Space space) { t.Translate(v, CheckSpace(space)); },
            Defaults(Space::Self))
        .Method("Translate", [](Transform& t, Vector3 v, const Transform* relativeTo) { t.Translate(v, relativeTo); })
        .Method(
            "Translate",
            [](Transform& t, float x, float y, float z, Space space) {
                t.Translate(Vector3(x, y, z), CheckSpace(space));
            },
            Defaults(Space::Self));
    BindConversion(c, "TransformPoint", &Transform::TransformPoint);
    BindConversion(c, "TransformDirection", &Transform::TransformDirection);
    BindConversion(c, "TransformVector", &Transform::TransformVector);
    BindConversion(c, "InverseTransformPoint", &Transform::InverseTransformPoint);
    BindConversion(c, "InverseTransformDirection", &Transform::InverseTransformDirection);
    BindConversion(c, "InverseTransformVector", &Transform::InverseTransformVector);

    Class<RectTransform, Transform>(env, "engine.RectTransform")
        .Enum<RectTransform::Axis>(
            "Axis", {{"Horizontal", RectTransform::Axis::Horizontal}, {"Vertical", RectTransform::Axis::Vertical}})
        .Property("anchoredPosition", &RectTransform::GetAnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("anchoredPosition3D", &RectTransform::GetAnchoredPosition3D, &RectTransform::SetAnchoredPosition3D)
        .Property("sizeDelta", &RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchorMin", &RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::GetPivot, &RectTransform::SetPivot)
        .Property("offsetMin", &RectTransform::GetOffsetMin, &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::GetOffsetMax, &RectTransform::SetOffsetMax)
        .ReadOnly("rect", &RectTransform::GetRect)
        .Method("SetSizeWithCurrentAnchors",
                [](RectTransform& r, RectTransform::Axis axis, float size) {
                    // The axis is checked before the call, so an integer that names neither axis
                    // throws std::invalid_argument and the rectangle keeps its size.
                    r.SetSizeWithCurrentAnchors(
                        EnumInRange(axis, RectTransform::Axis::Horizontal, RectTransform::Axis::Vertical, "axis"),
                        size);
                })
        // Bottom-left, top-left, top-right, bottom-right, as a table.
        .Method("GetLocalCorners",
                [](const RectTransform& r) {
                    // GetLocalCorners writes through a bare pointer and can't tell how much room
                    // there is, so the vector has to hold four elements beforehand; reserve(4)
                    // alone would leave it empty. The world corners below need the same.
                    std::vector<Vector3> corners(4);
                    r.GetLocalCorners(corners.data());
                    return corners;
                })
        .Method("GetWorldCorners", [](const RectTransform& r) {
            std::vector<Vector3> corners(4);
            r.GetWorldCorners(corners.data());
            return corners;
        });
}

void BindTemplates(LuaEnv& env) {
    // Offers two spellings for the same work: template:Instantiate(parent) and
    // engine.SceneObject.Instantiate(template, parent). The second adds an overload to a class
    // that BindSceneObject made, so this must run after it. A parent left out is null in both.
    Class<ObjectTemplate, Object>(env, "engine.ObjectTemplate")
        .Method("Instantiate", &ObjectTemplate::Instantiate, Defaults(nullptr));
    // A template loaded from a bundle is what a script instantiates, as it would a prefab.
    Class<SceneObject>(env).Static(
        "Instantiate", [](const ObjectTemplate& original, Transform* parent) { return original.Instantiate(parent); },
        Defaults(nullptr));
}

}  // namespace

void RegisterLua(LuaEnv& env) {
    lua_State* L = env.State();
    if (!L) throw std::logic_error("engine::scene::RegisterLua: the Lua VM is closed");
    // engine.SceneObject doubles as the mark that this VM is done, so a second call leaves before
    // it binds anything twice.
    if (lua::FindClass(L, "engine.SceneObject")) return;
    // engine.Object is the base of the scene classes and receives the destroy statics, so it must
    // exist before the Bind calls.
    if (!lua::FindClass(L, "engine.Object")) lua::RegisterBaseBindings(env);
    ComponentRegistry::RegisterSceneTypes();
    runtime::RegisterLua(env);

    // Bases go first: SceneObject and Component build on Object, Transform on Component.
    BindObjectStatics(env);
    BindSceneObject(env);
    BindComponent(env);
    BindTransform(env);
    BindTemplates(env);
}

}  // namespace engine::scene
