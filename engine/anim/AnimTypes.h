#pragma once
// Registers "engine.Animator" with its serialisable fields (runtimeAnimatorController as an asset reference,
// speed). Idempotent; the player calls it at start-up, before any template loads.

namespace engine {

void RegisterAnimTypes();

}  // namespace engine
