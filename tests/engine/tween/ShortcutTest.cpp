/*
 * Runs the DO... helpers on real scene objects, components and materials and reads the animated
 * properties back after chosen steps. Each helper makes a tween tied to the object it is given,
 * and that link is what lets DOPause, DOKill and the like find the tweens by object later. Linear
 * eases are set where a value is checked halfway, so that half the time means half the change;
 * checks at the end can leave the default ease. Materials live on the stack here, so their tweens
 * are finished or killed before the test returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/particles/ParticleTypes.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Shortcuts.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

// Compares by distance, so eps bounds the combined error of the three axes and not each one alone.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) { return Vector3::Distance(a, b) <= eps; }

// Adds a transform to animate. The base class is constructed first, so old tweens are cleared and
// the player exists before the initializer below creates the object.
class ShortcutTest : public TweenTest {
protected:
    Transform* t = SceneObject::Create("Mover")->GetTransform();
};

TEST_F(ShortcutTest, TransformMovesScalesAndTurns) {
    t->SetPosition({1, 1, 1});
    DOMove(t, {3, 1, 1}, 1.0f).SetEase(Ease::Linear);
    // This overlaps with DOMove, whose end has y = 1. The result must still follow this tween: y
    // goes from 1 to 5, so 3 is expected at the halfway point, with x = 2 from the other tween.
    DOMoveY(t, 5.0f, 1.0f).SetEase(Ease::Linear);  // another axis at the same time
    DOScale(t, 3.0f, 1.0f).SetEase(Ease::Linear);
    DORotate(t, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    player.Step(0.5);
    EXPECT_TRUE(Near(t->GetPosition(), {2, 3, 1})) << t->GetPosition().ToString();
    EXPECT_TRUE(Near(t->GetLocalScale(), {2, 2, 2}));
    // Rotations are compared by the angle between them, since two quaternions with opposite signs
    // stand for the same rotation.
    EXPECT_LT(Quaternion::Angle(t->GetRotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
    player.Step(0.5);
    EXPECT_TRUE(Near(t->GetPosition(), {3, 5, 1}));
    EXPECT_LT(Quaternion::Angle(t->GetRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);

    Transform* child = SceneObject::Create("Child")->GetTransform();
    // The parent has by now been moved, scaled by 3 and turned by 90 degrees. The checks below
    // read local values, which must not pick up any of that.
    child->SetParent(t, false);
    DOLocalMoveX(child, 2.0f, 1.0f).SetEase(Ease::Linear);
    DOLocalRotateQuaternion(child, Quaternion::Euler(0, 0, 90), 1.0f).SetEase(Ease::Linear);
    DOScaleZ(child, 0.0f, 1.0f).SetEase(Ease::Linear);
    // One step as long as the tweens takes them straight to their ends.
    player.Step(1.0);
    EXPECT_TRUE(Near(child->GetLocalPosition(), {2, 0, 0}));
    EXPECT_LT(Quaternion::Angle(child->GetLocalRotation(), Quaternion::Euler(0, 0, 90)), 0.01f);
    EXPECT_TRUE(Near(child->GetLocalScale(), {1, 1, 0}));
}

TEST_F(ShortcutTest, JumpsHopAndLand) {
    t->SetPosition({0, 0, 0});
    // Two hops of height 2 share the 1 s, so each lasts 0.5 s and covers 2 units. The top of the
    // first comes at 0.25 s with x = 1, and the landing at 0.5 s with x = 2.
    Sequence s = DOJump(t, {4, 0, 0}, 2.0f, 2, 1.0f);
    // The jump is a whole sequence, yet it carries the transform as its target, so controls by
    // object can reach it.
    EXPECT_EQ(s.GetTarget(), t);
    player.Step(0.25);  // the top of the first hop
    EXPECT_TRUE(Near(t->GetPosition(), {1, 2, 0})) << t->GetPosition().ToString();
    player.Step(0.25);  // between the hops
    EXPECT_TRUE(Near(t->GetPosition(), {2, 0, 0})) << t->GetPosition().ToString();
    player.Step(0.5);
    EXPECT_TRUE(Near(t->GetPosition(), {4, 0, 0}));
}

TEST_F(ShortcutTest, PathsMoveAndTurnTheTransform) {
    t->SetPosition({0, 0, 0});
    // The path starts from the current position, so its legs are 2 units along z and then 2 along
    // x. With 4 units in 4 s the speed is 1: after 1 s the transform is at z = 1, after 3 s one
    // unit into the second leg.
    DOPath(t, {{0, 0, 2}, {2, 0, 2}}, 4.0f).SetEase(Ease::Linear).SetLookAt(0.01f);
    player.Step(1.0);
    EXPECT_TRUE(Near(t->GetPosition(), {0, 0, 1}));
    EXPECT_TRUE(Near(t->GetForward(), {0, 0, 1}, 1e-3f)) << "looks along the path";
    player.Step(2.0);
    EXPECT_TRUE(Near(t->GetPosition(), {1, 0, 2}));
    EXPECT_TRUE(Near(t->GetForward(), {1, 0, 0}, 1e-3f));

    Transform* other = SceneObject::Create("Other")->GetTransform();
    other->SetPosition({5, 0, 0});
    DOLookAt(other, {15, 0, 0}, 1.0f);
    player.Step(1.0);
    EXPECT_TRUE(Near(other->GetForward(), {1, 0, 0}, 1e-3f));
}

TEST_F(ShortcutTest, PunchesAndShakesComeBack) {
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalScale({1, 1, 1});
    DOPunchPosition(t, {0, 1, 0}, 0.5f);
    DOShakeScale(t, 0.5f, 0.2f);
    player.Step(0.125);
    // Guards against a punch that does nothing, which would pass the checks below as well.
    EXPECT_FALSE(Near(t->GetLocalPosition(), {1, 2, 3}));
    // These frames bring the time to the full 0.5 s, where both effects must have returned to the
    // values they began with.
    Frames(3, 0.125);
    EXPECT_TRUE(Near(t->GetLocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(t->GetLocalScale(), {1, 1, 1}));
}

TEST_F(ShortcutTest, BlendableTweensAddUp) {
    t->SetPosition({0, 0, 0});
    // Each blendable tween adds its own change since the last frame instead of writing an absolute
    // value, so tweens on the same property sum up. At 0.5 s the first has added 1 of 2 in x and
    // the second, at a quarter of its time, 1 of 4 in y.
    DOBlendableMoveBy(t, {2, 0, 0}, 1.0f).SetEase(Ease::Linear);
    DOBlendableMoveBy(t, {0, 4, 0}, 2.0f).SetEase(Ease::Linear);
    DOBlendableScaleBy(t, {1, 1, 1}, 1.0f).SetEase(Ease::Linear);
    DOBlendableRotateBy(t, {0, 30, 0}, 1.0f).SetEase(Ease::Linear);
    DOBlendableRotateBy(t, {0, 60, 0}, 1.0f).SetEase(Ease::Linear);
    player.Step(0.5);
    EXPECT_TRUE(Near(t->GetPosition(), {1, 1, 0}));
    player.Step(0.5);
    EXPECT_TRUE(Near(t->GetPosition(), {2, 2, 0}));
    EXPECT_TRUE(Near(t->GetLocalScale(), {2, 2, 2}));
    // The turns of 30 and 60 degrees add to 90. With absolute writes, one of them would have
    // replaced the other.
    EXPECT_LT(Quaternion::Angle(t->GetRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    Frames(2, 0.5);
    // The first move ended a second ago, and its 2 units in x stay while the longer one finishes.
    EXPECT_TRUE(Near(t->GetPosition(), {2, 4, 0}));
}

TEST_F(ShortcutTest, CameraLightMaterialAndAudioProperties) {
    SceneObject* go = SceneObject::Create("Stage");
    auto* cam = go->AddComponent<Camera>();
    auto* light = go->AddComponent<Light>();
    auto* audio = go->AddComponent<AudioSource>();
    Material mat("Custom/Test");
    mat.SetColor("_Color", Color(1, 1, 1, 1));
    mat.SetColor("_TintColor", Color(0, 0, 0, 0));
    // The tween is made inside a function so that it starts in its own pass of the loop. Made
    // while the table is built, all of them would run together in the first step. The read
    // function picks one component that the tween has to change.
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<float()> read;
        float atEnd;
    } cases[] = {
        {"field of view", [&] { DOFieldOfView(cam, 30.0f, 1.0f); }, [&] { return cam->fieldOfView; }, 30.0f},
        {"ortho size", [&] { DOOrthoSize(cam, 1.0f, 1.0f); }, [&] { return cam->orthographicSize; }, 1.0f},
        {"far plane", [&] { DOFarClipPlane(cam, 50.0f, 1.0f); }, [&] { return cam->farClipPlane; }, 50.0f},
        {"aspect", [&] { DOAspect(cam, 2.0f, 1.0f); }, [&] { return cam->GetAspect(); }, 2.0f},
        {"camera rect", [&] { DORect(cam, Rect(0, 0, 0.5f, 1), 1.0f); }, [&] { return cam->rect.width; }, 0.5f},
        {"background", [&] { DOColor(cam, Color(0, 1, 0, 1), 1.0f); }, [&] { return cam->backgroundColor.g; }, 1.0f},
        {"intensity", [&] { DOIntensity(light, 3.0f, 1.0f); }, [&] { return light->intensity; }, 3.0f},
        {"shadows", [&] { DOShadowStrength(light, 0.0f, 1.0f); }, [&] { return light->shadowStrength; }, 0.0f},
        {"light colour", [&] { DOColor(light, Color(1, 0, 0, 1), 1.0f); }, [&] { return light->color.g; }, 0.0f},
        {"fade", [&] { DOFade(&mat, 0.25f, 1.0f); }, [&] { return mat.GetColor("_Color").a; }, 0.25f},
        {"named colour", [&] { DOColor(&mat, Color(0, 0, 1, 1), "_TintColor", 1.0f); },
         [&] { return mat.GetColor("_TintColor").b; }, 1.0f},
        {"float", [&] { DOFloat(&mat, 7.0f, "_Cutoff", 1.0f); }, [&] { return mat.GetFloat("_Cutoff"); }, 7.0f},
        {"offset", [&] { DOOffset(&mat, Vector2(0.5f, 0), 1.0f); }, [&] { return mat.GetMainTextureOffset().x; }, 0.5f},
        {"tiling", [&] { DOTiling(&mat, Vector2(2, 3), "_Noise", 1.0f); },
         [&] { return mat.GetTextureScale("_Noise").y; }, 3.0f},
        {"vector", [&] { DOVector(&mat, Vector4(1, 2, 3, 4), "_Wind", 1.0f); },
         [&] { return mat.GetVector("_Wind").w; }, 4.0f},
        {"pitch", [&] { DOPitch(audio, 2.0f, 1.0f); }, [&] { return audio->pitch; }, 2.0f},
    };
    for (const Case& c : cases) {
        c.start();
        // The step equals the duration used in each row, so the tween completes and the exact end
        // value can be expected.
        player.Step(1.0);
        EXPECT_FLOAT_EQ(c.read(), c.atEnd) << c.name;
    }
    // Every tween has ended by itself, so nothing refers to the local material when it is
    // destroyed.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(ShortcutTest, TrailWidthsMoveTogetherAndItsTimeNeverGoesBelowZero) {
    RegisterParticleTypes();
    auto* trail = SceneObject::Create("Blade")->AddComponent<TrailRenderer>();
    trail->SetStartWidth(1.0f);
    trail->SetEndWidth(0.5f);
    trail->SetTime(0.4f);
    // One tween drives both widths. Halfway the start width is 1 - 0.8 / 2 = 0.6 and the end width
    // 0.5 / 2 = 0.25.
    DOResize(trail, 0.2f, 0.0f, 1.0f).SetEase(Ease::Linear);
    player.Step(0.5);
    EXPECT_NEAR(trail->GetStartWidth(), 0.6f, 1e-5f);
    EXPECT_NEAR(trail->GetEndWidth(), 0.25f, 1e-5f);
    player.Step(0.5);
    EXPECT_FLOAT_EQ(trail->GetStartWidth(), 0.2f);
    EXPECT_FLOAT_EQ(trail->GetEndWidth(), 0.0f);

    // OutBack passes its end on the way (about 10 % at 0.6): the trail holds at 0 and the tween lives on.
    Tweener time = DOTime(trail, 0.0f, 1.0f).SetEase(Ease::OutBack);
    player.Step(0.6);
    // The raw value would be 0.4 * (1 - 1.099), about -0.04. It is held at 0, and the overshoot
    // must not end the tween as an error.
    EXPECT_FLOAT_EQ(trail->GetTime(), 0.0f);
    EXPECT_TRUE(time.IsActive());
    player.Step(0.4);
    EXPECT_FLOAT_EQ(trail->GetTime(), 0.0f);
    EXPECT_FALSE(time.IsActive());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(DOResize(trail, nan, 0.0f, 1.0f), std::invalid_argument);
    // A negative end value is refused when the tween is made, unlike a negative value that an ease
    // passes through on its way.
    EXPECT_THROW(DOTime(trail, -1.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(DOTime(static_cast<TrailRenderer*>(nullptr), 1.0f, 1.0f), std::invalid_argument);
}

TEST_F(ShortcutTest, ControlsReachTheTweensOfOneObject) {
    Transform* other = SceneObject::Create("Other")->GetTransform();
    DOMoveX(t, 10.0f, 1.0f);
    DOScale(t, 2.0f, 1.0f);
    DOMoveX(other, 10.0f, 1.0f);
    player.Step(0.25);
    // The result is the number of tweens affected. The two on t are paused, and the one on the
    // other transform keeps playing.
    EXPECT_EQ(DOPause(t), 2);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 1);
    EXPECT_EQ(DOPlay(t), 2);
    // The true flag completes the tweens before killing them, so the end values are in place
    // afterwards.
    EXPECT_EQ(DOKill(t, true), 2);
    EXPECT_FLOAT_EQ(t->GetPosition().x, 10.0f) << "completed before the kill";
    EXPECT_TRUE(Near(t->GetLocalScale(), {2, 2, 2}));
    EXPECT_LT(other->GetPosition().x, 10.0f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
    EXPECT_EQ(DOComplete(other), 1);
    EXPECT_FLOAT_EQ(other->GetPosition().x, 10.0f);

    Material mat("Custom/Test");
    DOFade(&mat, 0.0f, 1.0f);
    EXPECT_EQ(DORewind(&mat), 1);
    // The kill also drops the tween before the local material goes out of scope.
    EXPECT_EQ(DOKill(&mat), 1);
}

TEST_F(ShortcutTest, TimeScaleOfATween) {
    Tweener move = DOMoveZ(t, 8.0f, 4.0f).SetEase(Ease::Linear);
    // The target of this tween is the speed of another one, which it raises from 1 to 3.
    DOTimeScale(move, 3.0f, 1.0f).SetEase(Ease::Linear);
    player.Step(1.0);
    EXPECT_FLOAT_EQ(move.GetTimeScale(), 3.0f);
    // The move was made first and is advanced before the scale changes in the same frame, so it
    // covers 8 / 4 = 2 units.
    EXPECT_FLOAT_EQ(t->GetPosition().z, 2.0f) << "the first second ran at scale 1";
    player.Step(0.5);
    // 0.5 s at scale 3 counts as 1.5 s, which adds 3 units to the 2 already covered.
    EXPECT_FLOAT_EQ(t->GetPosition().z, 5.0f) << "half a second at scale 3";
}

TEST_F(ShortcutTest, NullObjectsAreClearErrors) {
    EXPECT_THROW(DOMove(static_cast<Transform*>(nullptr), {}, 1.0f), std::invalid_argument);
    EXPECT_THROW(DOFade(static_cast<Material*>(nullptr), 0.0f, 1.0f), std::invalid_argument);
    // The cast gives the null a type. DOKill is used with transforms and with materials, so the
    // kind of object has to be stated.
    EXPECT_THROW(DOKill(static_cast<Component*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(DOMove(t, {}, -1.0f), std::invalid_argument);
}

}  // namespace
