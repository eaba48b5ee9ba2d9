// The bundle load test scene against bundle-tool-free fixtures: the version step, the timed start-up lines, the
// four buttons pressed through injected input, and its behaviour with bundles or files missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/devtools/ABLoadTest.h"
#include "client/devtools/DevToolTypes.h"
#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/client/assetbundles/BundleFixtures.h"
#include "tests/client/devtools/GuiClick.h"

namespace {

using abtest::ReportCount;
using velko::ABLoadTest;

// Name and children are pasted into the JSON as they are, with no escaping, so children must
// already be JSON objects separated by commas. Template("M1001") gives a root named M1001 with an
// empty children array.
std::string Template(const std::string& name, const std::string& children = "") {
    return R"({"format": 1, "root": {"name": ")" + name + R"(", "children": [)" + children + "]}}";
}

class BundleLoadScene : public abtest::BundleTest {
protected:
    // The base fixture is set up first, and the types are registered before a test adds its
    // component. The screen size and the input state are set again for each test, so neither an
    // earlier test's resolution nor its injected input carries over.
    void SetUp() override {
        BundleTest::SetUp();
        qirn::RegisterDevToolTypes();
        engine::Screen::SetResolution(1920, 1080);
        engine::Input::Reset();
    }
    void TearDown() override {
        engine::Input::Reset();
        BundleTest::TearDown();
    }

    // Both files go into the packaged folder, the source side of the version step; the persistent
    // copy is left to the test. The default version is the one the version cases compare against.
    void WriteVersionFiles(const std::string& version = "1.2.0") {
        testsupport::WriteFile(Packaged("app_version.bytes"), version);
        testsupport::WriteFile(Packaged("package_name.bytes"), "com.qirn.test");
    }

    // The five character bundles, each holding its template (named after its id), plus the asset map.
    static std::vector<abtest::BundleSpec> ModelBundles() {
        std::vector<abtest::BundleSpec> specs;
        // For id 1001 this yields the bundle models/1001.assetbundle with the asset
        // Models/1001/1001_1.prefab, whose root is named M1001. Placed() relies on that
        // five-character name to tell the characters apart.
        for (int id : ABLoadTest::ModelIds) {
            const std::string s = std::to_string(id);
            specs.push_back({"models/" + s + ".assetbundle",
                             {{"Models/" + s + "/" + s + "_1.prefab", Template("M" + s), engine::AssetType::ObjectTemplate}},
                             {}});
        }
        return specs;
    }

    // Starts the scene and runs frames until its start-up routine logged its last line.
    ABLoadTest* StartScene() {
        ABLoadTest* scene = engine::SceneObject::Create("ABLoadTest")->AddComponent<ABLoadTest>();
        // The log is checked before each frame, so stepping ends as soon as the line is there and
        // gives up after 50 frames. The check after the loop is what turns running out of frames
        // into a failure; being non-fatal, it still hands the scene back.
        for (int i = 0; i < 50 && !m_log.Contains("AssetBundleManager Initialize use"); ++i) Step();
        EXPECT_TRUE(m_log.Contains("AssetBundleManager Initialize use"));
        return scene;
    }

    void Press(const char* button, int frames = 20) {
        // A fatal assertion here leaves only this helper, not the calling test. If the button
        // isn't found, the frames are not run and the caller goes on to its own checks.
        ASSERT_TRUE(devtoolstest::Click(button));
        Step(frames);
    }

    // The placed characters: template name -> local x.
    static std::map<std::string, float> Placed() {
        std::map<std::string, float> out;
        engine::SceneObject* root = engine::SceneObject::Find("WujiangRoot");
        // The root is missing until something has been placed, so an empty map means that no
        // character was placed.
        if (!root) return out;
        for (int i = 0; i < root->GetTransform()->GetChildCount(); ++i) {
            engine::Transform* child = root->GetTransform()->GetChild(i);
            // Every child is also checked for the shared height and depth, so each test that calls
            // Placed() covers these two coordinates without naming them.
            EXPECT_EQ(child->GetLocalPosition().y, 0.0f);
            EXPECT_EQ(child->GetLocalPosition().z, -1.0f);
            // Only the first five characters of the name are kept, enough for "M1001", so anything
            // after them in an instance's name doesn't matter. Two children with the same first
            // five characters would fall into one entry, and the map would come out smaller.
            out[child->GetSceneObject()->GetName().substr(0, 5)] = child->GetLocalPosition().x;
        }
        return out;
    }

    // As a member it exists before SetUp runs, so the scene's start-up falls within its lifetime.
    // StartScene() waits on its contents and the tests count lines in it.
    engine::LogCapture m_log;
};

struct VersionCase {
    const char* name;
    // An empty optional means that no persistent version file is written before the start, which
    // is not the same as a file with empty text.
    std::optional<std::string> persistent;
    // Whether the start is expected to remove the other persistent files, for which
    // kept.assetbundle stands in.
    bool wiped;
};

class BundleLoadVersion : public BundleLoadScene, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(BundleLoadVersion, RewritesThePersistentVersionEveryRun) {
    const VersionCase& c = GetParam();
    WriteVersionFiles("1.2.0");
    // The package has no content bundles, yet a manifest is still expected from it, as the last
    // check of this test shows.
    WritePackage({});
    testsupport::WriteFile(Persistent("kept.assetbundle"), "bundle");
    if (c.persistent) testsupport::WriteFile(Persistent("app_version.bytes"), *c.persistent);
    StartScene();

