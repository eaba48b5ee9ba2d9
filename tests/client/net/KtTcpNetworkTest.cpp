/*
 * Drives a TCP client over real loopback sockets and pins how it frames data, reports events,
 * closes and sends. A test builds the client with Make, connects it and plays the server through a
 * Peer. The client's threads queue what they see, and UpdateNetwork, called directly or by the
 * Pump helpers, hands it to handlers that fill the fixture's payloads and events lists. Because
 * those threads run on their own, tests first wait for a visible state and then assert. After a
 * successful connect, events[0] is normally the connect itself, so later events start at index 1.
 */
#include <climits>

#include "engine/base/Debug.h"
#include "tests/client/net/NetTestSupport.h"

namespace nettest {
namespace {

using Networks::ESocketError;

// ---- framing: what the server writes, what the scripts get ----

struct FramingCase {
    // Becomes the last part of the generated test name, so it must be unique in its suite and
    // contain only letters, digits and underscores.
    const char* name;
    // The buffer has to hold the four-byte prefix as well, so the largest payload that fits is
    // this size minus four: 60 bytes for a buffer of 64.
    int receiveBuffer;
    std::vector<std::string> writes;  // one server write each
    bool byteByByte;                  // every byte its own write
    // The payloads expected from the writes alone. The test appends its own trailing "end" frame
    // to this list.
    std::vector<std::string> payloads;
    int badLengthLines;  // "Tcp receive package err" report lines
};

class FramingTest : public NetTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(FramingTest, DeliversEachFrameOnceInOrderAndKeepsTheLink) {
    const FramingCase& c = GetParam();
    Make(c.receiveBuffer);
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    for (const std::string& w : c.writes) c.byteByByte ? peer.SendEach(w) : peer.Send(w);
    // A trailing frame proves the link is still up and that nothing was delivered twice before it.
    peer.Send(Frame("end"));
    // The extra one is the "end" frame. Since frames arrive in order, everything before it has
    // been delivered once it is here.
    ASSERT_TRUE(PumpPayloads(c.payloads.size() + 1)) << payloads.size();
    std::vector<std::string> expected = c.payloads;
    expected.push_back("end");
    EXPECT_EQ(payloads, expected);
    EXPECT_TRUE(net->IsConnected());
    EXPECT_EQ(events.size(), 1u) << "no event besides the connect";
    EXPECT_EQ(LogLines("Tcp receive package err"), c.badLengthLines);
    if (c.badLengthLines > 0) {
        // Each bad length logs this line as well as the one counted above, so both counts must
        // agree.
        EXPECT_EQ(LogLines("expectedSize must > 0!"), c.badLengthLines);
    }
}

// Together with its prefix this fills a 64-byte receive buffer exactly, 4 + 60.
const std::string P60 = Pattern(60, 1);
const std::string P8 = Pattern(8, 2);
const std::string P10 = Pattern(10, 3);
// Payloads of tens of KiB, each spanning several reads.
const std::string P16K = Pattern(16 * 1024, 7);
const std::string P40K = Pattern(40 * 1024, 8);
// The prefix of P40K sits at offsets 5 to 8 and its payload ends at 40969. Frame "b" follows up to
// 40974, then the prefix of P16K up to 40978 and its payload up to 57362. The cuts at 7, 20007,
// 40969, 40976 and 50000 in LargeFramesCutAnywhere depend on these offsets, so changing a size
// here means working them out again.
const std::string LargeAndSmall = Frame("a") + Frame(P40K) + Frame("b") + Frame(P16K) + Frame("c");

// A negative length costs only its own four bytes: after Prefix(-1) the next four bytes are read
// as a new prefix, and "wxyz" arrives. A zero length is a valid frame and delivers an empty
// payload. The last case fills its buffer exactly, 4 + 16384 = 16388 bytes.
INSTANTIATE_TEST_SUITE_P(
    Frames, FramingTest,
    ::testing::Values(
        FramingCase{"TwoFramesInOneWrite", 1024, {Frame("abc") + Frame("defgh")}, false, {"abc", "defgh"}, 0},
        FramingCase{"SplitByteByByte", 1024, {Frame(P10) + Frame("xy")}, true, {P10, "xy"}, 0},
        FramingCase{"PayloadOfBufferMinusFour", 64, {Frame(P60)}, false, {P60}, 0},
        // 12 + 14 bytes through a 16-byte buffer: the second frame is completed after compaction.
        FramingCase{"FrameCompletedAfterCompaction", 16, {Frame(P8) + Frame(P10)}, false, {P8, P10}, 0},
        FramingCase{"ZeroLengthFrameBetweenTwo", 1024, {Frame("ab") + Frame("") + Frame("cde")}, false, {"ab", "", "cde"}, 0},
        FramingCase{"NegativeLengthSkipped", 1024, {Prefix(-1) + Frame("wxyz")}, false, {"wxyz"}, 1},
        FramingCase{"NegativeLengthsInSeparateReads", 1024, {Prefix(INT_MIN), Prefix(-5) + Frame("q")}, false, {"q"}, 2},
        FramingCase{"LargeFramesBetweenSmallOnes", 64 * 1024, {LargeAndSmall}, false, {"a", P40K, "b", P16K, "c"}, 0},
        // Cut inside a large frame's prefix, inside its payload, right after it, inside the next large prefix and
        // inside that payload.
        FramingCase{"LargeFramesCutAnywhere", 64 * 1024,
                    {LargeAndSmall.substr(0, 7), LargeAndSmall.substr(7, 20000), LargeAndSmall.substr(20007, 20962),
                     LargeAndSmall.substr(40969, 7), LargeAndSmall.substr(40976, 9024), LargeAndSmall.substr(50000)},
                    false, {"a", P40K, "b", P16K, "c"}, 0},
        FramingCase{"LargePayloadOfBufferMinusFour", 16 * 1024 + 4, {Frame(P16K)}, false, {P16K}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetTest, SplitFrameIsNotDeliveredBeforeItsLastByte) {
    Make();
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    const std::string frame = Frame(Pattern(200, 4));
    // The frame is 204 bytes long, 4 of prefix and 200 of payload, and 203 of them go out here one
    // at a time.
    peer.SendEach(std::string_view(frame).substr(0, frame.size() - 1));
    const int fd = net->ClientSocket()->Handle();
    ASSERT_TRUE(WaitUntil([&] { return UnreadBytes(fd) == 0; }));  // the receive thread has read them all
    // Only because the client has already taken the bytes off the socket does an empty result show
    // that it holds back the incomplete frame. Without the wait, the poll might just have come too
    // early.
    net->UpdateNetwork();
    EXPECT_TRUE(payloads.empty());
    peer.Send(frame.substr(frame.size() - 1));
    ASSERT_TRUE(PumpPayloads(1));
    EXPECT_EQ(payloads, std::vector<std::string>{Pattern(200, 4)});
}

// A zero-length frame that ends what the peer wrote is complete as it stands: it arrives with nothing sent after it.
TEST_F(NetTest, ZeroLengthFrameEndingAReadArrivesWithoutMoreBytes) {
    Make();
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    const std::pair<std::string, std::vector<std::string>> writes[] = {
        {Frame("ab") + Frame(""), {"ab", ""}},
        {Frame(""), {"ab", "", ""}},
    };
    // The payloads list is not cleared between the rounds, so each expectation also contains what
    // arrived earlier. The second round adds a single empty payload to "ab" and "".
    for (const auto& [bytes, expected] : writes) {
        peer.Send(bytes);
        ASSERT_TRUE(PumpPayloads(expected.size())) << payloads.size();
        EXPECT_EQ(payloads, expected);
    }
}

// ---- how a live link ends from the server's side ----

struct EndCase {
    const char* name;
    int receiveBuffer;
    // Runs on the server's end once the link is up, and has to bring the link down.
    std::function<void(Peer&)> act;
    // The event that must directly follow the connect: whether it is a closing event, its code and
    // its exact text.
    Event expected;
};

class LinkEndTest : public NetTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LinkEndTest, EndsWithOneEventAndCloseAddsMinusFive) {
    const EndCase& c = GetParam();
    Make(c.receiveBuffer);
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    c.act(peer);
    // Two events are the connect and the end of the link. The end is then compared at index 1.
    ASSERT_TRUE(PumpEvents(2));
    EXPECT_EQ(events[1], c.expected);
    // The flag is waited for, so the test does not depend on whether it drops before or after the
    // event is queued.
    ASSERT_TRUE(WaitUntil([&] { return !net->IsConnected(); }));
    EXPECT_NE(net->ClientSocket(), nullptr) << "the socket stays until Close";
    net->Close();
    net->UpdateNetwork();
    ASSERT_EQ(events.size(), 3u) << "exactly one event for the end, then -5";
    EXPECT_EQ(events[2], (Event{true, ESocketError::ERROR_5, "Disconnected!"}));
    // Neither an oversized frame nor one cut short may hand over part of its bytes.
    EXPECT_TRUE(payloads.empty());
}

// Compared character for character with the client's message, so the wording must stay as it is.
// The number at the end is the receive buffer size of the cases that use it.
const std::string Oversize = "Receive from sever no enough buff size:64";

// The oversized cases miss by one byte: 4 + 61 = 65 for a buffer of 64, and 4 + 32765 = 32769 for
// one of 32768. With INT_MAX as the length the rest of the payload never comes, so the client must
// refuse on the prefix alone, and adding four to that length would overflow an int.
INSTANTIATE_TEST_SUITE_P(
    Ends, LinkEndTest,
    ::testing::Values(
        EndCase{"PayloadLargerThanBufferMinusFour", 64, [](Peer& p) { p.Send(Frame(Pattern(61, 5))); },
                {true, ESocketError::ERROR_4, Oversize}},
        EndCase{"LargestPositiveLengthPrefix", 64, [](Peer& p) { p.Send(Prefix(INT_MAX) + Pattern(60, 6)); },
                {true, ESocketError::ERROR_4, Oversize}},
        EndCase{"LargePayloadLargerThanBufferMinusFour", 32 * 1024,
                [](Peer& p) { p.Send(Frame(Pattern(32 * 1024 - 3, 9))); },
                {true, ESocketError::ERROR_4, "Receive from sever no enough buff size:32768"}},
        EndCase{"PeerCloses", 1024, [](Peer& p) { p.Close(); },
                {true, ESocketError::ERROR_3, "receive from server 0 bytes,closed it"}},
        // Nothing of the cut-off frame stays out of the pools (the fixture counts them).
        EndCase{"PeerClosesInsideALargePayload", 64 * 1024,
                [](Peer& p) {
                    // Sends 30000 of the frame's 40964 bytes, so the link ends while the client is
                    // still collecting the payload.
                    p.Send(Frame(P40K).substr(0, 30000));
                    p.Close();
                },
                {true, ESocketError::ERROR_3, "receive from server 0 bytes,closed it"}},
        EndCase{"PeerResets", 1024, [](Peer& p) { p.Reset(); }, {true, ESocketError::ERROR_4, "Connection reset by peer"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- lifecycle ----

TEST_F(NetTest, RefusedConnectGivesOneMinusSixAndCloseThenOneMinusFive) {
    Make();
    net->SetHostPort("127.0.0.1", RefusedPort());
    net->Connect();
    ASSERT_TRUE(PumpEvents(1));
    // A failed connect is an event with the closed flag unset, unlike the end of a link that was
    // up.
    EXPECT_EQ(events[0], (Event{false, ESocketError::ERROR_6, "Connection refused"}));
    EXPECT_FALSE(net->IsConnected());
    EXPECT_FALSE(net->IsConnecting());
    // The refused attempt has already ended, yet Close still reports its own -5, once.
    net->Close();
    net->UpdateNetwork();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (Event{true, ESocketError::ERROR_5, "Disconnected!"}));
}

TEST_F(NetTest, PortOutOfRangeFailsTheConnectWithoutASocket) {
    Make();
    // Ports end at 65535, so 70000 cannot be put into an address and the attempt fails before a
    // socket is made.
    net->SetHostPort("127.0.0.1", 70000);
    net->Connect();
    // One poll without waiting is enough here: the failure must already be queued when Connect
    // returns.
    net->UpdateNetwork();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, ESocketError::ERROR_6);
    EXPECT_FALSE(events[0].closed);
    EXPECT_FALSE(net->IsConnecting());
    EXPECT_EQ(net->ClientSocket(), nullptr);
}

TEST_F(NetTest, CloseOnANeverConnectedClientQueuesNothing) {
    Make();
    // With no connect attempted there is nothing to report, unlike after a refused connect, where
    // Close does queue a -5.
    net->Close();
    net->Disconnect();
    net->UpdateNetwork();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(net->ClientSocket(), nullptr);
}

TEST_F(NetTest, CloseOnAnIdleLinkReportsTheEndedReadBeforeMinusFive) {
    Make();
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    net->Close();
    EXPECT_EQ(net->ClientSocket(), nullptr);
    EXPECT_FALSE(net->IsConnected());
    // A single poll must yield both closing events. The read that Close ended must therefore have
    // queued its -3 before Close returned, and ahead of the -5.
    net->UpdateNetwork();
    const std::vector<Event> expected{{false, 0, "Connect successfully"},
                                      {true, ESocketError::ERROR_3, "receive from server 0 bytes,closed it"},
                                      {true, ESocketError::ERROR_5, "Disconnected!"}};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(peer.WaitForEnd());
}

TEST_F(NetTest, DisconnectThenConnectToASecondServer) {
    Make();
    LoopbackServer first, second;
    Peer a = ConnectTo(first);
    net->Disconnect();
    EXPECT_FALSE(net->IsConnected());
    // Disconnect queues its -5 at once, while the ended read reports its -3 later from its own
    // thread. The order is the reverse of Close, and the last event has to be waited for.
    ASSERT_TRUE(PumpEvents(3));
    EXPECT_EQ(events[1], (Event{true, ESocketError::ERROR_5, "Disconnected!"}));
    EXPECT_EQ(events[2], (Event{true, ESocketError::ERROR_3, "receive from server 0 bytes,closed it"}));
    EXPECT_TRUE(a.WaitForEnd());

    // The events checked so far are dropped, so the comparison below covers only what the second
    // Connect causes.
    events.clear();
    net->SetHostPort("127.0.0.1", second.Port());
    net->Connect();
    Peer b = second.Accept();
    ASSERT_TRUE(PumpEvents(2));
    const std::vector<Event> expected{{true, ESocketError::ERROR_5, "Disconnected!"},  // the old socket, closed for good
                                      {false, 0, "Connect successfully"}};
    EXPECT_EQ(events, expected);
    // The new link is tried in both directions, so a sender or receiver still tied to the first
    // server would show up.
    net->SendMessage(PooledFrame("to b"));
    EXPECT_EQ(b.ReadFrame(), "to b");
    b.Send(Frame("from b"));
    ASSERT_TRUE(PumpPayloads(1));
    EXPECT_EQ(payloads, std::vector<std::string>{"from b"});
}

TEST_F(NetTest, CloseInsideOnClosedQueuesItsMinusFiveForTheNextPoll) {
    Make();
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    // The handler runs inside UpdateNetwork, so this Close is made while the client is still
    // delivering a batch.
    onClosedHook = [this](int code) {
        if (code == ESocketError::ERROR_3) net->Close();
    };
    peer.Close();
    ASSERT_TRUE(PumpEvents(2));
    // Had the -5 joined the batch being delivered, there would be three events by now. It must
    // wait for the next UpdateNetwork.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].code, ESocketError::ERROR_3);
    net->UpdateNetwork();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], (Event{true, ESocketError::ERROR_5, "Disconnected!"}));
}

TEST_F(NetTest, ReachesTheServerThroughAnIPv6Socket) {
    Make();
    LoopbackServer server;
    // The server listens on IPv4 only. The IPv4-mapped address makes the client open an IPv6
    // socket that still reaches it.
    Peer peer = ConnectTo(server, "::ffff:127.0.0.1");
    ASSERT_TRUE(net->IsConnected());
    net->SendMessage(PooledFrame("six"));
    EXPECT_EQ(peer.ReadFrame(), "six");
    peer.Send(Frame("back"));
    ASSERT_TRUE(PumpPayloads(1));
    EXPECT_EQ(payloads[0], "back");
}

// ---- races ----

TEST_F(NetTest, FrameQueuedWhileConnectingIsSentOnceConnected) {
    Make();
    StuckServer server;
    net->SetHostPort("127.0.0.1", server.Port());
    net->Connect();
    // Waiting until the kernel shows the handshake as pending ensures that SendMessage below
    // really runs before the link is up.
    ASSERT_TRUE(WaitUntil([&] { return ConnectPendingTo(server.Port()); }));
    ASSERT_TRUE(net->IsConnecting());
    net->SendMessage(PooledFrame("early"));
    server.Release();  // the client's next SYN retry gets through
    Peer peer = server.Accept();
    // The frame is read before the test polls for the connect event, so sending a queued frame
    // must not depend on UpdateNetwork.
    EXPECT_EQ(peer.ReadFrame(), "early");
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0], (Event{false, 0, "Connect successfully"}));
}

TEST_F(NetTest, CloseWhileConnectingThousandTimes) {
    Make();
    // Counted before the servers exist. They add three descriptors, two listeners and the filler,
    // so the check inside the block allows a small surplus, while the one after the block demands
    // the exact number.
    const int descriptors = OpenDescriptorCount();
    {
        StuckServer stuck;      // the connect stays pending
        // Nothing accepts the 500 connects that go here, so the queue must be long enough for
        // them. In a full queue the handshakes would stall and no longer race Close.
        LoopbackServer quick(4096);  // the handshake finishes at once, racing Close
        for (int round = 0; round < 1000; ++round) {
            // Even rounds close a connect that cannot finish, odd rounds one that may finish at
            // the same moment.
            net->SetHostPort("127.0.0.1", round % 2 == 0 ? stuck.Port() : quick.Port());
            net->Connect();
            net->Close();
            EXPECT_FALSE(net->IsConnected());
            net->UpdateNetwork();
            // Calling back() on an empty vector is undefined, so an empty list has to stop the
            // test here.
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back(), (Event{true, ESocketError::ERROR_5, "Disconnected!"})) << round;
            // The bound leaves out the last event, the -5 checked above, and does not wrap around
            // for short lists as size() - 1 could.
            for (std::size_t i = 0; i + 1 < events.size(); ++i) {
                // Only a connect that won the race may show up, and only before the Close.
                EXPECT_TRUE(events[i] == (Event{false, 0, "Connect successfully"}) || events[i].code == ESocketError::ERROR_3)
                    << round << ": " << events[i];
            }
            events.clear();
        }
        // Every connect worker ends and lets go of its descriptors.
        EXPECT_TRUE(WaitUntil([&] { return OpenDescriptorCount() <= descriptors + 4; })) << OpenDescriptorCount();
    }
    net->UpdateNetwork();
    EXPECT_TRUE(events.empty()) << "nothing arrives after the last Close";
    // With both servers gone the count must return exactly to where it began. One leaked socket in
    // a thousand rounds would show.
    EXPECT_TRUE(WaitUntil([&] { return OpenDescriptorCount() == descriptors; })) << OpenDescriptorCount();
}

