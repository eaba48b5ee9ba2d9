#pragma once
// Scene objects: a named node of a scene with a transform (always its first component), an active flag, a
// layer (0-31), a tag and components. Objects and components are owned by the engine (the current Player);
// code keeps engine::Ref<T> across frames. Main thread only.
//
//   auto* root = engine::SceneObject::Create("UIRoot");          // a root of the active scene
//   auto* cam = engine::SceneObject::Create("UICamera");
//   cam->GetTransform()->SetParent(root->GetTransform(), false);
//   engine::SceneObject::Find("UIRoot/UICamera");                 // active objects only
//   auto* copy = engine::Instantiate(*root);                       // "UIRoot(Clone)", fields copied
//   engine::Destroy(copy);                                         // end of frame (DestroyNow: at once)

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;
class RectTransform;
class Scene;
class ComponentType;
class Player;

template <class T>
ComponentType& TypeOfComponent();  // ComponentRegistry::TypeOf<T>()
namespace detail {
struct Cloner;
}

class SceneObject final : public Object {
public:
    struct Key;  // construction goes through Create
    SceneObject(const Key&, std::string name, bool rectTransform);
    ~SceneObject() override;

    // A new active root object in the active scene of the current player (std::logic_error without one).
    static SceneObject* Create(std::string name = "New Game Object");
    // The same with a RectTransform (a UI node).
    static SceneObject* CreateUI(std::string name);

    const char* TypeName() const override { return "engine.SceneObject"; }

    Transform* GetTransform() const { return m_transform; }
    // Null for an object with a plain Transform.
    RectTransform* GetRectTransform() const;
    // Replaces a plain Transform with a RectTransform, keeping the local pose, parent, children and sibling index.
    RectTransform* MakeRectTransform();

    bool IsActiveSelf() const { return m_activeSelf; }
    bool IsActiveInHierarchy() const { return m_activeInHierarchy; }
    // OnEnable/OnDisable of the affected components; deactivation stops their routines.
    void SetActive(bool active);

    int GetLayer() const { return m_layer; }
    // 0-31; anything else throws std::out_of_range.
    void SetLayer(int layer);
    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    // The scene the object's root belongs to (the persistent set for objects kept across loads).
    Scene* GetScene() const;
    // Destroy was called on it or on an ancestor.
    bool IsPendingDestroy() const { return m_pendingDestroy; }

    // Components. AddComponent runs OnCreate, then OnEnable when the object is active, before it returns
    // (inside a CreationBatch both wait for the batch). Lookups skip components pending destruction.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(const ComponentType& type);
    // By registered name; an unknown name throws std::invalid_argument.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(TypeOfComponent<T>()));
    }
    Component* GetComponent(const ComponentType& type) const;
    // By registered name; null for an unknown name.
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        return Cast<T>(GetComponents(TypeOfComponent<T>()));
    }
    std::vector<Component*> GetComponents(const ComponentType& type) const;
    // Every live component in order, the transform first.
    std::vector<Component*> GetAllComponents() const;
    // Removes a component of this object at once, as DestroyNow does. The transform, or a component of another
    // object, throws std::invalid_argument.
    void RemoveComponent(Component* component);
    // Removes the first live component of the type; false when there is none.
    template <class T>
    bool RemoveComponent() {
        Component* c = GetComponent(TypeOfComponent<T>());
        if (!c) return false;
        RemoveComponent(c);
        return true;
    }

    // This object first, then its descendants depth first in child order. Inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(TypeOfComponent<T>(), includeInactive));
    }
    Component* GetComponentInChildren(const ComponentType& type, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return Cast<T>(GetComponentsInChildren(TypeOfComponent<T>(), includeInactive));
    }
    std::vector<Component*> GetComponentsInChildren(const ComponentType& type, bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInParent(TypeOfComponent<T>(), includeInactive));
    }
    Component* GetComponentInParent(const ComponentType& type, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        return Cast<T>(GetComponentsInParent(TypeOfComponent<T>(), includeInactive));
    }
    std::vector<Component*> GetComponentsInParent(const ComponentType& type, bool includeInactive = false) const;

    // Calls the registered method on every live component that has it, now. Returns whether any had it.
    bool SendMessage(std::string_view method, const std::string& argument = {});

    // Finding, over every loaded scene (roots of the active scene, then the persistent ones), active objects
    // only, skipping those pending destruction. A name without "/" matches any object; "A/B/C" finds A anywhere,
    // then the child path below it; a leading "/" requires A to be a root.
    static SceneObject* Find(std::string_view nameOrPath);
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
    // First live component of the type in global creation order.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        return static_cast<T*>(FindObjectOfType(TypeOfComponent<T>(), includeInactive));
    }
    static Component* FindObjectOfType(const ComponentType& type, bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        return Cast<T>(FindObjectsOfType(TypeOfComponent<T>(), includeInactive));
    }
    static std::vector<Component*> FindObjectsOfType(const ComponentType& type, bool includeInactive = false);

