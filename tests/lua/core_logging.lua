-- Logging from Lua: the two Log forms, report lines with the client's context, the batched upload, the
-- main-thread replay and the timing helpers.
local T = require("assert")
local Logger = velko.Logger
local LoggerHelper = velko.LoggerHelper
local tests = {}

-- The host's local clock reads 2024-05-01 13:04:05.678.
local PREFIX = "2024-05-01 13:04:05 -- "

-- A report line's text before its message, with the default context and the host's device "M"/"I".
local function context(uid)
    return "clientversion: uid: " .. (uid or "") ..
           " device:M/I ip: platname: platChannel:outnet scenename:Launch debug_build_ver:PEL_ALPHA_1 \n "
end

function tests.one_argument_is_written_as_it_is_and_more_are_formatted()
    host.ClearConsole()
    Logger.Log("x {0}")
    Logger.Log("{0} {1} {2} {3} [{4}]", 5, 5.0, 2.5, true, nil)
    Logger.Log("y {0}", nil)
    T.eq(host.Console("Log"), {"x {0}", PREFIX .. "5 5 2.5 True []", PREFIX .. "y {0}"})
    T.raises(function() Logger.Log("{1}", 1) end, "")
    T.raises(function() Logger.Log(nil) end, "string expected")
end

function tests.errors_queue_context_stamped_lines_without_printing()
    host.ResetLogger()
    host.ClearConsole()
    Logger.LogError("x {0}", 5)
    Logger.LogError("{0}")
    Logger.loginUid = "u9"
    T.eq(Logger.loginUid, "u9")
    Logger.LogError("m")
    T.eq(host.QueuedLines(), {context() .. "x 5 ", context() .. "{0} ", context("u9") .. "m "})
    T.eq(host.Console("Error"), {})
end

function tests.context_properties_fill_their_places_in_the_line()
    host.ResetLogger()
    local values = {
        clientVerstion = "1.2.3", loginUid = "u1", localIP = "10.0.0.7", platName = "and",
        platChannel = "ch", sceneName = "Main", DEBUG_BUILD_VER = "B7",
    }
    for name, value in pairs(values) do Logger[name] = value end
    Logger.LogError("m")
    T.eq(host.QueuedLines(), {"clientversion:1.2.3 uid: u1 device:M/I ip:10.0.0.7 platname:and platChannel:ch " ..
                              "scenename:Main debug_build_ver:B7 \n m "})
    T.raises(function() Logger.sceneName = 3 end, "string expected")
    T.raises(function() return Logger.counter end, "unknown static member")
end

function tests.every_fifth_tick_uploads_the_queue_as_one_body()
    host.ResetLogger()
    Logger.errorReportUri = host.reportUri
    T.eq(Logger.errorReportUri, host.reportUri)
    Logger.LogError("A")
    Logger.LogError("B")
    for _ = 1, 4 do Logger.CheckReportError() end
    host.WaitForUpload()
    T.eq(host.Posts(), {})
    Logger.CheckReportError()
    host.WaitForUpload()
    T.eq(host.Posts(), {context() .. "A  | \n" .. context() .. "B  | \n"})
    T.eq(host.QueuedLines(), {})
end

function tests.assert_reports_only_a_false_condition()
    host.ResetLogger()
    Logger.Assert(true, "fine")
    Logger.Assert(false, "bad {0}", 1)
    T.eq(host.QueuedLines(), {context() .. "Assert failed! Message:\nbad 1 "})
    T.raises(function() Logger.Assert(nil, "x") end, "boolean expected")
end

function tests.a_stack_trace_follows_the_message()
    host.ResetLogger()
    Logger.LogStackTrace("where")
    local line = host.QueuedLines()[1]
    T.eq(line:sub(1, #context() + 7), context() .. "where\r\n")
end

function tests.records_for_the_main_thread_replay_on_the_next_frame_unformatted()
    host.ResetLogger()
    host.ClearConsole()
    local helper = LoggerHelper.Instance
    T.same(LoggerHelper.Instance, helper)
    Logger.LogToMainThread("w {0}", 7)
    helper:LogToMainThread(LoggerHelper.LOG_TYPE.LOG_ERR, "e {0}")
    Logger.LogErrorToMainThread("f {0}", "x")
    T.eq(host.Console("Log"), {})
    T.eq(host.QueuedLines(), {})
    host.Step(0.02)
    T.eq(host.Console("Log"), {PREFIX .. "w 7"})
    T.eq(host.QueuedLines(), {context() .. "e {0} ", context() .. "f x "})
    T.raises(function() helper:LogToMainThread(0.5, "x") end, "no integer representation")
end

function tests.timing_and_memory()
    host.ClearConsole()
    local start = Logger.Watch()
    T.type(start, "number")
    host.Step(0.25)
    T.near(Logger.Watch() - start, 0.25, 1e-4)
    Logger.LogWithTime("load", start)
    local ms = host.Console("Log")[1]:match("^load, use (%d+)ms$")
    T.near(tonumber(ms), 250, 1)
    T.int(Logger.GetUseTime(), 0)
    T.truthy(Logger.GetUseMemory():match("^%d+ mb$"), Logger.GetUseMemory())
end

return T.run(tests)
