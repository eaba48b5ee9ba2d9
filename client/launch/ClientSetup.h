#pragma once
// What a host of the client sets up before the first scene loads: the client's component types (the first scene
// and the bundles' templates name some) and the Lua bindings the scripts reach.
//
//   qirn::RegisterClientTypes();      // after the engine's own types, before templates load
namespace qirn {

// Registers the component types and makes every new Lua VM get the engine's, the core's (tweens included), the
// bundle manager's, the Lua host's and the launcher's bindings. Idempotent.
void RegisterClientTypes();

}  // namespace qirn
