/*
 * Connects script callbacks to a playable director. Play stores the callbacks and starts the
 * director; while a graph is built the tracks hand in their clip lists, which Play then passes to
 * the inited callback, and later clip starts go out through the stored callbacks. The remaining
 * methods look up tracks by stream name, fill in camera and effect clips, or forward time control,
 * and they do nothing much when the director is gone, since it is held by handle.
 */
#include "client/timeline/Timeline.h"

#include <algorithm>
#include <compare>
#include <mutex>
#include <utility>

#include "client/timeline/CommandTrack.h"
#include "client/timeline/CustomAnimTrack.h"
#include "client/timeline/DialogueTrack.h"
#include "client/timeline/SkipTrack.h"
#include "client/timeline/SummonTrack.h"
#include "client/timeline/WaitEventTrack.h"
#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/ControlTrack.h"
#include "engine/timeline/VirtualCamera.h"

namespace qirn {

// Strict ordering for std::sort: null records are equal to each other and come after the rest. Two
// commands at 2.0 s with ids 5 and 9 put 9 first.
bool CommandClipLess(const std::shared_ptr<CommandClipData>& a, const std::shared_ptr<CommandClipData>& b) {
    if (!a) return false;
    if (!b) return true;
    // weak_order keeps a NaN start from a Lua-made record from breaking the sort.
    const auto byStart = std::weak_order(a->startTime, b->startTime);
    if (byStart != 0) return byStart < 0;
    if (a->commandID != b->commandID) return a->commandID > b->commandID;
    return a->iParam1 < b->iParam1;
}

void Timeline::Init(engine::PlayableDirector* playableDirector) { m_playableDirector = playableDirector; }

void Timeline::Play(OnDirectorInited onDirectorInited, OnDialogClipStart onDialogClipStart,
                    OnPauseClipStart onPauseClipStart, OnSkipClipStart onSkipClipStart,
                    OnCommandClipStart onCommandClipStart) {
    // Stored before the director plays, so a clip that reports during d->Play() already reaches
    // the new callbacks.
    m_onDialogClipStart = std::move(onDialogClipStart);
    m_onPauseClipStart = std::move(onPauseClipStart);
    m_onSkipClipStart = std::move(onSkipClipStart);
    m_onCommandClipStart = std::move(onCommandClipStart);
    if (engine::PlayableDirector* d = m_playableDirector.Get()) {
        // With a graph still present nothing is rebuilt, so the lists gathered earlier must be
        // kept.
        if (!d->HasGraph()) {
            // A new graph rebuilds both lists.
            m_dialogClipDataList.reset();
            // CommandTrackInited appends, so entries left from the previous graph would appear
            // twice.
            m_commandClipDataList.clear();
        }
        d->Play();
    }
    // Runs after the director has started, so it sees lists filled by a graph build. It is called
    // even without a director; the dialogue list is nullopt when no dialogue track has reported.
    if (onDirectorInited) onDirectorInited(m_dialogClipDataList, CommandClipList(m_commandClipDataList));
}

void Timeline::Pause() {
    if (engine::PlayableDirector* d = m_playableDirector.Get()) d->Pause();
}

void Timeline::Resume() {
    if (engine::PlayableDirector* d = m_playableDirector.Get()) d->Resume();
}

void Timeline::SkipTo(double time, bool skipToEnd) {
    engine::PlayableDirector* d = m_playableDirector.Get();
    if (!d) return;
    // Lands just short of the end so that IsTimelineEnd is not yet true: with a duration of 10, a
    // request for 12 becomes 9.99. A time of exactly 10, or any time without skipToEnd, goes to
    // the director unchanged.
    if (skipToEnd && time > d->GetDuration()) time = d->GetDuration() - kSkipMargin;
    d->SetTime(time);
}

bool Timeline::IsTimelineEnd() const {
    const engine::PlayableDirector* d = m_playableDirector.Get();
    // A missing director counts as ended, so a caller polling for the end does not wait for ever.
    return !d || d->GetTime() >= d->GetDuration();
}

double Timeline::GetCurTime() const {
    const engine::PlayableDirector* d = m_playableDirector.Get();
    return d ? d->GetTime() : 0.0;
}

// A missing director gives null silently, while a director without an asset is logged; member only
// names the caller in that message.
engine::TrackAsset* Timeline::FindTrack(const std::string& key, const char* member) const {
    engine::PlayableDirector* d = m_playableDirector.Get();
    if (!d) return nullptr;
    if (!d->GetTimeline()) {
        engine::Debug::LogError(std::string("Timeline.") + member + "(\"" + key + "\"): the director holds no timeline asset");
        return nullptr;
    }
    for (const engine::PlayableOutput& o : d->GetOutputs())
        if (o.streamName == key) return o.track;
    return nullptr;
}

engine::Object* Timeline::SetTimelineBinding(const std::string& key, engine::Object* value) {
    engine::TrackAsset* track = FindTrack(key, "SetTimelineBinding");
    // A track was found only if the director is alive, so the handle can be dereferenced here. The
    // result is the track, not the bound value.
    if (track) m_playableDirector->SetBinding(track, value);
    return track;
}

engine::Object* Timeline::GetTimelineTrack(const std::string& key) const {
    return FindTrack(key, "GetTimelineTrack");
}

void Timeline::InitCameraTrack(engine::Object* trackObject) {
    auto* track = dynamic_cast<engine::VirtualCameraTrack*>(trackObject);
    if (!track) return;
    for (const auto& clip : track->GetClips()) InitVirtualCameraClip(clip.get());
}

void Timeline::InitVirtualCameraClip(engine::TimelineClip* clip) {
    if (!clip) return;
    auto* shot = clip->As<engine::VirtualCameraShot>();
    if (!shot) return;
    engine::SceneObject* found = nullptr;
    // This one name is searched through SceneObject::Find and needs no director; other names are
    // looked up from the director's own transform.
    if (clip->GetDisplayName() == "CM vcam1") {
        found = engine::SceneObject::Find(clip->GetDisplayName());
    } else if (engine::PlayableDirector* d = m_playableDirector.Get()) {
        if (engine::Transform* t = d->GetTransform()->Find(clip->GetDisplayName())) found = t->GetSceneObject();
    }
    // When nothing is found the shot keeps the camera reference it had.
    if (!found) return;
    if (auto* camera = found->GetComponent<engine::VirtualCamera>()) shot->virtualCamera.SetDirect(camera);
}

void Timeline::InitEffectTrack(engine::Object* trackObject, const std::string& key, engine::SceneObject* parent,
                               engine::ObjectTemplate* templ) {
    auto* track = dynamic_cast<engine::ControlTrack*>(trackObject);
    if (!track) return;
    for (const auto& clip : track->GetClips()) {
        // Only the first clip with this display name is considered; the search ends there even if
        // it is not a control clip.
        if (clip->GetDisplayName() != key) continue;
        if (auto* control = clip->As<engine::ControlPlayableAsset>()) {
            control->sourceGameObject.SetDirect(parent);
            control->prefabGameObject = templ;
        }
        return;
    }
}

namespace {

// Calls a copy: a callback that replays the cutscene replaces the stored one while it still runs.
template <class Callback, class... A>
void Raise(const Callback& callback, A&&... args) {
    const Callback running = callback;
    running(std::forward<A>(args)...);
}

}  // namespace

void Timeline::DialogClipStart(int index, double startTime) {
    // Nothing is reported once this component is pending destruction. The other clip-start methods
    // follow the same rule.
    if (m_onDialogClipStart && Reporting()) Raise(m_onDialogClipStart, index, startTime);
}

void Timeline::CommandClipStart(int index, double startTime) {
    if (m_onCommandClipStart && Reporting()) Raise(m_onCommandClipStart, index, startTime);
}

void Timeline::PauseClipStart(int waitWhatEvent, const std::string& sParam1, int iParam1, float fParam1) {
    if (m_onPauseClipStart && Reporting()) Raise(m_onPauseClipStart, waitWhatEvent, sParam1, iParam1, fParam1);
}

void Timeline::SkipClipStart(double timeSkipTo) {
    if (m_onSkipClipStart && Reporting()) Raise(m_onSkipClipStart, timeSkipTo);
}

// Replaces the list, so with several dialogue tracks the last one to report wins, unlike the
// command list.
void Timeline::DialogTrackInited(const DialogClipList& dataList) { m_dialogClipDataList = dataList; }

void Timeline::CommandTrackInited(const CommandClipList& dataList) {
    // Command tracks are merged: each one adds its clips and the whole list is sorted again.
    // Records equal in all three keys end up in no particular order.
    m_commandClipDataList.insert(m_commandClipDataList.end(), dataList.begin(), dataList.end());
    std::sort(m_commandClipDataList.begin(), m_commandClipDataList.end(), &CommandClipLess);
}

// Emptying the callbacks also releases whatever they captured, and later clip starts find nothing
// to call.
void Timeline::OnDestroy() {
    m_playableDirector = nullptr;
    m_onDialogClipStart = nullptr;
    m_onPauseClipStart = nullptr;
    m_onSkipClipStart = nullptr;
    m_onCommandClipStart = nullptr;
    m_dialogClipDataList.reset();
    m_commandClipDataList.clear();
}

void Timeline::RegisterType() {
    static std::once_flag once;
    // Later calls do nothing, so callers need not track whether the types are registered.
    std::call_once(once, [] {
        engine::RegisterTimelineTypes();
        engine::ComponentRegistry::Register<Timeline>("qirn.Timeline").Inherits<engine::Behaviour>();
        engine::TrackKinds::Register("Dialogue", [] { return std::make_unique<DialogueTrack>(); });
        engine::TrackKinds::Register("Command", [] { return std::make_unique<CommandTrack>(); });
        engine::TrackKinds::Register("WaitEvent", [] { return std::make_unique<WaitEventTrack>(); });
        engine::TrackKinds::Register("Skip", [] { return std::make_unique<SkipTrack>(); });
        engine::TrackKinds::Register("Summon", [] { return std::make_unique<SummonTrack>(); });
        engine::TrackKinds::Register("CustomAnim", [] { return std::make_unique<CustomAnimTrack>(); });
    });
}

}  // namespace qirn
