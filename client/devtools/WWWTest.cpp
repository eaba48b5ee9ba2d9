/*
 * LoadAB starts three downloads together, and Update reports on each one separately, so their
 * frame numbers can be compared with the starting frame. A later LoadAB replaces all three, even
 * those still running.
 */
#include "client/devtools/WWWTest.h"


#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/DebugGui.h"

namespace velko {
namespace {

void Report(const std::unique_ptr<engine::Download>& download, const char* label) {
    if (!download || !download->IsDone()) return;
    // The load time is the first reported frame minus the LoadAB frame: 100 and 112 mean 12
    // frames, about 0.4 s at the target rate.
    engine::Debug::LogError(label + std::to_string(engine::Time::GetFrameCount()));
}

}  // namespace

void WWWTest::RegisterType() {
    engine::ComponentRegistry::Register<WWWTest>("velko.WWWTest")
        .TemplateOnly()
        .Field("luaUrl", &WWWTest::luaUrl)
        .Field("shaderUrl", &WWWTest::shaderUrl)
        .Field("assetsmapUrl", &WWWTest::assetsmapUrl)
        .Field("isLoadStart", &WWWTest::isLoadStart);
}

void WWWTest::OnCreate() {
    engine::DebugGui::AddDrawer(*this, [this] { OnGUI(); });
}

// A set target rate lets frame counts be read as rough times.
void WWWTest::OnStart() { engine::Application::SetTargetFrameRate(TargetFrameRate); }

void WWWTest::LoadAB() {
    luawww = std::make_unique<engine::Download>(luaUrl);
    shaderwww = std::make_unique<engine::Download>(shaderUrl);
    assetsmapwww = std::make_unique<engine::Download>(assetsmapUrl);
    engine::Debug::LogError("LoadAB : " + std::to_string(engine::Time::GetFrameCount()));
}

void WWWTest::Update() {
    Report(luawww, "luawww : ");
    Report(shaderwww, "shaderwww : ");
    Report(assetsmapwww, "assetsmapwww : ");
}

void WWWTest::LateUpdate() {
    if (!isLoadStart) return;
    // Cleared first, so setting the flag once starts one load; setting it again starts another.
    isLoadStart = false;
    LoadAB();
}

void WWWTest::OnGUI() {
    using engine::DebugGui;
    DebugGui::Space(100);
    if (DebugGui::Button("LoadAB", {DebugGui::Width(150), DebugGui::Height(60)})) LoadAB();
    DebugGui::Space(100);
}

}  // namespace velko
