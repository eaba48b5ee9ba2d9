#pragma once
// A loaded bundle container. Bundles open from a file or from memory; a container that fails any check (see
// AssetBundleFormat.h) logs one engine-console error naming the source and the fault and gives null - never a
// crash, never a half-open bundle. Open bundles are owned by the engine until Unload; code keeps Ref<AssetBundle>.
//
//   engine::AssetBundle* b = engine::AssetBundle::LoadFromFile(path);
//   auto* text = b->LoadAsset<engine::TextAsset>("assets/assetspackage/lua/main.lua.bytes");  // any case
//   auto* tmpl = b->LoadAsset<engine::ObjectTemplate>("Assets/AssetsPackage/UI/Panel.prefab");
//   b->Unload(false);   // keep loaded objects alive; Unload(true) makes every Ref to them read as none
//
// Objects are decoded on first load and kept: the same entry loaded twice is the same object. A typed load of an
// entry of another type gives null. Objects by type code: 1 TextAsset, 2 ObjectTemplate, 3 Texture2D (PNG),
// 4 Material (JSON; textures resolved through the loaded bundles), 5 Shader (the registered shader of that name,
// else a shader object owned by the bundle), 6 ShaderVariantCollection, 7 AssetBundleManifest,
// 8 AnimatorControllerAsset, 9 TimelineAssetData, 11 ModelAsset (glTF or GLB bytes: meshes, materials, clips and
// the node tree its Instantiate builds), 10 and unknown codes JsonAsset. A payload that does not decode
// logs an error and loads as null.
//
// A bundle opened from a file reads only its header and entry table and keeps the file open: an entry's payload
// is read when the entry is loaded (a text asset's when its bytes are first used), from the file as it was when
// opened even after it has been replaced or deleted. A payload that can no longer be read logs an error and loads
// as null (a text asset reads as empty). Past the budget of open files
// (SharedFile) a bundle file is read whole, as a bundle from memory is. The same bytes may be open as several
// bundles at once. Opening the first bundle plugs the loaded bundles into
// the object-template asset resolver ({"asset": path}) when no resolver is installed. Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetBundleFormat.h"
#include "engine/assets/NameIndex.h"
#include "engine/base/Object.h"
#include "engine/scene/ObjectTemplateLoader.h"

namespace engine {

class AssetBundle;
class BundleCache;
class SharedFile;

// The handle of an asynchronous open. Opens finish inside the call that starts them (the bytes are at hand), so
// the handle is done at once; it is awaitable by routines like every IsDone() handle.
class AssetBundleCreateRequest {
public:
    explicit AssetBundleCreateRequest(AssetBundle* bundle) : m_bundle(bundle) {}
    bool IsDone() const { return true; }
    float GetProgress() const { return 1.0f; }
    // Null when the open failed or the bundle has been unloaded since.
    AssetBundle* GetAssetBundle() const { return m_bundle.Get(); }

private:
    Ref<AssetBundle> m_bundle;
};

class AssetBundle final : public Object {
public:
    using Buffer = std::vector<std::uint8_t>;

    static AssetBundle* LoadFromFile(const std::filesystem::path& path);
    // Copies the bytes.
    static AssetBundle* LoadFromMemory(std::span<const std::uint8_t> bytes);
    static AssetBundle* LoadFromMemory(Buffer&& bytes);
    // Shares the buffer (the bundle and its text assets keep it alive).
    static AssetBundle* LoadFromMemory(std::shared_ptr<const Buffer> bytes, std::string_view sourceLabel = {});
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& path);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::span<const std::uint8_t> bytes);

    // Every open bundle, in opening order.
    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);
    // The object of that name (ASCII case ignored) from the first open bundle that holds it; null otherwise.
    static Object* FindLoadedAsset(std::string_view name);
    // The scene template of that name from the open scene bundles: an entry whose name, or last path segment
    // without extensions, matches (ASCII case ignored). Null when none does.
    static std::shared_ptr<const ObjectTemplate> FindScene(std::string_view sceneName);
    // A scene finder for ObjectTemplateLoader::MakeSceneLoader that looks in the open scene bundles.
    static ObjectTemplateLoader::Finder SceneFinder();
    // Makes {"asset": path} in object templates resolve through the open bundles (replacing any resolver).
    static void InstallTemplateResolver();

    const char* TypeName() const override { return "engine.AssetBundle"; }

    bool IsStreamedSceneAssetBundle() const { return m_scene; }
    std::size_t GetEntryCount() const { return m_entries.size(); }
    // Names as written, in file order.
    std::vector<std::string> GetAllAssetNames() const;
    // The entry names of a scene bundle; empty for other bundles.
    std::vector<std::string> GetAllScenePaths() const;
    bool Contains(std::string_view name) const;
    // The type code of an entry; 0 when there is none.
    std::uint8_t GetAssetTypeCode(std::string_view name) const;

    Object* LoadAsset(std::string_view name);
    template <class T>
    T* LoadAsset(std::string_view name) {
        Object* o = LoadAsset(name);
        // A final type has no subtypes: comparing the exact type is the whole cast, without the library's walk.
        if constexpr (std::is_final_v<T>)
            return o && typeid(*o) == typeid(T) ? static_cast<T*>(o) : nullptr;
        else
            return dynamic_cast<T*>(o);
    }
    std::vector<Object*> LoadAllAssets();
    template <class T>
    std::vector<T*> LoadAllAssets() {
        std::vector<T*> out;
        for (Object* o : LoadAllAssets())
            if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }

    // Closes the bundle (every Ref to it reads as none). With unloadAllObjects the objects loaded from it are
    // destroyed too (every Ref to them reads as none); otherwise they stay alive with the same identity.
    void Unload(bool unloadAllObjects);

    // Use the LoadFrom functions.
    struct Key;
    AssetBundle(const Key&, std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes,
                BundleTableView table, std::shared_ptr<const SharedFile> file);

private:
    friend class BundleCache;
    struct Entry {
        BundleEntryView header;          // the name views the bundle's bytes
        std::shared_ptr<Object> owned;  // objects the bundle made
        Ref<Object> object;             // what loads return (a registered shader is not owned)
        bool loading = false;
    };
    // With `file`, `bytes` are its first bytes (more are read when the entry table needs them).
    static AssetBundle* Open(std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes,
                             std::string_view source, std::shared_ptr<const SharedFile> file = nullptr);
    // LoadFromFile of the path's text, naming the bundle `name`; with `missing` given, no file at all (nothing
    // at the path, or a folder) sets it instead of logging, so that one open serves as the look whether the file
    // is there.
    static AssetBundle* LoadFromFileIfPresent(const std::string& path, bool* missing, std::string_view name);
    Entry* FindEntry(std::string_view name);
    const Entry* FindEntry(std::string_view name) const;
    Object* Load(Entry& entry);
    std::shared_ptr<Object> Decode(const Entry& entry, Ref<Object>& object);

    std::shared_ptr<const void> m_owner;  // keeps m_bytes alive
    std::span<const std::uint8_t> m_bytes;  // the whole bundle, or the first bytes of m_file
    std::shared_ptr<const SharedFile> m_file;  // the open file payloads are read from; none when m_bytes are all
    std::vector<Entry> m_entries;
    NameIndex m_index;
    bool m_scene = false;
    std::shared_ptr<void> m_cacheLease;  // set when the bundle came from the bundle cache
    // Text assets are made in one block per bundle instead of one allocation each; the block lives while any
    // of them is held.
    struct TextAssetBlock;
    std::shared_ptr<TextAssetBlock> m_textAssets;
};

}  // namespace engine
