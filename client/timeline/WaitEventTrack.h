#pragma once
// Wait-event clips: the first start of play with a weight above 0 reports the event number and parameters
// through the Timeline's pause callback, once per graph. Pausing the director is left to Lua.

#include <memory>
#include <string>

#include "client/timeline/ClipBehaviour.h"
#include "engine/timeline/TimelineAsset.h"

namespace qirn {

class WaitEventBehaviour : public ClipBehaviour {
public:
    int waitWhatEvent = 0;
    std::string sParam1;
    int iParam1 = 0;
    float fParam1 = 0.0f;

protected:
    void Report(Timeline& timeline) override { timeline.PauseClipStart(waitWhatEvent, sParam1, iParam1, fParam1); }
};

class WaitEventClip : public engine::PlayableAsset {
public:
    WaitEventBehaviour param;
    std::shared_ptr<engine::PlayableBehaviour> CreateBehaviour(engine::PlayableGraph& graph) override {
        return graph.CreateFromTemplate(param);
    }
};

class WaitEventTrack : public engine::TrackAsset {
public:
    const char* TypeName() const override { return "qirn.WaitEventTrack"; }
    // Clip field "param": waitWhatEvent, sParam1, iParam1, fParam1.
    std::shared_ptr<engine::PlayableAsset> ReadClip(const nlohmann::json& clip) override {
        auto asset = std::make_shared<WaitEventClip>();
        const nlohmann::json p = clip.value("param", nlohmann::json::object());
        ReadField(p, "waitWhatEvent", asset->param.waitWhatEvent);
        ReadField(p, "sParam1", asset->param.sParam1);
        ReadField(p, "iParam1", asset->param.iParam1);
        ReadField(p, "fParam1", asset->param.fParam1);
        return asset;
    }
};

}  // namespace qirn
