// The cutscene player and the game's track kinds, driven by player frames: clip lists and their order,
// reports once per graph, seeks, bindings, skip jumps, summon tweens and the custom animation track.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/core/tween/TweenCalls.h"
#include "client/timeline/CustomAnimTrack.h"
#include "client/timeline/DialogueTrack.h"
#include "client/timeline/SkipTrack.h"
#include "client/timeline/Timeline.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/base/Debug.h"
#include "engine/base/Format.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/ControlTrack.h"
#include "engine/timeline/VirtualCamera.h"

namespace {

using engine::LogType;
using engine::SceneObject;
using qirn::Timeline;
using Log = std::vector<std::string>;

// Builds cutscenes from JSON, plays them with callbacks that write to m_log, and moves time only
// through Player::Step. m_director is the director of the latest NewTimeline call; cutscenes made
// earlier in the same test stay in the scene and are stepped along with it. Take empties the log,
// so an expectation covers only what was reported since the previous Take.
class TimelineTest : public ::testing::Test {
protected:
    // CustomAnimTest inherits this and runs it again for its own suite, so both registrations have
    // to stand being repeated in one process.
    static void SetUpTestSuite() {
        Timeline::RegisterType();
        engine::RegisterAnimTypes();
    }
    // Tween calls are static, so they are cleared on both sides: a test neither inherits running
    // tweens nor leaves any behind.
    void SetUp() override { velko::TweenCalls::Clear(); }
    void TearDown() override { velko::TweenCalls::Clear(); }

    // A director with a Timeline on one object, playing the given tracks.
    Timeline* NewTimeline(const std::string& tracks, bool withTimeline = true) {
        // The tracks text is the inside of a JSON array, so several tracks are joined with commas.
        // Without a Timeline the result is null, but m_director is still set for the test to use.
        SceneObject* obj = SceneObject::Create("Cutscene");
        m_director = obj->AddComponent<engine::PlayableDirector>();
        m_director->SetTimeline(
            engine::TimelineAsset::Parse(nlohmann::json::parse(R"({"tracks": [)" + tracks + "]}"), "cut"));
        if (!withTimeline) return nullptr;
        auto* t = obj->AddComponent<Timeline>();
        t->Init(m_director);
        return t;
    }
    // Plays with callbacks that record into m_log.
    void Play(Timeline* t, bool withPause = true) {
        t->Play(
            [this](std::optional<qirn::DialogClipList> d, qirn::CommandClipList c) {
                // The line holds the number of dialogue clips, or nil when there is no dialogue
                // list, then the commands as id/index@start. "1/3@0" is command 1 with index 3 at
                // 0 s, and the same index comes back later in "command 3@0".
                std::string line = "inited " + (d ? std::to_string(d->size()) : std::string("nil"));
                for (const auto& r : c) line += engine::Format(" {0}/{1}@{2}", r->commandID, r->index, r->startTime);
                m_log.push_back(line);
            },
            [this](int i, double s) { m_log.push_back(engine::Format("dialog {0}@{1}", i, s)); },
            withPause ? Timeline::OnPauseClipStart([this](int e, std::string s, int i, float f) {
                m_log.push_back(engine::Format("pause {0} {1} {2} {3}", e, s, i, f));
            })
                      : nullptr,
            [this](double time) { m_log.push_back("skip " + engine::ToText(time)); },
            [this](int i, double s) { m_log.push_back(engine::Format("command {0}@{1}", i, s)); });
    }
    Log Take() { return std::exchange(m_log, {}); }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) m_player.Step(dt);
    }

    engine::LogCapture m_console;
    engine::Player m_player;
    engine::PlayableDirector* m_director = nullptr;
    Log m_log;
};

// Clips at 0 to 1, 1 to 2 and 2.5 to 3 s, so there is a gap before the last one and the cutscene
// lasts 3 s. Several tests depend on that duration.
constexpr const char* kDialogue = R"({"kind": "Dialogue", "name": "talk", "clips": [
    {"start": 0, "duration": 1, "param": {"uiName": "Box", "iParam1": 4}},
    {"start": 1, "duration": 1}, {"start": 2.5, "duration": 0.5}]})";

