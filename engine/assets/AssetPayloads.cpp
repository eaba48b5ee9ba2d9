/*
 * Decodes the JSON payloads of materials and shader-variant collections, and derives an object's
 * name from its entry path. Text goes through ParseJson first, and the parsers then check the type
 * of each field they read before using it. Malformed data throws std::runtime_error, so a caller
 * does not get a half-filled material, while a texture that cannot be found only logs a warning.
 */
#include "engine/assets/AssetPayloads.h"

#include <string.h>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/base/JsonDepth.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

using nlohmann::json;

// Turns the library's exceptions, which do not derive from std::runtime_error, into that type,
// with what naming the payload. The depth check comes first so that text it reports never reaches
// the parser.
json ParseJson(std::string_view text, const char* what) {
    if (const auto deep = FindJsonTooDeep(text))
        throw std::runtime_error(std::string(what) + " is not valid JSON: " + JsonTooDeepText(*deep));
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        throw std::runtime_error(std::string(what) + " is not valid JSON: " + e.what());
    }
}

// Returns nullptr when the key is missing or null, so callers skip the section. The pointer leads
// into doc and is valid only while doc lives.
const json* Section(const json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return nullptr;
    if (!it->is_object()) throw std::runtime_error(std::string("material \"") + key + "\" must be an object");
    return &*it;
}

// Both bounds are inclusive, and callers rely on min when they index the result without a check.
std::vector<float> Numbers(const json& value, std::size_t min, std::size_t max, const std::string& key) {
    if (!value.is_array() || value.size() < min || value.size() > max)
        throw std::runtime_error("material " + key + " must be an array of " + std::to_string(min) + " to " +
                                 std::to_string(max) + " numbers");
    std::vector<float> out;
    for (const json& n : value) {
        if (!n.is_number()) throw std::runtime_error("material " + key + " must hold numbers only");
        out.push_back(n.get<float>());
    }
    return out;
}

}  // namespace

