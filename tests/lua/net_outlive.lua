-- Hands the C++ host a client whose callbacks are Lua functions; the host uses it after this VM has closed.
local T = require("assert")
local tests = {}

function tests.callbacks_are_set_and_read_back()
    local net = Networks.KtTcpNetwork(4096, 1024)
    local called = 0
    local onEvent = function() called = called + 1 end
    net.OnConnect = onEvent
    net.OnClosed = onEvent
    net.ReceivePkgHandle = function() called = called + 1 end
    T.eq(net.OnConnect, onEvent)
    net:SetHostPort("127.0.0.1", host.port)
    host.Keep(net)
    T.eq(called, 0)
end

return T.run(tests)
