/*
 * Describes the particle system, its renderer and the trail to the component registry, so their
 * settings can be reached by name. Settings without checks are registered as fields; those with a
 * checked setter, and the bursts, which need converting, are registered as properties.
 */
#include "engine/particles/ParticleTypes.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterParticleTypes() {
    static std::once_flag once;
    // Concurrent first callers wait here until registration has finished; if it throws, the next
    // call tries again.
    std::call_once(once, [] {
        // Comes first because two of the types below inherit Renderer.
        RegisterRenderTypes();
        using P = ParticleSystem;
        ComponentRegistry::Register<P>("engine.ParticleSystem")
            .Inherits<Behaviour>()
            .Field("duration", &P::duration)
            .Field("loop", &P::loop)
            .Field("startLifetime", &P::startLifetime)
            .Field("startSpeed", &P::startSpeed)
            .Field("startSize", &P::startSize)
            .Field("startColor", &P::startColor)
            .Field("playOnAwake", &P::playOnAwake)
            .Field("maxParticles", &P::maxParticles)
            .Field("rateOverTime", &P::rateOverTime)
            .Field("shapeAngle", &P::shapeAngle)
            .Field("colorOverLifetime", &P::colorOverLifetime)
            .Property("simulationSpeed", &P::GetSimulationSpeed, &P::SetSimulationSpeed)
            .Property(
                "bursts",
                [](const P& p) {
                    // Each burst travels as a Vector2, time in x and count in y; a float holds
                    // whole counts exactly up to 16777216.
                    std::vector<Vector2> out;
                    for (const ParticleBurst& b : p.bursts) out.emplace_back(b.time, static_cast<float>(b.count));
                    return out;
                },
                [](P& p, const std::vector<Vector2>& in) {
                    p.bursts.clear();
                    // Rounds to the nearest whole count, where a plain cast would cut 29.9999 down
                    // to 29.
                    for (const Vector2& v : in) p.bursts.push_back({v.x, static_cast<int>(std::lround(v.y))});
                });
        ComponentRegistry::Register<ParticleSystemRenderer>("engine.ParticleSystemRenderer").Inherits<Renderer>();
        using T = TrailRenderer;
        // Time and widths use the setters, so a value they reject throws here just as it does from
        // code.
        ComponentRegistry::Register<T>("engine.TrailRenderer")
            .Inherits<Renderer>()
            .Property("time", &T::GetTime, &T::SetTime)
            .Property("startWidth", &T::GetStartWidth, &T::SetStartWidth)
            .Property("endWidth", &T::GetEndWidth, &T::SetEndWidth)
            .Field("startColor", &T::startColor)
            .Field("endColor", &T::endColor)
            .Field("minVertexDistance", &T::minVertexDistance);
    });
}

}  // namespace engine
