#pragma once
// Control clips: a source scene object (an exposed reference) and an optional object template that the clip
// instantiates under the source while it is active; the copy is destroyed when the clip turns inactive or the
// graph ends.

#include <memory>

#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

class ControlPlayableAsset : public PlayableAsset {
public:
    ExposedReference<SceneObject> sourceGameObject;
    Ref<ObjectTemplate> prefabGameObject;
    std::shared_ptr<PlayableBehaviour> CreateBehaviour(PlayableGraph& graph) override;
};

class ControlTrack : public TrackAsset {
public:
    const char* TypeName() const override { return "engine.ControlTrack"; }
    // Clip field "source": the exposed name of the source object.
    std::shared_ptr<PlayableAsset> ReadClip(const nlohmann::json& clip) override;
};

}  // namespace engine
