#pragma once
// Registers the developer test components under their template names ("velko.ABLoadTest", "qirn.FPS", ...), so
// a test scene's first-scene template can place them. They are template-only: Lua cannot add or find them.

namespace qirn {

void RegisterDevToolTypes();

}  // namespace qirn