TEST_F(TimelineTest, DialogueRecordsAndStartsCarryTheSamePairs) {
    Timeline* t = NewTimeline(kDialogue);
    Play(t);
    EXPECT_EQ(Take(), Log{"inited 3"});
    const auto& list = *t->GetDialogClipDataList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->uiName, "Box");
    EXPECT_EQ(list[0]->iParam1, 4);
    // Indexes count from 1 in clip order and are the numbers the dialogue callback receives.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(list[static_cast<std::size_t>(k)]->index, k + 1);
    EXPECT_EQ(list[2]->startTime, 2.5);
    // Six frames of 0.5 s reach 3.0 s, past the last start at 2.5. The reported time is the clip's
    // start and not the frame's time: clip 1 is reported in the frame at 0.5 s as "1@0".
    Frames(6, 0.5);
    EXPECT_EQ(Take(), (Log{"dialog 1@0", "dialog 2@1", "dialog 3@2.5"}));

    // Jumping back before a reported clip does not report it again in this graph; a new graph does.
    t->SkipTo(0.0, false);
    Frames(2, 0.5);
    EXPECT_TRUE(Take().empty());
    // Stop followed by Play builds a new graph, and the record of which clips were reported
    // belongs to the graph.
    m_director->Stop();
    Play(t);
    Frames(1, 0.5);
    EXPECT_EQ(Take(), (Log{"inited 3", "dialog 1@0"}));
}

TEST_F(TimelineTest, ACallbackThatReplaysRunsToItsEnd) {
    Timeline* t = NewTimeline(kDialogue);
    const std::string tag(64, 'x');  // on the heap: freed with the callback if the replay dropped it mid-call
    std::vector<std::string> seen;
    t->Play(nullptr,
            [this, t, tag, &seen](int index, double) {
                if (index == 1) {
                    m_director->Stop();
                    Play(t);  // replaces this callback while it runs
                }
                // Reads the captures after Play has replaced the callback, so the running function
                // must be kept alive until it returns.
                seen.push_back(tag + std::to_string(index));
            },
            nullptr, nullptr, nullptr);
    Frames(1, 0.5);
    EXPECT_EQ(seen, std::vector<std::string>{tag + "1"});
    // Only the replay's init report is here. The new graph is not evaluated in the frame that
    // created it, so its first dialogue report comes one frame later.
    EXPECT_EQ(Take(), Log{"inited 3"});
    Frames(1, 0.5);
    EXPECT_EQ(Take(), Log{"dialog 1@0"}) << "the replay's callbacks report from the new graph";
}

TEST_F(TimelineTest, ClipListsAtPlay) {
    struct Case {
        std::string tracks;
        Log log;  // after Play and two frames of 0.5
    };
    const std::string cmd1 = R"({"kind": "Command", "name": "c1", "clips": [
        {"start": 0.5, "duration": 1, "param": {"commandID": 3}}, {"start": 0.5, "duration": 1, "param": {"commandID": 7}},
        {"start": 0, "duration": 1, "param": {"commandID": 1, "iParam1": 2}}]})";
    const std::string cmd2 = R"({"kind": "Command", "name": "c2", "clips": [
        {"start": 0, "duration": 1, "param": {"commandID": 1, "iParam1": 1}}]})";
    // Numbered from 1 like the other dialogue track, which is why the last case expects "dialog
    // 1@0" twice: once from each track in the first frame. The "inited 1" there is this track's
    // list.
    const std::string talk2 = R"({"kind": "Dialogue", "name": "talk2", "clips": [{"start": 0, "duration": 1}]})";
    const Case cases[] = {
        {R"({"kind": "Command", "name": "c", "clips": []})", {"inited nil"}},
        {cmd1, {"inited nil 1/3@0 7/2@0.5 3/1@0.5", "command 1@0.5", "command 2@0.5", "command 3@0"}},
        // Merged in command order, two entries with index 1; equal start and id by iParam1.
        {cmd1 + "," + cmd2,
         {"inited nil 1/1@0 1/3@0 7/2@0.5 3/1@0.5", "command 1@0.5", "command 2@0.5", "command 3@0", "command 1@0"}},
        // The dialogue list of the track built last.
        {std::string(kDialogue) + "," + talk2, {"inited 1", "dialog 1@0", "dialog 1@0", "dialog 2@1"}},
    };
    // Cutscenes of earlier cases go on playing and share m_log. They add nothing to later cases
    // because their clips have all been reported within their own two frames. The last case has a
    // clip at 2.5 s that is still to come, so a case added after it would need care.
    for (const Case& c : cases) {
        Timeline* t = NewTimeline(c.tracks);
        Play(t);
        Frames(2, 0.5);
        EXPECT_EQ(Take(), c.log) << c.tracks;
    }
}

