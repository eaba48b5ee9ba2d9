// The scene scripts as templates place them: every type under its name with its editor fields and references,
// run and cloned as the player runs them.

#include <string>

#include "client/components/scene/AnimationScrollTexture.h"
#include "client/components/scene/AnimationSpriteSheet.h"
#include "client/components/scene/JiaoDuFaShe.h"
#include "client/components/scene/RotateThis.h"
#include "client/components/scene/RotateY.h"
#include "client/components/scene/TriggerVolume.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/client/components/scene/SceneFixture.h"

namespace scenetest {
namespace {

using SceneTemplateTest = SceneTest;

// A reference names the id of an object in the same text and may come before it: WayChild points
// to a child of the launcher, the Gate triggers to Fly, the last object. Sheet has no renderer and
// the stage no camera, so some scripts must run without the thing they work on. The
// StopEffectsTime of 5 s outlasts the half second the test runs, which keeps the fan alive until
// the stage is cloned.
constexpr const char* kStage = R"({"format": 1, "root": {"name": "Stage", "children": [
  {"name": "Launcher", "transform": {"localEulerAngles": [0, 30, 0]},
   "components": [{"type": "JiaoDuFaShe",
                   "fields": {"DirectionWay": 3, "UseSpreadDirection": true, "StopEffectsTime": 5, "WayChild": {"ref": 2}}}],
   "children": [{"name": "Way", "id": 2}]},
  {"name": "Sheet", "components": [
     {"type": "AnimationSpriteSheet", "fields": {"uvX": 2, "uvY": 3, "fps": 4, "delay": 0.5}},
     {"type": "AnimationScrollTextureY", "fields": {"Speed": 1.5, "tmpTime": 0.5}}]},
  {"name": "Props", "components": [
     {"type": "BoatRandomMove", "fields": {"waveSpeed": 2, "moveDis": 0.5, "moveAngle": 4, "moveDisX": 0.1,
                                           "moveDisZ": 0.2, "moveLoopDisX": 3}},
     {"type": "RotateThis", "fields": {"rotationSpeedX": 0, "rotationSpeedY": 10, "rotationSpeedZ": 5, "delay": 1,
                                        "local": false}},
     {"type": "RotateY", "fields": {"rotationSpeedZ": 30, "dir": 1, "isPause": true}},
     {"type": "AnimationSpriteMove", "fields": {"isLocal": false, "fadeIn": true, "fadeOut": true,
                                                "direction": [1, 0, 0], "speed": 3, "distance": 2}},
     {"type": "FaceToCamara"}, {"type": "FixRotateX"}, {"type": "GetForward"}, {"type": "KeyFrameReceiver"},
     {"type": "ResScriptBase"}]},
  {"name": "Gate", "components": [
     {"type": "engine.BoxCollider", "fields": {"isTrigger": true}},
     {"type": "velko.HideTrigger", "fields": {"hideTargetList": [{"ref": 5}]}},
     {"type": "velko.ShowTrigger", "fields": {"showTargetList": [{"ref": 5}]}},
     {"type": "velko.ButterFlyTrigger", "fields": {"butterFly": [{"ref": 5}]}}]},
  {"name": "Fly", "id": 5, "components": [{"type": "velko.ButterFlyController", "fields": {"destroyTime": 3, "speed": 1}}]}
]}})";

TEST_F(SceneTemplateTest, ThePlayerRegistersEveryScriptUnderItsName) {
    // Templates name their scripts by these strings, so a type renamed or left out of the
    // registration could no longer be placed by one. SetUp has already registered the types, which
    // is why nothing is registered here.
    for (const char* name : {"ResScriptBase", "AnimationScrollTextureX", "AnimationScrollTextureY",
                             "AnimationSpriteSheet", "AnimationSpriteMove", "BoatRandomMove", "FaceToCamara",
                             "FixRotateX", "GetForward", "RotateThis", "RotateY", "KeyFrameReceiver", "JiaoDuFaShe",
                             "velko.ButterFlyController", "velko.ButterFlyTrigger", "velko.HideTrigger",
                             "velko.ShowTrigger"}) {
        SCOPED_TRACE(name);
        const engine::ComponentType* type = engine::ComponentRegistry::Find(name);
        ASSERT_NE(type, nullptr);
        // Finding a type is not enough; a template also has to create it.
        EXPECT_TRUE(type->CanCreate());
    }
    const engine::ComponentType* sheet = engine::ComponentRegistry::Find("AnimationSpriteSheet");
    EXPECT_NE(sheet->FindMethod("Pause"), nullptr) << "the pausable base's methods by name";
    // Animation clips carry this name as the function of an event, so it must stay findable as
    // text.
    EXPECT_NE(engine::ComponentRegistry::Find("KeyFrameReceiver")->FindMethod("OnSkillKeyFrame"), nullptr);
    EXPECT_NE(engine::ComponentRegistry::Find("velko.ButterFlyController")->FindMethod("DestroyMySelf"), nullptr);
}

