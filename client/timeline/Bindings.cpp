/*
 * Makes the cutscene classes usable from Lua. RegisterLua is the entry point: it stops early when
 * the VM already knows qirn.Timeline, then registers the engine's timeline bindings, the delegate
 * signatures, the clip records, the behaviours, clips and tracks, and qirn.Timeline last. The Bind
 * templates hold what several classes share, so a hook or field added to one of them reaches each
 * class built through it. Clip templates cross into Lua as copies, while engine objects cross as
 * Ref handles.
 */
#include "client/timeline/Bindings.h"

#include <memory>
#include <stdexcept>

#include "client/timeline/CommandTrack.h"
#include "client/timeline/DialogueTrack.h"
#include "client/timeline/SkipTrack.h"
#include "client/timeline/SummonTrack.h"
#include "client/timeline/Timeline.h"
#include "client/timeline/WaitEventTrack.h"
#include "engine/lua/Class.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/timeline/Bindings.h"

namespace qirn::timeline {

namespace {

using engine::lua::Class;
using engine::FrameData;
using engine::PlayableBehaviour;
using engine::PlayableGraph;

// The hooks the timeline system calls on a behaviour; scripts have no use for them, but they are part of the face.
template <class B>
void BindHooks(Class<B, PlayableBehaviour>& cls) {
    // The class object is extended in place, so a caller can go on adding a constructor and fields
    // to it. Each lambda calls through B, so the hooks that B inherits from ClipBehaviour are
    // reached as well as its own overrides.
    cls.Method("OnPlayableCreate", [](B& b, PlayableGraph& g) { b.OnPlayableCreate(g); })
        .Method("OnBehaviourPlay", [](B& b, PlayableGraph& g, const FrameData& f) { b.OnBehaviourPlay(g, f); })
        .Method("OnPlayableDestroy", [](B& b, PlayableGraph& g) { b.OnPlayableDestroy(g); });
}

// A clip's factory operation and its capabilities (none for the game's kinds).
template <class Clip>
void BindClipOperations(Class<Clip>& cls) {
    // The capabilities are cast to int, so scripts get a plain number and no enum type has to be
    // registered for them.
    cls.Method("CreateBehaviour", [](Clip& c, PlayableGraph& g) { return c.CreateBehaviour(g); })
        .ReadOnly("clipCaps", [](const Clip& c) { return static_cast<int>(c.GetClipCaps()); });
}

// A track made from Lua is owned like the other run-time assets; CreateMixer is the build the graph asks for.
template <class Track>
Class<Track, engine::TrackAsset> BindTrack(engine::LuaEnv& env, const char* name, bool withMixer) {
    // The finished class is returned so that a caller could add members of its own to it; the
    // calls in BindTracks need none and drop it.
    Class<Track, engine::TrackAsset> cls(env, name);
    // A factory takes the place of Ctor<> here because the new track has to come from
    // RuntimeAssets; clips and behaviours are plain constructions.
    cls.Factory([] { return engine::RuntimeAssets::Make<Track>(); });
    if (withMixer)
        cls.Method("CreateMixer", [](Track& t, PlayableGraph& g, int inputCount) { return t.CreateMixer(g, inputCount); });
    return cls;
}

// A clip's template as a fresh copy for Lua; assigning one copies it back.
template <class Clip, class B>
void BindParam(Class<Clip>& cls, B Clip::*member) {
    // The getter builds a new object at each read, so writing clip.param.iParam1 = 5 changes a
    // temporary copy and leaves the clip as it was. A script has to keep the copy, set the field
    // to 5 and assign the copy back to param.
    cls.Property(
        "param", [member](const Clip& c) { return std::make_shared<B>(c.*member); },
        [member](Clip& c, std::shared_ptr<B> b) {
            // Tested before the dereference below; on a throw the clip keeps its previous param.
            if (!b) throw std::invalid_argument("param cannot be nil");
            // Copies the value, not the pointer, so later changes to the script's object do not
            // reach the clip.
            c.*member = *b;
        });
}

// The record fields, shared by the records and the behaviours carrying them.
template <class Cls>
void BindDialogFields(Cls& cls) {
    // Pointers to members of DialogClipData also fit DialogueBehaviour, which derives from it, so
    // one list serves both classes. index and startTime are writable, but BuildClipRecords sets
    // them on the clip's template, so values written there through param last only until the next
    // build under a director.
    cls.Property("uiName", &DialogClipData::uiName)
        .Property("sParam1", &DialogClipData::sParam1)
        .Property("sParam2", &DialogClipData::sParam2)
        .Property("fParam1", &DialogClipData::fParam1)
        .Property("fParam2", &DialogClipData::fParam2)
        .Property("iParam1", &DialogClipData::iParam1)
        .Property("iParam2", &DialogClipData::iParam2)
        .Property("startTime", &DialogClipData::startTime)
        .Property("index", &DialogClipData::index);
}

// The same scheme for CommandClipData and CommandBehaviour. A new record field needs a line here
// to be seen by Lua, and one in CommandTrack::ReadClip to be loaded from a clip's JSON.
template <class Cls>
void BindCommandFields(Cls& cls) {
    cls.Property("commandID", &CommandClipData::commandID)
        .Property("sParam1", &CommandClipData::sParam1)
        .Property("iParam1", &CommandClipData::iParam1)
        .Property("fParam1", &CommandClipData::fParam1)
        .Property("index", &CommandClipData::index)
        .Property("startTime", &CommandClipData::startTime);
}

// The plain records are classes of their own because the lists given to the Timeline hold copies
// of the record part, not the behaviours.
void BindRecords(engine::LuaEnv& env) {
    Class<DialogClipData> dialog(env, "qirn.DialogClipData");
    BindDialogFields(dialog.Ctor<>());
    Class<CommandClipData> command(env, "qirn.CommandClipData");
    BindCommandFields(command.Ctor<>());
}

// Goes from the inside out: behaviours, then the clips whose param or template property returns
// them, then the tracks.
void BindTracks(engine::LuaEnv& env) {
    Class<DialogueBehaviour, PlayableBehaviour> dialogueBehaviour(env, "qirn.DialogueBehaviour");
    BindHooks(dialogueBehaviour);
    BindDialogFields(dialogueBehaviour.Ctor<>());
    Class<CommandBehaviour, PlayableBehaviour> commandBehaviour(env, "qirn.CommandBehaviour");
    BindHooks(commandBehaviour);
    BindCommandFields(commandBehaviour.Ctor<>());
    // These fields are bound in place, since no separate record class shares them.
    Class<WaitEventBehaviour, PlayableBehaviour> waitBehaviour(env, "qirn.WaitEventBehaviour");
    BindHooks(waitBehaviour);
    waitBehaviour.Ctor<>()
        .Property("waitWhatEvent", &WaitEventBehaviour::waitWhatEvent)
        .Property("sParam1", &WaitEventBehaviour::sParam1)
        .Property("iParam1", &WaitEventBehaviour::iParam1)
        .Property("fParam1", &WaitEventBehaviour::fParam1);
    // The hooks are left out here; SkipMixerBehaviour does the work for these inputs by reading
    // their fields each frame. clipExecuted is writable: set back to false, it lets the mixer fire
    // the clip again while its weight is above 0.
    Class<SkipBehaviour, PlayableBehaviour>(env, "qirn.SkipBehaviour")
        .Ctor<>()
        .Property("clipType", &SkipBehaviour::clipType)
        .Property("nodeToJump", &SkipBehaviour::nodeToJump)
        .Property("nodeName", &SkipBehaviour::nodeName)
        .Property("timeToJump", &SkipBehaviour::timeToJump)
        .Property("clipExecuted", &SkipBehaviour::clipExecuted);
    Class<SummonBehaviour, PlayableBehaviour> summonBehaviour(env, "qirn.SummonBehaviour");
    BindHooks(summonBehaviour);
    summonBehaviour.Ctor<>()
        .Enum<SummonBehaviour::AniTypeEnum>("AniTypeEnum", {{"AniTypeMove", SummonBehaviour::AniTypeEnum::AniTypeMove},
                                                            {"AniTypeScale", SummonBehaviour::AniTypeEnum::AniTypeScale}})
        .Property("aniType", &SummonBehaviour::aniType)
        .Property("param1", &SummonBehaviour::param1)
        .Property("param2", &SummonBehaviour::param2)
        .Property("go", &SummonBehaviour::go)
        .Property("duration", &SummonBehaviour::duration);

    // A mixer constructed from Lua has not been through SkipTrack::CreateMixer, so the script must
    // fill markerClips, node name to start time, before a JumpToNode input can find its target.
    Class<SkipMixerBehaviour, PlayableBehaviour>(env, "qirn.SkipMixerBehaviour")
        .Ctor<>()
        .Property("markerClips", &SkipMixerBehaviour::markerClips)
        .Method("OnPlayableCreate", [](SkipMixerBehaviour& m, PlayableGraph& g) { m.OnPlayableCreate(g); })
        .Method("OnPlayableDestroy", [](SkipMixerBehaviour& m, PlayableGraph& g) { m.OnPlayableDestroy(g); })
        // The graph stands for the mixer's node: the mixer's own track in it.
        .Method("ProcessFrame",
                [](SkipMixerBehaviour& m, PlayableGraph& g, const FrameData& f, engine::Ref<engine::Object> binding) {
                    // Scripts may leave the binding out, as SkipMixerBehaviour::ProcessFrame does
                    // not read it.
                    g.ProcessMixer(m, f, binding.Get());
                },
                engine::lua::Defaults(engine::Ref<engine::Object>()));

    // The dialogue, command, wait-event and summon clips follow one pattern: constructor, param,
    // operations. The skip clip further down differs, having a template and fields of its own
    // beside it.
    auto dialogue = Class<DialogueClip>(env, "qirn.DialogueClip").Ctor<>();
    BindParam(dialogue, &DialogueClip::param);
    BindClipOperations(dialogue);
    auto command = Class<CommandClip>(env, "qirn.CommandClip").Ctor<>();
    BindParam(command, &CommandClip::param);
    BindClipOperations(command);
    auto wait = Class<WaitEventClip>(env, "qirn.WaitEventClip").Ctor<>();
    BindParam(wait, &WaitEventClip::param);
    BindClipOperations(wait);
    auto summon = Class<SummonClip>(env, "qirn.SummonClip").Ctor<>();
    BindParam(summon, &SummonClip::param);
    BindClipOperations(summon);
    // SkipClip::CreateBehaviour writes the clip's own clipType, nodeToJump, nodeName and
    // timeToJump over those of the template. A script therefore has to set these four on the clip;
    // set on the template, they do not reach the behaviour that plays.
    auto skip = Class<SkipClip>(env, "qirn.SkipClip");
    BindClipOperations(skip);
    skip.Ctor<>()
        .Enum<SkipClipType>("SkipClipType", {{"Node", SkipClipType::Node},
                                             {"JumpToTime", SkipClipType::JumpToTime},
                                             {"JumpToNode", SkipClipType::JumpToNode}})
        .Property(
            "template", [](const SkipClip& c) { return std::make_shared<SkipBehaviour>(c.templ); },
            [](SkipClip& c, std::shared_ptr<SkipBehaviour> b) {
                if (!b) throw std::invalid_argument("template cannot be nil");
                // Of the fields bound on SkipBehaviour, clipExecuted is the only one that the clip
                // does not override later.
                c.templ = *b;
            })
        .Property("clipType", &SkipClip::clipType)
        .Property("nodeToJump", &SkipClip::nodeToJump)
        .Property("nodeName", &SkipClip::nodeName)
        .Property("timeToJump", &SkipClip::timeToJump);

    BindTrack<DialogueTrack>(env, "qirn.DialogueTrack", true);
    BindTrack<CommandTrack>(env, "qirn.CommandTrack", true);
    BindTrack<WaitEventTrack>(env, "qirn.WaitEventTrack", false);  // its constructor only: the default mixer
    BindTrack<SkipTrack>(env, "qirn.SkipTrack", true);
    BindTrack<SummonTrack>(env, "qirn.SummonTrack", true);
}

}  // namespace

// Must run while the VM is open; a closed one is reported by an exception before anything is
// registered.
void RegisterLua(engine::LuaEnv& env) {
    lua_State* L = env.State();
    if (!L) throw std::logic_error("qirn::timeline::RegisterLua: the Lua VM is closed");
    // qirn.Timeline serves as the marker for the whole set. It is registered last, so finding it
    // means that the steps before it have completed; moving it further up would break that.
    if (engine::lua::FindClass(L, "qirn.Timeline")) return;
    // Comes first because the classes below name engine types as their bases, such as
    // PlayableBehaviour, TrackAsset and Behaviour.
    engine::timeline::RegisterLua(env);
    Timeline::RegisterType();

    // The dialogue and command start callbacks share one signature, so one delegate type carries both.
    engine::lua::Delegate<void(std::optional<DialogClipList>, CommandClipList)>::Register(env,
                                                                                       "Timeline.OnDirectorInited");
    engine::lua::Delegate<void(int, double)>::Register(env, "Timeline.OnDialogClipStart");
    engine::lua::Delegate<void(int, std::string, int, float)>::Register(env, "Timeline.OnPauseClipStart");
    engine::lua::Delegate<void(double)>::Register(env, "Timeline.OnSkipClipStart");

    BindRecords(env);
    BindTracks(env);

    // Methods taking or returning engine objects go through lambdas that unwrap a Ref with Get()
    // or wrap the result; the others are bound directly. The clip-start and track-inited methods
    // that the tracks call are bound too, so a script can raise them itself.
    Class<Timeline, engine::Behaviour>(env, "qirn.Timeline")
        .Method("Init", [](Timeline& t, engine::Ref<engine::PlayableDirector> d) { t.Init(d.Get()); })
        .Method("Play", &Timeline::Play)
        .Method("Pause", &Timeline::Pause)
        .Method("Resume", &Timeline::Resume)
        .Method("SkipTo", &Timeline::SkipTo)
        .Method("IsTimelineEnd", &Timeline::IsTimelineEnd)
        .Method("GetCurTime", &Timeline::GetCurTime)
        .Method("SetTimelineBinding",
                [](Timeline& t, const std::string& key, engine::Ref<engine::Object> value) {
                    // Wrapped again for Lua, because a Ref turns null when its object is
                    // destroyed, while a raw pointer would dangle.
                    return engine::Ref<engine::Object>(t.SetTimelineBinding(key, value.Get()));
                })
        .Method("GetTimelineTrack",
                [](const Timeline& t, const std::string& key) {
                    return engine::Ref<engine::Object>(t.GetTimelineTrack(key));
                })
        .Method("InitCameraTrack", [](Timeline& t, engine::Ref<engine::Object> o) { t.InitCameraTrack(o.Get()); })
        .Method("InitVirtualCameraClip",
                [](Timeline& t, std::shared_ptr<engine::TimelineClip> c) { t.InitVirtualCameraClip(c.get()); })
        .Method("InitEffectTrack",
                [](Timeline& t, engine::Ref<engine::Object> o, const std::string& key,
                   engine::Ref<engine::SceneObject> parent, engine::Ref<engine::ObjectTemplate> templ) {
                    t.InitEffectTrack(o.Get(), key, parent.Get(), templ.Get());
                })
        .Method("DialogClipStart", &Timeline::DialogClipStart)
        .Method("CommandClipStart", &Timeline::CommandClipStart)
        .Method("PauseClipStart", &Timeline::PauseClipStart)
        .Method("SkipClipStart", &Timeline::SkipClipStart)
        .Method("DialogTrackInited", &Timeline::DialogTrackInited)
        .Method("CommandTrackInited", &Timeline::CommandTrackInited);
}

}  // namespace qirn::timeline
