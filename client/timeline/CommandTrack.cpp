/*
 * Delivers the command clips' records to the Timeline during a graph build and loads such clips
 * from JSON.
 */
#include "client/timeline/CommandTrack.h"

namespace qirn {

std::shared_ptr<engine::PlayableBehaviour> CommandTrack::CreateMixer(engine::PlayableGraph& graph, int inputCount) {
    BuildClipRecords<CommandClip, CommandClipData>(
        *this, graph, "CommandClip", [](Timeline& timeline, const CommandClipList& list) { timeline.CommandTrackInited(list); });
    // The mixer is the base class's own; the records went out before it was made.
    return TrackAsset::CreateMixer(graph, inputCount);
}

std::shared_ptr<engine::PlayableAsset> CommandTrack::ReadClip(const nlohmann::json& clip) {
    return ReadParamClip<CommandClip>(clip, [](const nlohmann::json& p, CommandBehaviour& b) {
        // index and startTime are not read, as the build sets them.
        ReadField(p, "commandID", b.commandID);
        ReadField(p, "sParam1", b.sParam1);
        ReadField(p, "iParam1", b.iParam1);
        ReadField(p, "fParam1", b.fParam1);
    });
}

}  // namespace qirn
