#pragma once
// The stand-in shaders of the screen effects, registered by name through the renderer's shader registry
// (idempotent; again after Shader::UnregisterAll). Overlay passes test depth always, write none, cull nothing.
//   "Hidden/SummonCurtain"  pass 0: rgb "_Color".rgb, a "_Color".a x "_AlphaTex"(uv).a; alpha blended
//   "Hidden/ScreenShot"     pass 0: rgb "_ScreenShotTex"(uv), a "_Alpha"; alpha blended
//   "Hidden/EyeBlink"       pass 0: the source blurred by "_BlurAmount" texels, black outside an eyelid ellipse
//                           (half-width 0.75 x "_BlinkX", half-height 0.375 x "_BlinkY"): shut at "_BlinkY" 0,
//                           open over the whole picture at "_BlinkX" 1, "_BlinkY" 2; replaces
//   "Hidden/EyeVision"      pass 0: the window, black at "_Alpha" x the distance from its centre beyond 0.3;
//                           pass 1: black at "_Alpha" (both blended); pass 2: a copy (the reduced image);
//                           pass 3: mix(source, "_BlurTex", "_Blur"), replaces
// The overlays' own "Hidden/ScreenColor" is the renderer's.

namespace velko {

void RegisterEffectShaders();

}  // namespace velko
