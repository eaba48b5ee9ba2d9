/*
 * Enabling the component builds the fan: OnEnable makes sure there is a root, then Spread or Ring
 * works out the angles and Clone places each copy under that root. The fan ends when OnDisable or
 * the StopEffects routine destroys the root and the clones with it.
 */
#include "client/components/scene/JiaoDuFaShe.h"

#include "engine/base/Debug.h"
#include "engine/base/Quaternion.h"

void JiaoDuFaShe::OnEnable() {
    engine::Transform* way = WayChild.Get();
    if (!way) return;
    // Cloning this object or one of its parents would clone this component too, and each clone would fan out
    // again without end.
    if (GetTransform()->IsChildOf(*way)) {
        engine::Debug::LogError("JiaoDuFaShe on '" + GetSceneObject()->GetName() +
                                "': WayChild is this object or one of its parents; no fan is made");
        return;
    }
    if (StopEffectsTime > 0.0f) {
        // A wait left over from an earlier enabling would otherwise cut the new fan short.
        StopRoutine("StopEffects");
        StartRoutine("StopEffects", StopEffects(StopEffectsTime));
    }
    // A root already set, for instance through the editor field, is used as it is.
    if (!effectRoot) {
        engine::SceneObject* root = engine::SceneObject::Create("effectRoot(clone)");
        root->GetTransform()->SetParent(GetTransform(), false);
        effectRoot = root;
    }
    if (UseSpreadDirection)
        Spread(*way);
    else
        Ring(*way);
}

void JiaoDuFaShe::Spread(engine::Transform& way) {
    // In this mode the fan consists of clones alone, so the template itself is hidden.
    way.GetSceneObject()->SetActive(false);
    if (DirectionWay < 1) return;
    // Whole degrees, the remainder dropped. 8 ways over 120 degrees give step 15 and offset 7.5,
    // so the clones stand at -52.5 to 52.5 around the heading. 3 ways give step 40 and no offset:
    // -40, 0 and 40.
    const int step = SpreadAngle / DirectionWay;
    const float offset = DirectionWay % 2 == 0 ? static_cast<float>(step) / 2.0f : 0.0f;
    const float heading = GetTransform()->GetLocalEulerAngles().y;
    for (int i = 0; i < DirectionWay; ++i) {
        const float yaw = offset + heading + static_cast<float>(step * (i - DirectionWay / 2));
        Clone(way, yaw);
    }
}

void JiaoDuFaShe::Ring(engine::Transform& way) {
    way.GetSceneObject()->SetActive(true);
    if (DirectionWay < 2) return;
    const int step = 360 / DirectionWay;
    const float heading = GetTransform()->GetLocalEulerAngles().y;
    // Starts at 1 because the visible template takes the first place: 8 ways give clones at 45, 90
    // and so on up to 315 degrees from the heading.
    for (int i = 1; i < DirectionWay; ++i) Clone(way, static_cast<float>(step * i) + heading);
}

void JiaoDuFaShe::Clone(engine::Transform& way, float yaw) {
    engine::SceneObject* root = effectRoot.Get();
    if (!root) return;
    engine::SceneObject* clone = engine::Instantiate(*way.GetSceneObject(), GetTransform()->GetPosition(),
                                                     engine::Quaternion::Euler(0.0f, yaw, 0.0f), root->GetTransform());
    // Spread has just deactivated the template, and a copy takes over that state.
    clone->SetActive(true);
}

engine::Routine JiaoDuFaShe::StopEffects(float wait) {
    co_await engine::WaitSeconds{wait};
    // The references are looked up again after the wait, as either object may have gone in the
    // meantime.
    if (engine::Transform* way = WayChild.Get()) way->GetSceneObject()->SetActive(false);
    if (engine::SceneObject* root = effectRoot.Get()) root->SetActive(false);
    DestroyEffectRoot();
}

void JiaoDuFaShe::DestroyEffectRoot() {
    if (engine::SceneObject* root = effectRoot.Get()) engine::Destroy(root);
    // Emptied so that the next OnEnable creates a new root.
    effectRoot = {};
}
