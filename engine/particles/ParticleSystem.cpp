/*
 * Advances particles in steps. Simulate ages and moves the live ones, then walks the cycle clock
 * through the step; EmitOver turns each stretch of that clock into a count and Emit spawns it.
 * m_state gates the work: Paused halts all of it, Stopped only the emission. OnEnable hooks
 * Simulate to the frame and OnDisable takes the hook away.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Quaternion.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Settings are plain fields that scripts write: a value that is not a usable number counts as 0.
float Usable(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

void ParticleSystem::SetSimulationSpeed(float speed) {
    // Zero passes and holds the system still, since Simulate returns early on a step of 0.
    if (!std::isfinite(speed) || speed < 0.0f)
        throw std::invalid_argument("ParticleSystem.simulationSpeed must be a finite number at least 0");
    m_simulationSpeed = speed;
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    // Without a scene object there is no hierarchy to search, so this system alone is handled even
    // when children were asked for.
    if (!withChildren || !GetSceneObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : GetSceneObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // Only a stopped system starts over. A paused one keeps its clock and its fraction of a
        // particle, and live particles stay in either case.
        if (p.m_state == State::Stopped) {
            p.m_time = 0.0;
            p.m_rateCarry = 0.0;
        }
        p.m_state = State::Playing;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.m_state = State::Stopped; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.m_particles.clear(); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.m_state = State::Paused; });
}

Color ParticleSystem::ColourAt(float f) const {
    const std::size_t n = colorOverLifetime.size();
    if (n == 0) return Color(1.0f, 1.0f, 1.0f, 1.0f);
    if (n == 1) return colorOverLifetime[0];
    const float at = std::clamp(f, 0.0f, 1.0f) * static_cast<float>(n - 1);
    // The limit n - 2 keeps i + 1 inside the list. With 3 keys, f = 0.75 gives at = 1.5, halfway
    // between keys 1 and 2; f = 1 gives at = 2, i is held at 1 and the weight becomes 1, which is
    // key 2.
    const std::size_t i = std::min(static_cast<std::size_t>(at), n - 2);
    return Color::Lerp(colorOverLifetime[i], colorOverLifetime[i + 1], at - static_cast<float>(i));
}

void ParticleSystem::Emit(int count) {
    // When maxParticles is lowered below the live count, room is 0: nothing spawns and the surplus
    // lives out its lifetime.
    const int room = std::max(0, maxParticles - GetParticleCount());
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform* t = GetTransform();
    const Vector3 origin = t ? t->GetPosition() : Vector3();
    const Quaternion facing = t ? t->GetRotation() : Quaternion::identity;
    const float cone = std::clamp(std::isfinite(shapeAngle) ? shapeAngle : 0.0f, 0.0f, 180.0f);
    // Unlike size and lifetime, a negative speed is kept and sends particles against their chosen
    // direction.
    const float speed = std::isfinite(startSpeed) ? startSpeed : 0.0f;
    for (int i = 0; i < count; ++i) {
        // Tilt away from forward by up to the cone angle, then spin about forward.
        const float tilt = Random::Range(0.0f, cone);
        // Drawn after tilt for each particle; swapping the two calls would change what a seeded
        // run produces.
        const float spin = Random::Range(0.0f, 360.0f);
        const Vector3 dir = facing * (Quaternion::AngleAxis(spin, Vector3::forward) *
                                      (Quaternion::AngleAxis(tilt, Vector3::right) * Vector3::forward));
        Particle p;
        p.position = origin;
        p.velocity = dir * speed;
        p.size = Usable(startSize);
        p.startColor = startColor;
        p.color = startColor * ColourAt(0.0f);
        p.lifetime = Usable(startLifetime);
        m_particles.push_back(p);
    }
}

void ParticleSystem::EmitOver(double from, double to) {
    int count = 0;
    for (const ParticleBurst& b : bursts) {
        // The range is half-open, so a burst on the border between two stretches fires once, and
        // one at or past the cycle's end does not fire.
        if (b.time >= from && b.time < to) count += std::max(0, b.count);
    }
    // The carry keeps fractions between steps: at 10 per second and steps of 0.016 s each adds
    // 0.16, so the seventh reaches 1.12, emits one particle and leaves 0.12.
    m_rateCarry += static_cast<double>(Usable(rateOverTime)) * (to - from);
    const double whole = std::floor(m_rateCarry);
    m_rateCarry -= whole;
    // Capped while still a double, because converting a value too large for int is undefined.
    count += static_cast<int>(std::min(whole, static_cast<double>(maxParticles)));
    Emit(count);
}

void ParticleSystem::Simulate(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f)
        throw std::invalid_argument("ParticleSystem.Simulate: the time step must be a finite number at least 0");
    if (m_state == State::Paused) return;
    const float step = dt * m_simulationSpeed;
    if (!(step > 0.0f)) return;

    std::erase_if(m_particles, [step](Particle& p) {
        p.age += step;
        return p.age >= p.lifetime;
    });
    for (Particle& p : m_particles) {
        p.position += p.velocity * step;
        // The division cannot meet a lifetime of 0, as such a particle was erased in the ageing
        // pass above.
        p.color = p.startColor * ColourAt(p.age / p.lifetime);
    }

    if (m_state != State::Playing) return;
    const double cycle = Usable(duration);
    // A duration shortened below the present time: a looping system goes on at the same phase of the new cycle.
    if (loop && cycle > 0.0 && m_time >= cycle) m_time = std::fmod(m_time, cycle);
    // For a cycle of 5, a step of 23 is cut by (4 - 1) * 5 to 8: one full cycle plus the remainder
    // of 3, so every burst time is still passed.
    double left = step;
    // Whole cycles beyond the next one only add to what maxParticles caps anyway: skip them, keeping the phase.
    if (loop && cycle > 0.0 && left > cycle) left -= (std::floor(left / cycle) - 1.0) * cycle;
    // A cycle of 0 emits nothing rather than spinning.
    while (left > 0.0 && cycle > 0.0 && (loop || m_time < cycle)) {
        // Stretches stop at the cycle's end so that none spans the wrap. From 4.5 with a cycle of
        // 5 and 1 second left, the loop emits over 4.5 to 5, then 0 to 0.5.
        const double end = std::min(m_time + left, cycle);
        EmitOver(m_time, end);
        left -= end - m_time;
        m_time = end;
        if (m_time >= cycle && loop) m_time = 0.0;
    }
    // Reaching Stopped here is what makes the next Play begin again at time 0.
    if (!loop && m_time >= cycle && m_particles.empty()) m_state = State::Stopped;
}

void ParticleSystem::OnEnable() {
    if (m_hook == 0) {
        const Ref<ParticleSystem> self(this);
        m_hook = Player::Current().AddHook(
            Phase::Animation,
            [self] {
                if (ParticleSystem* p = self.Get()) p->Simulate(Time::GetDeltaTime());
            },
            HookOrder::Particles);
    }
    // Children are left out because each system decides by its own playOnAwake; a paused system
    // stays paused.
    if (playOnAwake && m_state == State::Stopped) Play(false);
}

void ParticleSystem::OnDisable() {
    if (m_hook == 0) return;
    if (Player* p = Player::TryCurrent()) p->RemoveHook(m_hook);
    // Cleared even when there is no player, so that the next OnEnable adds a new hook.
    m_hook = 0;
}

}  // namespace engine
