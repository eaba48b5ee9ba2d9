/*
 * Turns lists of name, type code and payload into bundle bytes, opens them, and captures the log
 * for tests to inspect. Teardown closes the bundles before it clears the kept assets.
 */
#pragma once
// Bundles built in memory with the engine's writer, and a fixture that leaves no bundle or kept asset behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/base/Debug.h"
#include "engine/render/RuntimeAssets.h"

namespace assetstests {

// The type is a plain byte, so a test can also store codes given as bare numbers.
struct Item {
    std::string name;
    std::uint8_t type;
    std::string payload;
};

inline std::vector<std::uint8_t> MakeBundle(const std::vector<Item>& items, bool scene = false) {
    engine::AssetBundleWriter w;
    w.SetSceneBundle(scene);
    for (const Item& i : items)
        w.AddRaw(i.name, i.type, {reinterpret_cast<const std::uint8_t*>(i.payload.data()), i.payload.size()});
    return w.Build();
}

inline constexpr std::uint8_t T(engine::AssetType t) { return static_cast<std::uint8_t>(t); }

class AssetsTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::RuntimeAssets::Clear();
    }
    engine::AssetBundle* Open(const std::vector<Item>& items, bool scene = false) {
        engine::AssetBundle* b = engine::AssetBundle::LoadFromMemory(MakeBundle(items, scene));
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and Open
        // returns a pointer. Callers still receive the null.
        EXPECT_NE(b, nullptr);
        return b;
    }

    engine::LogCapture log;
};

}  // namespace assetstests