// Only "shader" is required; unknown top-level keys are ignored. name also labels the texture
// warnings.
std::shared_ptr<Material> ParseMaterialPayload(std::string_view text, const std::string& name,
                                               const TextureLookup& lookup) {
    const json doc = ParseJson(text, "material");
    if (!doc.is_object()) throw std::runtime_error("material must be a JSON object");
    auto shader = doc.find("shader");
    if (shader == doc.end() || !shader->is_string() || shader->get<std::string>().empty())
        throw std::runtime_error("material \"shader\" must be a shader name");
    auto material = std::make_shared<Material>(shader->get<std::string>());
    material->SetName(name);

    if (auto q = doc.find("renderQueue"); q != doc.end() && !q->is_null()) {
        // The JSON type decides: 3000 passes, 3000.0 does not.
        if (!q->is_number_integer()) throw std::runtime_error("material \"renderQueue\" must be an integer");
        material->SetRenderQueue(q->get<int>());
    }
    if (const json* floats = Section(doc, "floats")) {
        for (auto it = floats->begin(); it != floats->end(); ++it) {
            if (!it->is_number()) throw std::runtime_error("material floats." + it.key() + " must be a number");
            material->SetFloat(it.key(), it->get<float>());
        }
    }
    if (const json* colors = Section(doc, "colors")) {
        for (auto it = colors->begin(); it != colors->end(); ++it) {
            const auto v = Numbers(*it, 3, 4, "colors." + it.key());
            // Alpha defaults to 1: [1, 0.5, 0] gives (1, 0.5, 0, 1).
            material->SetColor(it.key(), Color(v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f));
        }
    }
    if (const json* vectors = Section(doc, "vectors")) {
        for (auto it = vectors->begin(); it != vectors->end(); ++it) {
            auto v = Numbers(*it, 2, 4, "vectors." + it.key());
            // Missing components become 0, so [2, 3] gives (2, 3, 0, 0) and the four reads below
            // stay in range.
            v.resize(4, 0.0f);
            material->SetVector(it.key(), Vector4(v[0], v[1], v[2], v[3]));
        }
    }
    if (const json* textures = Section(doc, "textures")) {
        for (auto it = textures->begin(); it != textures->end(); ++it) {
            const std::string key = "textures." + it.key();
            if (it->is_null()) {
                material->SetTexture(it.key(), nullptr);
                continue;
            }
            if (!it->is_object()) throw std::runtime_error("material " + key + " must be an object or null");
            Texture* texture = nullptr;
            // A missing or null asset leaves the texture null without a warning, and offset and
            // scale are still applied.
            if (auto a = it->find("asset"); a != it->end() && !a->is_null()) {
                if (!a->is_string()) throw std::runtime_error("material " + key + ".asset must be an asset path");
                const std::string path = a->get<std::string>();
                // An empty lookup counts as a miss, so the material still loads, with a null
                // texture and a warning.
                texture = lookup ? lookup(path) : nullptr;
                if (!texture)
                    Debug::LogWarning("material '" + name + "': texture " + it.key() + " '" + path +
                                      "' is not in a loaded bundle");
            }
            material->SetTexture(it.key(), texture);
            // Only an absent offset is skipped; null is not an array of two numbers and throws.
            // The same goes for scale.
            if (auto o = it->find("offset"); o != it->end()) {
                const auto v = Numbers(*o, 2, 2, key + ".offset");
                material->SetTextureOffset(it.key(), Vector2(v[0], v[1]));
            }
            if (auto s = it->find("scale"); s != it->end()) {
                const auto v = Numbers(*s, 2, 2, key + ".scale");
                material->SetTextureScale(it.key(), Vector2(v[0], v[1]));
            }
        }
    }
    if (auto k = doc.find("keywords"); k != doc.end() && !k->is_null()) {
        if (!k->is_array()) throw std::runtime_error("material \"keywords\" must be an array");
        for (const json& w : *k) {
            if (!w.is_string()) throw std::runtime_error("material keywords must be texts");
            material->EnableKeyword(w.get<std::string>());
        }
    }
    if (const json* tags = Section(doc, "tags")) {
        for (auto it = tags->begin(); it != tags->end(); ++it) {
            if (!it->is_string()) throw std::runtime_error("material tags." + it.key() + " must be text");
            material->SetOverrideTag(it.key(), it->get<std::string>());
        }
    }
    return material;
}

std::vector<std::string> ParseShaderVariantsPayload(std::string_view text) {
    const json doc = ParseJson(text, "shader-variant collection");
    if (!doc.is_array()) throw std::runtime_error("shader-variant collection must be a JSON array of shader names");
    std::vector<std::string> names;
    // Order and repeats are kept, an empty array gives an empty list, and one non-text entry
    // refuses the whole collection.
    for (const json& n : doc) {
        if (!n.is_string()) throw std::runtime_error("shader-variant collection holds a non-text entry");
        names.push_back(n.get<std::string>());
    }
    return names;
}

// Strips the folders and the last extension: "UI/Panel.prefab" gives "Panel" and "Main.lua.bytes"
// gives "Main.lua". A name ending in '/' gives an empty string.
std::string AssetObjectName(std::string_view entryName) {
    // memrchr: the library's backward search, faster than a byte loop on long paths.
    if (entryName.empty()) return {};
    const char* const data = entryName.data();
    const auto* slash = static_cast<const char*>(::memrchr(data, '/', entryName.size()));
    const char* const begin = slash ? slash + 1 : data;
    const std::size_t length = static_cast<std::size_t>(data + entryName.size() - begin);
    // Searching from begin ignores dots in folder names, as in "v1.2/icon".
    const auto* dot = static_cast<const char*>(::memrchr(begin, '.', length));
    // A dot in first place does not start an extension, so ".config" stays whole.
    return std::string(begin, dot && dot != begin ? static_cast<std::size_t>(dot - begin) : length);
}

}  // namespace engine
