/*
 * Turns skip clips into jump requests. CreateMixer scans the track once and stores the start of
 * each Node clip under its name; during play the mixer takes the inputs with weight and passes a
 * target time to the Timeline's SkipClipStart, either the clip's own or the one stored for the
 * named node.
 */
#include "client/timeline/SkipTrack.h"

#include "engine/base/Debug.h"
#include "engine/base/Format.h"

namespace qirn {

std::shared_ptr<engine::PlayableBehaviour> SkipClip::CreateBehaviour(engine::PlayableGraph& graph) {
    auto b = graph.CreateFromTemplate(templ);
    // Written after the copy, so the clip's values win: with timeToJump 3 in templ and 8 on the
    // clip, the behaviour gets 8.
    b->nodeToJump = nodeToJump;
    b->clipType = clipType;
    b->nodeName = nodeName;
    b->timeToJump = timeToJump;
    return b;
}

void SkipMixerBehaviour::OnPlayableCreate(engine::PlayableGraph& graph) {
    m_director = DirectorOf(graph);
    m_timeline = TimelineOf(m_director.Get());
}

void SkipMixerBehaviour::OnPlayableDestroy(engine::PlayableGraph& graph) {
    (void)graph;
    m_director = nullptr;
    m_timeline = nullptr;
}

void SkipMixerBehaviour::ProcessFrame(engine::Playable& playable, const engine::FrameData& info,
                                      engine::Object* binding) {
    (void)info, (void)binding;
    Timeline* timeline = m_timeline.Get();
    if (!timeline) return;  // headless players are always in play mode
    for (int i = 0; i < playable.GetInputCount(); ++i) {
        auto* b = dynamic_cast<SkipBehaviour*>(playable.GetInput(i));
        // Nothing in this class clears clipExecuted, so an input fires once per behaviour. Node
        // inputs are marked too but match neither branch below.
        if (!b || !(playable.GetInputWeight(i) > 0.0f) || b->clipExecuted) continue;
        b->clipExecuted = true;  // first: a seek from inside the callback cannot fire it again
        if (b->clipType == SkipClipType::JumpToTime) {
            timeline->SkipClipStart(static_cast<double>(b->timeToJump));
        } else if (b->clipType == SkipClipType::JumpToNode) {
            // A Node clip "end" starting at 12.5 makes a jump to "end" call SkipClipStart(12.5).
            // The flag is already set, so an unknown name is logged once and not tried again.
            auto it = markerClips.find(b->nodeToJump);
            if (it == markerClips.end()) {
                // The rest of this frame's inputs wait for the next frame.
                engine::Debug::LogError("SkipTrack: no node named \"" + b->nodeToJump + "\" to jump to");
                return;
            }
            timeline->SkipClipStart(it->second);
        }
        if (!m_timeline) return;  // the callback destroyed the cutscene
    }
}

std::shared_ptr<engine::PlayableBehaviour> SkipTrack::CreateMixer(engine::PlayableGraph& graph, int inputCount) {
    (void)graph, (void)inputCount;
    auto mixer = std::make_shared<SkipMixerBehaviour>();
    // The whole track is read before play starts, so a jump can name a node that lies later than
    // itself.
    for (const auto& clip : GetClips()) {
        SkipClip& c = ClipOfKind<SkipClip>(*this, *clip, "SkipClip");
        switch (c.clipType) {
            case SkipClipType::Node:
                clip->SetDisplayName("Node " + c.nodeName);
                mixer->markerClips.emplace(c.nodeName, clip->GetStart());  // the first of a name stays
                break;
            case SkipClipType::JumpToTime: clip->SetDisplayName(engine::Format("GOTO {0:G7}", c.timeToJump)); break;
            case SkipClipType::JumpToNode: clip->SetDisplayName("GOTO  " + c.nodeToJump); break;
        }
    }
    return mixer;
}

std::shared_ptr<engine::PlayableAsset> SkipTrack::ReadClip(const nlohmann::json& clip) {
    auto asset = std::make_shared<SkipClip>();
    // The JSON holds the type as a number; without the key it stays 0.
    int type = 0;
    ReadField(clip, "clipType", type);
    asset->clipType = static_cast<SkipClipType>(type);
    ReadField(clip, "nodeToJump", asset->nodeToJump);
    ReadField(clip, "nodeName", asset->nodeName);
    ReadField(clip, "timeToJump", asset->timeToJump);
    return asset;
}

}  // namespace qirn
