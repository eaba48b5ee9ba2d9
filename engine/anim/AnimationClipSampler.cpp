/*
 * Poses transforms from an animation clip and binds such clips to an animator by name.
 * BindModelClips passes each clip to BindClip, which wraps it in a sampler; the animator then
 * calls Sample with a time and a weight.
 */
#include "engine/anim/AnimationClipSampler.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/render/ModelAsset.h"
#include "engine/scene/Transform.h"

namespace engine {

AnimationClipSampler::AnimationClipSampler(const AnimationClip& clip) : m_clip(&clip), m_length(clip.GetLength()) {}

void AnimationClipSampler::Sample(float time, float weight, Transform& root) const {
    const AnimationClip* clip = m_clip.Get();
    // Written as a negated test so that a NaN weight is rejected too.
    if (!clip || !(weight > 0.0f)) return;
    const float w = std::min(weight, 1.0f);
    // For a 2 second clip, 2.5 samples at 2; NaN or infinity samples at 0.
    const float t = std::isfinite(time) ? std::clamp(time, 0.0f, m_length) : 0.0f;
    for (const AnimationBinding& b : clip->GetBindings()) {
        // An empty path means the root itself.
        Transform* target = b.path.empty() ? &root : root.Find(b.path);
        if (!target) continue;
        const Vector4 v = b.curve.Evaluate(t, b.property == AnimatedProperty::LocalRotation);
        const Vector3 v3(v.x, v.y, v.z);
        switch (b.property) {
            case AnimatedProperty::LocalPosition:
                // Full weight ignores the present value; otherwise the result depends on what was
                // sampled before. At weight 0.25 an x of 0 moves to 1 when the clip says 4.
                target->SetLocalPosition(w >= 1.0f ? v3 : Vector3::LerpUnclamped(target->GetLocalPosition(), v3, w));
                break;
            case AnimatedProperty::LocalRotation: {
                const Quaternion q(v.x, v.y, v.z, v.w);
                target->SetLocalRotation(w >= 1.0f ? q : Quaternion::Slerp(target->GetLocalRotation(), q, w));
                break;
            }
            case AnimatedProperty::LocalScale:
                target->SetLocalScale(w >= 1.0f ? v3 : Vector3::LerpUnclamped(target->GetLocalScale(), v3, w));
                break;
        }
    }
}

void BindClip(Animator& animator, const std::string& name, const AnimationClip* clip) {
    if (clip && !clip->IsDestroyed()) {
        animator.SetClip(name, std::make_shared<AnimationClipSampler>(*clip));
    } else {
        animator.SetClip(name, nullptr);
    }
}

int BindModelClips(Animator& animator, const ModelAsset& model) {
    int bound = 0;
    for (const auto& clip : model.GetClips()) {
        if (!clip) continue;
        // Of two clips with the same name the later one replaces the earlier, yet both are
        // counted.
        BindClip(animator, clip->GetName(), clip.get());
        ++bound;
    }
    return bound;
}

}  // namespace engine
