#pragma once
// Shared ground of the launcher suites: a package folder and a persistent folder in a temporary directory, the
// client's statics reset, and a player whose Unix clock follows its own game time (so a request's signed time
// tells when it was sent).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/Setting.h"
#include "client/launch/StartupParam.h"
#include "engine/assets/BundleCache.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/web/WebCore.h"
#include "tests/support/TempDir.h"

namespace launchtest {

inline constexpr std::int64_t kUnixStart = 1'700'000'000;
inline constexpr const char* kApiKey = "k3Y-of-22-printable-AS";

// Report lines queued by Logger::LogError that contain the text.
inline int ReportCount(std::string_view text) {
    int n = 0;
    for (const std::string& line : velko::Logger::QueuedLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// A component that runs a function every Update (the launcher's per-frame step).
class Host : public engine::Behaviour {
public:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Configure({m_dir / "pkg", m_dir / "persistent"});
        AssetBundles::AssetBundleUtility::ResetPersistentPath();
        engine::BundleCache::ResetCurrent();
        velko::Logger::Reset();
        velko::Setting::Reset();
        qirn::StartupParam::Reset();
        engine::SystemInfo::Configure("headless", "");
        engine::Player::Clocks clocks;
        clocks.unixTimeMilliseconds = [this] {
            return kUnixStart * 1000 + (m_player ? static_cast<std::int64_t>(m_player->GetTime() * 1000.0) : 0);
        };
        clocks.localNow = [this] { return m_localNow; };
        m_player = std::make_unique<engine::Player>(clocks);
        m_host = engine::SceneObject::Create("Launcher")->AddComponent<Host>();
    }
    void TearDown() override {
        m_player.reset();
        engine::BundleCache::ResetCurrent();
        AssetBundles::AssetBundleUtility::ResetPersistentPath();
        velko::Logger::Reset();
        velko::Setting::Reset();
        qirn::StartupParam::Reset();
        engine::Settings::SetCurrent(engine::Settings());
    }

    // The settings file of a regular package with these startup addresses.
    void ApplySettings(const std::string& url1, const std::string& url2, const std::string& url3,
                       const std::string& publisher = "") {
        const std::string json = R"({"startup": {"urls": [")" + url1 + R"(", ")" + url2 + R"(", ")" + url3 +
                                 R"("], "apiKey": ")" + kApiKey + R"(", "publisherUrl": ")" + publisher + R"("}})";
        engine::Settings settings = engine::Settings::Parse(json, "test-settings", engine::PackageKind::Regular);
        velko::Setting::Apply(settings);
        engine::Settings::SetCurrent(std::move(settings));
    }

    // Steps frames of dt until done holds, letting the loopback server answer between frames.
    bool StepUntil(const std::function<bool()>& done, double dt = 0.25, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine::WebCore::Wait(5);
            m_player->Step(dt);
        }
        return done();
    }

    std::filesystem::path Packaged(const std::string& name) const { return m_dir / "pkg" / "AssetBundles" / name; }
    std::filesystem::path Persistent(const std::string& name) const {
        return m_dir / "persistent" / "AssetBundles" / name;
    }

    testsupport::TempDir m_dir;
    engine::DateTime m_localNow{2024, 1, 1, 12, 0, 0, 0};
    std::unique_ptr<engine::Player> m_player;
    Host* m_host = nullptr;
};

}  // namespace launchtest