private:
    friend class Player;
    friend class Transform;
    friend class Component;
    friend class CreationBatch;
    friend struct detail::Cloner;

    template <class T>
    static std::vector<T*> Cast(const std::vector<Component*>& in) {
        std::vector<T*> out;
        out.reserve(in.size());
        for (Component* c : in) out.push_back(static_cast<T*>(c));
        return out;
    }
    Component* Attach(std::unique_ptr<Component> component, const ComponentType& type);

    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;  // [0] is the transform
    Scene* m_scene = nullptr;                              // for roots; children follow their root
    std::int32_t m_playerIndex = -1;                       // slot in the player's object table
    int m_layer = 0;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_pendingDestroy = false;
    bool m_freed = false;  // detached by DestroyNow, waiting for the dispatch to end
};

// Destroys a scene object (with its children) or a component at the end of the frame, or after delay seconds of
// scaled time (then at the end of that frame). Other objects (assets) are marked destroyed at once.
// Destroying a Transform throws std::logic_error. Null and already destroyed objects are ignored.
void Destroy(Object* object, float delay = 0.0f);
// At once: OnDisable, OnDestroy, removal; every Ref reads as none on return. Safe while the engine is
// dispatching to that object: the memory is freed after the dispatch.
void DestroyNow(Object* object);
// Keeps the object's root across scene loads.
void DontDestroyOnLoad(Object* object);

// Clones an object tree: every serialisable field of every component is copied through the registry, and
// references into the original tree point into the clone. The clone is named "<name>(Clone)". Without a parent
// it becomes a root of the active scene at the original's world pose; with a parent it takes the original's
// local pose (or keeps the world pose when worldPositionStays). Lifecycle as for templates: OnCreate of every
// component depth first, then OnEnable of the active ones.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);
// Clones the component's object; returns the clone's counterpart of the component.
Component* Instantiate(const Component& original, Transform* parent = nullptr, bool worldPositionStays = false);
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false) {
    return static_cast<T*>(Instantiate(static_cast<const Component&>(original), parent, worldPositionStays));
}

// Holds back OnCreate and OnEnable of the components added while it lives (a template or clone being built);
// Finish (or the destructor) runs OnCreate of every one in the order they were added, then OnEnable of those
// enabled on active objects. Batches nest: only the outermost one finishes.
class CreationBatch {
public:
    CreationBatch();
    ~CreationBatch();
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;
    void Finish();

private:
    Player* m_player;
    bool m_finished = false;
};

}  // namespace engine

// Component's shortcuts to its scene object.
namespace engine {
template <class T>
T* Component::GetComponent() const {
    return m_object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_object->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return m_object->GetComponents<T>();
}
template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "not a component type");
    return static_cast<T*>(Attach(std::unique_ptr<Component>(new T(std::forward<Args>(args)...)), TypeOfComponent<T>()));
}
}  // namespace engine

#include "engine/scene/ComponentRegistry.h"
