#pragma once
// What an animator tells about the state a layer plays (or is cross-fading into): a value, copied out.

#include <cstdint>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::int32_t fullPathHash = 0;   // hash of "<layer name>.<state name>"; 0 for no state
    std::int32_t shortNameHash = 0;  // hash of the state name
    float normalizedTime = 0.0f;     // passes through the state: 2.25 is a quarter into the third pass
    float length = 0.0f;             // seconds of one pass at the state's speed
    float speed = 0.0f;              // the state's own speed
    bool loop = false;

    // Older name of the full-path hash.
    std::int32_t NameHash() const { return fullPathHash; }
    // Whether name ("Base Layer.idle" or "idle") names this state.
    bool IsName(std::string_view name) const;
};

}  // namespace engine
