#include "client/components/ui/SpringContent.h"

#include <cmath>

#include "client/components/ui/ComponentLookup.h"
#include "engine/base/Mathf.h"
#include "engine/base/ScopeExit.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RectTransform.h"

namespace qirn {

void SpringContent::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<SpringContent>("qirn.SpringContent")
            .Inherits<engine::Behaviour>()
            .Field("target", &SpringContent::target)
            .Field("strength", &SpringContent::strength);
        return true;
    }();
    (void)registered;
}

SpringContent* SpringContent::Begin(engine::SceneObject* go, engine::Vector3 pos, float strength,
                                    OnFinished onFinished) {
    SpringContent* spring = GetOrAddComponent<SpringContent>(go, "SpringContent.Begin");
    spring->target = pos;
    spring->strength = strength;
    spring->onFinished = std::move(onFinished);
    spring->SetEnabled(true);
    return spring;
}

float SpringContent::SpringFactor(float strength, float deltaTime) {
    // The current rounding mode (to nearest, ties to even), not std::round's ties away from zero.
    const int ms = static_cast<int>(std::nearbyint(deltaTime * 1000.0f));
    const float weight = strength * 0.001f;
    float f = 0.0f;
    for (int i = 0; i < ms; ++i) f = engine::Mathf::Lerp(f, 1.0f, weight);
    return f;
}

void SpringContent::OnCreate() { m_rectTran = dynamic_cast<engine::RectTransform*>(GetTransform()); }

void SpringContent::Update() { AdvanceTowardsPosition(); }

void SpringContent::AdvanceTowardsPosition() {
    const float dt = engine::Time::GetUnscaledDeltaTime();
    if (!(dt < 1.0f)) return;  // a long stall (or no clock) moves nothing
    engine::RectTransform* rect = m_rectTran.Get();
    if (!rect) return;

    const engine::Vector3 next =
        engine::Vector3::Lerp(rect->GetAnchoredPosition3D(), target, SpringFactor(strength, dt));
    if ((next - target).sqrMagnitude() >= 2.0f) {
        rect->SetAnchoredPosition3D(next);
        return;
    }
    rect->SetAnchoredPosition3D(target);
    SetEnabled(false);
    if (!onFinished) return;

    // A copy, as the callback may aim the spring anew or destroy it; the slot is cleared even when it throws, and
    // only while it still names this spring.
    const OnFinished call = onFinished;
    const engine::Ref<SpringContent> self(this);
    current = self;
    const engine::ScopeExit clear([self] {
        if (current == self) current = nullptr;
    });
    call();
}

void SpringContent::OnDestroy() { onFinished = nullptr; }

}  // namespace qirn
