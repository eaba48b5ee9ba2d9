/*
 * Collects the dialogue clips' records for the Timeline when a graph is built, and fills dialogue
 * clips from their JSON.
 */
#include "client/timeline/DialogueTrack.h"

namespace qirn {

std::shared_ptr<engine::PlayableBehaviour> DialogueTrack::CreateMixer(engine::PlayableGraph& graph, int inputCount) {
    BuildClipRecords<DialogueClip, DialogClipData>(
        *this, graph, "DialogueClip", [](Timeline& timeline, const DialogClipList& list) {
            // Also called for a track without clips, with an empty list, but not when the graph
            // has no director or its object no Timeline.
            timeline.DialogTrackInited(list);
        });
    return TrackAsset::CreateMixer(graph, inputCount);
}

std::shared_ptr<engine::PlayableAsset> DialogueTrack::ReadClip(const nlohmann::json& clip) {
    return ReadParamClip<DialogueClip>(clip, [](const nlohmann::json& p, DialogueBehaviour& b) {
        ReadField(p, "uiName", b.uiName);
        ReadField(p, "sParam1", b.sParam1);
        ReadField(p, "sParam2", b.sParam2);
        ReadField(p, "fParam1", b.fParam1);
        ReadField(p, "fParam2", b.fParam2);
        ReadField(p, "iParam1", b.iParam1);
        ReadField(p, "iParam2", b.iParam2);
    });
}

}  // namespace qirn
