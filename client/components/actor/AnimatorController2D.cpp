/*
 * Rebuilds the animation records to match a list of names, carrying over loop flags and dropping
 * records whose names are gone.
 */
#include "client/components/actor/AnimatorController2D.h"

#include <algorithm>

namespace Battle_Actor {

void AnimatorController2D::RebuildAnimators(const std::vector<std::string>& skeletonAnimations) {
    std::vector<Animator2D> rebuilt;
    rebuilt.reserve(skeletonAnimations.size());
    for (const std::string& name : skeletonAnimations) {
        auto old = std::find_if(animators.begin(), animators.end(),
                                [&name](const Animator2D& a) { return a.name == name; });
        // Copies the old record, so a name listed twice still finds it.
        rebuilt.push_back(old != animators.end() ? *old : Animator2D{name, false});
    }
    animators = std::move(rebuilt);
}

}  // namespace Battle_Actor
