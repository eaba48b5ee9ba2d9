/*
 * Makes the actor components known to the engine in two layers: component types for templates, and
 * Lua classes for the two colouring components. RegisterLua runs RegisterTypes itself, but only
 * after it has found the VM open and still without the classes. The types are guarded by a static
 * that lasts for the whole process, while the Lua classes are looked up in the VM itself, so a
 * second VM gets its own classes without the types being registered twice.
 */
#include "client/components/actor/Bindings.h"

#include <stdexcept>

#include "client/components/actor/ActorColor.h"
#include "client/components/actor/ActorTranslucentColor.h"
#include "client/components/actor/AnimatorController2D.h"
#include "engine/lua/Class.h"
#include "engine/scene/ComponentRegistry.h"

namespace Battle_Actor {

namespace {

using engine::lua::Class;

// The method set both components share, by the same names, so a script drives either with the same calls.
template <class T>
void BindColouring(Class<T, engine::Behaviour>& cls) {
    // AddAlphaFactor is overloaded in T, so a bare member pointer would be ambiguous; each cast
    // picks one signature, and T has to declare both with these float parameters and a void
    // result.
    cls.Method("AddColorFactor", &T::AddColorFactor)
        .Method("RemoveColorFactorByKey", &T::RemoveColorFactorByKey)
        .Method("ClearColor", &T::ClearColor)
        .Method("RefleshCurrentColor", &T::RefleshCurrentColor)
        .Method("SetActorColor", &T::SetActorColor)
        .Method("AddColorPowerFactor", &T::AddColorPowerFactor)
        .Method("ClearColorPowerFactor", &T::ClearColorPowerFactor)
        .Method("RefleshCurrentColorPower", &T::RefleshCurrentColorPower)
        .Method("SetActorColorPower", &T::SetActorColorPower)
        .Method("SetOriginPower", &T::SetOriginPower)
        .Method("AddAlphaFactor", static_cast<void (T::*)(float, float)>(&T::AddAlphaFactor))
        .Method("AddAlphaFactor", static_cast<void (T::*)(float, float, float)>(&T::AddAlphaFactor))
        .Method("ClearAlphaFactor", &T::ClearAlphaFactor)
        .Method("RefleshCurrentAlpha", &T::RefleshCurrentAlpha)
        .Method("GetActorAlpha", &T::GetActorAlpha)
        .Method("SetActorAlpha", &T::SetActorAlpha)
        .Method("Clear", &T::Clear)
        .Method("Pause", &T::Pause)
        .Method("Resume", &T::Resume);
}

}  // namespace

void RegisterTypes() {
    // The initialiser of a local static runs once even when threads arrive together; if it throws,
    // the next call runs it again from the top.
    static const bool registered = [] {
        engine::ComponentRegistry::RegisterSceneTypes();
        engine::ComponentRegistry::Register<ActorColor>("Battle_Actor.ActorColor").Inherits<engine::Behaviour>();
        engine::ComponentRegistry::Register<ActorTranslucentColor>("Battle_Actor.ActorTranslucentColor")
            .Inherits<engine::Behaviour>();
        engine::ComponentRegistry::Register<AnimatorController2D>("Battle_Actor.AnimatorController2D")
            .Inherits<engine::Behaviour>();
        return true;
    }();
    (void)registered;
}

void RegisterLua(engine::LuaEnv& env) {
    lua_State* L = env.State();
    if (!L) throw std::logic_error("Battle_Actor::RegisterLua: the Lua VM is closed");
    // One name stands for both classes, since the same call registers them together.
    if (engine::lua::FindClass(L, "Battle_Actor.ActorColor")) return;
    RegisterTypes();
    Class<ActorColor, engine::Behaviour> color(env, "Battle_Actor.ActorColor");
    BindColouring(color);
    Class<ActorTranslucentColor, engine::Behaviour> translucent(env, "Battle_Actor.ActorTranslucentColor");
    BindColouring(translucent);
}

}  // namespace Battle_Actor