// ---- sending ----

TEST_F(NetTest, TenMegabytesReachASlowReaderIntactAndInOrder) {
    Make();
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    constexpr int frames = 160;
    constexpr std::size_t size = 64 * 1024;
    // 160 frames of 64 KiB make 10 MiB of payload, and they are handed over before the peer reads
    // its first byte. The seed differs per frame, so a swapped or repeated frame fails the
    // comparison.
    for (int i = 0; i < frames; ++i) net->SendMessage(PooledFrame(Pattern(size, static_cast<unsigned>(i))));
    for (int i = 0; i < frames; ++i) ASSERT_EQ(peer.ReadFrame(), Pattern(size, static_cast<unsigned>(i))) << i;
    net->UpdateNetwork();
    EXPECT_EQ(events.size(), 1u);
}

// The first frame after a poll is written by SendMessage itself; one the socket cannot take at once is finished by
// the send thread, ahead of the frames sent after it, whether they came in the same turn or after a poll.
TEST_F(NetTest, FrameLargerThanTheSocketTakesGoesOutWholeBeforeTheFramesAfterIt) {
    Make();
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    const std::string big = Pattern(12 * 1024 * 1024, 21);
    // At 12 MiB this is meant to exceed what the socket takes while the peer is not reading, so
    // part of the frame is still pending when the next two are sent.
    net->SendMessage(PooledFrame(big));
    net->SendMessage(PooledFrame("same turn"));
    net->UpdateNetwork();
    net->SendMessage(PooledFrame("next turn"));
    EXPECT_EQ(peer.ReadFrame(), big);
    EXPECT_EQ(peer.ReadFrame(), "same turn");
    EXPECT_EQ(peer.ReadFrame(), "next turn");
}

