/*
 * Follows an error from the Logger call to the body that a report server receives. Each error
 * becomes one queued line, and CheckReportError, called directly here in place of the timer,
 * counts ticks and posts the whole queue as one body on a fifth tick when no upload is running.
 * Since uploads run in the background, tests call WaitForUpload before they read the server's
 * posts. The queue, tick counter and context fields are static, so the fixture resets them around
 * each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/core/logging/Logger.h"
#include "client/core/utility/Setting.h"
#include "engine/base/Debug.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/web/WebCore.h"
#include "tests/client/core_logging/ReportServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WebFixtures.h"

namespace {

using velko::Logger;
using velko::ReportField;

void Tick(int n) {
    for (int i = 0; i < n; ++i) Logger::CheckReportError();
}

// The text one queued line adds to an upload body. It uses the context in force at the time of the
// call, so the fields must be the same as when the error was logged.
std::string Entry(const std::string& message) { return Logger::BuildReportLine(message) + " | \n"; }

// Splits upload bodies back into report lines.
std::vector<std::string> LinesOf(const std::vector<reporttest::ReportServer::Post>& posts) {
    std::vector<std::string> lines;
    for (const auto& p : posts) {
        std::size_t at = 0;
        // The separator is four characters long, hence the step of 4. In "a | \nb | \n" the
        // matches are at 1 and 6, and the scan ends at 10, the length of the body.
        for (std::size_t end; (end = p.body.find(" | \n", at)) != std::string::npos; at = end + 4) {
            lines.push_back(p.body.substr(at, end - at));
        }
        // Text left after the last separator would mean a body that was cut short or joined
        // wrongly.
        EXPECT_EQ(at, p.body.size()) << "body does not end with a separator";
    }
    return lines;
}

class LoggerReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        velko::Setting::Reset();
        Logger::Reset();
        engine::SystemInfo::Configure("M", "I");
        Logger::ReadDeviceFacts();
    }
    void TearDown() override {
        Logger::Reset();
        velko::Setting::Reset();
    }
};

TEST_F(LoggerReportTest, EachErrorQueuesOneLineWithTheClientContext) {
    engine::LogCapture console;
    const engine::FormatValue five[] = {5};
    Logger::LogError("x {0}", five);
    Logger::LogError("{0}", {});
    // Without an argument list the text is not treated as a format, so braces that name no
    // argument pass through unchanged.
    Logger::LogError("a {b}");
    Logger::LogError("");
    // Outside the white list errors go to the report queue and leave the console alone.
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
    // "uid:" is followed by a fixed space and then the value, so an empty uid leaves two spaces.
    // The channel, scene and build fields have non-empty defaults.
    const std::string defaults =
        "clientversion: uid:  device:M/I ip: platname: platChannel:outnet scenename:Launch debug_build_ver:PEL_ALPHA_1 "
        "\n ";
    EXPECT_EQ(Logger::QueuedLines(),
              (std::vector<std::string>{defaults + "x 5 ", defaults + "{0} ", defaults + "a {b} ", defaults + " "}));

    // Drops the four lines above, so that index 0 below is the line for "m".
    Logger::Reset();
    Logger::ReadDeviceFacts();
    const std::pair<ReportField, const char*> context[] = {
        {ReportField::clientVerstion, "1.2.3"}, {ReportField::loginUid, "u9"},     {ReportField::localIP, "10.0.0.7"},
        {ReportField::platName, "and"},         {ReportField::platChannel, "ch"}, {ReportField::sceneName, "Main"},
        {ReportField::DEBUG_BUILD_VER, "B7"},
    };
    for (const auto& [field, value] : context) Logger::Set(field, value);
    Logger::LogError("m");
    EXPECT_EQ(Logger::QueuedLines().at(0),
              "clientversion:1.2.3 uid: u9 device:M/I ip:10.0.0.7 platname:and platChannel:ch scenename:Main "
              "debug_build_ver:B7 \n m ");

    velko::Setting::isWhiteList = true;
    Logger::LogError("printed {0}", five);
    EXPECT_EQ(console.Count(engine::LogType::Error, "printed 5"), 1u);
    // The line for "m" and the new one. No LoggerHelper exists in this test, so the console print
    // is not forwarded as a further line.
    EXPECT_EQ(Logger::QueuedLines().size(), 2u);
}

TEST_F(LoggerReportTest, EveryFifthTickFlushesTheQueueAsOneBody) {
    reporttest::ReportServer server;
    Logger::Set(ReportField::errorReportUri, server.Uri());
    Logger::LogError("A");
    Logger::LogError("B");
    const std::string body = Entry("A") + Entry("B");
    Tick(4);
    EXPECT_EQ(Logger::QueuedLines().size(), 2u);
    EXPECT_TRUE(Logger::CanTakeError());
    Tick(1);
    EXPECT_TRUE(Logger::QueuedLines().empty());
    // The flush itself puts the counter back to zero, so the next one is due five ticks later.
    EXPECT_EQ(Logger::Counter(), 0);
    Logger::WaitForUpload();
    ASSERT_EQ(server.Posts().size(), 1u);
    EXPECT_EQ(server.Posts()[0].body, body);
    EXPECT_EQ(server.Posts()[0].contentType, "text/plain; charset=utf-8");

    // An empty queue sends nothing and leaves the counter running, until it wraps above 1000.
    Tick(1004);
    Logger::WaitForUpload();
    // The values 1001 to 1004 are above 1000 and still count on; the wrap comes at 1005, which is
    // also a multiple of five.
    EXPECT_EQ(Logger::Counter(), 1004);
    Tick(1);
    EXPECT_EQ(Logger::Counter(), 0);
    EXPECT_EQ(server.Posts().size(), 1u);
}

// The upload trusts what the web core trusts: a report server with a private CA is reached once its CA file is
// the web core's, and refused (the lines are lost, as for any failed upload) without it.
TEST_F(LoggerReportTest, UploadsTrustTheWebCoresCaFile) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "ca.pem", webtest::TestPki::Get().caPem);
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted);
        webtest::FixtureServer server(/*https=*/true);
        // The handler runs on a server thread while the test reads the list, so both take this
        // lock.
        std::mutex mutex;
        std::vector<std::string> bodies;
        server.Http().Post(Logger::ReportPath, [&](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            bodies.push_back(req.body);
            res.set_content("ok", "text/plain");
        });
        server.Start();
        engine::WebCore::SetCaFile(trusted ? (dir / "ca.pem").string() : "");
        Logger::Set(ReportField::errorReportUri, server.Url(Logger::ReportPath));
        Logger::LogError("over tls");
        Tick(5);
        // The upload has to end before the CA file changes below, so that the whole connection is
        // made under this round's setting.
        Logger::WaitForUpload();
        // The CA file belongs to the web core and the fixture does not reset it, so each round
        // puts it back itself.
        engine::WebCore::SetCaFile("");
        std::lock_guard lock(mutex);
        EXPECT_EQ(bodies, trusted ? std::vector<std::string>{Entry("over tls")} : std::vector<std::string>{});
    }
}

