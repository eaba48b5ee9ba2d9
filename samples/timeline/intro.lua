-- Plays intro.timeline.json: binds the hero, shows the dialogue lines, runs the command, waits for a "tap"
-- (resumed here at once) and reports when the cutscene has ended. The host gives host.Step(dt) (one frame),
-- host.Asset(name) (the timeline asset) and host.Print(text).
local SO = engine.SceneObject

local go = SO("Intro")
local director = go:AddComponent("engine.PlayableDirector")
director.playableAsset = host.Asset("intro.timeline.json")
local cutscene = go:AddComponent("qirn.Timeline")
cutscene:Init(director)
local hero = SO("Hero")
cutscene:SetTimelineBinding("Hero", hero)

local lines = {}
cutscene:Play(
    function(dialogs, commands)
        for i, d in ipairs(dialogs) do lines[i] = d.sParam1 end
        host.Print("cutscene with " .. #dialogs .. " lines and " .. #commands .. " commands")
    end,
    function(index) host.Print("dialog: " .. lines[index]) end,
    function(event, what)
        host.Print("waiting for " .. what)
        cutscene:Pause()
        cutscene:Resume()
    end,
    nil,
    function(index) host.Print("command " .. index) end)

while not cutscene:IsTimelineEnd() do host.Step(1 / 30) end
local p = hero.transform.localPosition
host.Print(string.format("ended at %.2f s, hero at x %.1f", cutscene:GetCurTime(), p.x))