TEST_F(NetTest, FrameStuckBehindAReaderThatNeverReadsIsRecycledOnClose) {
    Make();
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    net->SendMessage(PooledFrame(Pattern(12 * 1024 * 1024, 22)));
    net->Close();
    // Checked right after Close and before any poll: the half-sent frame's array must be back in
    // the pool by the time Close returns.
    EXPECT_EQ(Pool::OutstandingBuffers(), BaselineBuffers());
    net->UpdateNetwork();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (Event{true, ESocketError::ERROR_5, "Disconnected!"}));
}

TEST_F(NetTest, PeerResetWhileSendingIsAnEventNotASignal) {
    Make();
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    for (int i = 0; i < 64; ++i) net->SendMessage(PooledFrame(Pattern(64 * 1024, 9)));
    peer.Reset();
    // A send error needs someone sending, so each pass queues another frame until a -2 turns up.
    // On a platform where writing to a broken link raises SIGPIPE, an unhandled signal would end
    // the whole test process here.
    const bool sawSendFailure = PumpUntil([&] {
        net->SendMessage(PooledFrame(Pattern(1024, 10)));
        for (const Event& e : events)
            if (e.code == ESocketError::ERROR_2) return true;
        return false;
    });
    EXPECT_TRUE(sawSendFailure);
    // Index 0 is the connect. Each later event must be a closing one, whichever thread noticed the
    // reset.
    for (std::size_t i = 1; i < events.size(); ++i) {
        EXPECT_TRUE(events[i].closed);
        // The reset reaches whichever thread asks first; the other then sees a broken pipe or the stream's end.
        EXPECT_TRUE(events[i].code == ESocketError::ERROR_2 || events[i].code == ESocketError::ERROR_3 ||
                    events[i].code == ESocketError::ERROR_4)
            << events[i];
    }
    EXPECT_FALSE(net->IsConnected());
}