TEST_F(TimelineTest, CommandOrderIsAStrictWeakOrder) {
    auto rec = [](double start, int id, int i) {
        auto r = std::make_shared<qirn::CommandClipData>();
        r->startTime = start;
        r->commandID = id;
        r->iParam1 = i;
        return r;
    };
    // A NaN start compares false both ways, so it needs its own place in the order. Without one
    // the comparison would not be a strict weak order, and sorting with it would be undefined
    // behaviour.
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const std::shared_ptr<qirn::CommandClipData> none;
    // The order is by start ascending, then commandID descending (7 before 3), then iParam1
    // ascending (1 before 2). A null comes after any record, and two nulls are equal.
    EXPECT_FALSE(qirn::CommandClipLess(none, none));
    EXPECT_FALSE(qirn::CommandClipLess(none, rec(0, 0, 0)));
    EXPECT_TRUE(qirn::CommandClipLess(rec(0, 0, 0), none));
    EXPECT_TRUE(qirn::CommandClipLess(rec(0, 7, 0), rec(0, 3, 0)));
    EXPECT_TRUE(qirn::CommandClipLess(rec(0, 3, 1), rec(0, 3, 2)));
    EXPECT_FALSE(qirn::CommandClipLess(rec(0, 3, 1), rec(0, 3, 1)));
    EXPECT_FALSE(qirn::CommandClipLess(rec(nan, 0, 0), rec(nan, 0, 0)));

    Timeline* t = NewTimeline("");
    // Expected result: starts 0 and 1, then the two NaN records, then the two nulls in slots 4 and
    // 5. Slots 2 and 3 follow from the rest, and the order of the NaN records between themselves
    // is left open.
    t->CommandTrackInited({rec(nan, 1, 0), none, rec(1, 0, 0), rec(0, 0, 0), none, rec(nan, 2, 0)});
    const auto& list = t->GetCommandClipDataList();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0]->startTime, 0.0);
    EXPECT_EQ(list[1]->startTime, 1.0);
    EXPECT_EQ(list[4], nullptr);
    EXPECT_EQ(list[5], nullptr);
}

TEST_F(TimelineTest, WithoutDirectorOrTimeline) {
    // Play before Init: nothing starts, the lists still reach the callback.
    auto* lone = SceneObject::Create("Lone")->AddComponent<Timeline>();
    Play(lone);
    EXPECT_EQ(Take(), Log{"inited nil"});
    EXPECT_TRUE(lone->IsTimelineEnd());
    EXPECT_EQ(lone->GetCurTime(), 0.0);
    EXPECT_EQ(lone->SetTimelineBinding("talk", lone), nullptr);

    // A dialogue track on a director without a Timeline: an error, no list, the clips mark themselves handled.
    NewTimeline(kDialogue, false);
    m_director->Play();
    EXPECT_EQ(m_console.Count(LogType::Error, "no Timeline on the director's object"), 1u);
    // Three frames reach 1.5 s and pass the starts of two clips. The error count staying at 1
    // shows that the clips do not raise the error again in each frame.
    Frames(3, 0.5);
    EXPECT_EQ(m_console.Count(LogType::Error), 1u);

    // A director without an asset: an empty reference and an error.
    auto* bare = SceneObject::Create("Bare")->AddComponent<engine::PlayableDirector>();
    auto* t = bare->GetSceneObject()->AddComponent<Timeline>();
    t->Init(bare);
    EXPECT_EQ(t->GetTimelineTrack("talk"), nullptr);
    EXPECT_EQ(m_console.Count(LogType::Error, "holds no timeline asset"), 1u);
}

TEST_F(TimelineTest, SkipToAndEnd) {
    struct Case {
        double time;
        bool toEnd;
        double expected;  // duration 3
    };
    // With toEnd set, only a time beyond the duration changes: 5.0 becomes 2.99, while 3.0 stays
    // 3.0. Without it the time is taken as given, even -2 or 9 in a cutscene of 3 s.
    const Case cases[] = {{5.0, true, 3.0 - 0.01}, {3.0, true, 3.0}, {1.0, true, 1.0},
                          {-2.0, false, -2.0},     {9.0, false, 9.0}};
    for (const Case& c : cases) {
        Timeline* t = NewTimeline(kDialogue);
        // The cutscene has not been played, so the time read back is what SkipTo set and not the
        // result of a frame.
        t->SkipTo(c.time, c.toEnd);
        EXPECT_EQ(t->GetCurTime(), c.expected) << c.time;
    }
    Timeline* t = NewTimeline(kDialogue);
    Play(t);
    // Eight frames make 4 s, one more than the cutscene lasts, so the time has to stop at 3.0.
    Frames(8, 0.5);
    EXPECT_TRUE(t->IsTimelineEnd()) << "held at the end";
    EXPECT_EQ(t->GetCurTime(), 3.0);
}

