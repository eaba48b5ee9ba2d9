#pragma once
// Stand-ins for the camera effects' materials that the renderer does not bring (GLSL ES, registered by name;
// idempotent, and again after Shader::UnregisterAll):
//   "Hidden/FogWithNoise"    distance fog from "_CameraDepthTexture" and "_FrustumCornersRay", with scrolling
//                            noise; lerps the picture to "_FogColor"
//   "Hidden/MirrorSurface"   samples "_ReflectionTex" at the screen position
//   "Hidden/Matcap"          samples the global "_SceneMatcap" at the view-space normal
//   "Hidden/WaterDepth"      shows "_DepthTexture"; "RenderType" "Transparent"
// The blur, motion-blur, inversion, grey, ghost and mask ("Hidden/ScreenColor") stand-ins are the renderer's.

namespace velko {

void RegisterCameraEffectShaders();

}  // namespace velko