TEST_F(LoggerReportTest, OnlyOneUploadIsInFlight) {
    reporttest::ReportServer server(/*hang=*/true);
    Logger::Set(ReportField::errorReportUri, server.Uri());
    Logger::LogError("first");
    Tick(5);
    // Once the request is inside the hanging handler, the upload is certain to be in flight during
    // the checks that follow.
    ASSERT_TRUE(server.WaitForArrivals(1));
    EXPECT_FALSE(Logger::CanTakeError());

    Logger::LogError("main");
    std::thread worker([] { Logger::LogError("worker"); });
    worker.join();
    Tick(5);  // a fifth tick while uploading does not flush
    EXPECT_EQ(Logger::QueuedLines().size(), 2u);
    // The skipped flush does not reset the counter. It stays at 5, so the next chance comes at 10
    // and not five ticks after the upload ends.
    EXPECT_EQ(Logger::Counter(), 5);

    server.Release();
    Logger::WaitForUpload();
    EXPECT_TRUE(Logger::CanTakeError());
    // Takes the counter from 5 to 9. The finished upload alone does not send the waiting lines.
    Tick(4);
    EXPECT_EQ(Logger::QueuedLines().size(), 2u);
    Tick(1);  // the next multiple of five after the completion
    Logger::WaitForUpload();
    ASSERT_EQ(server.Posts().size(), 2u);
    EXPECT_EQ(server.Posts()[0].body, Entry("first"));
    EXPECT_EQ(server.Posts()[1].body, Entry("main") + Entry("worker"));
}

