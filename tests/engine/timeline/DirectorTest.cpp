// The director and its graph driven by player frames: build order, first evaluation, hold at the end, seeks,
// requests from inside hooks, bad assets and tracks, control and virtual-camera clips.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/JsonAsset.h"
#include "engine/base/Debug.h"
#include "engine/base/Format.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/ControlTrack.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/VirtualCamera.h"

namespace {

using engine::LogType;
using engine::PlayableDirector;
using engine::SceneObject;

// One log for the build, the callbacks and the mixers, so their relative order can be compared.
// Take() empties it, so each expectation covers just what happened since the last Take().
std::vector<std::string> g_log;
// Run by a probe clip when it starts playing (tests set it).
std::function<void(const std::string& tag)> g_onPlay;

class ProbeBehaviour : public engine::PlayableBehaviour {
public:
    std::string tag;
    void OnPlayableCreate(engine::PlayableGraph&) override { g_log.push_back("create " + tag); }
    void OnBehaviourPlay(engine::PlayableGraph&, const engine::FrameData& f) override {
        // Three characters are enough for a full weight: 1.0 prints as "1.000000" and is cut to
        // "1.0".
        g_log.push_back("play " + tag + " " + std::to_string(f.weight).substr(0, 3));
        // Runs after the line is logged, so whatever the hook sets off appears behind the "play"
        // line that caused it.
        if (g_onPlay) g_onPlay(tag);
    }
    void OnBehaviourPause(engine::PlayableGraph&, const engine::FrameData&) override { g_log.push_back("pause " + tag); }
    void OnPlayableDestroy(engine::PlayableGraph&) override { g_log.push_back("destroy " + tag); }
};

class ProbeClip : public engine::PlayableAsset {
public:
    ProbeBehaviour templ;
    std::shared_ptr<engine::PlayableBehaviour> CreateBehaviour(engine::PlayableGraph& g) override {
        // Logged before the graph makes the behaviour, so "behaviour a1" comes ahead of "create
        // a1".
        g_log.push_back("behaviour " + templ.tag);
        return g.CreateFromTemplate(templ);
    }
};

class ProbeMixer : public engine::PlayableBehaviour {
public:
    std::string track;
    void ProcessFrame(engine::Playable& p, const engine::FrameData& f, engine::Object* binding) override {
        std::string w;
        // One digit for each input in clip order, '1' for a weight above 0. Track "a" at 0.25
        // gives "10": a1 is on and a2 is off.
        for (int i = 0; i < p.GetInputCount(); ++i) w += p.GetInputWeight(i) > 0 ? '1' : '0';
        g_log.push_back("frame " + track + " " + engine::ToText(f.time) + " " + w + (binding ? " bound" : ""));
    }
};

class ProbeTrack : public engine::TrackAsset {
public:
    std::shared_ptr<engine::PlayableBehaviour> CreateMixer(engine::PlayableGraph&, int inputs) override {
        // Thrown ahead of the log line, so a track named "throws" leaves no "mixer" entry.
        if (GetName() == "throws") throw std::runtime_error("authoring error");
        g_log.push_back("mixer " + GetName() + " " + std::to_string(inputs));
        auto m = std::make_shared<ProbeMixer>();
        m->track = GetName();
        return m;
    }
    std::shared_ptr<engine::PlayableAsset> ReadClip(const nlohmann::json& clip) override {
        auto c = std::make_shared<ProbeClip>();
        // at() throws when "tag" is missing, which makes a clip such as {"start": 0} unreadable.
        // BadAssetsAreClearErrorsAndLoseTheirOtherTracks relies on this.
        c->templ.tag = clip.at("tag").get<std::string>();
        return c;
    }
};

class DirectorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::RegisterTimelineTypes();
        // The name given here is what "kind" refers to in the JSON of the tests. Registering once
        // for the suite is enough, because the registry is not tied to a fixture object.
        engine::TrackKinds::Register("Probe", [] { return std::make_unique<ProbeTrack>(); });
    }
    void SetUp() override {
        g_log.clear();
        g_onPlay = nullptr;
    }
    // The hooks capture locals of the test body, which are gone by now, while m_player is
    // destroyed only after TearDown. Clearing the hook keeps late callbacks from reaching those
    // locals.
    void TearDown() override { g_onPlay = nullptr; }

    // Track "a": clips a1 [0, 1), a2 [1, 2); track "b": b1 [0.5, 3).
    PlayableDirector* NewDirector(const char* json = nullptr) {
        const char* standard = R"({"tracks": [
            {"kind": "Probe", "name": "a", "clips": [{"start": 0, "duration": 1, "tag": "a1"},
                                                     {"start": 1, "duration": 1, "tag": "a2"}]},
            {"kind": "Probe", "name": "b", "clips": [{"start": 0.5, "duration": 2.5, "tag": "b1"}]}]})";
        auto* d = SceneObject::Create("Cutscene")->AddComponent<PlayableDirector>();
        // The asset name "cut" is what the error messages quote.
        d->SetTimeline(engine::TimelineAsset::Parse(nlohmann::json::parse(json ? json : standard), "cut"));
        return d;
    }
    // Returns the lines logged so far and leaves the log empty in one step.
    std::vector<std::string> Take() { return std::exchange(g_log, {}); }

    // Declared before m_player and therefore destroyed after it, so the capture is still there
    // while the player shuts down.
    engine::LogCapture m_console;
    engine::Player m_player;
};

