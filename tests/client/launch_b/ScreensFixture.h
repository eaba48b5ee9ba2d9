/*
 * Gives the launcher screen tests a scene, a player and helpers to look parts up by path. SetUp
 * registers the component types, resets the process-wide state and only then instantiates the
 * scene; TearDown puts that state back for the next test. A derived fixture has to call the base
 * SetUp first, because its own objects are hung below m_uiRoot.
 */
#pragma once
// A player with the first scene's launcher objects built from a template shaped like the real first scene:
// UIRoot/LuanchLayer/UILoading, UIRoot/LuanchLayer/UILogin and UIRoot/BlockRaycastLayer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "client/core/logging/Logger.h"
#include "client/core/utility/Setting.h"
#include "client/launch/LoadingLanguage.h"
#include "client/launch/LoadingSliderHelper.h"
#include "client/launch/UINoticeTip.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UITypes.h"
#include "tests/support/TempDir.h"

namespace launchb {

inline std::filesystem::path Fixture(std::string_view name) {
    return testsupport::SourceDir() / "tests/client/launch_b" / name;
}

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUITypes();
        qirn::LoadingSliderHelper::RegisterType();
        qirn::UINoticeTip::RegisterType();
        velko::Setting::Reset();
        velko::Logger::Reset();
        qirn::UINoticeTip::ResetLastClickIndex();
        LoadingLanguage::Instance().Init();
        // Starts from an empty settings object; a test that needs other values calls UseSettings
        // again.
        UseSettings("{}");
        m_scene = engine::ObjectTemplate::Load(Fixture("FirstScene.json"));
        // A fatal failure ends SetUp here, and googletest then skips the test body.
        ASSERT_EQ(m_scene->GetParseErrorCount(), 0);
        m_scene->InstantiateRoots();
        m_uiRoot = engine::SceneObject::Find("/UIRoot");
        ASSERT_NE(m_uiRoot, nullptr);
    }
    void TearDown() override {
        velko::Logger::Reset();
        velko::Setting::Reset();
        // The current settings are shared by the whole process, so a test's values would otherwise
        // reach the next one.
        engine::Settings::SetCurrent(engine::Settings());
    }

    static void UseSettings(std::string_view json) {
        engine::Settings::SetCurrent(engine::Settings::Parse(json, "test settings"));
    }
    // A part by path below UIRoot (inactive ones too).
    engine::SceneObject* At(std::string_view path) const {
        engine::Transform* t = m_uiRoot->GetTransform()->Find(path);
        return t ? t->GetSceneObject() : nullptr;
    }
    template <class T>
    T* Get(std::string_view path) const {
        // Null stands for a missing part as well as for a part without that component.
        engine::SceneObject* o = At(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Shown(std::string_view path) const {
        engine::SceneObject* o = At(path);
        // Looks at the part's own flag, not at its parents'. A missing part counts as not shown,
        // so a false result alone doesn't prove that the part exists.
        return o && o->IsActiveSelf();
    }
    // Error lines queued for the report server that contain the text.
    static int ErrorLines(std::string_view text) {
        int n = 0;
        // Adds 0 or 1 per line, so a line that contains the text twice still counts once.
        for (const std::string& line : velko::Logger::QueuedLines()) n += line.find(text) != std::string::npos;
        return n;
    }
    engine::SceneObject* Blocker() const { return At("BlockRaycastLayer"); }

    // Members are destroyed in reverse order, so the player goes before the log capture and can
    // still log while it ends.
    engine::LogCapture m_log;
    engine::Player m_player;
    std::shared_ptr<engine::ObjectTemplate> m_scene;
    engine::SceneObject* m_uiRoot = nullptr;
};

}  // namespace launchb
