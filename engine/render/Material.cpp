/*
 * Keeps a material's property values in separate maps by value type, keyed by interned property
 * id, next to a shader reference that may be empty. Float and vector reads try the material's own
 * map first and then the default the shader declares, while matrices and textures come from the
 * material alone. Tags and the render queue resolve the same way, own value before the shader's.
 * SetPass hands the material to GL for the geometry that follows.
 */
#include "engine/render/Material.h"

#include "engine/render/Graphics.h"
#include "engine/render/RuntimeAssets.h"

namespace engine {

Material::Material(Shader* shader) {
    SetShader(shader);
    if (shader) SetName(shader->GetName());
}

// Members are initialised in declaration order, m_shader before m_shaderName, so Find reads the
// argument before it is moved from. Swapping the two declarations would break this.
Material::Material(std::string shaderName) : m_shader(Shader::Find(shaderName)), m_shaderName(std::move(shaderName)) {
    SetName(m_shaderName);
}

// Object is default-constructed rather than copied, which gives the copy its own identity. Texture
// slots copy the references, so both materials point at the same textures.
Material::Material(const Material& source)
    : Object(), m_shader(source.m_shader), m_shaderName(source.m_shaderName), m_renderQueue(source.m_renderQueue),
      m_floats(source.m_floats), m_vectors(source.m_vectors), m_matrices(source.m_matrices),
      m_textures(source.m_textures), m_keywords(source.m_keywords), m_tags(source.m_tags) {
    SetName(source.GetName());
}

Material* Material::Instantiate(const Material& source) { return RuntimeAssets::Make<Material>(source); }

// Stored property values, the queue and the object's own name stay as they are, so values set for
// the previous shader are still held.
void Material::SetShader(Shader* shader) {
    m_shader = Ref<Shader>(shader);
    if (shader) m_shaderName = shader->GetName();
}

bool Material::SetPass(int pass) { return GL::SetPass(this, pass); }

int Material::GetPassCount() const {
    const Shader* s = m_shader.Get();
    return s ? s->GetPassCount() : 1;
}

int Material::GetRenderQueue() const {
    // Any negative value defers to the shader, not just -1, while 0 counts as an explicit queue.
    if (m_renderQueue >= 0) return m_renderQueue;
    const Shader* s = m_shader.Get();
    return s ? s->GetRenderQueue() : RenderQueue::Geometry;
}

// The shader looks properties up by name, so the id is turned back into its name first. Null means
// no shader or no such property.
const Shader::Property* Material::Declared(int id) const {
    const Shader* s = m_shader.Get();
    return s ? s->FindProperty(Shader::PropertyName(id)) : nullptr;
}

bool Material::HasProperty(int id) const {
    // The type of the value does not matter. A texture slot counts even when its texture is none
    // or only its offset or scale was set.
    return m_floats.count(id) || m_vectors.count(id) || m_matrices.count(id) || m_textures.count(id) ||
           Declared(id) != nullptr;
}

float Material::GetFloat(int id) const {
    if (auto it = m_floats.find(id); it != m_floats.end()) return it->second;
    // Declared defaults are four floats wide, and a scalar sits in x. A value stored with
    // SetVector under this id is not seen here.
    if (const auto* p = Declared(id)) return p->defaultValue.x;
    return 0.0f;
}

Vector4 Material::GetVector(int id) const {
    if (auto it = m_vectors.find(id); it != m_vectors.end()) return it->second;
    if (const auto* p = Declared(id)) return p->defaultValue;
    return {};
}

Matrix4x4 Material::GetMatrix(int id) const {
    auto it = m_matrices.find(id);
    return it == m_matrices.end() ? Matrix4x4::identity : it->second;
}

Texture* Material::GetTexture(int id) const {
    auto it = m_textures.find(id);
    return it == m_textures.end() ? nullptr : it->second.texture.Get();
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    auto it = m_textures.find(Shader::PropertyToID(name));
    return it == m_textures.end() ? Vector2(0.0f, 0.0f) : it->second.offset;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    auto it = m_textures.find(Shader::PropertyToID(name));
    return it == m_textures.end() ? Vector2(1.0f, 1.0f) : it->second.scale;
}

std::vector<std::string> Material::GetTexturePropertyNames() const {
    std::vector<std::string> names;
    names.reserve(m_textures.size());
    for (const auto& [id, slot] : m_textures) names.push_back(Shader::PropertyName(id));
    return names;
}

void Material::DisableKeyword(std::string_view keyword) {
    // The set's transparent comparison lets find take a string_view without building a string;
    // erasing then goes through the iterator.
    if (auto it = m_keywords.find(keyword); it != m_keywords.end()) m_keywords.erase(it);
}

void Material::SetOverrideTag(std::string tag, std::string value) {
    // An empty value removes the override, so GetTag goes on to the shader's tag again.
    if (value.empty()) {
        if (auto it = m_tags.find(tag); it != m_tags.end()) m_tags.erase(it);
        return;
    }
    m_tags[std::move(tag)] = std::move(value);
}

std::string Material::GetTag(std::string_view tag, bool searchFallbacks, std::string_view defaultValue) const {
    if (auto it = m_tags.find(tag); it != m_tags.end()) return it->second;
    (void)searchFallbacks;  // no fallback shaders here: the shader's own tags are the only fallback
    if (const Shader* s = m_shader.Get()) {
        std::string v = s->GetTag(tag);
        // An empty string from the shader counts as not set and leads to the default.
        if (!v.empty()) return v;
    }
    return std::string(defaultValue);
}

// The maps are replaced, not merged, so values held only by this material are lost. The raw render
// queue is copied too: a -1 stays -1 and resolves against this material's own shader.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    m_floats = other.m_floats;
    m_vectors = other.m_vectors;
    m_matrices = other.m_matrices;
    m_textures = other.m_textures;
    m_keywords = other.m_keywords;
    m_tags = other.m_tags;
    m_renderQueue = other.m_renderQueue;
}

}  // namespace engine
