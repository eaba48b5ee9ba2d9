#pragma once
// The Lua face of the render types: engine.Camera, engine.Light, engine.AudioSource, engine.Renderer (and
// MeshRenderer, SkinnedMeshRenderer, LineRenderer), engine.Material, engine.Shader, engine.Texture,
// engine.Texture2D, engine.RenderTexture and their enums; engine.Mesh (streams as tables of value types),
// engine.MeshFilter, engine.Bounds, engine.AnimationClip and engine.ModelAsset.
//
// Materials and textures made from Lua (engine.Material(shader), engine.Texture2D(w, h),
// engine.RenderTexture(w, h, depth)) belong to the runtime asset store, as every asset made at run time does:
// they live until engine.Object.Destroy, whether or not Lua still holds them. Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace engine::render {

// Registers the types above (the scene bindings first when they are missing) and the render component types in
// the component registry. Idempotent per VM.
void RegisterLua(LuaEnv& env);

}  // namespace engine::render
