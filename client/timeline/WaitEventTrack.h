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

using WaitEventClip = ParamClip<WaitEventBehaviour>;

class WaitEventTrack : public engine::TrackAsset {
public:
    const char* TypeName() const override { return "qirn.WaitEventTrack"; }
    // Clip field "param": waitWhatEvent, sParam1, iParam1, fParam1.
    std::shared_ptr<engine::PlayableAsset> ReadClip(const nlohmann::json& clip) override {
        return ReadParamClip<WaitEventClip>(clip, [](const nlohmann::json& p, WaitEventBehaviour& b) {
            ReadField(p, "waitWhatEvent", b.waitWhatEvent);
            ReadField(p, "sParam1", b.sParam1);
            ReadField(p, "iParam1", b.iParam1);
            ReadField(p, "fParam1", b.fParam1);
        });
    }
};

}  // namespace qirn