TEST_F(LoggerReportTest, AFailedUploadLosesItsLinesAndOnlyReArms) {
    reporttest::RefusingPort refused;
    reporttest::ReportServer server;
    const std::string uris[] = {refused.Uri(), "not a url", "", "file:///tmp/report.txt"};
    for (const std::string& uri : uris) {
        SCOPED_TRACE(uri);
        // Starts each round with an empty queue and a counter at 0, so that five ticks reach a
        // flush.
        Logger::Reset();
        Logger::Set(ReportField::errorReportUri, uri);
        Logger::LogError("lost");
        Tick(5);
        Logger::WaitForUpload();
        EXPECT_TRUE(Logger::CanTakeError());
        EXPECT_TRUE(Logger::QueuedLines().empty());

        Logger::Set(ReportField::errorReportUri, server.Uri());
        Logger::LogError("next");
        Tick(5);
        Logger::WaitForUpload();
        ASSERT_FALSE(server.Posts().empty());
        // The body holds "next" alone: the lost line was neither kept nor sent again.
        EXPECT_EQ(server.Posts().back().body, Entry("next"));
    }
    // One post for each address in the list, all of them from the second half of a round.
    EXPECT_EQ(server.Posts().size(), std::size(uris));
}

TEST_F(LoggerReportTest, TheQueueKeepsTheNewestLinesAndCountsTheDropped) {
    reporttest::ReportServer server;
    Logger::Set(ReportField::errorReportUri, server.Uri());
    const int total = static_cast<int>(Logger::MaxQueuedLines) + 5;
    for (int i = 0; i < total; ++i) Logger::LogError("line {0}", i);
    const auto queued = Logger::QueuedLines();
    ASSERT_EQ(queued.size(), Logger::MaxQueuedLines);
    EXPECT_EQ(queued.front(), Logger::BuildReportLine("line 5"));
    EXPECT_EQ(queued.back(), Logger::BuildReportLine("line " + std::to_string(total - 1)));
    EXPECT_EQ(Logger::DroppedLineCount(), 5u);

    Tick(5);
    Logger::WaitForUpload();
    ASSERT_EQ(server.Posts().size(), 1u);
    const std::string body = server.Posts()[0].body;
    const std::string head = "report queue full: 5 older lines dropped | \n";
    EXPECT_EQ(body.substr(0, head.size()), head);
    EXPECT_EQ(body.substr(head.size(), Entry("line 5").size()), Entry("line 5"));
    EXPECT_EQ(Logger::DroppedLineCount(), 0u);
}

TEST_F(LoggerReportTest, ErrorsFromManyThreadsWhileTheTimerFlushesAreSentExactlyOnce) {
    reporttest::ReportServer server;
    Logger::Set(ReportField::errorReportUri, server.Uri());
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &running] {
            for (int i = 0; i < kPerThread; ++i) Logger::LogError("t{0} n{1}", t, i);
            --running;
        });
    }
    // The main thread plays the timer while the workers log, so flushes fall between and during
    // their calls.
    while (running > 0) {
        Logger::CheckReportError();
        std::this_thread::yield();
    }
    for (auto& th : threads) th.join();
    // Sends what the workers left behind. Five ticks in a row contain a multiple of five, so a
    // round that starts with no upload running can flush. The limit of 50 rounds lets a broken
    // test end.
    for (int round = 0; round < 50 && !(Logger::QueuedLines().empty() && Logger::CanTakeError()); ++round) {
        Logger::WaitForUpload();
        Tick(5);
    }
    Logger::WaitForUpload();

    std::map<std::string, int> seen;
    for (const std::string& line : LinesOf(server.Posts())) ++seen[line];
    // 4 threads with 200 messages each make 800 distinct lines. The size is checked before the
    // loop below because looking up a missing key in the map would insert it.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kPerThread));
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kPerThread; ++i) {
            const std::string line = Logger::BuildReportLine(engine::Format("t{0} n{1}", t, i));
            // A count of 0 means a lost line and 2 a line sent twice.
            EXPECT_EQ(seen[line], 1) << line;
        }
    }
}

}  // namespace