using Log = std::vector<std::string>;

TEST_F(DirectorTest, PlayBuildsMixersThenBehavioursAndEvaluatesFromTheNextFrame) {
    PlayableDirector* d = NewDirector();
    // Player time that passes before Play does not count: the director still starts at 0.0.
    m_player.Step(0.25);
    d->Play();
    // Play builds at once, track by track. Within a track the mixer comes first, then the
    // behaviours of all clips, then their create callbacks.
    EXPECT_EQ(Take(), (Log{"mixer a 2", "behaviour a1", "behaviour a2", "create a1", "create a2", "mixer b 1",
                           "behaviour b1", "create b1"}));
    EXPECT_TRUE(d->HasGraph());
    EXPECT_EQ(d->GetTime(), 0.0);

    m_player.Step(0.25);
    // Time is now 0.25 and b1 starts at 0.5, so there is no "play b1", yet the mixer of track "b"
    // still gets its frame with weight 0.
    EXPECT_EQ(Take(), (Log{"play a1 1.0", "frame a 0.25 10", "frame b 0.25 0"}));
    m_player.Step(0.25);
    m_player.Step(0.5);  // 1.0: a1 ends exactly where a2 starts
    // Holds two frames: the lines up to "frame b 0.5 1" belong to 0.5 and the rest to 1.0. b1 runs
    // on to 3.0 and so raises nothing at the second one.
    EXPECT_EQ(Take(), (Log{"frame a 0.5 10", "play b1 1.0", "frame b 0.5 1", "pause a1", "play a2 1.0",
                           "frame a 1 01", "frame b 1 1"}));

    // Play on a live graph only resumes: nothing is rebuilt.
    d->Play();
    EXPECT_TRUE(Take().empty());

    // A graph built inside a frame, before the directors' hook, still waits for the next frame.
    PlayableDirector* late = NewDirector();
    const int h = m_player.AddHook(engine::Phase::Routines, [late] { late->Play(); });
    m_player.Step(0.25);
    // Removed so that the next frame does not call Play again. The first frame leaves the time at
    // 0.0 and the second moves it to 0.25.
    m_player.RemoveHook(h);
    EXPECT_EQ(late->GetTime(), 0.0);
    m_player.Step(0.25);
    EXPECT_EQ(late->GetTime(), 0.25);
}

TEST_F(DirectorTest, HoldsAtTheEndAndSeeksBack) {
    PlayableDirector* d = NewDirector();
    d->Play();
    // Five seconds of frames against a timeline of three: its length is the end of b1, 0.5 + 2.5 =
    // 3.0, and the time stops there.
    for (int i = 0; i < 5; ++i) m_player.Step(1.0);
    EXPECT_EQ(d->GetTime(), 3.0);
    Take();
    m_player.Step(1.0);
    EXPECT_EQ(Take(), (Log{"frame a 3 00", "frame b 3 0"})) << "the graph lives and evaluates at the end";
    EXPECT_TRUE(d->HasGraph());

    // SetTime does not evaluate by itself. The next frame adds its 0.25 and evaluates once, at
    // 0.5, so no line for 0.25 appears. Both clips had ended, so both raise "play" again.
    d->SetTime(0.25);
    m_player.Step(0.25);
    EXPECT_EQ(Take(), (Log{"play a1 1.0", "frame a 0.5 10", "play b1 1.0", "frame b 0.5 1"}));
}

