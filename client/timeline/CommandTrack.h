#pragma once
// Command clips: each carries a command id and its parameters. Every build appends its records to the
// Timeline's command list (which sorts it); each clip reports its start once per graph.

#include <memory>

#include "client/timeline/ClipBehaviour.h"
#include "engine/timeline/TimelineAsset.h"

namespace qirn {

// The template carries the record's fields, so each build's record is a copy of it.
class CommandBehaviour : public ClipBehaviour, public CommandClipData {
protected:
    void Report(Timeline& timeline) override { timeline.CommandClipStart(index, startTime); }
};

using CommandClip = ParamClip<CommandBehaviour>;

class CommandTrack : public engine::TrackAsset {
public:
    const char* TypeName() const override { return "qirn.CommandTrack"; }
    std::shared_ptr<engine::PlayableBehaviour> CreateMixer(engine::PlayableGraph& graph, int inputCount) override;
    // Clip field "param": commandID, sParam1, iParam1, fParam1.
    std::shared_ptr<engine::PlayableAsset> ReadClip(const nlohmann::json& clip) override;
};

}  // namespace qirn
