/*
 * Opens bundle containers, keeps the open ones in one registry and turns their entries into engine
 * objects on demand. Loads from file and from memory meet in Open, which parses the entry table
 * and registers the bundle. Lookups by name go to Load, which keeps the decoded object, and from
 * there to Decode, which builds it by type code. Decoding a material can lead back into these
 * lookups for its textures, so Load guards against cycles. Unload takes the bundle off the
 * registry before it destroys or hands on the objects.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetPayloads.h"
#include "engine/assets/SharedFileBytes.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonDepth.h"
#include "engine/base/Utf.h"
#include "engine/render/Material.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/ModelAsset.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {

// Defined here and not in the header, so other source files see an incomplete type and cannot make
// the Key that the constructor asks for. The constructor itself has to be public because
// std::make_shared calls it.
struct AssetBundle::Key {};

// The array is allocated once at full size and does not grow, so an asset keeps its address while
// shared pointers refer to it. Slots are handed out in order through used, and none is given back.
struct AssetBundle::TextAssetBlock {
    explicit TextAssetBlock(std::size_t count) : slots(new std::optional<TextAsset>[count]), capacity(count) {}
    std::unique_ptr<std::optional<TextAsset>[]> slots;
    std::size_t capacity;
    std::size_t used = 0;
};

namespace {

// The open bundles, in opening order. Main thread only.
std::vector<std::shared_ptr<AssetBundle>>& Registry() {
    // Created on the first call, so start-up order between source files does not matter. Its
    // shared pointers own the open bundles, while callers of the load functions get raw pointers.
    static std::vector<std::shared_ptr<AssetBundle>> bundles;
    return bundles;
}

void OpenFailed(std::string_view source, const std::string& reason) {
    Debug::LogError("AssetBundle open failed, " + std::string(source) + ": " + reason);
}

// Cuts at the first dot after the last slash, so several extensions go at once:
// "Assets/Main.unity.bytes" gives "Main". The result views the text passed in.
std::string_view SceneStem(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::size_t dot = last.find('.');
    return dot == std::string_view::npos ? last : last.substr(0, dot);
}

// A shader reference holds the shader's name; surrounding white space and a BOM are not part of it.
std::string_view StripUtf8BomAndSpace(std::string_view text) {
    // The BOM has to go first: the loops below would stop at its bytes and leave the white space
    // behind it in the name.
    text = StripUtf8Bom(text);
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// A payload's JSON, bounded in depth like every outside JSON.
nlohmann::json ParseObjectJson(std::string_view text) {
    // The depth is tested on the raw text, so a document nested too deeply is turned away before a
    // tree is built. This failure and a parse error both throw, and Load logs them.
    if (const auto deep = FindJsonTooDeep(text)) throw std::runtime_error("not valid JSON: " + JsonTooDeepText(*deep));
    return nlohmann::json::parse(text);
}

}  // namespace

// The initialiser list moves just the names out of the table, so its entries are still whole when
// the body copies them. The entry names view the bundle's bytes, which is why m_owner has to live
// as long as the entries.
AssetBundle::AssetBundle(const Key&, std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes,
                         BundleTableView table, std::shared_ptr<const SharedFile> file)
    : m_owner(std::move(owner)),
      m_bytes(bytes),
      m_file(std::move(file)),
      m_index(std::move(table.names)),
      m_scene(table.sceneBundle) {
    m_entries.reserve(table.entries.size());
    for (const BundleEntryView& e : table.entries) m_entries.push_back(Entry{e, nullptr, nullptr, false});
}

AssetBundle* AssetBundle::Open(std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes,
                               std::string_view source, std::shared_ptr<const SharedFile> file) {
    BundleTableView table;
    // Repeats until the table parses or an error ends the open. With 4096 bytes at hand, 5000
    // needed and a file of 100000, the next read takes 8192. Once the whole file is at hand the
    // parser cannot ask for more. A bundle from memory starts in that state, so file is not used
    // for it.
    for (;;) {
        try {
            table = file ? ParseBundleTableView(bytes, file->Size()) : ParseBundleTableView(bytes);
            break;
        } catch (const AssetBundleFormatError& e) {
            OpenFailed(source, e.what());
            return nullptr;
        } catch (const BundleHeadTooShort& shortHead) {
            // A long entry table: read at least twice as much from the start, never past the end.
            const auto want = static_cast<std::size_t>(
                std::min<std::uint64_t>(std::max(shortHead.needed, bytes.size() * 2), file->Size()));
            std::string error;
            auto head = file->Read(0, want, error);
            if (!head) {
                OpenFailed(source, error);
                return nullptr;
            }
            // The span is taken before the pointer is moved away. Replacing owner may free the old
            // bytes, which is fine here because the failed parse assigned nothing to table and no
            // name views them.
            bytes = std::span<const std::uint8_t>(head->data.get(), head->size);
            owner = std::move(head->data);
        }
    }
    auto bundle = std::make_shared<AssetBundle>(Key{}, std::move(owner), bytes, std::move(table), std::move(file));
    // Reached after the parse has passed, so a failed open changes neither the resolver nor the
    // registry.
    if (!ObjectTemplate::HasAssetResolver()) InstallTemplateResolver();
    Registry().push_back(bundle);
    return bundle.get();
}

AssetBundle* AssetBundle::LoadFromFile(const std::filesystem::path& path) {
    return LoadFromFileIfPresent(path.native(), nullptr, path.filename().native());
}

AssetBundle* AssetBundle::LoadFromFileIfPresent(const std::string& path, bool* missing, std::string_view name) {
    // One page holds the header and table of nearly every bundle.
    constexpr std::size_t HeadBytes = 4096;
    std::string error;
    auto file = OpenFileHead(path, HeadBytes, error, missing);
    if (!file) {
        if (!missing || !*missing) OpenFailed(path, error);
        return nullptr;
    }
    // Taken as a separate step because the order in which arguments are evaluated is unspecified,
    // and a move inside the call could empty the pointer first. The move leaves the bytes where
    // they are, so the span stays valid.
    const std::span<const std::uint8_t> bytes(file->bytes.data.get(), file->bytes.size);
    AssetBundle* b = Open(std::move(file->bytes.data), bytes, path, std::move(file->rest));
    if (b) b->SetName(std::string(name));
    return b;
}

AssetBundle* AssetBundle::LoadFromMemory(std::span<const std::uint8_t> bytes) {
    return LoadFromMemory(std::make_shared<const Buffer>(bytes.begin(), bytes.end()));
}

AssetBundle* AssetBundle::LoadFromMemory(Buffer&& bytes) {
    return LoadFromMemory(std::make_shared<const Buffer>(std::move(bytes)));
}

AssetBundle* AssetBundle::LoadFromMemory(std::shared_ptr<const Buffer> bytes, std::string_view sourceLabel) {
    // A null buffer is treated as an empty one. It then fails the magic check in Open, which logs
    // the error and gives null like any other bad input.
    if (!bytes) bytes = std::make_shared<const Buffer>();
    const std::string source = sourceLabel.empty() ? "memory (" + std::to_string(bytes->size()) + " bytes)"
                                                   : std::string(sourceLabel);
    const std::span<const std::uint8_t> view(bytes->data(), bytes->size());
    return Open(std::move(bytes), view, source);
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::filesystem::path& path) {
    return std::make_shared<AssetBundleCreateRequest>(LoadFromFile(path));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::span<const std::uint8_t> bytes) {
    return std::make_shared<AssetBundleCreateRequest>(LoadFromMemory(bytes));
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<AssetBundle*> out;
    for (const auto& b : Registry()) out.push_back(b.get());
    return out;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Unload removes from the registry; work from a copy.
    const std::vector<std::shared_ptr<AssetBundle>> all = Registry();
    // The copy shares ownership, so b stays valid after its own Unload has removed it from the
    // registry. Unload on a bundle that is already closed does nothing.
    for (const auto& b : all) b->Unload(unloadAllObjects);
}

// The first bundle that lists the name decides the result. If its payload does not load, the
// answer is null even when a later bundle has an entry of the same name.
Object* AssetBundle::FindLoadedAsset(std::string_view name) {
    const std::vector<std::shared_ptr<AssetBundle>> all = Registry();  // a load may open nothing, but stay safe
    for (const auto& b : all)
        if (Entry* e = b->FindEntry(name)) return b->Load(*e);
    return nullptr;
}

// An entry "scenes/Main.unity" is found by its full name or by "main". The first match ends the
// search, whether or not it loads.
std::shared_ptr<const ObjectTemplate> AssetBundle::FindScene(std::string_view sceneName) {
    const std::vector<std::shared_ptr<AssetBundle>> all = Registry();
    for (const auto& b : all) {
        if (!b->m_scene) continue;
        for (Entry& e : b->m_entries) {
            if (!EqualsIgnoreAsciiCase(e.header.name, sceneName) &&
                !EqualsIgnoreAsciiCase(SceneStem(e.header.name), sceneName))
                continue;
            // The result shares ownership with the entry, so the template's memory stays while the
            // caller holds it, even after the bundle is unloaded. An object with no owner here, or
            // one that is not a template, gives null.
            if (!b->Load(e) || !e.owned) return nullptr;
            return std::dynamic_pointer_cast<const ObjectTemplate>(std::shared_ptr<const Object>(e.owned));
        }
    }
    return nullptr;
}

ObjectTemplateLoader::Finder AssetBundle::SceneFinder() {
    return [](const std::string& sceneName) { return FindScene(sceneName); };
}

void AssetBundle::InstallTemplateResolver() {
    // The resolver captures no bundle and searches the registry at each call, so bundles opened
    // later are found and closed ones are not.
    ObjectTemplate::SetAssetResolver([](const std::string& path) { return Ref<Object>(FindLoadedAsset(path)); });
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries) out.emplace_back(e.header.name);
    return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    return m_scene ? GetAllAssetNames() : std::vector<std::string>{};
}

// The index maps a name to the entry's place in the table. The constructor keeps that order, so
// the number can be used directly as a position in m_entries.
AssetBundle::Entry* AssetBundle::FindEntry(std::string_view name) {
    const auto at = m_index.Find(name);
    return at ? &m_entries[*at] : nullptr;
}

const AssetBundle::Entry* AssetBundle::FindEntry(std::string_view name) const {
    const auto at = m_index.Find(name);
    return at ? &m_entries[*at] : nullptr;
}

bool AssetBundle::Contains(std::string_view name) const { return FindEntry(name) != nullptr; }

std::uint8_t AssetBundle::GetAssetTypeCode(std::string_view name) const {
    const Entry* e = FindEntry(name);
    // Zero cannot be mistaken for a real entry, because the table parser rejects type code 0.
    return e ? e->header.type : 0;
}

Object* AssetBundle::LoadAsset(std::string_view name) {
    // Throws instead of giving null, so that use after Unload is not taken for a missing asset.
    if (IsDestroyed()) throw std::logic_error("LoadAsset on an unloaded asset bundle");
    Entry* e = FindEntry(name);
    return e ? Load(*e) : nullptr;
}

// Entries that do not load are left out, so the result can be shorter than the entry count and its
// positions need not match the table.
std::vector<Object*> AssetBundle::LoadAllAssets() {
    if (IsDestroyed()) throw std::logic_error("LoadAllAssets on an unloaded asset bundle");
    std::vector<Object*> out;
    out.reserve(m_entries.size());
    for (Entry& e : m_entries)
        if (Object* o = Load(e)) out.push_back(o);
    return out;
}

// Gives the kept object while it is alive. The reference reads as none before the first load,
// after a failed one and once the object is destroyed, and each case leads to a new decode. A
// broken payload is therefore tried and logged at every load.
Object* AssetBundle::Load(Entry& entry) {
    if (Object* o = entry.object.Get()) return o;
    // The flag is set for the whole of Decode. A material that names itself as a texture comes
    // back here through the texture callback, finds the flag set and gets null instead of
    // recursing without end.
    if (entry.loading) {
        Debug::LogError("asset '" + std::string(entry.header.name) + "' refers to itself while loading");
        return nullptr;
    }
    entry.loading = true;
    try {
        entry.owned = Decode(entry, entry.object);
    } catch (const std::exception& e) {
        Debug::LogError("asset '" + std::string(entry.header.name) + "' (" + AssetTypeName(entry.header.type) +
                        ") does not load: " + e.what());
        entry.object = nullptr;
        // Decode threw before owned was assigned, so it may still hold an earlier object that has
        // been destroyed.
        entry.owned = nullptr;
    }
    // Runs after success and after a caught failure alike. If the flag stayed set, later attempts
    // to load this entry would be reported as a self-reference.
    entry.loading = false;
    return entry.object.Get();
}

// Gives two results: the returned pointer is the bundle's ownership, and object is what loads hand
// out. They differ for a registered shader, which has an object but no owner here. Failures are
// thrown for Load to catch.
std::shared_ptr<Object> AssetBundle::Decode(const Entry& entry, Ref<Object>& object) {
    const BundleEntryView& h = entry.header;
    // The table checked that the payload lies inside the file; one past the bytes at hand is read from it.
    std::shared_ptr<const void> owner = m_owner;
    std::span<const std::uint8_t> bytes;
    // The sum cannot wrap, because the parser checked both numbers against the file size. With
    // 4096 bytes at hand, a payload at 4000 of length 200 ends at 4200 and has to come from the
    // file.
    const bool atHand = h.offset + h.length <= m_bytes.size();
    // A text asset from the file reads its bytes when they are first used (checking the file's size at each load
    // would cost a call per load for files that are only ever replaced by rename).
    const bool textFromFile = !atHand && m_file && h.type == static_cast<std::uint8_t>(AssetType::TextAsset);
    if (atHand) {
        bytes = m_bytes.subspan(static_cast<std::size_t>(h.offset), static_cast<std::size_t>(h.length));
    } else if (!textFromFile) {
        std::string error;
        auto payload = m_file ? m_file->Read(h.offset, static_cast<std::size_t>(h.length), error) : std::nullopt;
        if (!payload) throw std::runtime_error(error);
        bytes = std::span<const std::uint8_t>(payload->data.get(), payload->size);
        // The bytes are used until the end of the call, but payload goes out of scope with this
        // block, so owner takes over the buffer.
        owner = std::move(payload->data);
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string objectName = AssetObjectName(h.name);
    std::shared_ptr<Object> made;
    switch (h.type) {
        case static_cast<std::uint8_t>(AssetType::TextAsset): {
            // The block is made at the first text asset, so a bundle whose text is not loaded pays
            // nothing for it. It gets one slot for each text entry.
            if (!m_textAssets) {
                const auto count = std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) {
                    return e.header.type == static_cast<std::uint8_t>(AssetType::TextAsset);
                });
                m_textAssets = std::make_shared<TextAssetBlock>(static_cast<std::size_t>(count));
            }
            TextAssetBlock& block = *m_textAssets;
            const auto length = static_cast<std::size_t>(h.length);
            if (block.used < block.capacity) {
                // A slot is used once: an entry is decoded again only after its object was destroyed.
                std::optional<TextAsset>& slot = block.slots[block.used];
                TextAsset& text = textFromFile ? slot.emplace(m_file, h.offset, length) : slot.emplace(std::move(owner), bytes);
                // Counted after the asset is built, so a constructor that throws does not use up
                // the slot.
                ++block.used;
                // This shared pointer points at the asset but shares the count of the block.
                // Holding one text asset keeps the whole block alive, and no asset is freed
                // separately.
                made = std::shared_ptr<Object>(m_textAssets, &text);
            } else {
                // Used when the slots have run out. With three text entries all loaded, destroying
                // one and loading it again finds used at 3 of 3, so the new object gets an
                // allocation of its own.
                made = textFromFile ? std::make_shared<TextAsset>(m_file, h.offset, length)
                                    : std::make_shared<TextAsset>(std::move(owner), bytes);
            }
            break;
        }
        case static_cast<std::uint8_t>(AssetType::ObjectTemplate):
            made = ObjectTemplate::Parse(text, std::string(h.name));
            break;
        case static_cast<std::uint8_t>(AssetType::Texture): {
            auto texture = std::make_shared<Texture2D>(1, 1);
            // LoadImage reports failure through its result. Turning that into an exception lets
            // Load log it and keeps the unfinished texture from being stored in the entry.
            if (!texture->LoadImage(bytes)) throw std::runtime_error(texture->LastError());
            made = std::move(texture);
            break;
        }
        case static_cast<std::uint8_t>(AssetType::Material): {
            // A Ref instead of a plain pointer: should the callback run after the bundle is
            // unloaded, it reads as none and the search goes on to the open bundles.
            const Ref<AssetBundle> self(this);
            made = ParseMaterialPayload(text, objectName, [self](const std::string& path) -> Texture* {
                // The material's own bundle first, then every open bundle.
                Object* found = nullptr;
                if (AssetBundle* b = self.Get())
                    if (Entry* e = b->FindEntry(path)) found = b->Load(*e);
                // Also reached when this bundle lists the path but the entry did not load.
                if (!found) found = FindLoadedAsset(path);
                // A path that leads to an object of another type gives null, not an error.
                return dynamic_cast<Texture*>(found);
            });
            break;
        }
        case static_cast<std::uint8_t>(AssetType::ShaderReference): {
            const std::string shaderName(StripUtf8BomAndSpace(text));
            if (shaderName.empty()) throw std::runtime_error("empty shader name");
            if (Shader* registered = Shader::Find(shaderName)) {
                object = Ref<Object>(registered);  // the registry owns it; unloading never destroys it
                // Returning here also skips the naming step below, which would dereference the
                // empty made.
                return nullptr;
            }
            made = std::make_shared<Shader>(shaderName);
            break;
        }
        case static_cast<std::uint8_t>(AssetType::ShaderVariantCollection):
            made = std::make_shared<ShaderVariantCollection>(ParseShaderVariantsPayload(text));
            break;
        case static_cast<std::uint8_t>(AssetType::Manifest):
            made = AssetBundleManifest::Parse(text);
            break;
        case static_cast<std::uint8_t>(AssetType::AnimatorController):
            made = std::make_shared<AnimatorControllerAsset>(std::string(text), ParseObjectJson(text));
            break;
        case static_cast<std::uint8_t>(AssetType::TimelineAsset):
            made = std::make_shared<TimelineAssetData>(std::string(text), ParseObjectJson(text));
            break;
        case static_cast<std::uint8_t>(AssetType::Model):
            made = ModelAsset::LoadFromMemory(bytes, std::string(h.name));
            break;
        case static_cast<std::uint8_t>(AssetType::GenericObject):
            made = std::make_shared<JsonAsset>(h.type, std::string(text), ParseObjectJson(text));
            break;
        default:
            // An unknown code keeps its raw text with a null JSON value and is not parsed, so
            // unfamiliar content does not make the load fail. Code 10 above is parsed, and
            // malformed text there throws.
            made = std::make_shared<JsonAsset>(h.type, std::string(text), nlohmann::json());
            break;
    }
    // These two have their names already: the material payload parser was given objectName, and a
    // shader keeps the name it was created with, by which it is looked up.
    if (h.type != static_cast<std::uint8_t>(AssetType::Material) &&
        h.type != static_cast<std::uint8_t>(AssetType::ShaderReference))
        made->SetName(std::move(objectName));
    object = made.get();
    return made;
}

void AssetBundle::Unload(bool unloadAllObjects) {
    auto& registry = Registry();
    auto it = std::find_if(registry.begin(), registry.end(), [this](const auto& b) { return b.get() == this; });
    // Being in the registry is the test for an open bundle, so a second call ends here without
    // touching the objects.
    if (it == registry.end()) return;  // unloaded already
    const std::shared_ptr<AssetBundle> self = *it;  // keeps this alive to the end of the call
    // Done before the objects are let go, so a lookup made during the rest of the call no longer
    // finds this bundle.
    registry.erase(it);
    for (Entry& e : m_entries) {
        // Cleared for every entry. For a registered shader this is all that happens, since the
        // bundle does not own it.
        e.object = nullptr;
        if (!e.owned) continue;
        if (unloadAllObjects) {
            e.owned->MarkDestroyed();
        } else if (!e.owned->IsDestroyed()) {
            // Outlives the bundle with the same identity while something holds it; one that nothing holds can
            // never be found again and goes now, with the bytes it keeps.
            RuntimeAssets::AdoptLeftBehind(std::move(e.owned));
        }
        e.owned = nullptr;
    }
    m_cacheLease.reset();
    // Gives up just the bundle's share of the block; text assets that are still held keep it
    // alive.
    m_textAssets.reset();
    m_file.reset();  // nothing loads from it again; its descriptor goes back to the budget
    // From here on LoadAsset and LoadAllAssets throw. m_owner is not reset above, because the
    // entry names still view its bytes; it goes when the bundle object itself is freed.
    MarkDestroyed();
}

}  // namespace engine