TEST_F(NetTest, NullAndEmptyFramesAreHarmlessAndLaterFramesGoOut) {
    Make();
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    net->SendMessage(nullptr);
    // An empty array carries no prefix either, so it differs from Frame(""), which puts four zero
    // bytes on the wire.
    net->SendMessage(std::make_shared<CustomDataStruct::ByteArray>(0));  // an empty array writes nothing
    net->SendMessage(PooledFrame("after"));
    EXPECT_EQ(peer.ReadFrame(), "after");
}

TEST_F(NetTest, FramesNeverSentAreRecycledOnDispose) {
    Make();
    // The client is never connected, so the frames stay queued and Dispose has to return their
    // arrays to the pool.
    for (int i = 0; i < 5; ++i) net->SendMessage(PooledFrame("queued"));
    net->Dispose();
    EXPECT_EQ(Pool::OutstandingBuffers(), BaselineBuffers());
}

// ---- handlers ----

TEST_F(NetTest, PayloadHandlerThrowingDropsTheRestOfItsBatchAndRecyclesAll) {
    engine::LogCapture console;
    Make();
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    int calls = 0;
    payloadHook = [&](const CustomDataStruct::ByteArray&) {
        // Only the first call throws. The payload is not recorded either, which is why the list
        // stays empty below.
        if (++calls == 1) throw std::runtime_error("boom");
    };
    peer.Send(Frame("one") + Frame("two") + Frame("three"));
    // All three payloads are queued (each holds a pooled array) before the poll takes them.
    ASSERT_TRUE(WaitUntil([&] { return Pool::OutstandingBuffers() == BaselineBuffers() + 3; }));
    // One poll takes the three payloads as a single batch, so the exception from "one" also drops
    // "two" and "three".
    net->UpdateNetwork();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(payloads.empty());
    EXPECT_EQ(LogLines("Got the fucking exception :boom"), 1);
    // A failed handler is a failure of the run: an exception entry, which the player counts for its exit code.
    int exceptionEntries = 0;
    for (const auto& entry : console.Entries())
        if (entry.type == engine::LogType::Exception &&
            entry.condition.find("Got the fucking exception :boom") != std::string::npos)
            ++exceptionEntries;
    EXPECT_EQ(exceptionEntries, 1);
    // The arrays of the dropped payloads must return to the pool too, along with the one whose
    // handler threw.
    EXPECT_EQ(Pool::OutstandingBuffers(), BaselineBuffers());
    net->UpdateNetwork();
    EXPECT_EQ(calls, 1) << "the dropped payloads are gone, not redelivered";
}

