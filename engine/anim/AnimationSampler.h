#pragma once
// What the animator needs of a clip's data: its length and a way to pose the transforms under a root. The
// animator owns the timing (wrapping, clamping, blending weights); a sampler only evaluates its curves.

namespace engine {

class Transform;

class AnimationSampler {
public:
    virtual ~AnimationSampler() = default;

    // Seconds; the animator treats a length that is not finite or not above 0 as "no clip".
    virtual float Length() const = 0;
    // Moves every property the clip animates under root (paths resolved from root) from its present value
    // toward the clip's value at time (0..Length, seconds) by weight: 1 sets it, 0.25 goes a quarter of the way.
    // Sampling two clips one after the other, the second with weight w, blends them.
    virtual void Sample(float time, float weight, Transform& root) const = 0;
};

}  // namespace engine