TEST_F(TimelineTest, BindingsByStreamName) {
    Timeline* t = NewTimeline(R"({"kind": "Summon", "name": "x"}, {"kind": "Summon", "name": "x"},
                                 {"kind": "Summon", "name": "X"})");
    SceneObject* hero = SceneObject::Create("Hero");
    // The outputs come in track order: 0 and 1 are both named "x" and 2 is "X". A binding is made
    // on the first exact match, and the matched track is returned, or null if there is none.
    const auto outputs = m_director->GetOutputs();
    EXPECT_EQ(t->SetTimelineBinding("x", hero), outputs[0].track);
    EXPECT_EQ(m_director->GetBinding(outputs[0].track), hero);
    EXPECT_EQ(m_director->GetBinding(outputs[1].track), nullptr) << "first match only";
    EXPECT_EQ(m_director->GetBinding(outputs[2].track), nullptr) << "case-sensitive";
    EXPECT_EQ(t->SetTimelineBinding("nope", hero), nullptr);
    EXPECT_EQ(t->GetTimelineTrack("X"), outputs[2].track);
}

TEST_F(TimelineTest, CameraAndEffectTracks) {
    Timeline* t = NewTimeline(R"({"kind": "VirtualCamera", "name": "cams", "clips": [
        {"start": 0, "duration": 1, "displayName": "CM vcam1"}, {"start": 1, "duration": 1, "displayName": "Rig/Close"},
        {"start": 2, "duration": 1, "displayName": "Missing"}]},
        {"kind": "Control", "name": "fx", "clips": [{"start": 0, "duration": 1, "displayName": "boom"},
                                                    {"start": 1, "duration": 1, "displayName": "boom"}]})");
    SceneObject* owner = m_director->GetSceneObject();
    // Found by name elsewhere in the scene, where a relative path under the director finds nothing.
    auto* sceneWide = SceneObject::Create("CM vcam1")->AddComponent<engine::VirtualCamera>();
    SceneObject* rig = SceneObject::Create("Rig");
    // "Rig/Close" is looked up as a path below the director's object, so Rig has to be its child
    // for the second shot to find its camera.
    rig->GetTransform()->SetParent(owner->GetTransform());
    SceneObject* closeObj = SceneObject::Create("Close");
    closeObj->GetTransform()->SetParent(rig->GetTransform());
    auto* close = closeObj->AddComponent<engine::VirtualCamera>();

    t->InitCameraTrack(t->GetTimelineTrack("fx"));  // not a camera track: nothing
    t->InitCameraTrack(t->GetTimelineTrack("cams"));
    const auto& clips = static_cast<engine::TrackAsset*>(t->GetTimelineTrack("cams"))->GetClips();
    EXPECT_EQ(clips[0]->As<engine::VirtualCameraShot>()->virtualCamera.Resolve(nullptr), sceneWide);
    EXPECT_EQ(clips[1]->As<engine::VirtualCameraShot>()->virtualCamera.Resolve(nullptr), close);
    EXPECT_EQ(clips[2]->As<engine::VirtualCameraShot>()->virtualCamera.Resolve(nullptr), nullptr);

    SceneObject* parent = SceneObject::Create("Parent");
    auto templ = engine::ObjectTemplate::Parse(R"({"format": 1, "root": {"name": "Boom"}})", "boom");
    // The clip is given a raw pointer to the template, so templ has to live until the frame below
    // has created the Boom object under parent.
    t->InitEffectTrack(t->GetTimelineTrack("fx"), "boom", parent, templ.get());
    const auto& fx = static_cast<engine::TrackAsset*>(t->GetTimelineTrack("fx"))->GetClips();
    EXPECT_EQ(fx[0]->As<engine::ControlPlayableAsset>()->prefabGameObject.Get(), templ.get());
    EXPECT_EQ(fx[1]->As<engine::ControlPlayableAsset>()->prefabGameObject.Get(), nullptr) << "first only";
    Play(t);
    Frames(1, 0.5);
    // At 0.5 s only the first effect clip and the first camera shot are active, which gives one
    // child under parent and makes sceneWide the live camera.
    EXPECT_EQ(parent->GetTransform()->GetChildCount(), 1);
    EXPECT_EQ(m_director->GetLiveCamera(), sceneWide);
}

