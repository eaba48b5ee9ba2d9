#pragma once
// Timeline assets: ordered tracks of ordered clips. A track has one output named by its stream name and makes
// the mixer of its clips; a clip holds a clip asset that makes the clip's behaviour in a graph. The JSON form
// (docs/design.md, engine/timeline) names each track's kind; the kinds come from TrackKinds, where the engine's
// control and virtual-camera tracks and the game's own tracks register a factory. A track of an unknown kind or
// malformed JSON is logged naming the asset and the track and left out; the other tracks load.
//
//   auto asset = engine::TimelineAsset::Parse(json, "intro");   // or FromData(bundle payload)
//   director->SetTimeline(asset);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Object.h"
#include "engine/timeline/Playable.h"

namespace engine {

class TimelineAssetData;
class PlayableDirector;

// A reference a clip keeps to a scene object or component: a name looked up in the director's reference table,
// or a direct value. Setting the direct value clears the name.
template <class T>
struct ExposedReference {
    std::string exposedName;
    Ref<T> defaultValue;

    void SetDirect(T* value) {
        exposedName.clear();
        defaultValue = value;
    }
    T* Resolve(Object* resolver) const;
};

// Looks a name up in the resolver's reference table when the resolver is a director (null otherwise).
Object* ResolveExposedName(Object* resolver, const std::string& name);

template <class T>
T* ExposedReference<T>::Resolve(Object* resolver) const {
    if (!exposedName.empty()) {
        if (Object* found = ResolveExposedName(resolver, exposedName)) return dynamic_cast<T*>(found);
    }
    return defaultValue.Get();
}

// What a clip of a kind may do beyond playing from its start at speed 1 (flags; the game's kinds declare none).
enum class ClipCaps : int { None = 0, Looping = 1, Extrapolation = 2, ClipIn = 4, SpeedMultiplier = 8, Blending = 16 };

// A clip's asset; CreateBehaviour makes the clip's behaviour in a graph (the graph's resolver is its owner).
class PlayableAsset {
public:
    virtual ~PlayableAsset() = default;
    virtual std::shared_ptr<PlayableBehaviour> CreateBehaviour(PlayableGraph& graph);
    virtual ClipCaps GetClipCaps() const { return ClipCaps::None; }
};

class TimelineClip {
public:
    TimelineClip(std::shared_ptr<PlayableAsset> asset, double start, double duration, std::string displayName);

    PlayableAsset* GetAsset() const { return m_asset.get(); }
    const std::shared_ptr<PlayableAsset>& GetAssetShared() const { return m_asset; }
    double GetStart() const { return m_start; }
    double GetDuration() const { return m_duration; }
    double GetEnd() const { return m_start + m_duration; }
    const std::string& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(std::string name) { m_displayName = std::move(name); }

    // The asset as a T, or null (the kind test).
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(m_asset.get());
    }

private:
    std::shared_ptr<PlayableAsset> m_asset;
    double m_start;
    double m_duration;
    std::string m_displayName;
};

class TrackAsset : public Object {
public:
    const char* TypeName() const override { return "engine.TrackAsset"; }

    const std::vector<std::shared_ptr<TimelineClip>>& GetClips() const { return m_clips; }
    TimelineClip& AddClip(std::shared_ptr<PlayableAsset> asset, double start, double duration,
                          std::string displayName = {});

    // The track's mixer for its inputs (one per clip). The default mixer does nothing per frame; overrides
    // may call it.
    virtual std::shared_ptr<PlayableBehaviour> CreateMixer(PlayableGraph& graph, int inputCount);

    // Reads one clip's own fields from the asset JSON (the kind's payload); throws on a malformed one.
    virtual std::shared_ptr<PlayableAsset> ReadClip(const nlohmann::json& clip) {
        (void)clip;
        return std::make_shared<PlayableAsset>();
    }

private:
    std::vector<std::shared_ptr<TimelineClip>> m_clips;
};

// Makes an empty track of a kind named in the asset JSON.
class TrackKinds {
public:
    using Factory = std::function<std::unique_ptr<TrackAsset>()>;
    // Registers (or replaces) a kind; process-wide, at start-up.
    static void Register(const std::string& kind, Factory factory);
    static std::unique_ptr<TrackAsset> Make(std::string_view kind);
    static bool Has(std::string_view kind);
};

class TimelineAsset : public Object {
public:
    // The parsed form; the bundle payload it comes from is engine.TimelineAsset.
    const char* TypeName() const override { return "engine.Object"; }

    // Reads the asset JSON; bad tracks and clips are logged naming the asset and left out. A document that is
    // not a timeline at all (not an object, no track array) throws std::invalid_argument naming the asset.
    static std::shared_ptr<TimelineAsset> Parse(const nlohmann::json& json, const std::string& name);
    static std::shared_ptr<TimelineAsset> FromData(const TimelineAssetData& data);

    TrackAsset& AddTrack(std::unique_ptr<TrackAsset> track);
    int GetTrackCount() const { return static_cast<int>(m_tracks.size()); }
    TrackAsset* GetTrack(int index) const;
    std::vector<TrackAsset*> GetTracks() const;
    // The latest clip end over all tracks (0 without clips).
    double GetDuration() const;

private:
    std::vector<std::unique_ptr<TrackAsset>> m_tracks;
};

}  // namespace engine
