#pragma once
// A material: a shader (by reference and by name, so a material whose shader is not registered keeps its name),
// a render queue, and properties by name or interned id (Shader::PropertyToID): floats (ints are stored as
// floats), colours and vectors (one four-float store, so a colour reads back as a vector and the other way
// round), textures with their offset and scale, and matrices; plus shader keywords and override tags.
// Copying makes an independent material with the same values (the effects' "material copy").
// Main thread only.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Object.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material final : public Object {
public:
    explicit Material(Shader* shader);
    // A material for a shader known only by name (it may be registered later, or never).
    explicit Material(std::string shaderName);
    // Same values, new identity; the name is kept.
    Material(const Material& source);
    Material& operator=(const Material&) = delete;

    const char* TypeName() const override { return "engine.Material"; }

    // A copy owned by the runtime asset store (engine::Destroy frees it).
    static Material* Instantiate(const Material& source);

    Shader* GetShader() const { return m_shader.Get(); }
    // Also takes the shader's name; none keeps the current name.
    void SetShader(Shader* shader);
    // The shader's name even when the shader is not registered.
    const std::string& GetShaderName() const { return m_shaderName; }
    int GetPassCount() const;

    // -1 means "the shader's queue" (Geometry without a shader).
    int GetRenderQueue() const;
    void SetRenderQueue(int queue) { m_renderQueue = queue; }
    int GetRawRenderQueue() const { return m_renderQueue; }

    // True when the material holds a value for the name or its shader declares it.
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const;

    // Getters fall back to the shader's declared default, then to 0 / zero / clear / none.
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v) { m_floats[id] = v; }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

    void SetColor(std::string_view name, Color c) { SetVector(name, Vector4(c)); }
    void SetColor(int id, Color c) { SetVector(id, Vector4(c)); }
    Color GetColor(std::string_view name) const { return Color(GetVector(name)); }
    Color GetColor(int id) const { return Color(GetVector(id)); }
    void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, Vector4 v) { m_vectors[id] = v; }
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;

    void SetMatrix(std::string_view name, const Matrix4x4& m) { SetMatrix(Shader::PropertyToID(name), m); }
    void SetMatrix(int id, const Matrix4x4& m) { m_matrices[id] = m; }
    Matrix4x4 GetMatrix(std::string_view name) const { return GetMatrix(Shader::PropertyToID(name)); }
    Matrix4x4 GetMatrix(int id) const;  // identity when unset

    // None clears the texture but keeps the property.
    void SetTexture(std::string_view name, Texture* t) { SetTexture(Shader::PropertyToID(name), t); }
    void SetTexture(int id, Texture* t) { m_textures[id].texture = Ref<Texture>(t); }
    Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    Texture* GetTexture(int id) const;  // none when unset or destroyed
    void SetTextureOffset(std::string_view name, Vector2 offset) { m_textures[Shader::PropertyToID(name)].offset = offset; }
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale) { m_textures[Shader::PropertyToID(name)].scale = scale; }
    Vector2 GetTextureScale(std::string_view name) const;
    // Names of the texture properties the material holds, in id order.
    std::vector<std::string> GetTexturePropertyNames() const;

    // "_Color" and "_MainTex" shortcuts.
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color c) { SetColor("_Color", c); }
    Texture* GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
    Vector2 GetMainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 v) { SetTextureOffset("_MainTex", v); }
    Vector2 GetMainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 v) { SetTextureScale("_MainTex", v); }

    void EnableKeyword(std::string_view keyword) { m_keywords.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return m_keywords.find(keyword) != m_keywords.end(); }
    std::vector<std::string> GetShaderKeywords() const { return {m_keywords.begin(), m_keywords.end()}; }
    void SetShaderKeywords(const std::vector<std::string>& keywords) { m_keywords = {keywords.begin(), keywords.end()}; }

    // An override tag, else (searchFallbacks or not) the shader's tag, else the default.
    void SetOverrideTag(std::string tag, std::string value);
    std::string GetTag(std::string_view tag, bool searchFallbacks, std::string_view defaultValue = {}) const;

    // Makes pass `pass` the one immediate-mode geometry (GL) draws with; false for a pass the shader lacks.
    bool SetPass(int pass);

    // Takes every property, keyword and tag of the other material (the shader stays).
    void CopyPropertiesFromMaterial(const Material& other);

private:
    struct TextureSlot {
        Ref<Texture> texture;
        Vector2 offset{0.0f, 0.0f};
        Vector2 scale{1.0f, 1.0f};
    };
    const Shader::Property* Declared(int id) const;

    Ref<Shader> m_shader;
    std::string m_shaderName;
    int m_renderQueue = -1;
    std::unordered_map<int, float> m_floats;
    std::unordered_map<int, Vector4> m_vectors;
    std::unordered_map<int, Matrix4x4> m_matrices;
    std::map<int, TextureSlot> m_textures;
    std::set<std::string, std::less<>> m_keywords;
    std::map<std::string, std::string, std::less<>> m_tags;
};

}  // namespace engine