    EXPECT_EQ(testsupport::ReadFile(Persistent("app_version.bytes")), "1.2.0");
    // Only a persistent version below the packaged one costs the kept file: 1.1.9 against 1.2.0
    // wipes it, while 1.2.0, 1.3.0 and a missing file leave it. The version file itself ends at
    // 1.2.0 in all four cases, even when that replaces a newer one.
    EXPECT_EQ(std::filesystem::exists(Persistent("kept.assetbundle")), !c.wiped);
    EXPECT_TRUE(m_log.Contains("streamingAppVersion = 1.2.0, persistentAppVersion = " + c.persistent.value_or("")));
    EXPECT_TRUE(m_log.Contains("packageName = com.qirn.test"));
    for (const char* line : {"InitAppVersion use ", "InitPackageName use ", "AssetBundleManager Initialize use "})
        EXPECT_EQ(m_log.Count(engine::LogType::Log, line), 1u) << line;
    EXPECT_NE(Mgr().curManifest()->assetbundleManifest(), nullptr) << "the manifest was loaded";
}

INSTANTIATE_TEST_SUITE_P(Cases, BundleLoadVersion,
                         ::testing::Values(VersionCase{"missing", std::nullopt, false},
                                           VersionCase{"equal", "1.2.0", false},
                                           VersionCase{"newer", "1.3.0", false},
                                           VersionCase{"older", "1.1.9", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BundleLoadScene, LaysOutItsFourButtons) {
    WriteVersionFiles();
    WritePackage({});
    StartScene();
    std::vector<std::pair<std::string, engine::Rect>> buttons;
    // The pass may hold records of other kinds, so only buttons are collected. Their order is
    // compared too, as the buttons were drawn, along with text and rectangle.
    for (const engine::GuiRecord& r : engine::DebugGui::LastPass())
        if (r.kind == engine::GuiRecord::Kind::Button) buttons.emplace_back(r.text, r.rect);
    // Each rectangle is x, y, width, height. The last two buttons touch, since 420 + 60 = 480,
    // whereas the ones above are 160 apart from top to top.
    const std::vector<std::pair<std::string, engine::Rect>> expected = {
        {"Create1001", {0, 100, 150, 60}},
        {"UITest", {0, 260, 150, 60}},
        {"LoadShader", {0, 420, 150, 60}},
        {"ModelTest", {0, 480, 150, 60}},
    };
    EXPECT_EQ(buttons, expected);
}

TEST_F(BundleLoadScene, ModelTestPlacesTheFiveCharactersInIdOrder) {
    WriteVersionFiles();
    WritePackage(ModelBundles());
    ABLoadTest* scene = StartScene();
    Press("ModelTest");
    // The positions run down from 2 to -2 as the ids go up, so 1001 stands at 2 and 1048 at -2.
    // This test doesn't run InitAssetMap() itself, unlike the Create1001 test that expects
    // placements.
    EXPECT_EQ(Placed(), (std::map<std::string, float>{{"M1001", 2}, {"M1003", 1}, {"M1004", 0}, {"M1042", -1}, {"M1048", -2}}));
    EXPECT_TRUE(scene->Positions().empty());
    EXPECT_EQ(m_log.Count(engine::LogType::Log, " Load wujiangPrefab use "), 5u);
    EXPECT_TRUE(m_log.Contains("1042 Load wujiangPrefab use "));
}

TEST_F(BundleLoadScene, Create1001BeforeTheAssetMapPlacesNothing) {
    WriteVersionFiles();
    WritePackage(ModelBundles());
    ABLoadTest* scene = StartScene();
    Press("Create1001");
    EXPECT_EQ(engine::SceneObject::Find("WujiangRoot"), nullptr);
    EXPECT_TRUE(scene->m_loadList.empty());
    // All five positions are still free, so a press that finds nothing to load must not use any of
    // them up.
    EXPECT_EQ(scene->Positions().size(), 5u);
}

TEST_F(BundleLoadScene, Create1001WithTheAssetMapTakesEveryPosition) {
    WriteVersionFiles();
    WritePackage(ModelBundles());
    ABLoadTest* scene = StartScene();
    // This run is the one difference from the previous test: with the asset map in place, the same
    // button press now leads to placements.
    Run(Mgr().InitAssetMap());
    Press("Create1001");
    std::map<float, int> xs;
    // Counting by x leaves open which character got which place, and only demands that each of the
    // five places is taken once. Two characters on one spot would show up as a count of 2 and a
    // missing x.
    for (const auto& [name, x] : Placed()) ++xs[x];
    EXPECT_EQ(xs, (std::map<float, int>{{-2, 1}, {-1, 1}, {0, 1}, {1, 1}, {2, 1}}));
    EXPECT_TRUE(scene->m_loadList.empty());
    EXPECT_EQ(Mgr().AssetLoaderCount(), 0u) << "every loader was disposed";
}

TEST_F(BundleLoadScene, APlacementWithoutAPositionLeftIsAnErrorLine) {
    WriteVersionFiles();
    WritePackage(ModelBundles());
    ABLoadTest* scene = StartScene();
    // One place is left for five characters, so one is put at x = 7 and the other 5 - 1 = 4 each
    // give an error line. The size is asserted before begin() is read, because an empty map has no
    // first entry.
    scene->posQueue = {7};
    Press("ModelTest");
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed.begin()->second, 7.0f);
    EXPECT_EQ(ReportCount("every position is taken"), 4);
}

TEST_F(BundleLoadScene, MissingBundlesGiveErrorLinesNotACrash) {
    WriteVersionFiles();
    WritePackage({});
    StartScene();
    // The three buttons are pressed in the same scene, so each failed load must leave it able to
    // handle the next press. ModelTest reports once per character, the other two once each.
    Press("ModelTest");
    Press("LoadShader");
    Press("UITest");
    EXPECT_EQ(engine::SceneObject::Find("WujiangRoot"), nullptr);
    EXPECT_EQ(ReportCount("ABLoadTest: no assetbundle models/"), 5);
    EXPECT_EQ(ReportCount("ABLoadTest: no assetbundle shaders.assetbundle"), 1);
    EXPECT_EQ(ReportCount("ABLoadTest: no assetbundle ui/image/packaged/common/ty55_png.assetbundle"), 1);
}

TEST_F(BundleLoadScene, AMissingPackagedVersionLeavesThePersistentOneAlone) {
    testsupport::WriteFile(Packaged("package_name.bytes"), "com.qirn.test");
    WritePackage({});
    // The persistent version differs from the default packaged one, so a rewrite or a wipe would
    // be seen. With nothing packaged to compare against, both persistent files must stay as they
    // were.
    testsupport::WriteFile(Persistent("app_version.bytes"), "1.0.0");
    testsupport::WriteFile(Persistent("kept.assetbundle"), "bundle");
    StartScene();
    EXPECT_EQ(testsupport::ReadFile(Persistent("app_version.bytes")), "1.0.0");
    EXPECT_TRUE(std::filesystem::exists(Persistent("kept.assetbundle")));
    EXPECT_EQ(ReportCount("ABLoadTest: no packaged app_version.bytes"), 1);
    EXPECT_TRUE(m_log.Contains("packageName = com.qirn.test")) << "the other steps still run";
}

TEST_F(BundleLoadScene, ShaderBundleGoesIntoTheManagersCaches) {
    WriteVersionFiles();
    WritePackage({{"shaders.assetbundle", {{"Shaders/stand.txt", "shader"}}, {}}});
    StartScene();
    Run(Mgr().InitAssetMap());  // the mapped assets are what the manager caches
    Press("LoadShader");
    // The two checks use different keys: the bundle is looked up by its bundle path, the asset by
    // its own path within the package.
    EXPECT_NE(Mgr().GetAssetBundleCache("shaders.assetbundle"), nullptr);
    EXPECT_TRUE(Mgr().IsAssetLoaded("Shaders/stand.txt"));
}

TEST_F(BundleLoadScene, UITestLoadsTheTemplateAfterTheSpriteBundleWasReleasedAndLoadedAgain) {
    WriteVersionFiles();
    WritePackage({{"ui/image/packaged/common/ty55_png.assetbundle", {{"UI/Image/Packaged/Common/ty55.png", "png"}}, {}},
                  {"ui/prefabs/uitest.assetbundle",
                   {{"UI/Prefabs/UITest/uitestab.prefab", Template("uitestab", R"({"name": "backBtn"})"),
                     engine::AssetType::ObjectTemplate}},
                   {}}});
    // The layer has to sit under UIRoot before the button is pressed, because the loaded panel is
    // expected as its child. The misspelt layer name is the one the scene is tested with, so it
    // must stay as it is.
    engine::SceneObject* root = engine::SceneObject::Create("UIRoot");
    engine::SceneObject* layer = engine::SceneObject::Create("LuanchLayer");
    layer->GetTransform()->SetParent(root->GetTransform(), false);
    StartScene();
    Press("UITest");
    // Exactly one panel is allowed, and this is fatal because the next line reads child 0. The
    // later checks want the panel at its layer's origin with a scale of one, and with its backBtn
    // child intact.
    ASSERT_EQ(layer->GetTransform()->GetChildCount(), 1);
    engine::Transform* panel = layer->GetTransform()->GetChild(0);
    EXPECT_NE(panel->Find("backBtn"), nullptr);
    EXPECT_EQ(panel->GetLocalPosition(), engine::Vector3());
    EXPECT_EQ(panel->GetLocalScale(), engine::Vector3(1, 1, 1));
}

}  // namespace
