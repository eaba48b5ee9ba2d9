#pragma once
// Registers the developer test components under their template names ("velko.ABLoadTest", "qirn.FPS", ...), so
// a test scene's first-scene template can place them. They are template-only: Lua cannot add or find them. The
// player calls it after qirn::RegisterPlayerTypes (the components use the launcher, which therefore cannot
// register them itself). Idempotent.

namespace qirn {

void RegisterDevToolTypes();

}  // namespace qirn
