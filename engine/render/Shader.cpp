/*
 * Keeps the process-wide tables behind shaders: the registry by name, the interned property ids
 * and the global values, each in a function-local static created on first use. Global values are
 * keyed by property id, so the overloads that take a name first go through PropertyToID. Just the
 * id table is locked; the registry and the globals rely on being used from one thread. The rest
 * maintains a single shader's passes, tags and declared properties.
 */
#include "engine/render/Shader.h"

#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// The transparent comparator std::less<> lets Find look up a string_view without building a
// std::string.
struct Registry {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
};
Registry& Shaders() {
    static Registry r;
    return r;
}

// Interned names; guarded because ids are plain data a worker may compute too.
struct Ids {
    std::mutex mutex;
    std::unordered_map<std::string, int> byName;
    // Indexed by id; each entry points at a key inside byName. That holds because unordered_map
    // keeps element addresses through a rehash and no entry is ever erased.
    std::vector<const std::string*> names;
};
Ids& TheIds() {
    static Ids ids;
    return ids;
}

struct Globals {
    std::unordered_map<int, float> floats;
    std::unordered_map<int, Vector4> vectors;
    std::unordered_map<int, Matrix4x4> matrices;
    std::unordered_map<int, Ref<Texture>> textures;
};
Globals& TheGlobals() {
    static Globals g;
    return g;
}

}  // namespace

// The pass count starts at a valid 1 and then goes through SetPassCount, so a bad argument throws
// from the constructor.
Shader::Shader(std::string name, int renderQueue, int passCount) : m_renderQueue(renderQueue), m_passCount(1) {
    SetName(std::move(name));
    SetPassCount(passCount);
}

void Shader::SetPassCount(int count) {
    if (count < 1) throw std::invalid_argument("a shader has at least one pass");
    m_passCount = count;
}

// The check comes first, so a rejected call leaves the shader as it was. The size is read before
// the vector is moved from.
void Shader::SetPasses(std::vector<ShaderPass> passes) {
    if (passes.empty()) throw std::invalid_argument("a shader has at least one pass");
    m_passCount = static_cast<int>(passes.size());
    m_passes = std::move(passes);
    ++m_programVersion;
}

std::string Shader::GetTag(std::string_view tag) const {
    auto it = m_tags.find(tag);
    return it == m_tags.end() ? std::string() : it->second;
}

void Shader::SetTag(std::string tag, std::string value) { m_tags[std::move(tag)] = std::move(value); }

// Redeclaring overwrites in place, so a property keeps its index. Adding one may reallocate the
// vector, which invalidates pointers from FindProperty.
void Shader::DeclareProperty(Property property) {
    const int i = FindPropertyIndex(property.name);
    if (i >= 0) {
        m_properties[static_cast<std::size_t>(i)] = std::move(property);
    } else {
        m_properties.push_back(std::move(property));
    }
}

int Shader::FindPropertyIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_properties.size(); ++i) {
        if (m_properties[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const Shader::Property* Shader::FindProperty(std::string_view name) const {
    const int i = FindPropertyIndex(name);
    return i < 0 ? nullptr : &m_properties[static_cast<std::size_t>(i)];
}

Shader* Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) throw std::invalid_argument("Shader::Register needs a shader");
    // Creates an empty slot for a new name. The key is the name at this moment, so renaming the
    // shader later does not move its entry.
    auto& slot = Shaders().shaders[shader->GetName()];
    // Registering the same object again must not mark it destroyed, hence the comparison.
    if (slot && slot != shader) slot->MarkDestroyed();
    slot = std::move(shader);
    return slot.get();
}

Shader* Shader::Find(std::string_view name) {
    auto& shaders = Shaders().shaders;
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second.get();
}

void Shader::UnregisterAll() {
    // Marked before the table lets go, so anyone still sharing ownership sees them as destroyed.
    // Entries are non-null because Register refuses null.
    for (auto& [name, s] : Shaders().shaders) s->MarkDestroyed();
    Shaders().shaders.clear();
}

int Shader::PropertyToID(std::string_view name) {
    Ids& ids = TheIds();
    std::lock_guard lock(ids.mutex);
    // The candidate id is the current count, used only if the name is new: the first name gets 0,
    // the second 1, and asking for the first again still gives 0.
    auto [it, inserted] = ids.byName.try_emplace(std::string(name), static_cast<int>(ids.names.size()));
    if (inserted) ids.names.push_back(&it->first);
    return it->second;
}

const std::string& Shader::PropertyName(int id) {
    Ids& ids = TheIds();
    std::lock_guard lock(ids.mutex);
    if (id < 0 || static_cast<std::size_t>(id) >= ids.names.size())
        throw std::out_of_range("unknown shader property id " + std::to_string(id));
    // The reference stays valid after the lock is released, as interned names are neither changed
    // nor removed.
    return *ids.names[static_cast<std::size_t>(id)];
}

void Shader::SetGlobalFloat(std::string_view name, float value) { TheGlobals().floats[PropertyToID(name)] = value; }
void Shader::SetGlobalVector(std::string_view name, Vector4 value) {
    TheGlobals().vectors[PropertyToID(name)] = value;
}
void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& value) {
    TheGlobals().matrices[PropertyToID(name)] = value;
}
void Shader::SetGlobalTexture(std::string_view name, Texture* texture) { SetGlobalTexture(PropertyToID(name), texture); }
// Setting null keeps an entry, but it reads back as nullptr just like an id never set.
void Shader::SetGlobalTexture(int id, Texture* texture) { TheGlobals().textures[id] = Ref<Texture>(texture); }

// An empty result means never set, which a draw can tell apart from a stored 0; GetGlobalFloat
// returns 0 for both.
std::optional<float> Shader::FindGlobalFloat(int id) {
    auto& m = TheGlobals().floats;
    auto it = m.find(id);
    return it == m.end() ? std::nullopt : std::optional<float>(it->second);
}
std::optional<Vector4> Shader::FindGlobalVector(int id) {
    auto& m = TheGlobals().vectors;
    auto it = m.find(id);
    return it == m.end() ? std::nullopt : std::optional<Vector4>(it->second);
}
std::optional<Matrix4x4> Shader::FindGlobalMatrix(int id) {
    auto& m = TheGlobals().matrices;
    auto it = m.find(id);
    return it == m.end() ? std::nullopt : std::optional<Matrix4x4>(it->second);
}
float Shader::GetGlobalFloat(std::string_view name) { return FindGlobalFloat(PropertyToID(name)).value_or(0.0f); }
Vector4 Shader::GetGlobalVector(std::string_view name) {
    return FindGlobalVector(PropertyToID(name)).value_or(Vector4());
}
Texture* Shader::GetGlobalTexture(std::string_view name) { return GetGlobalTexture(PropertyToID(name)); }
Texture* Shader::GetGlobalTexture(int id) {
    auto& m = TheGlobals().textures;
    auto it = m.find(id);
    return it == m.end() ? nullptr : it->second.Get();
}

// Drops the values but not the interned ids, so ids cached by callers stay valid.
void Shader::ClearGlobals() {
    Globals& g = TheGlobals();
    g.floats.clear();
    g.vectors.clear();
    g.matrices.clear();
    g.textures.clear();
}

}  // namespace engine
