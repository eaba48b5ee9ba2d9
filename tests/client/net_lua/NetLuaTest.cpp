// Runs the TCP client's Lua scripts (tests/lua/net_*.lua) with the network bindings. The "host" table hands the
// scripts a loopback server they drive by hand: accept, read the frames the client sent, write raw bytes, close.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/luaface/LuaFace.h"
#include "client/core/buffers/StreamBufferPool.h"
#include "client/core/logging/Logger.h"
#include "client/net/Bindings.h"
#include "client/net/KtTcpNetwork.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "tests/client/net/LoopbackServer.h"
#include "tests/support/LuaScriptTest.h"

namespace {

using Pool = CustomDataStruct::StreamBufferPool;

struct Host {};

// Polls until pred holds; false once the watchdog ran out.
template <class Pred>
bool WaitUntil(Pred pred) {
    const auto deadline = std::chrono::steady_clock::now() + nettest::Watchdog;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class NetLua : public ::testing::Test {
protected:
    void SetUp() override {
        velko::Logger::Reset();
        m_buffers = Pool::OutstandingBuffers();
        m_streams = Pool::OutstandingStreams();
    }
    void TearDown() override {
        EXPECT_EQ(Pool::OutstandingBuffers(), m_buffers) << "pooled arrays not returned";
        EXPECT_EQ(Pool::OutstandingStreams(), m_streams) << "receive buffers not returned";
    }

    void Register(engine::LuaEnv& env) {
        luaface::PreparePlayerVm(env);
        Networks::RegisterLua(env);  // a second registration changes nothing
        engine::lua::Class<Host>(env, "host")
            .StaticReadOnly("port", [this] { return m_server.Port(); })
            .StaticReadOnly("refusedPort", [] { return nettest::RefusedPort(); })
            .Static("Accept", [this] { m_peer = m_server.Accept(); })
            .Static("ReadFrame", [this] { return m_peer.ReadFrame(); })
            .Static("Send", [this](const std::string& bytes) { m_peer.Send(bytes); })
            .Static("SendEach", [this](const std::string& bytes) { m_peer.SendEach(bytes); })
            .Static("ClosePeer", [this] { m_peer.Close(); })
            .Static("PeerSawEnd", [this] { return m_peer.WaitForEnd(); })
            // Calls poll() every millisecond until it answers true; false once the watchdog ran out.
            .Static("WaitUntil",
                    [](const std::function<bool()>& poll) { return WaitUntil([&] { return poll(); }); })
            .Static("LogCount",
                    [](const std::string& text) {
                        int n = 0;
                        for (const std::string& line : velko::Logger::QueuedLines())
                            if (line.find(text) != std::string::npos) ++n;
                        return n;
                    })
            .Static("Keep", [this](std::shared_ptr<Networks::KtTcpNetwork> net) { m_kept = std::move(net); });
        engine::lua::Delegate<bool()>::Register(env, "Func<bool>");
    }

    std::string Run(const std::string& module) {
        return testsupport::RunLuaScript(module, [this](engine::LuaEnv& env) { Register(env); });
    }

    nettest::LoopbackServer m_server;
    nettest::Peer m_peer;
    std::shared_ptr<Networks::KtTcpNetwork> m_kept;

private:
    std::int64_t m_buffers = 0;
    std::int64_t m_streams = 0;
};

TEST_F(NetLua, Script) {
    EXPECT_EQ(Run("net_client"), "");
}

// A client that outlives its VM: the Lua callbacks it still holds do nothing, and nothing reports an error.
TEST_F(NetLua, CallbacksAfterTheVmClosedDoNothing) {
    ASSERT_EQ(Run("net_outlive"), "");
    ASSERT_TRUE(m_kept);
    Networks::KtTcpNetwork& net = *m_kept;
    ASSERT_TRUE(net.OnConnect() && net.OnClosed() && net.ReceivePkgHandle()) << "the script set no callbacks";
    net.Connect();
    m_peer = m_server.Accept();
    ASSERT_TRUE(WaitUntil([&] { return net.IsConnected(); }));
    m_peer.Send(nettest::Frame("late"));
    m_peer.Close();
    ASSERT_TRUE(WaitUntil([&] {
        net.UpdateNetwork();
        return !net.IsConnected();
    }));
    net.UpdateNetwork();
    net.Close();
    net.UpdateNetwork();
    for (const std::string& line : velko::Logger::QueuedLines())
        EXPECT_EQ(line.find("exception"), std::string::npos) << line;
    m_kept.reset();
}

}  // namespace
