// Particle systems over player frames: emission by rate and bursts, lifetime, cycles, stop, clear, pause,
// simulation speed, children, repeatable directions and bad settings.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Random.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::ParticleSystem;
using engine::SceneObject;

constexpr double kDt = 0.125;  // exact in binary, so ages reach lifetimes exactly

// Each test has its own player, whose steps drive the particle systems. Types are registered once
// for the whole suite, not per test.
class ParticleSystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::RegisterParticleTypes(); }

    // Rate 8/s, lifetime 1 s, no bursts unless a case adds them.
    ParticleSystem* NewSystem(const char* name = "Fx") {
        // The object is active, so the system plays without a call to Play. Values assigned after
        // this line still count from the first frame, because nothing is simulated until the
        // player steps.
        auto* p = SceneObject::Create(name)->AddComponent<ParticleSystem>();
        p->rateOverTime = 8.0f;
        p->startLifetime = 1.0f;
        return p;
    }
    // One frame is 0.125 s, so at 8 per second each frame emits one particle. One emitted in frame
    // k has age 0 in that frame and is gone in frame k + 8 when it lives 1 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_player.Step(kDt);
    }

    engine::Player m_player;
};

TEST_F(ParticleSystemTest, CountsFollowRateBurstsAndLifetime) {
    struct Case {
        const char* what;
        float rate;
        std::vector<engine::ParticleBurst> bursts;
        float duration;
        bool loop;
        int frames;
        int expected;
    };
    // The counts follow from frames of 0.125 s. The burst at 0 appears in frame 1 and reaches age
    // 1 in frame 9. The repeating burst fires at 0.25 s and 0.75 s within 0.875 s, giving 2 x 5.
    // Without looping, four particles come out in 0.5 s, and the first two have expired by frame
    // 10.
    const Case cases[] = {
        {"rate, filling up", 8.0f, {}, 5.0f, true, 4, 4},
        {"rate, steady: rate x lifetime", 8.0f, {}, 5.0f, true, 20, 8},
        {"fractional rate carries over", 3.0f, {}, 5.0f, true, 8, 3},
        {"burst at 0", 0.0f, {{0.0f, 30}}, 5.0f, true, 1, 30},
        {"burst expires after its lifetime", 0.0f, {{0.0f, 30}}, 5.0f, true, 9, 0},
        {"burst repeats each cycle", 0.0f, {{0.25f, 5}}, 0.5f, true, 7, 10},
        {"burst and rate", 8.0f, {{0.5f, 10}}, 5.0f, true, 5, 15},
        {"no loop: emission ends with the cycle", 8.0f, {}, 0.5f, false, 10, 2},
    };
    for (const Case& c : cases) {
        ParticleSystem* p = NewSystem();
        p->rateOverTime = c.rate;
        p->bursts = c.bursts;
        p->duration = c.duration;
        p->loop = c.loop;
        Frames(c.frames);
        EXPECT_EQ(p->GetParticleCount(), c.expected) << c.what;
        // The player is shared by the cases, so a system left behind would go on being stepped in
        // the later ones.
        engine::DestroyNow(p->GetSceneObject());
    }
}

TEST_F(ParticleSystemTest, AFinishedCycleStopsOnceTheLastParticleDies) {
    ParticleSystem* p = NewSystem();
    p->duration = 0.5f;
    p->loop = false;
    Frames(4);
    // The 0.5 s cycle is over, but a system counts as playing while particles from it are alive.
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_TRUE(p->IsPlaying());
    // Frame 11 in total. The last particle came out in frame 4 and lasts until frame 12, the step
    // after this one.
    Frames(7);
    EXPECT_EQ(p->GetParticleCount(), 1);
    EXPECT_TRUE(p->IsPlaying());
    Frames(1);
    EXPECT_EQ(p->GetParticleCount(), 0);
    EXPECT_TRUE(p->IsStopped());
    p->Play();  // from the start again
    Frames(2);
    EXPECT_EQ(p->GetParticleCount(), 2);
}

