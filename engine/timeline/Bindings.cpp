/*
 * Describes the timeline classes to a Lua VM, so that scripts can drive a director, inspect tracks
 * and clips, or build and evaluate a graph by hand. Each Class chain names a script type and ties
 * its members to C++ methods, fields or small lambdas. The lambdas mostly convert between the Ref
 * handles that scripts hold and the raw pointers that the timeline code takes. Classes that name
 * Object or Behaviour as their base come after the scene bindings.
 */
#include "engine/timeline/Bindings.h"

#include <memory>
#include <stdexcept>

#include "engine/assets/JsonAsset.h"
#include "engine/lua/Class.h"
#include "engine/scene/Bindings.h"
#include "engine/timeline/Playable.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/VirtualCamera.h"

namespace engine::timeline {

// Throws std::logic_error when the environment has no Lua state.
void RegisterLua(LuaEnv& env) {
    using lua::Class;
    lua_State* L = env.State();
    if (!L) throw std::logic_error("engine::timeline::RegisterLua: the Lua VM is closed");
    // PlayableDirector is the last class registered below, so finding it means that the earlier
    // ones were registered too, and a repeated call ends here.
    if (lua::FindClass(L, "engine.PlayableDirector")) return;
    scene::RegisterLua(env);
    RegisterTimelineTypes();

    // Binds no members of its own: scripts use it as a handle to assign to a director's
    // playableAsset.
    Class<TimelineAssetData, Object>(env, "engine.TimelineAsset");

    // Scripts can rename a clip, but its timing is read-only.
    Class<TimelineClip>(env, "engine.TimelineClip")
        .Property("displayName", &TimelineClip::GetDisplayName, &TimelineClip::SetDisplayName)
        .ReadOnly("start", &TimelineClip::GetStart)
        .ReadOnly("duration", &TimelineClip::GetDuration)
        .ReadOnly("end", &TimelineClip::GetEnd);

    Class<TrackAsset, Object>(env, "engine.TrackAsset").Method("GetClips", &TrackAsset::GetClips);

    // The graph side of the hooks the timeline system calls, so the tracks' own hook operations can be reached.
    Class<FrameData>(env, "engine.FrameData", lua::ByValue)
        .Ctor<>()
        .Property("time", &FrameData::time)
        .Property("deltaTime", &FrameData::deltaTime)
        .Property("weight", &FrameData::weight);
    Class<PlayableBehaviour>(env, "engine.PlayableBehaviour");
    // Graphs are created through make_shared. The binding argument of AddTrack defaults to an
    // empty Ref, so AddTrack(track) passes a null binding on.
    Class<PlayableGraph>(env, "engine.PlayableGraph")
        .Factory([](Ref<Object> resolver) { return std::make_shared<PlayableGraph>(resolver.Get()); })
        .Method("AddTrack",
                [](PlayableGraph& g, Ref<TrackAsset> track, Ref<Object> binding) {
                    // The track is dereferenced on the next line, so an empty one must be turned
                    // away here; only the binding is optional.
                    if (!track) throw std::invalid_argument("AddTrack: no track");
                    return g.AddTrack(*track, binding.Get());
                },
                lua::Defaults(Ref<Object>()))
        .Method("Evaluate", [](PlayableGraph& g, double time, double deltaTime) { g.Evaluate(time, deltaTime); })
        .Method("GetMixerBehaviour", &PlayableGraph::GetMixerBehaviour)
        .Method("Destroy", &PlayableGraph::Destroy)
        .ReadOnly("trackCount", &PlayableGraph::GetTrackCount)
        .ReadOnly("time", &PlayableGraph::GetTime)
        .ReadOnly("resolver", [](const PlayableGraph& g) { return Ref<Object>(g.GetResolver()); });

    // The lambdas wrap priority because it is a plain field of the camera.
    Class<VirtualCamera, Behaviour>(env, "engine.VirtualCamera")
        .Property("priority", [](const VirtualCamera& c) { return c.priority; },
                  [](VirtualCamera& c, int p) { c.priority = p; })
        .ReadOnly("isLive", &VirtualCamera::IsLive);

    // The state reaches Lua as the integer value of its enum, so reordering that enum changes what
    // scripts see. Tracks, bindings and cameras cross as Ref handles and are unwrapped with Get()
    // before the director sees them.
    Class<PlayableDirector, Behaviour>(env, "engine.PlayableDirector")
        .Property("time", &PlayableDirector::GetTime, &PlayableDirector::SetTime)
        .ReadOnly("duration", &PlayableDirector::GetDuration)
        .ReadOnly("state", [](const PlayableDirector& d) { return static_cast<int>(d.GetState()); })
        .Property(
            "playableAsset", [](const PlayableDirector&) { return Ref<TimelineAssetData>(); },
            [](PlayableDirector& d, Ref<TimelineAssetData> data) { d.SetPlayableAsset(data.Get()); })
        .ReadOnly("liveCamera", [](const PlayableDirector& d) { return Ref<VirtualCamera>(d.GetLiveCamera()); })
        .Method("HasGraph", &PlayableDirector::HasGraph)
        .Method("Play", &PlayableDirector::Play)
        .Method("Pause", &PlayableDirector::Pause)
        .Method("Resume", &PlayableDirector::Resume)
        .Method("Stop", &PlayableDirector::Stop)
        .Method("Evaluate", &PlayableDirector::Evaluate)
        .Method("GetGenericBinding",
                [](const PlayableDirector& d, Ref<TrackAsset> t) { return Ref<Object>(d.GetBinding(t.Get())); })
        .Method("SetGenericBinding",
                [](PlayableDirector& d, Ref<TrackAsset> t, Ref<Object> v) { d.SetBinding(t.Get(), v.Get()); })
        .Method("SetReferenceValue",
                [](PlayableDirector& d, const std::string& n, Ref<Object> v) { d.SetReferenceValue(n, v.Get()); });
}

}  // namespace engine::timeline
