#pragma once
// Registers the editor-placed scene scripts as component types with their editor fields, so scenes and
// templates can place them (no Lua face): ResScriptBase, AnimationScrollTextureX and Y, AnimationSpriteSheet,
// AnimationSpriteMove, BoatRandomMove, FaceToCamara, FixRotateX, GetForward, RotateThis, RotateY,
// KeyFrameReceiver, JiaoDuFaShe, and velko.ButterFlyController, velko.ButterFlyTrigger, velko.HideTrigger and
// velko.ShowTrigger. Idempotent; the player calls it before any template loads.

namespace velko {

void RegisterSceneComponentTypes();

}  // namespace velko