TEST_F(TimelineTest, WaitEventsReportOncePerGraphAndANilCallbackIsSilent) {
    // The four params become the arguments of the pause callback in the order event, string, int,
    // float, which the log shows as "pause 2 door 5 0.5".
    const char* wait = R"({"kind": "WaitEvent", "name": "w", "clips": [
        {"start": 0, "duration": 1, "param": {"waitWhatEvent": 2, "sParam1": "door", "iParam1": 5, "fParam1": 0.5}}]},
        {"kind": "Dialogue", "name": "talk", "clips": [{"start": 0, "duration": 1}]})";
    Timeline* t = NewTimeline(wait);
    Play(t);
    Frames(1, 0.25);
    EXPECT_EQ(Take(), (Log{"inited 1", "pause 2 door 5 0.5", "dialog 1@0"}));
    // The seek brings both clips into their active range again, but the graph is the same one, so
    // neither is reported a second time.
    t->SkipTo(0.0, false);
    Frames(1, 0.25);
    EXPECT_TRUE(Take().empty());

    // The first cutscene still runs beside this one, but its clips are already reported. Without a
    // pause callback the wait clip passes silently and the dialogue is reported as usual.
    Timeline* quiet = NewTimeline(wait);
    Play(quiet, false);
    Frames(1, 0.25);
    EXPECT_EQ(Take(), (Log{"inited 1", "dialog 1@0"}));
}

TEST_F(TimelineTest, PauseAndSkipFromInsideCallbacks) {
    Timeline* t = NewTimeline(R"({"kind": "WaitEvent", "name": "w", "clips": [{"start": 0.5, "duration": 1}]},
        {"kind": "Dialogue", "name": "talk", "clips": [{"start": 0.5, "duration": 1}, {"start": 2, "duration": 1}]})");
    t->Play(nullptr, [this](int i, double) { m_log.push_back("dialog " + std::to_string(i)); },
            [t](int, std::string, int, float) {
                t->Pause();
                t->SkipTo(2.5, false);
            },
            nullptr, nullptr);
    // The first frame lands on 0.5 s, where both tracks have a clip starting. The wait track comes
    // first, so its callback asks for the pause and the seek before the dialogue track has been
    // evaluated.
    Frames(2, 0.5);
    // The pause and the seek wait for the end of the evaluation, so the dialogue clip still starts.
    EXPECT_EQ(Take(), Log{"dialog 1"});
    EXPECT_EQ(t->GetCurTime(), 2.5);
    // The time rests at 2.5 s, inside the second dialogue clip, yet nothing is reported while the
    // director is paused.
    Frames(2, 0.5);
    EXPECT_TRUE(Take().empty());
    // The next frame moves the time to 2.75 s, still inside the clip from 2 to 3 s, so its start
    // is reported only now.
    t->Resume();
    Frames(1, 0.25);
    EXPECT_EQ(Take(), Log{"dialog 2"});
}

TEST_F(TimelineTest, DestroyingTheCutsceneFromACallbackIsSafe) {
    Timeline* t = NewTimeline(R"({"kind": "Dialogue", "name": "talk", "clips": [
        {"start": 0, "duration": 1}, {"start": 0, "duration": 1}]})");
    SceneObject* owner = t->GetSceneObject();
    t->Play(nullptr, [this, owner](int i, double) {
        m_log.push_back("dialog " + std::to_string(i));
        // Both clips start at 0 s, so the second would be reported in the same frame, right after
        // this callback returns. Marking the owner for destruction has to stop it at once. The two
        // further frames check that nothing arrives later either.
        engine::Destroy(owner);
    }, nullptr, nullptr, nullptr);
    Frames(3, 0.25);
    EXPECT_EQ(Take(), Log{"dialog 1"}) << "a component pending destruction gets no callbacks";
}

