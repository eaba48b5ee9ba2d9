#pragma once
// Base of the single-instance services that live in the scene as components and survive scene loads.
//
//   class LoggerHelper : public ComponentSingleton<LoggerHelper> {
//   public:
//       static constexpr const char* ClassName = "LoggerHelper";   // the object's name (no reflection here)
//   protected:
//       void Init() override;                                      // once, when the component is created
//   };
//   LoggerHelper::Instance()->Startup();   // forces it into existence under the kept root "Boot"
//
// Instance() answers the live instance, else the first active T in the loaded scenes (left where it lies), else a
// new object named T::ClassName carrying a new T, under "Boot". Only the first T created becomes the instance and
// runs Init; a later duplicate is kept alive but stays inert. Main thread only.

#include <type_traits>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

template <class T>
class ComponentSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* live = mInstance.Get()) return live;
        mInstance = engine::SceneObject::FindObjectOfType<T>(false);
        if (T* found = mInstance.Get()) return found;
        engine::SceneObject* object = engine::SceneObject::Create(T::ClassName);
        T* created = object->AddComponent<T>();  // runs the creation step, so Init has run
        mInstance = created;
        engine::SceneObject* boot = engine::SceneObject::Find("/Boot");
        if (!boot) {
            boot = engine::SceneObject::Create("Boot");
            engine::DontDestroyOnLoad(boot);
        }
        object->GetTransform()->SetParent(boot->GetTransform(), false);
        return created;
    }

    // Does nothing: T::Instance()->Startup() creates the singleton at a chosen moment.
    void Startup() {}

    // Disposes, frees the instance slot (only when this is the instance) and destroys the whole object.
    void DestroySelf() {
        Dispose();
        if (mInstance.Get() == static_cast<T*>(this)) mInstance = nullptr;
        engine::Destroy(GetSceneObject());
    }

    virtual void Init() {}
    virtual void Dispose() {}

    // The creation step; a subclass that declares its own OnCreate replaces it.
    void OnCreate() override {
        const bool first = mInstance.IsNull();
        if (first) mInstance = static_cast<T*>(this);
        engine::DontDestroyOnLoad(GetSceneObject());
        if (first) Init();
    }

protected:
    ComponentSingleton() = default;

    // Set by the creation step (or by Instance() for a subclass that replaces it).
    static inline engine::Ref<T> mInstance;
};
