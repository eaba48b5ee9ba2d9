#include "client/timeline/CommandTrack.h"

#include "engine/base/Debug.h"

namespace qirn {

std::shared_ptr<engine::PlayableBehaviour> CommandTrack::CreateMixer(engine::PlayableGraph& graph, int inputCount) {
    if (engine::PlayableDirector* director = DirectorOf(graph)) {
        Timeline* timeline = TimelineOf(director);
        CommandClipList list;
        int k = 1;
        for (const auto& clip : GetClips()) {
            CommandBehaviour& t = ClipOfKind<CommandClip>(*this, *clip, "CommandClip").param;
            auto r = std::make_shared<CommandClipData>();
            r->commandID = t.commandID;
            r->sParam1 = t.sParam1;
            r->fParam1 = t.fParam1;
            r->iParam1 = t.iParam1;
            r->startTime = clip->GetStart();
            r->index = k;
            t.index = k++;
            t.startTime = clip->GetStart();
            list.push_back(std::move(r));
        }
        if (timeline)
            timeline->CommandTrackInited(list);
        else
            engine::Debug::LogError("CommandTrack \"" + GetName() + "\": no Timeline on the director's object");
    }
    return TrackAsset::CreateMixer(graph, inputCount);
}

std::shared_ptr<engine::PlayableAsset> CommandTrack::ReadClip(const nlohmann::json& clip) {
    auto asset = std::make_shared<CommandClip>();
    const nlohmann::json p = clip.value("param", nlohmann::json::object());
    CommandBehaviour& b = asset->param;
    ReadField(p, "commandID", b.commandID);
    ReadField(p, "sParam1", b.sParam1);
    ReadField(p, "iParam1", b.iParam1);
    ReadField(p, "fParam1", b.fParam1);
    return asset;
}

}  // namespace qirn