TEST_F(TimelineTest, SkipJumpsFireOncePerGraph) {
    // As the display names below show, clipType 0 is a named node, 1 jumps to a time and 2 jumps
    // to a node by name.
    Timeline* t = NewTimeline(R"({"kind": "Skip", "name": "s", "clips": [
        {"start": 2, "duration": 1, "clipType": 0, "nodeName": "A"},
        {"start": 5, "duration": 1, "clipType": 0, "nodeName": "A"},
        {"start": 0, "duration": 0.5, "clipType": 2, "nodeToJump": "A"},
        {"start": 1, "duration": 0.5, "clipType": 1, "timeToJump": 12.5},
        {"start": 1, "duration": 0.5, "clipType": 1, "timeToJump": 0.1},
        {"start": 6, "duration": 1, "clipType": 1, "timeToJump": 3}]})");
    t->Play(nullptr, nullptr, nullptr, [this](double time) { m_log.push_back(engine::Format("skip {0:R}", time)); },
            nullptr);
    const auto& clips = static_cast<engine::TrackAsset*>(t->GetTimelineTrack("s"))->GetClips();
    const Log names{"Node A", "Node A", "GOTO  A", "GOTO 12.5", "GOTO 0.1", "GOTO 3"};
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(clips[i]->GetDisplayName(), names[i]);
    auto* mixer = dynamic_cast<qirn::SkipMixerBehaviour*>(m_director->GetGraph()->GetMixer(0).GetBehaviour());
    ASSERT_NE(mixer, nullptr);
    // Two nodes are named A, at 2 and 5 s, and the lookup keeps the one at 2.
    EXPECT_EQ(mixer->markerClips.at("A"), 2.0);

    // The frame at 0.25 s reports the jump to A, and the one at 1.25 s reports both time jumps. A
    // jump is only handed to the callback, which here just logs it, so the time runs on unchanged
    // and both of them are reached. The clip at 6 s is not.
    Frames(1, 0.25);
    Frames(1, 1.0);
    // The jump time is held as a float and widened to double, and the R format prints it exactly:
    // 0.1 appears as 0.10000000149011612, while 12.5 has an exact float value.
    EXPECT_EQ(Take(), (Log{"skip 2", "skip 12.5", "skip 0.10000000149011612"}));
    t->SkipTo(0.0, false);
    Frames(2, 0.5);
    EXPECT_TRUE(Take().empty()) << "once per graph";
}

TEST_F(TimelineTest, AMissingNodeEndsTheStepAndLaterClipsFireNextFrame) {
    Timeline* t = NewTimeline(R"({"kind": "Skip", "name": "s", "clips": [
        {"start": 0, "duration": 1, "clipType": 2, "nodeToJump": "nowhere"},
        {"start": 0, "duration": 1, "clipType": 1, "timeToJump": 4}]})");
    t->Play(nullptr, nullptr, nullptr, [this](double time) { m_log.push_back("skip " + engine::ToText(time)); },
            nullptr);
    Frames(1, 0.25);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(m_console.Count(LogType::Error, "\"nowhere\""), 1u);
    // At 0.5 s both clips are still active. The first is already marked as handled, so this step
    // gets past it and reaches the second, which was left out when the failed lookup ended the
    // previous step.
    Frames(1, 0.25);
    EXPECT_EQ(Take(), Log{"skip 4"});
    EXPECT_EQ(m_console.Count(LogType::Error, "\"nowhere\""), 1u) << "the failed clip counts as handled";

    // An input of weight 0 is not handled and stays eligible.
    auto* mixer = m_director->GetGraph()->GetMixer(0).GetBehaviour();
    engine::Playable node = m_director->GetGraph()->GetMixer(0);
    auto* fresh = dynamic_cast<qirn::SkipBehaviour*>(node.GetInput(1));
    // This clip has already fired its jump to 4. Clearing the flag makes it eligible again, so
    // with both weights at 0 only the weight check can keep ProcessFrame from handling it.
    fresh->clipExecuted = false;
    node.SetInputWeight(1, 0.0f);
    node.SetInputWeight(0, 0.0f);
    mixer->ProcessFrame(node, {}, nullptr);
    EXPECT_FALSE(fresh->clipExecuted);
}

TEST_F(TimelineTest, SummonClipsTweenTheBoundObject) {
    // aniType 1 scales the bound object to param1, and 0 moves it to param1 and param2 with z at
    // 0, so b goes from z 5 to (3, -1, 0). The "loose" track has no bound object, and the step has
    // to cope with that.
    Timeline* t = NewTimeline(R"({"kind": "Summon", "name": "grow", "clips": [
        {"start": 0, "duration": 1.5, "param": {"aniType": 1, "param1": 2}}]},
        {"kind": "Summon", "name": "move", "clips": [{"start": 0, "duration": 1, "param": {"aniType": 0, "param1": 3, "param2": -1}}]},
        {"kind": "Summon", "name": "loose", "clips": [{"start": 0, "duration": 1, "param": {"aniType": 1}}]})");
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    b->GetTransform()->SetLocalPosition({0.0f, 0.0f, 5.0f});
    t->SetTimelineBinding("grow", a);
    t->SetTimelineBinding("move", b);
    Play(t);
    // One short step is enough to start the tweens. The 40 frames after the pause make 2 s, more
    // than the longest clip of 1.5 s, so the end values are reached without the director moving.
    m_player.Step(0.01);
    m_director->Pause();  // the tweens run on the tween clock
    Frames(40, 0.05);
    EXPECT_FLOAT_EQ(a->GetTransform()->GetLocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(a->GetTransform()->GetLocalScale().z, 2.0f);
    const engine::Vector3 p = b->GetTransform()->GetLocalPosition();
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, -1.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);

    // Out-back overshoots on the way: part-way through the scale passes its end value.
    SceneObject* c = SceneObject::Create("C");
    Timeline* t2 = NewTimeline(R"({"kind": "Summon", "name": "grow", "clips": [
        {"start": 0, "duration": 1, "param": {"aniType": 1, "param1": 2}}]})");
    t2->SetTimelineBinding("grow", c);
    Play(t2);
    m_player.Step(0.01);
    float peak = 0.0f;
    // 25 steps of 0.05 s cover 1.25 s of a 1 s clip. The steps are small enough to catch the
    // overshoot, and enough time is left for the scale to settle on exactly 2.
    for (int i = 0; i < 25; ++i) {
        m_player.Step(0.05);
        peak = std::max(peak, c->GetTransform()->GetLocalScale().x);
    }
    EXPECT_GT(peak, 2.0f);
    EXPECT_FLOAT_EQ(c->GetTransform()->GetLocalScale().x, 2.0f);
}

