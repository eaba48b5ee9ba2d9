#pragma once
// Builds a bundle container (see AssetBundleFormat.h) from named payloads, in the order they are added.
//
//   engine::AssetBundleWriter w;
//   w.Add("Assets/AssetsPackage/Lua/Main.lua.bytes", engine::AssetType::TextAsset, text);
//   w.Add("Assets/AssetsPackage/UI/Panel.prefab", engine::AssetType::ObjectTemplate, json);
//   std::vector<std::uint8_t> bytes = w.Build();      // or w.WriteFile(path) (atomic)
//
// Misuse throws std::invalid_argument: an empty name, a name longer than 65535 bytes or not UTF-8, type code 0,
// or a name already added (compared ignoring ASCII case).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/assets/AssetBundleFormat.h"

namespace engine {

class AssetBundleWriter {
public:
    void SetSceneBundle(bool scene) { m_scene = scene; }
    bool IsSceneBundle() const { return m_scene; }

    void Add(std::string name, AssetType type, std::span<const std::uint8_t> payload);
    void Add(std::string name, AssetType type, std::string_view payload);
    // Any type code 1-255 (codes above 11 are reserved: readers load them as generic objects).
    void AddRaw(std::string name, std::uint8_t typeCode, std::span<const std::uint8_t> payload);

    std::size_t GetEntryCount() const { return m_entries.size(); }
    std::vector<std::uint8_t> Build() const;
    // Atomically (temporary file and rename); std::runtime_error naming the file on failure.
    void WriteFile(const std::filesystem::path& file) const;

private:
    struct Pending {
        std::string name;
        std::uint8_t type;
        std::vector<std::uint8_t> payload;
    };
    std::vector<Pending> m_entries;
    std::unordered_set<std::string> m_keys;
    bool m_scene = false;
};

}  // namespace engine
