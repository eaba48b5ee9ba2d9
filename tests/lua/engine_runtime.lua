-- Time, Screen, Application and SystemInfo from Lua, against what the test host configured.
local T = require("assert")
local tests = {}

local Time = engine.Time

function tests.time_follows_the_frames()
    local frames = Time.frameCount
    local start = Time.time
    test.Step(0.25)
    T.near(Time.deltaTime, 0.25)
    T.near(Time.unscaledDeltaTime, 0.25)
    T.near(Time.time - start, 0.25)
    T.int(Time.frameCount, frames + 1)

    Time.timeScale = 0.5
    T.near(Time.timeScale, 0.5)
    test.Step(0.2)
    T.near(Time.deltaTime, 0.1)
    T.near(Time.unscaledDeltaTime, 0.2)
    T.near(Time.time - start, 0.35)
    T.near(Time.unscaledTime - Time.time, 0.1, 1e-4)
    Time.timeScale = 1

    test.SetRealtime(12.5)
    T.near(Time.realtimeSinceStartup, 12.5)
    Time.fixedDeltaTime = 0.05
    T.near(Time.fixedDeltaTime, 0.05)
    T.falsy(Time.inFixedTimeStep)
end

function tests.time_refuses_bad_writes()
    T.raises(function() Time.timeScale = -1 end, "engine.Time.timeScale")
    T.raises(function() Time.fixedDeltaTime = 0 end, "engine.Time.fixedDeltaTime")
    T.raises(function() Time.deltaTime = 1 end, "read-only")
    T.raises(function() return Time.dletaTime end, "unknown static member 'dletaTime' of engine.Time")
end

function tests.screen()
    local Screen = engine.Screen
    T.int(Screen.width, 1280)
    T.int(Screen.height, 720)
    T.eq(Screen.safeArea, engine.Rect(0, 40, 1280, 640))
    T.int(Screen.sleepTimeout, engine.SleepTimeout.SystemSetting)
    Screen.sleepTimeout = engine.SleepTimeout.NeverSleep
    T.int(Screen.sleepTimeout, -1)
    Screen.SetResolution(800, 600)
    T.int(Screen.width, 800)
    T.raises(function() Screen.SetResolution(0, 600) end, "at least 1 x 1")
    T.raises(function() Screen.width = 10 end, "read-only")
end

function tests.application_and_device()
    local App = engine.Application
    T.eq(App.persistentDataPath, test.persistentPath)
    T.eq(App.streamingAssetsPath, test.packagePath)
    T.eq(App.dataPath, test.packagePath)
    T.int(App.platform, engine.RuntimePlatform.LinuxPlayer)
    T.ne(App.platform, engine.RuntimePlatform.Android)
    T.eq(App.isEditor, false)
    T.int(App.targetFrameRate, 45)
    App.targetFrameRate = 60
    T.int(App.targetFrameRate, 60)
    T.raises(function() App.persistentDataPath = "/tmp" end, "read-only")
    T.eq(engine.SystemInfo.deviceModel, "TestPhone 3")
    T.eq(engine.SystemInfo.deviceUniqueIdentifier, "device-0042")
end

function tests.enum_tables_are_read_only()
    T.int(engine.Space.World, 0)
    T.int(engine.Space.Self, 1)
    T.raises(function() engine.RuntimePlatform.Android = 5 end, "read-only")
    T.raises(function() return engine.Space.Local end, "unknown value 'Local'")
end

return T.run(tests)