TEST_F(TimelineTest, AClipOfAnotherKindFailsItsTrackOnly) {
    Timeline* t = NewTimeline(kDialogue);
    auto* talk = static_cast<engine::TrackAsset*>(t->GetTimelineTrack("talk"));
    // A SkipClip on a dialogue track makes the building of that track fail with an error. It is
    // added before Play, because Play is what builds the graph.
    talk->AddClip(std::make_shared<qirn::SkipClip>(), 4, 1, "odd");
    auto summon = std::make_unique<qirn::SkipTrack>();
    summon->SetName("s");
    m_director->GetTimeline()->AddTrack(std::move(summon));
    Play(t);
    // Only the SkipTrack is built, so the count is 1: the failed dialogue track is left out and
    // does not stop the tracks after it.
    EXPECT_EQ(m_director->GetGraph()->GetTrackCount(), 1);
    EXPECT_EQ(m_console.Count(LogType::Error, "\"odd\" on track \"talk\" is not a DialogueClip"), 1u);
}

// The lengths matter, since a cross-fade lasts 0.2 of the length of the state being left: 0.4 s
// out of idle, 0.2 s out of A or B. Changing a length shifts the frames at which the tests below
// expect a fade to be over. The states loop, so none ends by itself during a test.
constexpr const char* kController = R"({
  "clips": [{"name": "idle", "length": 2}, {"name": "A", "length": 1}, {"name": "B", "length": 1},
            {"name": "J", "length": 4}],
  "layers": [{"name": "Base Layer", "defaultState": "idle", "states": [
      {"name": "idle", "loop": true}, {"name": "A", "loop": true}, {"name": "B", "loop": true},
      {"name": "J", "loop": true}]}]})";

