/*
 * Turns timeline JSON into tracks and clips and holds the resulting asset. Parse asks the
 * process-wide kind table for an empty track of each named kind, lets that track read its own clip
 * payloads, and adds the finished track to the asset. Errors are contained at the level where they
 * occur: a bad clip costs that clip, a bad track costs that track, and only a document without a
 * track array throws to the caller. The default clip asset and track supply behaviours that do
 * nothing, so a kind overrides just what it needs.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "engine/assets/JsonAsset.h"
#include "engine/base/Debug.h"
#include "engine/timeline/PlayableDirector.h"

namespace engine {

namespace {

struct KindTable {
    std::mutex mutex;
    // The transparent comparison lets find take a string_view without building a std::string.
    std::map<std::string, TrackKinds::Factory, std::less<>> factories;
};

KindTable& Kinds() {
    // Created on first use, so a kind can be registered from another file's static initialiser
    // whatever the order of initialisation.
    static KindTable table;
    return table;
}

// Only a missing key gives the fallback. A key that is present with null or text throws, which
// makes the caller drop the clip.
double Seconds(const nlohmann::json& clip, const char* key, double fallback) {
    if (!clip.contains(key)) return fallback;
    const auto& v = clip.at(key);
    if (!v.is_number()) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
    const double d = v.get<double>();
    // A JSON value built in code can hold infinity or NaN, and neither would work as a clip edge.
    if (!std::isfinite(d)) throw std::invalid_argument(std::string("\"") + key + "\" is not finite");
    return d;
}

}  // namespace

Object* ResolveExposedName(Object* resolver, const std::string& name) {
    // The cast also yields null for a null resolver. On a null result ExposedReference falls back
    // to its direct value.
    if (auto* director = dynamic_cast<PlayableDirector*>(resolver)) return director->GetReferenceValue(name);
    return nullptr;
}

std::shared_ptr<PlayableBehaviour> PlayableAsset::CreateBehaviour(PlayableGraph& graph) {
    (void)graph;
    return std::make_shared<PlayableBehaviour>();
}

TimelineClip::TimelineClip(std::shared_ptr<PlayableAsset> asset, double start, double duration,
                           std::string displayName)
    : m_asset(std::move(asset)), m_start(start), m_duration(duration), m_displayName(std::move(displayName)) {}

TimelineClip& TrackAsset::AddClip(std::shared_ptr<PlayableAsset> asset, double start, double duration,
                                  std::string displayName) {
    // Written as a negated comparison so that a NaN duration is refused too. Zero is allowed, and
    // so is a negative start.
    if (!(duration >= 0.0) || !std::isfinite(start) || !std::isfinite(duration))
        throw std::invalid_argument("a clip needs a finite start and a finite duration of at least 0");
    // Clips stay in the order of the calls, not sorted by start, and that order becomes the
    // mixer's input order. Each clip is its own heap object, so the returned reference survives
    // later additions.
    m_clips.push_back(std::make_shared<TimelineClip>(std::move(asset), start, duration, std::move(displayName)));
    return *m_clips.back();
}

std::shared_ptr<PlayableBehaviour> TrackAsset::CreateMixer(PlayableGraph& graph, int inputCount) {
    (void)graph, (void)inputCount;
    return std::make_shared<PlayableBehaviour>();
}

void TrackKinds::Register(const std::string& kind, Factory factory) {
    std::lock_guard lock(Kinds().mutex);
    Kinds().factories[kind] = std::move(factory);
}

std::unique_ptr<TrackAsset> TrackKinds::Make(std::string_view kind) {
    Factory f;
    {
        std::lock_guard lock(Kinds().mutex);
        auto it = Kinds().factories.find(kind);
        if (it == Kinds().factories.end()) return nullptr;
        // The factory is copied under the lock and called after it is released. A factory that
        // itself registers or looks up a kind would otherwise lock the same non-recursive mutex
        // twice.
        f = it->second;
    }
    return f();
}

bool TrackKinds::Has(std::string_view kind) {
    std::lock_guard lock(Kinds().mutex);
    return Kinds().factories.find(kind) != Kinds().factories.end();
}

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(const nlohmann::json& json, const std::string& name) {
    if (!json.is_object() || !json.contains("tracks") || !json.at("tracks").is_array())
        throw std::invalid_argument("timeline asset \"" + name + "\": not a timeline (no \"tracks\" array)");
    auto asset = std::make_shared<TimelineAsset>();
    asset->SetName(name);
    int index = 0;
    for (const auto& t : json.at("tracks")) {
        // Worked out before the try block, so the messages for this track can name it. An unnamed
        // track gets its position in the array, counting tracks that were left out: the third one
        // is "#2".
        const std::string trackName = t.is_object() && t.contains("name") && t.at("name").is_string()
                                          ? t.at("name").get<std::string>()
                                          : "#" + std::to_string(index);
        ++index;
        const std::string where = "timeline asset \"" + name + "\", track \"" + trackName + "\": ";
        try {
            if (!t.is_object() || !t.contains("kind") || !t.at("kind").is_string())
                throw std::invalid_argument("no \"kind\" text");
            const std::string kind = t.at("kind").get<std::string>();
            std::unique_ptr<TrackAsset> track = TrackKinds::Make(kind);
            // A factory that returns null ends up here as well, with the same message.
            if (!track) throw std::invalid_argument("unknown track kind \"" + kind + "\"");
            track->SetName(trackName);
            // A missing key means a track without clips, while an explicit null is not an array
            // and drops the track. The object check above matters here, since value() throws on
            // anything else.
            const nlohmann::json clips = t.value("clips", nlohmann::json::array());
            if (!clips.is_array()) throw std::invalid_argument("\"clips\" is not an array");
            int c = 0;
            for (const auto& clip : clips) {
                // The number is the position in the JSON array. If clip 1 of three is bad, the log
                // says clip 1, and the JSON's clip 2 becomes index 1 of the track.
                const std::string clipWhere = where + "clip " + std::to_string(c++) + ": ";
                try {
                    if (!clip.is_object()) throw std::invalid_argument("not an object");
                    const double start = Seconds(clip, "start", 0.0);
                    const double duration = Seconds(clip, "duration", 0.0);
                    if (duration < 0.0) throw std::invalid_argument("negative duration");
                    // A displayName that is not text throws here, so it costs the clip too.
                    std::string display = clip.value("displayName", std::string());
                    // The clip is added only after its times and its payload have been read, so a
                    // throw leaves nothing half-built in the track.
                    track->AddClip(track->ReadClip(clip), start, duration, std::move(display));
                } catch (const std::exception& e) {
                    // The clip is left out; its neighbours keep their places.
                    Debug::LogError(clipWhere + e.what() + " (clip left out)");
                }
            }
            asset->AddTrack(std::move(track));
        } catch (const std::exception& e) {
            Debug::LogError(where + e.what() + " (track left out)");
        }
    }
    return asset;
}

std::shared_ptr<TimelineAsset> TimelineAsset::FromData(const TimelineAssetData& data) {
    return Parse(data.GetJson(), data.GetName());
}

// The pointer must not be null: it is dereferenced at once, and GetDuration does so again later.
// The returned reference stays valid when more tracks are added, because the vector holds
// pointers.
TrackAsset& TimelineAsset::AddTrack(std::unique_ptr<TrackAsset> track) {
    m_tracks.push_back(std::move(track));
    return *m_tracks.back();
}

TrackAsset* TimelineAsset::GetTrack(int index) const {
    if (index < 0 || index >= GetTrackCount()) return nullptr;
    return m_tracks[static_cast<std::size_t>(index)].get();
}

// The pointers belong to the asset and are good only as long as it lives.
std::vector<TrackAsset*> TimelineAsset::GetTracks() const {
    std::vector<TrackAsset*> out;
    for (const auto& t : m_tracks) out.push_back(t.get());
    return out;
}

double TimelineAsset::GetDuration() const {
    // Starts at 0, so clips that all end before time zero still give 0. Clips of 3 s from 2 and
    // 0.5 s from 4 end at 5 and 4.5, which gives 5.
    double end = 0.0;
    for (const auto& t : m_tracks)
        for (const auto& c : t->GetClips()) end = std::max(end, c->GetEnd());
    return end;
}

}  // namespace engine
