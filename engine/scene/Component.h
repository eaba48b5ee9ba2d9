#pragma once
// Components: the behaviour attached to a scene object.
//
// How to use
//   class Spinner : public engine::Behaviour {
//   public:
//       void OnCreate() override { m_body = GetTransform(); }       // callbacks are public overrides
//       void Update() override { m_body->Rotate({0.0f, speed * engine::Time::GetDeltaTime(), 0.0f}); }
//       void Stop() { SetEnabled(false); }
//       float speed = 90.0f;
//   private:
//       engine::Transform* m_body = nullptr;
//   };
//   // Once at start-up: the Lua/template name, the serialisable fields, the methods reachable by name
//   // (engine messages, CallLater, SendMessage).
//   engine::ComponentRegistry::Register<Spinner>("game.Spinner").Field("speed", &Spinner::speed).Method("Stop", &Spinner::Stop);
//
//   auto* s = obj->AddComponent<Spinner>();   // OnCreate, then OnEnable when active, before it returns
//   engine::Ref<Spinner> keep = s;             // hold Refs across frames, never raw pointers
//   s->StartRoutine(s->Blink());               // engine::Routine coroutine, runs at once up to its first wait
//   engine::Destroy(s);                        // at the end of the frame; engine::DestroyNow(s) at once
//
// The engine calls only the callbacks a type overrides (found once per type, so the frame loop walks only the
// components that have an Update). Components are owned by their scene object; a pending-destruction component
// gets no further callbacks. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {

class SceneObject;
class RenderTexture;
class Transform;
class Scene;
class ComponentType;
class Player;
class CreationBatch;
class Collider;
namespace detail {
struct Cloner;
}

class Component : public Object {
public:
    Component();
    ~Component() override;

    // Components come from per-size pools, so that components made one after another lie side by side and the
    // frame loop walks memory in order.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    SceneObject* GetSceneObject() const { return m_object; }
    Transform* GetTransform() const;
    const ComponentType& GetType() const { return *m_type; }
    // The registered name ("engine.Camera"); "engine.Component" for a type that never registered a name.
    const char* TypeName() const override;

    // Always true for components that are not Behaviours.
    bool IsEnabled() const { return m_enabled; }
    // Enabled, on an active object, and not pending destruction.
    bool IsActiveAndEnabled() const;
    // Destroy was called (or the object is going); true until the component is freed.
    bool IsPendingDestroy() const { return m_pendingDestroy; }

    // Shortcuts to the scene object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    const std::string& GetTag() const;
    bool CompareTag(std::string_view tag) const;

    // Routines (see Routine.h). Starting on an inactive object or a pending component logs an error and leaves the
    // routine unstarted. Starting a routine that was already started throws std::logic_error.
    Routine StartRoutine(Routine routine);
    Routine StartRoutine(std::string name, Routine routine);
    // Stops every routine of this component started under the name.
    void StopRoutine(std::string_view name);
    void StopRoutine(const Routine& routine);
    void StopAllRoutines();

    // Timed calls of a method registered for this type (ComponentTypeBuilder::Method); an unknown method throws
    // std::invalid_argument. Due in the routine phase whose scaled time reaches now + delay; a repeating call then
    // every rate seconds (rate > 0), at most once per frame.
    void CallLater(std::string_view method, float delay);
    void CallRepeating(std::string_view method, float delay, float rate);
    void CancelCalls();
    void CancelCalls(std::string_view method);
    bool IsCallPending() const;
    bool IsCallPending(std::string_view method) const;

    // Lifecycle. Override as public members; the engine calls only those a type overrides.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnSceneLoaded(const Scene& scene) { (void)scene; }
    // Trigger volumes (engine/physics), from the physics step: `other` is the collider on the other side.
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }

    // Render callbacks (engine/render), called only on types that override them:
    // OnPreRender before the camera on this object renders; OnWillRenderObject when a camera is about to draw the
    // renderer on this object; OnRenderObject after every camera's scene draw; OnPostRender after the camera on
    // this object drew its scene (drawing goes into its working target); OnRenderImage is that camera's image
    // filter, from source into destination, in component order.
    virtual void OnPreRender() {}
    virtual void OnWillRenderObject() {}
    virtual void OnRenderObject() {}
    virtual void OnPostRender() {}
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) {
        (void)source;
        (void)destination;
    }

protected:
    void SetEnabledInternal(bool enabled);

private:
    friend class SceneObject;
    friend class Player;
    friend class Behaviour;
    friend class CreationBatch;
    friend struct detail::Cloner;

    // Engine bookkeeping: positions in the player's dispatch lists (-1 when absent). The lists are in creation
    // order. Kept small so that a component with a few fields of its own fits two cache lines.
    enum List : int { kAll, kStart, kUpdate, kLate, kFixed, kListCount };

    SceneObject* m_object = nullptr;
    const ComponentType* m_type = nullptr;
    std::uint32_t m_callbacks = 0;
    std::int32_t m_slots[kListCount] = {-1, -1, -1, -1, -1};
    std::int32_t m_routineCount = 0;
    std::int32_t m_timedCallCount = 0;
    bool m_enabled = true;
    bool m_created = false;       // OnCreate has run (or its batch finished)
    bool m_enableNotified = false;  // OnEnable ran without a matching OnDisable yet
    bool m_started = false;
    bool m_pendingDestroy = false;
    bool m_destroyNotified = false;  // OnDisable/OnDestroy handled
};

// A component that can be switched on and off.
class Behaviour : public Component {
public:
    void SetEnabled(bool enabled) { SetEnabledInternal(enabled); }
};

}  // namespace engine

#include "engine/scene/SceneObject.h"