TEST_F(DirectorTest, SetTimeStoresTheValueAsGiven) {
    struct Case {
        double set;
        double afterFrame;  // one frame of 0.5
    };
    // The range is applied when a frame advances the time, not by SetTime. 7.0 is read back as 7.0
    // and becomes 3.0 on the next frame, while -1.0 is not raised to zero and simply advances to
    // -0.5.
    const Case cases[] = {{-1.0, -0.5}, {7.0, 3.0}, {3.0, 3.0}, {1.25, 1.75}};
    for (const Case& c : cases) {
        // Each case gets a fresh director. Those of earlier cases stay in the player, but only the
        // new one is read.
        PlayableDirector* d = NewDirector();
        d->Play();
        d->SetTime(c.set);
        EXPECT_EQ(d->GetTime(), c.set);
        m_player.Step(0.5);
        EXPECT_EQ(d->GetTime(), c.afterFrame) << c.set;
    }
}

TEST_F(DirectorTest, AClipJumpedOverIsNeverRaised) {
    PlayableDirector* d = NewDirector();
    d->Play();
    m_player.Step(0.25);
    d->SetTime(2.5);  // over a2
    // The frame evaluates at 2.5 + 0.25 = 2.75, past a2's range of [1, 2). Clips are judged at the
    // evaluated time and not over the span that was crossed, so a2 is neither played nor paused.
    m_player.Step(0.25);
    m_player.Step(0.1);
    for (const std::string& line : Take()) EXPECT_EQ(line.find("play a2"), line.npos) << line;
}

TEST_F(DirectorTest, RequestsFromInsideAHookTakeEffectAfterTheEvaluation) {
    PlayableDirector* d = NewDirector();
    d->Play();
    Take();
    g_onPlay = [d](const std::string& tag) {
        if (tag != "a1") return;
        // Both requests arrive in the middle of the evaluation at 0.5. The getters below still
        // report the old state and time, and the new values are visible once Step returns.
        d->Pause();
        d->SetTime(9.0);
        EXPECT_EQ(d->GetState(), engine::PlayState::Playing);
        EXPECT_EQ(d->GetTime(), 0.5);
    };
    m_player.Step(0.5);
    // The evaluation finished at the time it started with, also for the track after the hook.
    EXPECT_EQ(Take(), (Log{"play a1 1.0", "frame a 0.5 10", "play b1 1.0", "frame b 0.5 1"}));
    EXPECT_EQ(d->GetState(), engine::PlayState::Paused);
    // Stays at 9.0, beyond the end at 3.0, because a paused director has no frame that would bring
    // it back into range.
    EXPECT_EQ(d->GetTime(), 9.0);
    m_player.Step(0.5);
    EXPECT_TRUE(Take().empty()) << "a paused director is not evaluated";

    // Evaluate steps a paused director once in its state; Resume lets the frames move it again.
    d->SetTime(0.5);
    // Evaluates at 0.5 without advancing. No "play" lines are expected: a1 and b1 were already
    // playing at 0.5, and pausing the director did not pause its clips.
    d->Evaluate();
    EXPECT_EQ(Take(), (Log{"frame a 0.5 10", "frame b 0.5 1"}));
    d->Resume();
    m_player.Step(0.5);
    EXPECT_EQ(Take(), (Log{"pause a1", "play a2 1.0", "frame a 1 01", "frame b 1 1"}));
}

TEST_F(DirectorTest, StopAndPlayInsideAHookReplayOnANewGraph) {
    PlayableDirector* d = NewDirector();
    d->Play();
    Take();
    bool replayed = false;
    g_onPlay = [d, &replayed](const std::string& tag) {
        // The replayed graph starts a1 too, so without the flag its hook would stop and rebuild
        // the graph again in the next frame.
        if (tag != "a1" || replayed) return;
        replayed = true;
        d->Stop();
        // The director lets go of its graph at once, even though that graph is still in the middle
        // of its evaluation.
        EXPECT_FALSE(d->HasGraph());
        d->Play();
    };
    m_player.Step(0.5);
    const Log log = Take();
    // The old graph finishes its evaluation, then goes; the new one was built inside the hook.
    const Log expected{"play a1 1.0", "mixer a 2", "behaviour a1", "behaviour a2", "create a1", "create a2",
                       "mixer b 1",   "behaviour b1", "create b1", "frame a 0.5 10", "play b1 1.0", "frame b 0.5 1",
                       "destroy a1", "destroy a2", "destroy b1"};
    // The new graph's build lines sit between the old graph's "play a1" and "frame a". The old
    // graph's destroy lines come last, after track "b" has been evaluated.
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(d->HasGraph());
    // Although built during a frame, the new graph takes no time from it. Its first evaluation is
    // the next Step, at 0.5.
    EXPECT_EQ(d->GetTime(), 0.0);
    m_player.Step(0.5);
    EXPECT_EQ(Take(), (Log{"play a1 1.0", "frame a 0.5 10", "play b1 1.0", "frame b 0.5 1"}));
}

