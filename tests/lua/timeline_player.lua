-- The cutscene player from Lua, in a VM built by the player's installer. The host gives test.Step(dt) (one
-- frame) and test.Timeline(json) (a timeline asset as a bundle gives it).
local T = require("assert")
local tests = {}

local SO = engine.SceneObject

local ASSET = [[{"tracks": [
  {"kind": "Dialogue", "name": "talk", "clips": [
    {"start": 0, "duration": 1, "param": {"uiName": "Box", "sParam1": "hi", "fParam1": 0.5}},
    {"start": 2, "duration": 1, "param": {"uiName": "Box2"}}]},
  {"kind": "Command", "name": "cmd", "clips": [
    {"start": 1, "duration": 0.5, "param": {"commandID": 3}},
    {"start": 1, "duration": 0.5, "param": {"commandID": 7}}]},
  {"kind": "WaitEvent", "name": "wait", "clips": [
    {"start": 1.5, "duration": 0.5, "param": {"waitWhatEvent": 4, "sParam1": "door", "iParam1": 2}}]},
  {"kind": "Skip", "name": "skip", "clips": [{"start": 2.5, "duration": 0.5, "clipType": 1, "timeToJump": 0.5}]}
]}]]

local function newCutscene(json)
    local go = SO("Cutscene")
    local director = go:AddComponent("engine.PlayableDirector")
    director.playableAsset = test.Timeline(json or ASSET)
    local timeline = go:AddComponent("qirn.Timeline")
    timeline:Init(director)
    return timeline, director, go
end

local function steps(n, dt)
    for _ = 1, n do test.Step(dt) end
end

function tests.records_are_constructible_with_defaults()
    local d = qirn.DialogClipData()
    T.eq(d.uiName, "")
    T.eq(d.sParam2, "")
    T.eq(d.index, 0)
    d.uiName = "Box"
    d.startTime = 1.5
    T.eq(d.uiName, "Box")
    T.eq(d.startTime, 1.5)
    local c = qirn.CommandClipData()
    T.eq(c.commandID, 0)
    T.eq(c.sParam1, "")
end

