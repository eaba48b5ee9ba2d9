/*
 * Loads scene templates from JSON files and checks the scene that results: its name, its roots and
 * its cameras. A scene comes in either directly through LoadFirstScene or by name through
 * LoadScene, which needs a loader installed on the player first and is followed by a Step before
 * the result is checked. The last test builds the sample package's scene and expects neither
 * errors nor warnings.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/ObjectTemplateLoader.h"
#include "tests/engine/templates/TemplateFixture.h"
#include "tests/support/TempDir.h"

namespace templatetests {
namespace {

using engine::LogCapture;
using engine::LogType;
using engine::ObjectTemplateLoader;
using engine::SceneObject;

// Has two roots and two cameras, but only the first camera's object is tagged, so the test can
// tell which one GetMain picks.
constexpr const char* kScene = R"({"format": 1, "roots": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "engine.Camera", "fields": {"depth": -1}}]},
    {"name": "UIRoot", "children": [{"name": "UICamera", "components": [{"type": "engine.Camera", "fields": {"depth": 1}}]}]}]})";

TEST_F(TemplateTest, FirstSceneLoadsAsTheActiveScene) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "FirstScene.json", kScene);
    // The scene is named after the file, without folder or extension.
    EXPECT_EQ(ObjectTemplateLoader::LoadFirstScene(m_player, dir / "FirstScene.json"), "FirstScene");
    EXPECT_EQ(m_player.GetActiveScene().GetName(), "FirstScene");
    const auto roots = m_player.GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetName(), "Main Camera");
    SceneObject* ui = SceneObject::Find("UIRoot/UICamera");
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(engine::Camera::GetMain(), nullptr);
    EXPECT_EQ(engine::Camera::GetMain()->GetSceneObject(), SceneObject::Find("Main Camera"));
}

TEST_F(TemplateTest, BadFirstSceneLoadsNothing) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "FirstScene.json", R"({"format": 1, "root": {"name": )");
    // Lives in the scene that is active before the attempts. Finding it afterwards shows that a
    // failed load throws without taking the old scene down.
    SceneObject::Create("Before");
    EXPECT_THROW(ObjectTemplateLoader::LoadFirstScene(m_player, dir / "FirstScene.json"), engine::TemplateError);
    EXPECT_THROW(ObjectTemplateLoader::LoadFirstScene(m_player, dir / "Missing.json"), engine::TemplateError);
    EXPECT_NE(SceneObject::Find("Before"), nullptr);
}

TEST_F(TemplateTest, SceneLoadsByNameComeFromTheFolder) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "FirstScene.json", kScene);
    testsupport::WriteFile(dir / "Battle.json", R"({"format": 1, "root": {"name": "Arena"}})");
    // Turns a scene name into a file of the folder: "Battle" is answered by Battle.json.
    m_player.SetSceneLoader(ObjectTemplateLoader::MakeSceneLoader(ObjectTemplateLoader::FolderFinder(dir.Path())));
    ObjectTemplateLoader::LoadFirstScene(m_player, dir / "FirstScene.json");

    m_player.LoadScene("Battle");
    m_player.Step(0.02);
    EXPECT_EQ(m_player.GetActiveScene().GetName(), "Battle");
    EXPECT_NE(SceneObject::Find("Arena"), nullptr);
    EXPECT_EQ(SceneObject::Find("Main Camera"), nullptr);

    LogCapture log;
    // The last two are paths rather than names, and must get the same error as an unknown name.
    for (const char* name : {"Nowhere", "../Battle", "/etc/passwd"}) {
        m_player.LoadScene(name);
        m_player.Step(0.02);
    }
    EXPECT_EQ(log.Count(LogType::Error, "cannot be loaded: no template of that name"), 3u);
    // A failed load by name still ends the old scene, unlike a failed LoadFirstScene, which keeps
    // the objects that were there.
    EXPECT_EQ(SceneObject::Find("Arena"), nullptr);
}

TEST_F(TemplateTest, SamplePackageSceneIsClean) {
    // Opened before Load so that it covers parsing as well as building.
    LogCapture log;
    auto t = engine::ObjectTemplate::Load(testsupport::SourceDir() / "samples/package/FirstScene.json");
    EXPECT_EQ(t->GetParseErrorCount(), 0);
    t->InstantiateRoots();
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
    // What the screen effects look for.
    engine::Camera* main = engine::Camera::GetMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetSceneObject()->GetName(), "Main Camera");
    EXPECT_LE(main->depth, 0.0f);
    // Bit 30 of the mask must be off for the main camera.
    EXPECT_EQ(main->cullingMask & (1 << 30), 0);
    SceneObject* ui = SceneObject::Find("UIRoot/UICamera");
    ASSERT_NE(ui, nullptr);
    // The two depths must lie on either side of zero: at most 0 for the main camera, above 0 for
    // this one.
    EXPECT_GT(ui->GetComponent<engine::Camera>()->depth, 0.0f);
    EXPECT_EQ(ui->GetComponent<engine::Camera>()->clearFlags, engine::CameraClearFlags::Depth);
}

}  // namespace
}  // namespace templatetests
