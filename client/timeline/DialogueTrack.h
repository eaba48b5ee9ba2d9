#pragma once
// Dialogue clips: each carries a dialogue UI name and its parameters. The build hands Lua the list of records
// (1-based index, clip start) through the Timeline; each clip reports its start once per graph.

#include <memory>

#include "client/timeline/ClipBehaviour.h"
#include "engine/timeline/TimelineAsset.h"

namespace qirn {

// The template carries the record's fields, so each build's record is a copy of it.
class DialogueBehaviour : public ClipBehaviour, public DialogClipData {
protected:
    void Report(Timeline& timeline) override { timeline.DialogClipStart(index, startTime); }
};

using DialogueClip = ParamClip<DialogueBehaviour>;

class DialogueTrack : public engine::TrackAsset {
public:
    const char* TypeName() const override { return "qirn.DialogueTrack"; }
    std::shared_ptr<engine::PlayableBehaviour> CreateMixer(engine::PlayableGraph& graph, int inputCount) override;
    // Clip field "param": uiName, sParam1, sParam2, fParam1, fParam2, iParam1, iParam2.
    std::shared_ptr<engine::PlayableAsset> ReadClip(const nlohmann::json& clip) override;
};

}  // namespace qirn