function tests.callbacks_in_order_with_replay_and_seek()
    local timeline, director = newCutscene()
    local log = {}
    local function note(s) log[#log + 1] = s end
    local inited
    inited = function(dialogs, commands)
        note("inited " .. #dialogs .. " " .. #commands)
        T.eq(dialogs[1].uiName, "Box")
        T.eq(dialogs[1].sParam1, "hi")
        T.near(dialogs[1].fParam1, 0.5, 1e-6)
        T.eq(dialogs[2].index, 2)
        T.eq(dialogs[2].startTime, 2)
        T.eq(commands[1].commandID, 7)   -- same start: the higher id first
        T.eq(commands[2].commandID, 3)
    end
    local paused = false
    timeline:Play(inited,
        function(index, start) note("dialog " .. index .. "@" .. start) end,
        function(event, s, i, f)
            note("pause " .. event .. " " .. s .. " " .. i)
            timeline:Pause()              -- from inside the callback
            paused = true
        end,
        function(time) note("skip " .. time) ; timeline:SkipTo(time, false) end,
        function(index, start) note("command " .. index .. "@" .. start) end)
    T.eq(log[1], "inited 2 2", "before any clip start")
    T.eq(#log, 1)
    steps(1, 0.25)
    T.eq(log[2], "dialog 1@0.0")
    steps(6, 0.25)                        -- 1.75: the commands, then the wait event pauses
    T.eq(log, {"inited 2 2", "dialog 1@0.0", "command 1@1.0", "command 2@1.0", "pause 4 door 2"}, table.concat(log, ","))
    T.truthy(paused)
    local t = timeline:GetCurTime()
    steps(3, 0.25)
    T.eq(timeline:GetCurTime(), t, "paused")
    timeline:Resume()
    steps(4, 0.25)                        -- dialogue 2 at 2, then the skip clip at 2.5 jumps back to 0.5
    T.eq(log[6], "dialog 2@2.0")
    T.eq(log[7], "skip 0.5")
    T.near(timeline:GetCurTime(), 0.5, 1e-9)
    -- Once per graph: running through again raises nothing new.
    steps(20, 0.25)
    T.eq(#log, 7)
    T.truthy(timeline:IsTimelineEnd(), "held at the end")
    T.eq(timeline:GetCurTime(), director.duration)
    -- Seek back from Lua while held: the graph lives.
    timeline:SkipTo(1, false)
    T.falsy(timeline:IsTimelineEnd())
    T.truthy(director:HasGraph())
    -- A replay on a new graph raises each clip once more.
    director:Stop()
    log = {}
    timeline:Play(function(d, c) note("inited " .. #c) end, nil, nil, nil,
        function(index) note("command " .. index) end)
    steps(6, 0.25)
    T.eq(log, {"inited 2", "command 1", "command 2"}, "each command once, nil callbacks silent")
end

function tests.no_dialogue_track_gives_nil_and_an_array()
    local timeline = newCutscene([[{"tracks": [{"kind": "Command", "name": "c", "clips": []}]}]])
    local got = {}
    timeline:Play(function(dialogs, commands) got.d = dialogs ; got.c = commands end, nil, nil, nil, nil)
    T.isnil(got.d)
    T.type(got.c, "table")
    T.eq(#got.c, 0)
    local lone = SO("Lone"):AddComponent("qirn.Timeline")
    local called = false
    lone:Play(function() called = true end, nil, nil, nil, nil)
    T.truthy(called, "Play before Init still reports")
    T.truthy(lone:IsTimelineEnd())
end

function tests.skip_to_end_and_bindings()
    local timeline, director = newCutscene()
    timeline:SkipTo(10, true)
    T.near(timeline:GetCurTime(), director.duration - 0.01, 1e-12)
    local hero = SO("Hero")
    local track = timeline:SetTimelineBinding("talk", hero)
    T.ne(track, nil)
    T.eq(director:GetGenericBinding(track), hero)
    T.eq(timeline:GetTimelineTrack("talk"), track)
    T.isnil(timeline:SetTimelineBinding("Talk", hero))
end

function tests.destroying_the_cutscene_from_a_callback_is_safe()
    local timeline, director, go = newCutscene()
    local n = 0
    timeline:Play(nil, function() n = n + 1 ; engine.Object.Destroy(go) end, nil, nil, nil)
    steps(12, 0.25)
    T.eq(n, 1)
end

function tests.effect_clips_play_again_after_stop_then_play()
    local timeline, director = newCutscene([[{"tracks": [
      {"kind": "Command", "name": "cmd", "clips": [{"start": 0.5, "duration": 0.25}]},
      {"kind": "Control", "name": "fx", "clips": [{"start": 0, "duration": 2, "displayName": "boom"}]}]}]])
    local anchor = SO("Anchor")
    timeline:InitEffectTrack(timeline:GetTimelineTrack("fx"), "boom", anchor, test.Template("Boom"))
    local function copies() return anchor.transform.childCount end
    timeline:Play(nil, nil, nil, nil, nil)
    steps(1, 0.25)
    T.eq(copies(), 1, "instantiated while active")
    -- Stop then Play between two frames: the old copy goes at the end of the next one, which makes the new.
    director:Stop()
    timeline:Play(nil, nil, nil, nil, nil)
    steps(1, 0.25)
    T.eq(copies(), 1, "one copy after the replay")
    T.eq(anchor.transform:GetChild(0).sceneObject.name, "Boom(Clone)")
    -- The same from inside a callback of the running graph: the new graph evaluates from the next frame.
    local replayed = false
    timeline:Play(nil, nil, nil, nil, function()
        replayed = true
        director:Stop()
        timeline:Play(nil, nil, nil, nil, nil)
    end)
    steps(1, 0.25)
    T.truthy(replayed)
    T.eq(copies(), 0, "the old graph's copy went with it")
    steps(1, 0.25)
    T.eq(copies(), 1, "the new graph made its own")
    director:Stop()
    steps(1, 0)
    T.eq(copies(), 0)
end

function tests.hook_and_factory_operations_reach_the_same_code()
    local timeline, director = newCutscene([[{"tracks": [
      {"kind": "Skip", "name": "skip", "clips": [
        {"start": 2, "duration": 0.5, "clipType": 0, "nodeName": "A"},
        {"start": 5, "duration": 0.5, "clipType": 0, "nodeName": "A"},
        {"start": 6, "duration": 0.5, "clipType": 2, "nodeToJump": "A"}]}]}]])
    local log = {}
    timeline:Play(nil, function(i, s) log[#log + 1] = "dialog " .. i .. "@" .. s end, nil,
        function(t) log[#log + 1] = "skip " .. t end, nil)
    -- A graph of our own on the director: the skip track's build names the nodes, its mixer fires the jump.
    local graph = engine.PlayableGraph(director)
    T.truthy(graph:AddTrack(timeline:GetTimelineTrack("skip")))
    local mixer = graph:GetMixerBehaviour(0)
    T.eq(mixer.markerClips, {A = 2}, "the first node of a name")
    graph:Evaluate(6.1, 0)
    T.eq(log, {"skip 2.0"})
    mixer:ProcessFrame(graph, engine.FrameData())
    T.eq(#log, 1, "handled once per graph")
    mixer.markerClips = {B = 1.5}
    T.eq(mixer.markerClips, {B = 1.5})
    T.falsy(pcall(function() mixer.markerClips = {[1] = 2} end), "string keys only")
    local ok, err = pcall(function() qirn.SkipMixerBehaviour():ProcessFrame(graph, engine.FrameData()) end)
    T.falsy(ok)
    T.truthy(tostring(err):find("not in this graph", 1, true), err)

    -- A clip's factory makes its behaviour from the template; its hooks report as in a played graph.
    local clip = qirn.DialogueClip()
    local param = clip.param
    param.uiName = "Box"
    param.index = 3
    param.startTime = 1.5
    clip.param = param
    T.eq(clip.clipCaps, 0)
    local b = clip:CreateBehaviour(graph)
    T.eq(b.uiName, "Box")
    b:OnPlayableCreate(graph)
    local frame = engine.FrameData()
    frame.weight = 1
    b:OnBehaviourPlay(graph, frame)
    b:OnBehaviourPlay(graph, frame)
    T.eq(log, {"skip 2.0", "dialog 3@1.5"}, "once")
    b:OnPlayableDestroy(graph)
    -- Tracks made from Lua build like authored ones.
    T.truthy(qirn.WaitEventTrack())
    T.type(qirn.DialogueTrack():CreateMixer(graph, 0), "userdata")
    graph:Destroy()
    T.eq(graph.trackCount, 0)
end

return T.run(tests)
