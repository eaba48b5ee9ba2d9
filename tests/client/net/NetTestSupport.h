/*
 * Gives network tests one client whose reports are recorded in order, and checks at the end that
 * the buffer pool got everything back. SetUp notes how many pooled arrays and streams are out, and
 * TearDown compares. A test calls Make first, since net is null until then, and usually ConnectTo
 * next. The pump helpers call UpdateNetwork on the test's own thread and watch events and payloads
 * grow.
 */
#pragma once
// A client under test with everything it reports recorded, and the leak checks every test ends with.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/core/buffers/StreamBufferPool.h"
#include "client/core/logging/Logger.h"
#include "client/net/KtTcpNetwork.h"
#include "tests/client/net/LoopbackServer.h"

namespace nettest {

struct Event {
    bool closed;  // OnClosed, else OnConnect
    int code;
    std::string msg;
    bool operator==(const Event&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Event& e) {
    return os << (e.closed ? "OnClosed(" : "OnConnect(") << e.code << ", \"" << e.msg << "\")";
}

class NetTest : public ::testing::Test {
protected:
    using Pool = CustomDataStruct::StreamBufferPool;

    void SetUp() override {
        velko::Logger::Reset();
        m_buffers = Pool::OutstandingBuffers();
        m_streams = Pool::OutstandingStreams();
    }

    void TearDown() override {
        // The client is destroyed before the counts are read, so what it gives back on destruction
        // does not count as a leak.
        net.reset();
        EXPECT_EQ(Pool::OutstandingBuffers(), m_buffers) << "pooled arrays not returned";
        EXPECT_EQ(Pool::OutstandingStreams(), m_streams) << "receive buffers not returned";
    }

    // Replaces an earlier client, while events and payloads keep what they hold. The callbacks
    // capture this, so the client must not outlive the fixture.
    Networks::KtTcpNetwork& Make(int maxReceiveBuffer = 64 * 1024) {
        net = std::make_unique<Networks::KtTcpNetwork>(4096, maxReceiveBuffer);
        net->SetOnConnect([this](Networks::KtTcpNetwork&, int code, const std::string& msg) {
            events.push_back({false, code, msg});
        });
        net->SetOnClosed([this](Networks::KtTcpNetwork&, int code, const std::string& msg) {
            events.push_back({true, code, msg});
            if (onClosedHook) onClosedHook(code);
        });
        net->SetReceivePkgHandle([this](const CustomDataStruct::ByteArray& payload) {
            // This hook runs before its payload is recorded, so inside it payloads holds only the
            // earlier ones. onClosedHook runs after its event is stored.
            if (payloadHook) payloadHook(payload);
            payloads.push_back(ToString(payload));
        });
        return *net;
    }

    // Polls the client (as a frame loop would) until pred holds; false once the watchdog ran out.
    template <class Pred>
    bool PumpUntil(Pred pred) {
        const auto deadline = std::chrono::steady_clock::now() + Watchdog;
        for (;;) {
            net->UpdateNetwork();
            if (pred()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Does not poll the client, so a condition that depends on UpdateNetwork needs PumpUntil
    // instead.
    template <class Pred>
    static bool WaitUntil(Pred pred) {
        const auto deadline = std::chrono::steady_clock::now() + Watchdog;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The count is a total, not a number of new events: with 2 recorded, waiting for one more
    // takes PumpEvents(3).
    bool PumpEvents(std::size_t count) {
        return PumpUntil([&] { return events.size() >= count; });
    }
    bool PumpPayloads(std::size_t count) {
        return PumpUntil([&] { return payloads.size() >= count; });
    }

    // Connects to the server and waits for OnConnect 0.
    Peer ConnectTo(LoopbackServer& server, const std::string& host = "127.0.0.1") {
        net->SetHostPort(host, server.Port());
        net->Connect();
        Peer peer = server.Accept();
        // Index of the next event. The size check below is needed because a failed EXPECT_TRUE
        // goes on, and events[before] would then read past the end.
        const std::size_t before = events.size();
        EXPECT_TRUE(PumpEvents(before + 1));
        if (events.size() > before) {
            EXPECT_EQ(events[before], (Event{false, 0, "Connect successfully"}));
        }
        return peer;
    }

    // Report lines queued since SetUp that contain text.
    static int LogLines(std::string_view text) {
        int n = 0;
        for (const std::string& line : velko::Logger::QueuedLines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    std::int64_t BaselineBuffers() const { return m_buffers; }

    std::unique_ptr<Networks::KtTcpNetwork> net;
    std::vector<Event> events;
    std::vector<std::string> payloads;
    std::function<void(const CustomDataStruct::ByteArray&)> payloadHook;
    std::function<void(int)> onClosedHook;

private:
    std::int64_t m_buffers = 0;
    std::int64_t m_streams = 0;
};

}  // namespace nettest