TEST_F(ParticleSystemTest, StopLetsParticlesRunOutClearRemovesThem) {
    ParticleSystem* stopped = NewSystem("Stopped");
    ParticleSystem* cleared = NewSystem("Cleared");
    Frames(8);
    stopped->Stop();
    cleared->Clear();
    EXPECT_EQ(stopped->GetParticleCount(), 8);
    EXPECT_EQ(cleared->GetParticleCount(), 0);
    // An explicit Stop ends playing at once even though 8 particles are still alive, unlike a
    // cycle that runs out by itself.
    EXPECT_FALSE(stopped->IsPlaying());
    EXPECT_TRUE(cleared->IsPlaying());
    // The four oldest of the stopped system reach 1 s in these frames, while the cleared one emits
    // four new particles.
    Frames(4);
    EXPECT_EQ(stopped->GetParticleCount(), 4) << "no new ones; the oldest expire";
    EXPECT_EQ(cleared->GetParticleCount(), 4) << "emission goes on";
    Frames(4);
    EXPECT_EQ(stopped->GetParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
    ParticleSystem* p = NewSystem();
    Frames(3);
    p->Pause();
    // Taken after pausing, so any ageing during the five frames below would show as a difference.
    const float age = p->GetParticles()[0].age;
    Frames(5);
    EXPECT_EQ(p->GetParticleCount(), 3);
    EXPECT_EQ(p->GetParticles()[0].age, age);
    EXPECT_TRUE(p->IsPaused());
    p->Play();
    Frames(1);
    EXPECT_EQ(p->GetParticleCount(), 4);
    // Three frames before the pause and one after make 4 x 0.125 s; the paused frames don't count,
    // and a restart would give 0.125.
    EXPECT_FLOAT_EQ(p->GetTime(), 0.5f) << "resumed, not restarted";
}

TEST_F(ParticleSystemTest, SimulationSpeedScalesTime) {
    struct Case {
        float speed;
        float timeScale;
        int frames;
        int expected;
    };
    // The expected count is speed x time scale x frames, as one unscaled frame emits one particle.
    // The last row is 2 x 0.5 x 4 = 4, and a zero in either factor stops emission.
    const Case cases[] = {{2.0f, 1.0f, 2, 4}, {0.5f, 1.0f, 8, 4}, {0.0f, 1.0f, 8, 0}, {1.0f, 0.0f, 8, 0}, {2.0f, 0.5f, 4, 4}};
    for (const Case& c : cases) {
        // The scale belongs to the player and outlasts a case, so each case sets it, even when it
        // is 1.
        m_player.SetTimeScale(c.timeScale);
        ParticleSystem* p = NewSystem();
        p->SetSimulationSpeed(c.speed);
        Frames(c.frames);
        EXPECT_EQ(p->GetParticleCount(), c.expected) << c.speed << " at time scale " << c.timeScale;
        engine::DestroyNow(p->GetSceneObject());
    }
}

TEST_F(ParticleSystemTest, ChildrenFollowWhenAsked) {
    ParticleSystem* parent = NewSystem("Parent");
    ParticleSystem* child = NewSystem("Child");
    child->GetTransform()->SetParent(parent->GetTransform());
    // Made inactive so that the calls below have to reach it through the hierarchy and not through
    // its own updates.
    child->GetSceneObject()->SetActive(false);
    parent->Stop();
    EXPECT_TRUE(child->IsStopped()) << "inactive children included";
    // With false the call stays with the parent. Without an argument, as in the next calls, the
    // children are included.
    parent->Play(false);
    EXPECT_TRUE(child->IsStopped());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    parent->Pause(false);
    EXPECT_TRUE(child->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesMoveFromTheEmitterInsideTheCone) {
    const auto run = [&] {
        // Directions inside the cone are random. Seeding at the start of each run is what allows
        // the second run to be compared with the first.
        engine::Random::InitState(42);
        SceneObject* o = SceneObject::Create("Cone");
        o->GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
        // After this turn d.x divided by the length of d is the cosine of the angle to the cone's
        // axis, which is what the check below uses.
        o->GetTransform()->SetEulerAngles({0.0f, 90.0f, 0.0f});  // forward is +x
        auto* p = o->AddComponent<ParticleSystem>();
        p->rateOverTime = 0.0f;
        p->bursts = {{0.0f, 50}};
        p->startSpeed = 4.0f;
        p->startSize = 0.5f;
        p->shapeAngle = 30.0f;
        p->startColor = engine::Color(1.0f, 0.5f, 0.5f, 1.0f);
        p->colorOverLifetime = {engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0)};
        p->startLifetime = 2.0f;
        // This frame has to be separate: new particles have age 0 and haven't moved yet. The next
        // four frames give 0.5 s at speed 4, a distance of 2.
        Frames(1);   // emitted at the emitter
        Frames(4);   // 0.5 s of flight
        // Copied out, because this system stays in the scene and is stepped further during the
        // second run.
        return std::vector<engine::Particle>(p->GetParticles().begin(), p->GetParticles().end());
    };
    const auto first = run();
    ASSERT_EQ(first.size(), 50u);
    for (const auto& q : first) {
        const engine::Vector3 d = q.position - engine::Vector3(1.0f, 2.0f, 3.0f);
        EXPECT_NEAR(d.magnitude(), 2.0f, 1e-4f);
        // Inside a 30 degree cone the cosine is at least about 0.866; the small allowance covers
        // rounding at the rim.
        EXPECT_GE(d.x / d.magnitude(), std::cos(30.0f * 3.14159265f / 180.0f) - 1e-5f);
        EXPECT_FLOAT_EQ(q.size, 0.5f);
        // Age 0.5 of a 2 s lifetime is 0.25, and alpha fades from 1 to 0 over the lifetime.
        EXPECT_FLOAT_EQ(q.color.a, 0.75f) << "a quarter through its life";
        // The start colour is multiplied by the colour over lifetime, so green stays 0.5 x 1.
        EXPECT_FLOAT_EQ(q.color.g, 0.5f);
    }
    const auto second = run();
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i].position, first[i].position) << i;
}

