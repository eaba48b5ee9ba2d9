#pragma once
// The editor's list of a 2D skeleton's animations with a loop flag each. The editor rebuilds it whenever the
// component's values are edited there; nothing reads it at run time, and the headless player never edits.

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Battle_Actor {

struct Animator2D {
    std::string name;
    bool loopTime = false;
};

class AnimatorController2D : public engine::Behaviour {
public:
    // One record per animation name in the skeleton's order: the record of a name that was listed is kept, a
    // new name gets a record with loopTime false.
    void RebuildAnimators(const std::vector<std::string>& skeletonAnimations);

    std::vector<Animator2D> animators;
};

}  // namespace Battle_Actor