TEST_F(DirectorTest, DestroyingTheDirectorFromAHookIsSafe) {
    PlayableDirector* d = NewDirector();
    d->Play();
    SceneObject* owner = d->GetSceneObject();
    // There is no tag check, so the hook can ask for the destroy more than once, for a1 and again
    // for b1. "destroy a1" must still be logged exactly once.
    g_onPlay = [owner](const std::string&) { engine::Destroy(owner); };
    m_player.Step(0.5);
    // A second frame after the owner was destroyed. A graph that was still being driven would add
    // lines behind "destroy b1".
    m_player.Step(0.5);
    const Log log = Take();
    EXPECT_EQ(log.back(), "destroy b1");
    EXPECT_EQ(std::count(log.begin(), log.end(), "destroy a1"), 1);
}

TEST_F(DirectorTest, ReplacingTheAssetFromAHookKeepsTheRunningGraphWhole) {
    PlayableDirector* d = NewDirector();
    d->Play();
    Take();
    // The test holds no reference of its own to the timeline, so whatever keeps it alive until
    // track "b" is done has to be on the engine's side.
    g_onPlay = [d](const std::string& tag) {
        if (tag == "a1") d->SetTimeline(nullptr);  // the old asset must outlive this evaluation
    };
    m_player.Step(0.5);
    // Both tracks finish their frame at 0.5 before any behaviour of the old graph is destroyed.
    EXPECT_EQ(Take(), (Log{"play a1 1.0", "frame a 0.5 10", "play b1 1.0", "frame b 0.5 1", "destroy a1",
                           "destroy a2", "destroy b1"}));
    EXPECT_FALSE(d->HasGraph());
}

TEST_F(DirectorTest, ATrackWhoseBuildThrowsIsLeftOutAndTheOthersBuild) {
    PlayableDirector* d = NewDirector(R"({"tracks": [
        {"kind": "Probe", "name": "throws", "clips": [{"start": 0, "duration": 1, "tag": "x"}]},
        {"kind": "Probe", "name": "b", "clips": [{"start": 0, "duration": 1, "tag": "b1"}]}]})");
    d->Play();
    // Counts the tracks that were built, not those in the asset, so "b" is the only one of the
    // two.
    EXPECT_EQ(d->GetGraph()->GetTrackCount(), 1);
    EXPECT_EQ(m_console.Count(LogType::Error, "\"throws\""), 1u);
    EXPECT_EQ(m_console.Count(LogType::Error, "authoring error"), 1u);
    m_player.Step(0.5);
    // The surviving track is evaluated as usual, which shows that the failed build did not end
    // Play early.
    EXPECT_EQ(Take().back(), "frame b 0.5 1");
}

