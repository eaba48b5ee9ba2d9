#pragma once
// Skip clips: Node clips name points on the track; JumpToTime and JumpToNode clips ask Lua, through the
// Timeline's skip callback, to move the director (each at most once per graph). The move is Lua's.

#include <map>
#include <memory>
#include <string>

#include "client/timeline/ClipBehaviour.h"
#include "engine/timeline/TimelineAsset.h"

namespace qirn {

enum class SkipClipType : int { Node = 0, JumpToTime = 1, JumpToNode = 2 };

class SkipBehaviour : public engine::PlayableBehaviour {
public:
    SkipClipType clipType = SkipClipType::Node;
    std::string nodeToJump;
    std::string nodeName;
    float timeToJump = 0.0f;
    bool clipExecuted = false;
};

class SkipClip : public engine::PlayableAsset {
public:
    SkipBehaviour templ;  // `template` in Lua
    SkipClipType clipType = SkipClipType::Node;
    std::string nodeToJump;
    std::string nodeName;
    float timeToJump = 0.0f;
    std::shared_ptr<engine::PlayableBehaviour> CreateBehaviour(engine::PlayableGraph& graph) override;
};

class SkipMixerBehaviour : public engine::PlayableBehaviour {
public:
    std::map<std::string, double> markerClips;
    void OnPlayableCreate(engine::PlayableGraph& graph) override;
    void OnPlayableDestroy(engine::PlayableGraph& graph) override;
    void ProcessFrame(engine::Playable& playable, const engine::FrameData& info, engine::Object* binding) override;

private:
    engine::Ref<engine::PlayableDirector> m_director;
    engine::Ref<Timeline> m_timeline;
};

class SkipTrack : public engine::TrackAsset {
public:
    const char* TypeName() const override { return "qirn.SkipTrack"; }
    std::shared_ptr<engine::PlayableBehaviour> CreateMixer(engine::PlayableGraph& graph, int inputCount) override;
    // Clip fields: clipType (0..2), nodeToJump, nodeName, timeToJump.
    std::shared_ptr<engine::PlayableAsset> ReadClip(const nlohmann::json& clip) override;
};

}  // namespace qirn