class CustomAnimTest : public TimelineTest {
protected:
    // Unlike NewTimeline, this takes a whole JSON array, brackets included. It returns the
    // animator and leaves the Timeline in m_timeline, not yet played, so a test can still change
    // bindings. The track is bound to the object and finds the Animator on it.
    engine::Animator* Hero(const char* clips) {
        Timeline* t = NewTimeline(std::string(R"({"kind": "CustomAnim", "name": "anim", "clips": )") + clips + "}");
        SceneObject* hero = SceneObject::Create("Hero");
        auto* a = hero->AddComponent<engine::Animator>();
        a->SetController(engine::AnimatorController::FromJson(nlohmann::json::parse(kController), "hero"));
        t->SetTimelineBinding("anim", hero);
        m_timeline = t;
        return a;
    }
    static bool In(const engine::Animator* a, const char* state) {
        return a->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // During a fade the current state is still the one being left, so the target has to be read
    // from the next state.
    static bool FadingTo(const engine::Animator* a, const char* state) {
        return a->IsInTransition(0) && a->GetNextAnimatorStateInfo(0).IsName(state);
    }
    Timeline* m_timeline = nullptr;
};

TEST_F(CustomAnimTest, ClipsCrossFadeIntoTheirStatesAndBackToIdle) {
    engine::Animator* a = Hero(R"([{"start": 0, "duration": 1, "animName": "A"}, {"start": 1, "duration": 1, "animName": "B"}])");
    Play(m_timeline);
    // 0.125 is exact in binary, so the frame times add up without rounding. The eighth frame lands
    // on exactly 1.0 s, where A ends and B starts.
    m_player.Step(0.125);
    EXPECT_TRUE(FadingTo(a, "A"));
    Frames(6, 0.125);  // the fade (0.2 x idle's 2 s) is over
    EXPECT_TRUE(In(a, "A"));
    // A ends and B starts in one frame: to idle (still in A), settled at once, then into B.
    m_player.Step(0.125);
    EXPECT_TRUE(In(a, "idle"));
    EXPECT_TRUE(FadingTo(a, "B"));
    // Four frames reach 1.5 s, which is longer than the 0.4 s fade out of idle. The next four
    // reach 2.0 s, the end of B.
    Frames(4, 0.125);
    EXPECT_TRUE(In(a, "B"));
    Frames(4, 0.125);  // B ends while the animator is in B: back over 0.2 x B's 1 s
    EXPECT_TRUE(FadingTo(a, "idle"));
    m_player.Step(0.125);
    EXPECT_TRUE(In(a, "idle"));
}

TEST_F(CustomAnimTest, AClipEndingElsewhereLeavesTheAnimatorAlone) {
    engine::Animator* a = Hero(R"([{"start": 0, "duration": 1, "animName": "J"}])");
    Play(m_timeline);
    m_player.Step(0.5);
    // At 0.9 s the 0.4 s fade out of idle is over and the clip, which ends at 1 s, is still
    // active.
    m_player.Step(0.4);
    EXPECT_TRUE(In(a, "J"));
    // Takes the animator out of J while the clip is still running; Advance(0) applies the change
    // without letting time pass. The clip ends in the next step, at 1.4 s, and must not fade to
    // idle, because the animator is no longer in the clip's state.
    a->Play("B");
    a->Advance(0.0f);
    m_player.Step(0.5);
    EXPECT_TRUE(In(a, "B"));
    EXPECT_FALSE(a->IsInTransition(0));
}

TEST_F(CustomAnimTest, WeightThresholdEmptyNameAndErrors) {
    engine::Animator* a = Hero(R"([{"start": 0, "duration": 1, "animName": ""}, {"start": 5, "duration": 1, "animName": "A"}])");
    const auto& clips = static_cast<engine::TrackAsset*>(m_timeline->GetTimelineTrack("anim"))->GetClips();
    Play(m_timeline);
    EXPECT_EQ(clips[0]->GetDisplayName(), "CustomAnimClip");
    EXPECT_EQ(clips[1]->GetDisplayName(), "A");

    // Driven directly: exactly 0.0001 is inactive, above it fires.
    engine::Playable node = m_director->GetGraph()->GetMixer(0);
    // The second clip starts at 5 s, so here only the weight set by hand can make it fire. Each
    // Advance(0) applies a requested fade without moving time, so that the transition shows in the
    // state queries.
    node.SetInputWeight(1, 0.0001f);
    node.GetBehaviour()->ProcessFrame(node, {}, a->GetSceneObject());
    a->Advance(0.0f);
    EXPECT_FALSE(a->IsInTransition(0));
    node.SetInputWeight(1, 0.0002f);
    node.GetBehaviour()->ProcessFrame(node, {}, a->GetSceneObject());
    a->Advance(0.0f);
    EXPECT_TRUE(FadingTo(a, "A"));

    // Paused: Evaluate logs "not Playing" only.
    m_console.Clear();
    m_director->Pause();
    m_director->Evaluate();
    EXPECT_EQ(m_console.Count(LogType::Error), 1u);
    EXPECT_EQ(m_console.Count(LogType::Error, "not Playing"), 1u);

    // A binding without a state machine: the error each evaluated frame; the fade comes with a binding.
    m_console.Clear();
    // A new graph is needed for the first clip to be pending again under the new binding.
    m_director->Stop();
    SceneObject* bare = SceneObject::Create("Bare");
    m_timeline->SetTimelineBinding("anim", bare);
    Play(m_timeline);
    // The error comes once per evaluated frame, so three frames give exactly 3. The clip is not
    // used up by these failures.
    Frames(3, 0.1);
    EXPECT_EQ(m_console.Count(LogType::Error, "Track bindings is null, Please check lua config"), 3u);
    m_timeline->SetTimelineBinding("anim", a);  // the component itself
    const std::size_t warnings = m_console.Count(LogType::Warning);
    // The clip is still pending from the failed frames, so the first frame with a usable binding
    // issues its cross-fade. The warning count is compared with its earlier value because only the
    // increase matters.
    m_player.Step(0.1);
    EXPECT_GT(m_console.Count(LogType::Warning), warnings) << "the cross-fade to the empty name is issued";
    // A component that is neither an Animator nor a plain object gets a different error, which
    // names its type.
    m_timeline->SetTimelineBinding("anim", m_timeline);
    m_player.Step(0.1);
    EXPECT_EQ(m_console.Count(LogType::Error, "bound to a qirn.Timeline"), 1u);
}

}  // namespace
