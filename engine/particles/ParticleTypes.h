#pragma once
// Registers "engine.ParticleSystem" (its settings as serialisable fields; bursts as [time, count] pairs) and
// "engine.ParticleSystemRenderer". Idempotent; the player calls it at start-up, before any template loads.

namespace engine {

void RegisterParticleTypes();

}  // namespace engine
