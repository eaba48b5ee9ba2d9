#pragma once
// A particle system: emits particles from its object (rate over time and timed bursts, in cycles of `duration`),
// moves them in world space at their start speed along directions inside a cone around the object's forward
// axis, tints them over their lifetime and lets them expire. Directions come from the engine's Random, so a
// seeded run is repeatable.
//
//   auto* fx = obj->AddComponent<engine::ParticleSystem>();   // plays at once (playOnAwake)
//   fx->rateOverTime = 20.0f;
//   fx->bursts = {{0.0f, 30}};
//   fx->Stop();                     // no more emission; the live particles run out their lifetime
//   for (const auto& p : fx->GetParticles()) Draw(p.position, p.size, p.color);
//
// While enabled a system simulates once per frame by the scaled frame time times its simulation speed, in
// Phase::Animation at HookOrder::Particles (after the animators have moved the emitters). Each simulation step
// first ages and moves the live particles (those reaching their lifetime go), then emits. Main thread only.

#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;
    float size = 1.0f;
    Color color;       // the start colour times the colour over lifetime
    Color startColor;
    float age = 0.0f;  // seconds of simulation
    float lifetime = 1.0f;
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 0;
};

class ParticleSystem : public Behaviour {
public:
    // Main settings.
    float duration = 5.0f;  // one cycle, seconds
    bool loop = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    bool playOnAwake = true;
    int maxParticles = 1000;
    // Emission and shape.
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    float shapeAngle = 25.0f;  // cone half-angle, degrees
    // Colour keys spread evenly over the lifetime (one key: constant); empty: no change.
    std::vector<Color> colorOverLifetime;

    float GetSimulationSpeed() const { return m_simulationSpeed; }
    // Finite and at least 0; std::invalid_argument otherwise.
    void SetSimulationSpeed(float speed);

    // Each acts on this system and, with withChildren, on every particle system below it (inactive ones too).
    // Play starts a stopped system at time 0 or resumes a paused one; Stop ends emission; Clear removes the live
    // particles; Pause freezes the simulation until Play.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);

    // Playing: emitting, or a cycle that does not loop has ended and particles still live.
    bool IsPlaying() const { return m_state == State::Playing; }
    bool IsPaused() const { return m_state == State::Paused; }
    bool IsStopped() const { return m_state == State::Stopped; }
    bool IsEmitting() const { return m_state == State::Playing && (loop || m_time < duration); }
    int GetParticleCount() const { return static_cast<int>(m_particles.size()); }
    // Seconds into the present cycle.
    float GetTime() const { return static_cast<float>(m_time); }
    std::span<const Particle> GetParticles() const { return m_particles; }

    // One simulation step of dt seconds (times the simulation speed); dt must be finite and at least 0.
    // Paused systems do not move.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void Emit(int count);
    void EmitOver(double from, double to);
    Color ColourAt(float lifeFraction) const;

    std::vector<Particle> m_particles;
    float m_simulationSpeed = 1.0f;
    State m_state = State::Stopped;
    double m_time = 0.0;
    double m_rateCarry = 0.0;
    int m_hook = 0;
};

}  // namespace engine
