/*
 * Runs a Lua script from the fixture folder against a live notice dialog in the launcher scene.
 * The dialog is bound in C++ first, then the script runs in a prepared Lua environment, and the
 * singleton and its click index are cleaned up last.
 */
#include <string>

#include "app/luaface/LuaFace.h"
#include "client/launch/ScreensBindings.h"
#include "client/launch/UINoticeTip.h"
#include "engine/ui/Bindings.h"
#include "tests/client/launch_b/ScreensFixture.h"
#include "tests/support/LuaScriptTest.h"

namespace {

class ScreensLuaTest : public launchb::ScreensTest {};

TEST_F(ScreensLuaTest, NoticeTipAndSliderHelper) {
    auto dialogTemplate = engine::ObjectTemplate::Load(launchb::Fixture("NoticeTip.json"));
    engine::Ref<qirn::UINoticeTip> tip(qirn::UINoticeTip::Instance());
    tip.Get()->SetUIGameObject(dialogTemplate->Instantiate(m_uiRoot->GetTransform()));
    const std::string failures = testsupport::RunLuaScript(
        "notice_tip_lua",
        [](engine::LuaEnv& env) {
            // The environment and the extra loader are set up in this callback, which is handed to
            // the runner together with the script folder.
            luaface::PreparePlayerVm(env);
            env.AddLoader(testsupport::FolderLoader(testsupport::LuaTestDir()));  // the assert module
        },
        launchb::Fixture("lua"));
    // A non-fatal check, so the cleanup below still happens when the script fails.
    EXPECT_EQ(failures, "");
    if (qirn::UINoticeTip* t = tip.Get()) t->DestroySelf();
    m_player.Step(0.02);
    qirn::UINoticeTip::ResetLastClickIndex();
}

}  // namespace
