-- HTTP helpers from Lua: one callback per request with the finished download (lent for the call only) or nil on
-- a time-out, the request description, and web requests with their time-out and certificate check.
local T = require("assert")
local SimpleHttp = velko.SimpleHttp
local tests = {}

local function stepUntil(done)
    for _ = 1, 500 do
        if done() then return true end
        host.Wait(20)
        host.Step(0.02)
    end
    return done()
end

local function lastPost()
    local posts = host.Posts()
    return posts[#posts]
end

function tests.a_post_calls_back_once_with_the_finished_download()
    local calls, text, kept = 0, nil, nil
    SimpleHttp.HttpPost(host.reportUri, nil, "body", function(www)
        calls = calls + 1
        text = www.text
        kept = www
    end, 5)
    T.truthy(stepUntil(function() return calls > 0 end))
    host.Step(0.02)
    T.int(calls, 1)
    T.eq(text, "ok")
    T.eq(lastPost(), "body")
    T.raises(function() return kept.text end, "no longer available")
end

function tests.a_text_post_sends_the_bytes_and_calls_nobody()
    local before = #host.Posts()
    SimpleHttp.HttpPost(host.reportUri, "hé", 5)
    T.truthy(stepUntil(function() return #host.Posts() > before end))
    T.eq(lastPost(), "hé")
end

function tests.a_request_past_its_time_out_calls_back_with_nil()
    local got = {}
    SimpleHttp.HttpPost(host.hangUri, {k = "v"}, nil, function(www) got[#got + 1] = www == nil end, 0.1)
    for _ = 1, 10 do host.Step(0.02) end
    T.eq(got, {true})
    T.raises(function() SimpleHttp.HttpPost(host.hangUri, {k = 1}, nil, nil, 1) end, "string keys and string values")
end

function tests.a_request_description_starts_on_its_own_object()
    local HTTP_TYPE = velko.HTTP_TYPE
    local info = velko.HttpInfo()
    T.eq({info.timeOut, info.type, info.formData, info.byteData, info.url}, {10, HTTP_TYPE.GET, {}, "", ""})
    T.isnil(info.callbackDel)
    T.raises(function() info.type = 2 end, "type must be 0 to 1")
    info.type = HTTP_TYPE.POST
    info.url = host.reportUri
    info.byteData = "\0\1"
    info.formData = {a = "1"}
    T.eq(info.formData, {a = "1"})
    local done = false
    local callback = function(www) done = www.isDone end
    info.callbackDel = callback
    T.same(info.callbackDel, callback)
    local http = SimpleHttp.newInstance
    T.ne(http, SimpleHttp.newInstance)
    http:StartHttp(nil)
    http:StartHttp(info)
    T.raises(function() http:StartHttp(info) end, "already in progress")
    T.truthy(stepUntil(function() return done end))
    T.eq(lastPost(), "\0\1")
    T.truthy(engine.IsNull(http))
end

function tests.web_requests_carry_their_time_out_and_certificate_check()
    local G = velko.GameUtility
    local checked = G.NewWebRequest("https://127.0.0.1:1/x")
    T.eq({checked.timeout, checked.method, checked.url}, {60, "GET", "https://127.0.0.1:1/x"})
    T.truthy(checked.certificateHandler)
    T.isnil(checked.downloadHandler)
    local plain = G.NewWebRequest("https://127.0.0.1:1/x", 5, false)
    T.int(plain.timeout, 5)
    T.isnil(plain.certificateHandler)
    plain.downloadHandler = engine.DownloadHandlerBuffer()
    T.eq(plain.downloadHandler.text, "")
    T.raises(function() G.NewWebRequest("https://127.0.0.1:1/x", 2.5) end, "no integer representation")
end

return T.run(tests)