TEST_F(ParticleSystemTest, BadSettingsNeverBreakTheSimulation) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ParticleSystem* p = NewSystem();
    p->startLifetime = nan;
    p->startSpeed = nan;
    p->startSize = -2.0f;
    p->rateOverTime = nan;
    // The negative burst must count as none, not reduce the other one. That one asks for 3 and is
    // held to 2 by the limit.
    p->bursts = {{0.0f, -5}, {0.0f, 3}};
    p->maxParticles = 2;
    Frames(1);
    EXPECT_EQ(p->GetParticleCount(), 2) << "capped";
    for (const auto& q : p->GetParticles()) {
        // A speed that is not a number yields no movement, and the negative size is held at 0, so
        // neither reaches the stored particles.
        EXPECT_EQ(q.velocity, engine::Vector3());
        EXPECT_EQ(q.size, 0.0f);
    }
    Frames(1);
    EXPECT_EQ(p->GetParticleCount(), 0) << "an unusable lifetime ends at the next step";

    p->duration = 0.0f;
    Frames(3);
    EXPECT_EQ(p->GetParticleCount(), 0) << "a cycle of 0 emits nothing";
    p->duration = 0.001f;
    p->startLifetime = 1.0f;
    p->maxParticles = 100;
    p->bursts = {{0.0f, 1}};
    // Ten million seconds hold about 10^10 cycles of 0.001 s, so the step can't replay each of
    // them. The limit was raised to 100 beforehand, so it isn't what keeps the count at 2 or
    // below.
    p->Simulate(1e7f);
    EXPECT_GE(p->GetParticleCount(), 1) << "a huge step runs one or two cycles";
    EXPECT_LE(p->GetParticleCount(), 2);
    // Plain fields accept any value and are dealt with while simulating, whereas speed and step
    // length go through calls that refuse NaN and negative numbers.
    EXPECT_THROW(p->SetSimulationSpeed(nan), std::invalid_argument);
    EXPECT_THROW(p->SetSimulationSpeed(-1.0f), std::invalid_argument);
    EXPECT_THROW(p->Simulate(nan), std::invalid_argument);
    EXPECT_THROW(p->Simulate(-1.0f), std::invalid_argument);
    // The two refused values left the speed at its default.
    EXPECT_FLOAT_EQ(p->GetSimulationSpeed(), 1.0f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlay) {
    SceneObject* o = SceneObject::Create("Later");
    // Switched off before the component is added, so that playOnAwake can be cleared before the
    // system first becomes active. On an active object it would already be playing.
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    o->SetActive(true);
    Frames(4);
    EXPECT_TRUE(p->IsStopped());
    EXPECT_EQ(p->GetParticleCount(), 0);
    p->Play();
    Frames(1);
    EXPECT_EQ(p->GetParticleCount(), 1);  // default rate 10/s over 0.125 s
}

TEST_F(ParticleSystemTest, ATemplateSetsEverySetting) {
    const auto tpl = engine::ObjectTemplate::Parse(R"({"format": 1, "root": {"name": "Fx", "components": [
        {"type": "engine.ParticleSystem", "fields": {"duration": 2, "loop": false, "startLifetime": 0.5,
          "startSpeed": 3, "startSize": 0.25, "startColor": [1, 0, 0, 1], "playOnAwake": true, "maxParticles": 40,
          "rateOverTime": 0, "shapeAngle": 0, "colorOverLifetime": [[1, 1, 1, 1]], "simulationSpeed": 2,
          "bursts": [[0, 12], [1, 3]]}},
        {"type": "engine.ParticleSystemRenderer"}]}})",
                                                   "fx.prefab");
    SceneObject* o = tpl->Instantiate();
    // No parse errors means that each field name and value in the text was accepted; the checks
    // below then sample what was set.
    EXPECT_EQ(tpl->GetParseErrorCount(), 0);
    auto* p = o->GetComponent<ParticleSystem>();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(o->GetComponent<engine::ParticleSystemRenderer>(), nullptr);
    ASSERT_EQ(p->bursts.size(), 2u);
    // A burst is written as a pair of time and count, so [1, 3] is three particles at 1 s.
    EXPECT_EQ(p->bursts[1].count, 3);
    // At double speed one frame advances the system by 0.25 s, which is within the first burst's
    // lifetime of 0.5 s.
    Frames(1);
    ASSERT_EQ(p->GetParticleCount(), 12);
    const engine::Particle& q = p->GetParticles()[0];
    // The single entry in colorOverLifetime is white, so the start colour comes through unchanged.
    EXPECT_EQ(q.color, engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(q.velocity.z, 3.0f) << "a cone of 0 goes straight forward";
    Frames(4);  // 1 s more at double speed: the first burst is gone, the one at 1 s has fired
    EXPECT_EQ(p->GetParticleCount(), 3);
}

}  // namespace
