/*
 * Exposes the particle system, its renderer and the trail to Lua, once per VM. The render bindings
 * and the component types go in first, then the three classes on top of them. Plain fields are
 * written by scripts directly, while simulation speed, trail time and trail widths go through
 * setters that throw on bad values.
 */
#include "engine/particles/Bindings.h"

#include <stdexcept>

#include "engine/lua/Class.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/Bindings.h"

namespace engine::particles {

void RegisterLua(LuaEnv& env) {
    using lua::Class;
    using lua::Defaults;
    using P = ParticleSystem;
    lua_State* L = env.State();
    if (!L) throw std::logic_error("engine::particles::RegisterLua: the Lua VM is closed");
    // This class stands for all three: once it is found, a repeated call on the same VM registers
    // nothing.
    if (lua::FindClass(L, "engine.ParticleSystem")) return;
    // Two classes below name Renderer as their base, so the render bindings have to come before
    // them.
    render::RegisterLua(env);
    RegisterParticleTypes();

    // Defaults(true) repeats the C++ default for withChildren, because a member function pointer
    // does not carry default arguments.
    Class<P, Behaviour>(env, "engine.ParticleSystem")
        .Property("duration", &P::duration)
        .Property("loop", &P::loop)
        .Property("startLifetime", &P::startLifetime)
        .Property("startSpeed", &P::startSpeed)
        .Property("startSize", &P::startSize)
        .Property("startColor", &P::startColor)
        .Property("playOnAwake", &P::playOnAwake)
        .Property("maxParticles", &P::maxParticles)
        .Property("rateOverTime", &P::rateOverTime)
        .Property("simulationSpeed", &P::GetSimulationSpeed, &P::SetSimulationSpeed)
        .ReadOnly("isPlaying", &P::IsPlaying)
        .ReadOnly("isPaused", &P::IsPaused)
        .ReadOnly("isStopped", &P::IsStopped)
        .ReadOnly("isEmitting", &P::IsEmitting)
        .ReadOnly("particleCount", &P::GetParticleCount)
        .ReadOnly("time", &P::GetTime)
        .Method("Play", &P::Play, Defaults(true))
        .Method("Stop", &P::Stop, Defaults(true))
        .Method("Clear", &P::Clear, Defaults(true))
        .Method("Pause", &P::Pause, Defaults(true))
        .Method("Simulate", &P::Simulate);
    Class<ParticleSystemRenderer, Renderer>(env, "engine.ParticleSystemRenderer");
    using T = TrailRenderer;
    // positionCount covers the recorded points only; the object's present position, which heads
    // the drawn strip, is not counted.
    Class<T, Renderer>(env, "engine.TrailRenderer")
        .Property("time", &T::GetTime, &T::SetTime)
        .Property("startWidth", &T::GetStartWidth, &T::SetStartWidth)
        .Property("endWidth", &T::GetEndWidth, &T::SetEndWidth)
        .Property("startColor", &T::startColor)
        .Property("endColor", &T::endColor)
        .Property("minVertexDistance", &T::minVertexDistance)
        .ReadOnly("positionCount", [](const T& t) { return static_cast<int>(t.GetPoints().size()); })
        .Method("Clear", &T::Clear);
}

}  // namespace engine::particles