TEST_F(NetTest, EventHandlerThrowingDropsTheRestOfItsBatch) {
    Make();
    // This replaces the fixture's recording handler, so closing events no longer reach the events
    // list. The test counts the logged exceptions instead.
    net->SetOnClosed([](Networks::KtTcpNetwork&, int, const std::string&) { throw std::runtime_error("closed boom"); });
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    net->Close();  // queues -3, then -5
    net->UpdateNetwork();
    EXPECT_EQ(LogLines("Got the fucking exception :closed boom"), 1);
    // If the -5 were still queued, the handler would throw again here and the count would become
    // 2.
    net->UpdateNetwork();
    EXPECT_EQ(LogLines("Got the fucking exception :closed boom"), 1) << "the -5 was dropped with its batch";
}

TEST_F(NetTest, EventHandlerPollingAgainDeliversNothingTwice) {
    Make();
    int connects = 0;
    // The handler polls again while the outer UpdateNetwork is still delivering. An event not yet
    // taken off the queue would be delivered a second time by the inner call.
    net->SetOnConnect([&](Networks::KtTcpNetwork& sender, int, const std::string&) {
        ++connects;
        sender.UpdateNetwork();
    });
    LoopbackServer server;
    net->SetHostPort("127.0.0.1", server.Port());
    net->Connect();
    Peer peer = server.Accept();
    peer.Send(Frame("once"));
    ASSERT_TRUE(PumpUntil([&] { return connects == 1 && payloads.size() == 1; }));
    // A second frame pushes out any late duplicate of "once": it would stand before "end" in the
    // list.
    peer.Send(Frame("end"));
    ASSERT_TRUE(PumpPayloads(2));
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(payloads, (std::vector<std::string>{"once", "end"}));
}

TEST_F(NetTest, StopAllThreadOnALiveLinkReturnsWithoutEvents) {
    Make();
    LoopbackServer server;
    Peer peer = ConnectTo(server);
    net->StopAllThread();
    net->UpdateNetwork();
    // The connect remains the only event, so stopping the threads ends the link without a report.
    // The later Close still adds its -5.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(net->IsConnected());
    net->Close();
    net->UpdateNetwork();
    EXPECT_EQ(events.back(), (Event{true, ESocketError::ERROR_5, "Disconnected!"}));
}

}  // namespace
}  // namespace nettest
