-- The TCP client from Lua against a loopback server the host drives by hand: frames out, payloads in as strings,
-- connection events with their codes, close and reconnect; and the small parts it is built from.
local T = require("assert")
local Net = Networks.KtTcpNetwork
local Err = Networks.ESocketError
local tests = {}

local function frame(payload) return string.pack("<i4", #payload) .. payload end

-- A client whose events and payloads are recorded in order.
local function client(maxReceive)
    local rec = {net = Net(4096, maxReceive or 1024), events = {}, payloads = {}}
    -- One line per event, so a mismatch shows the whole sequence.
    local function record(kind)
        return function(sender, result, msg)
            local foreign = sender == rec.net and "" or " (sender is not the client)"
            rec.events[#rec.events + 1] = string.format("%s %d %s%s", kind, result, msg, foreign)
        end
    end
    rec.net.OnConnect = record("connect")
    rec.net.OnClosed = record("closed")
    rec.net.ReceivePkgHandle = function(payload) rec.payloads[#rec.payloads + 1] = payload end
    return rec
end

local function pumpUntil(rec, pred)
    T.truthy(host.WaitUntil(function()
        rec.net:UpdateNetwork()
        return pred()
    end), "timed out waiting")
end

local function pumpEvents(rec, n) pumpUntil(rec, function() return #rec.events >= n end) end

local function connect(rec)
    rec.net:SetHostPort("127.0.0.1", host.port)
    rec.net:Connect()
    host.Accept()
    pumpUntil(rec, function() return rec.events[#rec.events] == "connect 0 Connect successfully" end)
    T.truthy(rec.net:IsConnected())
end

function tests.enums_and_constants_are_named_integers()
    T.int(Networks.SOCKSTAT.CLOSED, 0)
    T.int(Networks.SOCKSTAT.CONNECTING, 1)
    T.int(Networks.SOCKSTAT.CONNECTED, 2)
    T.int(Err.NORMAL, 0)
    for i = 1, 7 do T.int(Err["ERROR_" .. i], -i) end
end

function tests.frames_go_out_whole_and_payloads_come_back_as_strings()
    local rec = client()
    T.isnil(rec.net.ClientSocket)
    connect(rec)
    local socket = rec.net.ClientSocket
    T.truthy(socket ~= nil)
    T.truthy(rec.net.ClientSocket == socket, "one handle per socket")

    rec.net:SendMessage(nil)          -- ignored
    rec.net:SendMessage("")           -- nothing on the wire
    rec.net:SendMessage(frame("a\0b"))
    rec.net:SendMessage(frame(string.rep("z", 300)))
    T.eq(host.ReadFrame(), "a\0b")
    T.eq(host.ReadFrame(), string.rep("z", 300))

    host.Send(frame("one") .. frame("\0\1\2\3\255"))
    host.SendEach(frame("split"))
    pumpUntil(rec, function() return #rec.payloads >= 3 end)
    T.eq(rec.payloads, {"one", "\0\1\2\3\255", "split"})

    rec.net:Close()
    T.isnil(rec.net.ClientSocket)
    T.falsy(rec.net:IsConnected())
    pumpEvents(rec, 3)
    T.eq(rec.events, {"connect 0 Connect successfully", "closed -3 receive from server 0 bytes,closed it",
                      "closed -5 Disconnected!"})
end

function tests.peer_close_reports_minus_3_and_a_reconnect_works()
    local rec = client()
    connect(rec)
    host.ClosePeer()
    pumpEvents(rec, 2)
    T.eq(rec.events[2], "closed -3 receive from server 0 bytes,closed it")
    T.falsy(rec.net:IsConnected())

    -- Connect closes the old socket first (-5), then connects anew.
    connect(rec)
    rec.net:SendMessage(frame("again"))
    T.eq(host.ReadFrame(), "again")
    host.Send(frame("back"))
    pumpUntil(rec, function() return #rec.payloads >= 1 end)
    T.eq(rec.payloads, {"back"})

    rec.net:Dispose()
    T.truthy(host.PeerSawEnd())
    pumpEvents(rec, 6)
    T.eq(rec.events, {"connect 0 Connect successfully", "closed -3 receive from server 0 bytes,closed it",
                      "closed -5 Disconnected!", "connect 0 Connect successfully",
                      "closed -3 receive from server 0 bytes,closed it", "closed -5 Disconnected!"})
end

function tests.a_close_from_inside_on_closed_queues_its_own_event()
    local rec = client()
    connect(rec)
    local record = rec.net.OnClosed
    rec.net.OnClosed = function(sender, result, msg)
        record(sender, result, msg)
        if result == Err.ERROR_3 then sender:Close() end
    end
    host.ClosePeer()
    pumpEvents(rec, 2)
    T.eq(#rec.events, 2, "the -5 waits for the next poll")
    T.isnil(rec.net.ClientSocket)
    rec.net:UpdateNetwork()
    T.eq(rec.events[3], "closed -5 Disconnected!")
end

function tests.a_frame_larger_than_the_buffer_reports_minus_4()
    local rec = client(64)
    connect(rec)
    host.Send(frame(string.rep("x", 61)))
    pumpEvents(rec, 2)
    T.eq(rec.events[2], "closed -4 Receive from sever no enough buff size:64")
    T.eq(rec.payloads, {})
    rec.net:Close()
end

function tests.an_unreachable_server_reports_minus_6_once()
    local rec = client()
    rec.net:SetHostPort("127.0.0.1", host.refusedPort)
    rec.net:Connect()
    pumpEvents(rec, 1)
    T.truthy(rec.events[1]:find("^connect %-6 "), rec.events[1])
    T.falsy(rec.net:IsConnected())
    T.falsy(rec.net:IsConnecting())
    rec.net:UpdateNetwork()
    T.eq(#rec.events, 1)
end

function tests.a_handler_error_is_logged_and_the_client_goes_on()
    local rec = client()
    connect(rec)
    local seen = {}
    rec.net.ReceivePkgHandle = function(p) seen[#seen + 1] = p; error("boom") end
    host.Send(frame("p1"))
    pumpUntil(rec, function() return #seen >= 1 end)
    T.int(host.LogCount("Got the fucking exception :"), 1)

    rec.net.ReceivePkgHandle = nil
    T.isnil(rec.net.ReceivePkgHandle)
    rec.net:SendMessage(frame("still"))
    T.eq(host.ReadFrame(), "still")
    rec.net.ReceivePkgHandle = function(p) seen[#seen + 1] = p end
    host.Send(frame("p2"))
    pumpUntil(rec, function() return #seen >= 2 end)
    T.eq(seen, {"p1", "p2"})
    rec.net:Close()
end

function tests.semaphore_counts_signals()
    local s = Networks.KtSemaphore()
    s:ProduceResrouce()
    s:ProduceResrouce(2)
    s:WaitResource(2)
    s:WaitResource()          -- all three taken without blocking
    T.raises(function() s:WaitResource(-1) end)
end

function tests.message_queue_moves_strings_in_order()
    local q = Networks.MessageQueue(10)
    T.truthy(q:Empty())
    local dst = {"kept"}
    q:MoveTo(dst)
    T.eq(dst, {"kept"})
    q:Add("a")
    q:Add("b\0c")
    T.falsy(q:Empty())
    q:MoveTo(dst)
    T.eq(dst, {"kept", "a", "b\0c"})
    T.truthy(q:Empty())
    q:Add("x")
    q:Dispose(false)          -- recycles nothing
    T.falsy(q:Empty())
    q:Dispose()
    T.truthy(q:Empty())
    q:Add("y")                -- still usable
    q:Dispose(true)
    T.truthy(q:Empty())
end

function tests.ipv6_helper_answers_ipv4_under_the_given_host()
    local I = velko.IPv6SupportMidleware
    T.eq(I.GetIPv6("example.host", "9000"), "example.host&&ipv4")
    local h, family = I.getIPType("example.host", "9000")
    T.eq(h, "example.host")
    T.int(family, 2)
end

return T.run(tests)
