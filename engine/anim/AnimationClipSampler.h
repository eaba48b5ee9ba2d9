#pragma once
// glTF clips (engine::AnimationClip) as the animator's clip data, and binding them to an animator.
//
//   auto model = bundle->LoadAsset<engine::ModelAsset>("hero.glb");
//   engine::BindModelClips(*animator, *model);        // every clip of the model under its own name
//   engine::BindClip(*animator, "run", model->FindClip("Run_Loop"));   // one clip under the controller's name
//
// The sampler holds the clip by handle: a clip destroyed later (its model unloaded) poses nothing, and the
// animator keeps playing it for the length it had when bound. Main thread only.

#include <string>

#include "engine/anim/AnimationSampler.h"
#include "engine/base/Object.h"
#include "engine/render/AnimationClip.h"

namespace engine {

class Animator;
class ModelAsset;

class AnimationClipSampler final : public AnimationSampler {
public:
    explicit AnimationClipSampler(const AnimationClip& clip);

    float Length() const override { return m_length; }
    // Each curve's value at time (clamped to 0..length), blended into the present value by weight: positions
    // and scales linearly, rotations along the shorter arc. Paths that find nothing are skipped.
    void Sample(float time, float weight, Transform& root) const override;

private:
    Ref<const AnimationClip> m_clip;
    float m_length;
};

// Binds `clip` as the controller's clip `name`; a null or destroyed clip unbinds it.
void BindClip(Animator& animator, const std::string& name, const AnimationClip* clip);
// Binds every clip of the model under its own name; returns how many.
int BindModelClips(Animator& animator, const ModelAsset& model);

}  // namespace engine
