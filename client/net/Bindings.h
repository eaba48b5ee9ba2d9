#pragma once
// The Lua face of the TCP client. RegisterLua registers, with the members the scripts may reach:
//   Networks.KtTcpNetwork, Networks.SOCKSTAT, Networks.ESocketError, Networks.KtSemaphore, Networks.MessageQueue,
//   velko.IPv6SupportMidleware; Networks.TcpSocket is the opaque value of ClientSocket.
// Byte arrays cross as Lua strings: a string sent becomes a pooled array holding a copy (the empty string an
// unpooled empty array), a payload reaches Lua as a string. Event callbacks get the client's own Lua object as
// sender (nil when Lua no longer holds it). Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace Networks {

// Registers everything above (the core bindings first, when they are missing). Idempotent per VM.
void RegisterLua(engine::LuaEnv& env);

}  // namespace Networks