TEST_F(DirectorTest, BadAssetsAreClearErrorsAndLoseTheirOtherTracks) {
    struct Case {
        const char* json;
        int tracks;
        int clips;  // on all tracks
        const char* error;  // logged, naming the asset and track
    };
    // An error costs the smallest part that holds it. A bad clip is dropped while its track stays:
    // with clip 0 at duration -1, clip 1 survives and the counts are 1 and 1. A bad track goes as
    // a whole, so 7 and "clips": 3 leave none. The second case also shows that a clip without
    // "start" is accepted.
    const Case cases[] = {
        {R"({"tracks": [{"kind": "Nope", "name": "t1"}, {"kind": "Probe", "name": "t2"}]})", 1, 0,
         "timeline asset \"cut\", track \"t1\": unknown track kind \"Nope\""},
        {R"({"tracks": [{"name": "t1"}, {"kind": "Probe", "name": "t2", "clips": [{"duration": 1, "tag": "x"}]}]})",
         1, 1, "track \"t1\": no \"kind\""},
        {R"({"tracks": [{"kind": "Probe", "name": "t1", "clips": [{"start": 0, "duration": -1, "tag": "x"},
                                                             {"start": 1, "duration": 1, "tag": "y"}]}]})",
         1, 1, "track \"t1\": clip 0: negative duration"},
        {R"({"tracks": [{"kind": "Probe", "name": "t1", "clips": [{"start": "soon", "tag": "x"}]}]})", 1, 0,
         "\"start\" is not a number"},
        {R"({"tracks": [{"kind": "Probe", "name": "t1", "clips": [{"start": 0}]}]})", 1, 0, "clip 0"},
        {R"({"tracks": [7, {"kind": "Probe", "name": "t2", "clips": 3}]})", 0, 0, "\"clips\" is not an array"},
    };
    for (const Case& c : cases) {
        // Without this, a message left by an earlier case could satisfy the Contains check of a
        // later one.
        m_console.Clear();
        auto asset = engine::TimelineAsset::Parse(nlohmann::json::parse(c.json), "cut");
        EXPECT_EQ(asset->GetTrackCount(), c.tracks) << c.json;
        int clips = 0;
        for (auto* t : asset->GetTracks()) clips += static_cast<int>(t->GetClips().size());
        EXPECT_EQ(clips, c.clips) << c.json;
        EXPECT_TRUE(m_console.Contains(c.error)) << c.json;
    }
    // When the root is not an object with a "tracks" array there is nothing to keep, so Parse
    // throws instead of logging and returning a partial asset.
    for (const char* notTimeline : {"[]", "{}", R"({"tracks": 1})"})
        EXPECT_THROW(engine::TimelineAsset::Parse(nlohmann::json::parse(notTimeline), "cut"), std::invalid_argument);

    // A bundle payload that is not JSON reaches the director as a null document: a clear error, no asset.
    m_console.Clear();
    engine::TimelineAssetData bad("{not json", nullptr);
    bad.SetName("broken");
    auto* d = SceneObject::Create("D")->AddComponent<PlayableDirector>();
    d->SetPlayableAsset(&bad);
    EXPECT_EQ(d->GetTimeline(), nullptr);
    EXPECT_TRUE(m_console.Contains("timeline asset \"broken\""));
    // Play without a timeline is allowed and builds nothing.
    d->Play();
    EXPECT_FALSE(d->HasGraph());
}

TEST_F(DirectorTest, ABindingToADestroyedObjectReadsAsUnbound) {
    PlayableDirector* d = NewDirector();
    SceneObject* target = SceneObject::Create("Target");
    // Outputs follow the track order of the asset, so index 1 is track "b". The binding is keyed
    // by the track and can be set before any graph exists.
    d->SetBinding(d->GetOutputs()[1].track, target);
    EXPECT_EQ(d->GetOutputs()[1].streamName, "b");
    d->Play();
    m_player.Step(0.5);
    EXPECT_EQ(Take().back(), "frame b 0.5 1 bound");
    // The binding is not removed from the director. The mixer is handed null once the object is
    // gone, so " bound" disappears from its line.
    engine::DestroyNow(target);
    m_player.Step(0.5);
    EXPECT_EQ(Take().back(), "frame b 1 1");
}

