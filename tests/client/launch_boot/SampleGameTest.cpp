// The packed sample game through the headless player: boot, first-run copy, file:// downloads, the scripts' few
// seconds and their quit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/player/PlayerApp.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/Setting.h"
#include "client/launch/StartupParam.h"
#include "engine/base/Debug.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the packed sample game in this process through the player's own entry point, with a
// temporary persistent folder, and judges it by exit code, log and copied files. The log capture
// is created before the run so that it sees the boot's first lines.
TEST(SampleGame, RunsToItsOwnQuitWithoutErrors) {
    testsupport::TempDir persistent;
    engine::LogCapture log;
    std::ostringstream out, err;
    const std::vector<std::string> args = {"--package", GC_SAMPLE_PACKAGE, "--persistent", persistent.Str(),
                                           "--frames", "900"};
    EXPECT_EQ(playerapp::Main(args, out, err), playerapp::kExitOk) << err.str();
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    // Each text must occur exactly once, so a step that runs twice fails just like one that does
    // not run.
    for (const char* line : {"Common.Main loaded", "HotfixMain.Start", "GameMain.StartUpdater", "rapidjson: ",
                             "pb: descriptor set loaded", "sample: tick 1",
                             "sample: placed Banner(Clone)", "sample: Banner(Clone) clicked at 10,20",
                             "sample: the banner tween finished",
                             "sample: effects Effects.screen_effects", "sample: effects Effects.camera_effects",
                             "sample: quitting after",
                             "GameMain.OnApplicationQuit"})
        EXPECT_EQ(log.Count(engine::LogType::Log, line), 1u) << line;
    // It quit by itself, well before the frame cap.
    EXPECT_EQ(log.Count(engine::LogType::Log, "player: stopped after 900 frames"), 0u);
    // The marker is written only after a clean first-run copy, so it stands for the whole copy.
    EXPECT_EQ(testsupport::ReadFile(persistent / "AssetBundles/app_version.bytes"), "1.0.0");
    // The run left its path, logger, settings and startup parameters in process-wide state, and
    // the persistent folder is deleted with this test.
    AssetBundles::AssetBundleUtility::ResetPersistentPath();
    velko::Logger::Reset();
    velko::Setting::Reset();
    qirn::StartupParam::Reset();
}

}  // namespace
