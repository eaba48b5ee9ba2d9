#pragma once
// Decoding of the JSON payloads that need more than a parse: materials and shader-variant collections.
// Errors throw std::runtime_error naming the key; the bundle turns them into one error line and a null load.
//
// Material payload:
//   {"shader": "Custom/GenerateDepthTex", "renderQueue": 2000, "floats": {"_Alpha": 1},
//    "colors": {"_Color": [1, 1, 1, 1]}, "vectors": {"_Dir": [0, 1, 0, 0]},
//    "textures": {"_MainTex": {"asset": "Assets/AssetsPackage/...", "offset": [0, 0], "scale": [1, 1]}},
//    "keywords": ["FOG_ON"], "tags": {"RenderType": "Opaque"}}
// Only "shader" is required. Colours take 3 or 4 numbers (alpha 1), vectors 2 to 4 (missing ones 0); a texture
// may be null (the property without a texture). Unknown keys are ignored.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Material;
class Texture;

// Answers an asset path with the loaded texture, or null (the material then logs a warning).
using TextureLookup = std::function<Texture*(const std::string& path)>;

std::shared_ptr<Material> ParseMaterialPayload(std::string_view json, const std::string& name,
                                               const TextureLookup& lookup);
// A JSON array of shader names.
std::vector<std::string> ParseShaderVariantsPayload(std::string_view json);

// The object name of an entry: its last path segment without the last extension ("Main.lua" for
// "Assets/AssetsPackage/Lua/Main.lua.bytes").
std::string AssetObjectName(std::string_view entryName);

}  // namespace engine