TEST_F(DirectorTest, AGraphSetsWeightsAtClipEdgesAndAgainAfterAnOutsideChange) {
    // This director is never played, so the graph below, which has no director at all, is the only
    // one writing to the log.
    auto asset = NewDirector()->GetTimeline();
    engine::PlayableGraph graph(nullptr);
    for (engine::TrackAsset* t : asset->GetTracks()) graph.AddTrack(*t);
    // AddTrack builds straight away. This drops the build lines so that the next check starts with
    // the evaluation.
    Take();
    graph.Evaluate(0.5, 0.0);
    EXPECT_EQ(Take(), (Log{"play a1 1.0", "frame a 0.5 10", "play b1 1.0", "frame b 0.5 1"}));
    // Turns a2 on by hand. If the graph trusted its last weights, the next line would read "11",
    // but it sets them again and logs "10" without a "play a2".
    graph.GetMixer(0).SetInputWeight(1, 1.0f);
    graph.Evaluate(0.75, 0.0);
    EXPECT_EQ(Take(), (Log{"frame a 0.75 10", "frame b 0.75 1"})) << "a weight set from outside is set again";
    graph.Evaluate(1.0, 0.0);  // an end is exclusive
    EXPECT_EQ(Take(), (Log{"pause a1", "play a2 1.0", "frame a 1 01", "frame b 1 1"}));
    graph.Evaluate(0.25, 0.0);  // back across an edge
    // Inputs are handled in clip order, not pauses first. Going back, a1 (input 0) plays before a2
    // (input 1) pauses, while going forward the same order puts the pause of a1 first.
    EXPECT_EQ(Take(), (Log{"play a1 1.0", "pause a2", "frame a 0.25 10", "pause b1", "frame b 0.25 0"}));
    // NaN compares false with both edges of a clip, so it lies in none and a1 pauses. b1 was
    // already off at 0.25 and logs no second pause. The next ordinary time starts a1 again.
    graph.Evaluate(std::numeric_limits<double>::quiet_NaN(), 0.0);
    graph.Evaluate(0.25, 0.0);
    EXPECT_EQ(Take(), (Log{"pause a1", "frame a NaN 00", "frame b NaN 0", "play a1 1.0", "frame a 0.25 10",
                           "frame b 0.25 0"}));
}

TEST_F(DirectorTest, AGraphChangedFromItsOwnHookFinishesTheEvaluationFirst) {
    auto asset = NewDirector()->GetTimeline();
    engine::PlayableGraph graph(nullptr);
    for (engine::TrackAsset* t : asset->GetTracks()) graph.AddTrack(*t);
    Take();
    g_onPlay = [&](const std::string&) {
        // The two changes are treated differently during an evaluation: adding a track is refused
        // with an exception, while Destroy is accepted and put off until the evaluation is over.
        EXPECT_THROW(graph.AddTrack(*asset->GetTrack(0)), std::logic_error);
        graph.Destroy();
    };
    graph.Evaluate(0.5, 0.0);
    // The hook runs for a1 and for b1, so Destroy is requested twice, yet each behaviour is
    // destroyed once.
    EXPECT_EQ(Take(), (Log{"play a1 1.0", "frame a 0.5 10", "play b1 1.0", "frame b 0.5 1", "destroy a1",
                           "destroy a2", "destroy b1"}));
    EXPECT_EQ(graph.GetTrackCount(), 0);
}

TEST_F(DirectorTest, ControlClipsInstantiateUnderTheSourceWhileActive) {
    auto templ = engine::ObjectTemplate::Parse(R"({"format": 1, "root": {"name": "Spark"}})", "spark");
    PlayableDirector* d = NewDirector(R"({"tracks": [{"kind": "Control", "name": "fx",
        "clips": [{"start": 0.5, "duration": 1, "source": "anchor"}]}]})");
    SceneObject* anchor = SceneObject::Create("Anchor");
    // "source" in the clip is a name, not an object. The director resolves it through this table.
    d->SetReferenceValue("anchor", anchor);
    auto* clip = d->GetTimeline()->GetTrack(0)->GetClips()[0]->As<engine::ControlPlayableAsset>();
    ASSERT_NE(clip, nullptr);
    // The clip is handed a bare pointer, so templ has to stay in scope for as long as the clip may
    // instantiate it.
    clip->prefabGameObject = templ.get();
    d->Play();
    const auto children = [anchor] { return anchor->GetTransform()->GetChildCount(); };
    // The clip covers [0.5, 1.5). The steps reach 0.25, before it, and then 0.75, inside it. The
    // third step goes past 1.5, where the exclusive end switches the clip off.
    m_player.Step(0.25);
    EXPECT_EQ(children(), 0);
    m_player.Step(0.5);
    EXPECT_EQ(children(), 1);
    EXPECT_NE(anchor->GetTransform()->Find("Spark(Clone)"), nullptr);
    m_player.Step(1.0);  // past the clip: destroyed at the end of the frame
    m_player.Step(0.0);
    EXPECT_EQ(children(), 0);

    d->SetTime(0.75);
    // A step of zero evaluates at the time that was set without moving it, here 0.75, inside the
    // clip again.
    m_player.Step(0.0);
    m_player.Step(0.0);
    EXPECT_EQ(children(), 1);
    d->Stop();  // the graph ends
    m_player.Step(0.0);
    EXPECT_EQ(children(), 0);
}