TEST_F(SceneTemplateTest, ATemplatePlacesTheScriptsWithTheirFieldsAndTheyRun) {
    const auto stage = engine::ObjectTemplate::Parse(kStage, "stage.prefab");
    // Parse errors are counted on the template, apart from the log, so both are checked before a
    // field is read.
    EXPECT_EQ(stage->GetParseErrorCount(), 0);
    SceneObject* root = stage->Instantiate();
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);

    auto* fan = root->GetTransform()->Find("Launcher")->GetSceneObject()->GetComponent<JiaoDuFaShe>();
    ASSERT_NE(fan, nullptr);
    EXPECT_EQ(fan->WayChild.Get(), root->GetTransform()->Find("Launcher/Way"));
    // The root exists without a frame in between, so WayChild must have been set before the
    // component was enabled: enabling with an empty one makes no root.
    ASSERT_NE(fan->effectRoot.Get(), nullptr) << "enabled by the template: the fan is made";
    // Three clones also prove that UseSpreadDirection was read: ring mode would make two, the way
    // itself being the first.
    EXPECT_EQ(fan->effectRoot->GetTransform()->GetChildCount(), 3);

    SceneObject* sheetObject = root->GetTransform()->Find("Sheet")->GetSceneObject();
    const auto* sheet = sheetObject->GetComponent<AnimationSpriteSheet>();
    EXPECT_EQ(sheet->uvX, 2);
    EXPECT_EQ(sheet->uvY, 3);
    EXPECT_EQ(sheet->fps, 4);
    EXPECT_FLOAT_EQ(sheet->delay, 0.5f);
    EXPECT_FLOAT_EQ(sheetObject->GetComponent<AnimationScrollTextureY>()->Speed, 1.5f);

    SceneObject* props = root->GetTransform()->Find("Props")->GetSceneObject();
    const auto* spin = props->GetComponent<RotateThis>();
    EXPECT_FLOAT_EQ(spin->rotationSpeedY, 10.0f);
    EXPECT_FALSE(spin->local);
    EXPECT_TRUE(props->GetComponent<RotateY>()->isPause);

    SceneObject* fly = root->GetTransform()->Find("Fly")->GetSceneObject();
    auto* hide = root->GetTransform()->Find("Gate")->GetSceneObject()->GetComponent<velko::HideTrigger>();
    // Stops the test here on a wrong size, since the next line reads element 0.
    ASSERT_EQ(hide->hideTargetList.size(), 1u);
    EXPECT_EQ(hide->hideTargetList[0].Get(), fly);

    // Four frames come to 0.5 s, the sheet's delay, so its script gets past the wait while it has
    // no renderer to work on.
    Frames(4);
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);

    // A clone copies the editor fields and points its references into itself.
    SceneObject* copy = engine::Instantiate(*root);
    const auto* copiedSheet = copy->GetTransform()->Find("Sheet")->GetSceneObject()->GetComponent<AnimationSpriteSheet>();
    EXPECT_EQ(copiedSheet->uvY, 3);
    auto* copiedFan = copy->GetTransform()->Find("Launcher")->GetSceneObject()->GetComponent<JiaoDuFaShe>();
    // Compared with the copy's own Way: a reference left on the source would let the copied
    // launcher act on the original's objects.
    EXPECT_EQ(copiedFan->WayChild.Get(), copy->GetTransform()->Find("Launcher/Way"));
    auto* copiedHide = copy->GetTransform()->Find("Gate")->GetSceneObject()->GetComponent<velko::HideTrigger>();
    // The same rule for a reference held in a list, to an object outside the trigger's own branch.
    EXPECT_EQ(copiedHide->hideTargetList[0].Get(), copy->GetTransform()->Find("Fly")->GetSceneObject());
}

}  // namespace
}  // namespace scenetest