TEST_F(DirectorTest, StopThenPlayInOneFrameInstantiatesTheControlClipsAnew) {
    auto templ = engine::ObjectTemplate::Parse(R"({"format": 1, "root": {"name": "Spark"}})", "spark");
    // The cue track stands before the control track. A replay from the cue's hook is therefore
    // requested while the old graph still has its control track to evaluate in that frame.
    PlayableDirector* d = NewDirector(R"({"tracks": [
        {"kind": "Probe", "name": "cue", "clips": [{"start": 0.15, "duration": 0.5, "tag": "cue"}]},
        {"kind": "Control", "name": "fx", "clips": [{"start": 0, "duration": 2, "source": "anchor"}]}]})");
    SceneObject* anchor = SceneObject::Create("Anchor");
    d->SetReferenceValue("anchor", anchor);
    d->GetTimeline()->GetTrack(1)->GetClips()[0]->As<engine::ControlPlayableAsset>()->prefabGameObject = templ.get();
    // A destroyed copy remains a child until the frame ends, so GetChildCount() can include it.
    // This counts the copies that are not waiting to be destroyed.
    const auto live = [anchor] {
        int n = 0;
        for (engine::Transform* t : anchor->GetTransform()->GetChildren())
            if (!t->GetSceneObject()->IsPendingDestroy()) ++n;
        return n;
    };
    d->Play();
    m_player.Step(0.1);
    ASSERT_EQ(live(), 1);

    // Between frames: the old copy goes, the new graph makes its own in its first evaluation.
    d->Stop();
    d->Play();
    // Stop has already marked the old copy, and the new graph makes none until it is evaluated, so
    // the count is zero in between.
    EXPECT_EQ(live(), 0);
    m_player.Step(0.1);
    EXPECT_EQ(live(), 1);
    // Lets pending destroys finish without moving the timeline. After it, the plain child count
    // must agree with live().
    m_player.Step(0.0);
    EXPECT_EQ(anchor->GetTransform()->GetChildCount(), 1);

    // From inside a hook of the running graph (a replay from a callback), again with one live copy after.
    bool replayed = false;
    g_onPlay = [d, &replayed](const std::string&) {
        // The new graph starts at 0 and would reach the cue at 0.15 again, so the replay is
        // limited to one.
        if (replayed) return;
        replayed = true;
        d->Stop();
        d->Play();
    };
    m_player.Step(0.1);  // t = 0.2: the cue replays
    ASSERT_TRUE(replayed);
    // First evaluation of the replayed graph, at 0.1: inside the control clip, which starts at 0,
    // and short of the cue.
    m_player.Step(0.1);
    EXPECT_EQ(live(), 1);
    m_player.Step(0.0);
    EXPECT_EQ(anchor->GetTransform()->GetChildCount(), 1);
    d->Stop();
    m_player.Step(0.0);
    EXPECT_EQ(anchor->GetTransform()->GetChildCount(), 0);
}

TEST_F(DirectorTest, TheActiveVirtualCameraClipIsLive) {
    PlayableDirector* d = NewDirector(R"({"tracks": [{"kind": "VirtualCamera", "name": "cams",
        "clips": [{"start": 0, "duration": 1, "camera": "wide"}, {"start": 1, "duration": 1, "camera": "close"}]}]})");
    auto* wide = SceneObject::Create("Wide")->AddComponent<engine::VirtualCamera>();
    auto* close = SceneObject::Create("Close")->AddComponent<engine::VirtualCamera>();
    d->SetReferenceValue("wide", wide);
    d->SetReferenceValue("close", close);
    d->Play();
    // Play chooses no camera. The live one is set by the first evaluation.
    EXPECT_EQ(d->GetLiveCamera(), nullptr);
    m_player.Step(0.5);
    EXPECT_EQ(d->GetLiveCamera(), wide);
    EXPECT_TRUE(wide->IsLive());
    // The time becomes 0.5 + 1.0 = 1.5, inside the second clip's [1, 2). The camera of the first
    // clip has to stop being live in the same frame.
    m_player.Step(1.0);
    EXPECT_EQ(d->GetLiveCamera(), close);
    EXPECT_FALSE(wide->IsLive());
    EXPECT_TRUE(close->IsLive());
}

}  // namespace
