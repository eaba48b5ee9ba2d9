/*
 * Drives the LoggerHelper scene object through a Player whose wall clock is fixed, so that timer
 * ticks and printed timestamps are exact. Results are read at two outlets: console entries caught
 * by a LogCapture, and report lines waiting in Logger's queue. Records queued on worker threads
 * pass through LoggerHelper and reach those outlets on the next player step, while engine errors
 * reach the queue through the helper's log hook. Logger, Setting and the helper are shared by the
 * whole process, so the fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "client/core/logging/Logger.h"
#include "client/core/logging/LoggerHelper.h"
#include "client/core/utility/Setting.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/scene/SceneObject.h"
#include "tests/client/core_logging/ReportServer.h"

namespace {

using velko::Logger;
using velko::LoggerHelper;
using velko::ReportField;

// Replaces the wall clock alone. Timestamped console lines then start with "2024-05-01 13:04:05 --
// ", however long a test runs.
engine::Player::Clocks FixedDate() {
    engine::Player::Clocks clocks;
    clocks.localNow = [] { return engine::DateTime{2024, 5, 1, 13, 4, 5, 0}; };
    return clocks;
}

std::vector<std::string> ConsoleLines(const engine::LogCapture& log, engine::LogType type) {
    std::vector<std::string> lines;
    for (const auto& e : log.Entries()) {
        if (e.type == type) lines.push_back(e.condition);
    }
    return lines;
}

class LoggerHelperTest : public ::testing::Test {
protected:
    // Configure has to precede ReadDeviceFacts, because the facts read here become the
    // "device:M/I" part of each report line.
    void SetUp() override {
        velko::Setting::Reset();
        Logger::Reset();
        engine::SystemInfo::Configure("M", "I");
        Logger::ReadDeviceFacts();
        player.LoadSceneNow("Test", [](engine::Scene&) {});
    }
    void TearDown() override {
        // The player is a fixture member and still exists here, so the helper is disposed before
        // its scene goes. The lookup gives null when a test created no helper or has destroyed it.
        if (LoggerHelper* h = engine::SceneObject::FindObjectOfType<LoggerHelper>()) h->Dispose();
        Logger::Reset();
        velko::Setting::Reset();
    }
    // The report lines' messages, without the context part.
    static std::vector<std::string> QueuedMessages() {
        std::vector<std::string> out;
        // A line is the context, the message and one closing space, so the line for an empty
        // message is one character longer than the context. Context fields must not change between
        // queueing and this call, or the prefix check fails.
        const std::string prefix = Logger::BuildReportLine("");
        for (const std::string& line : Logger::QueuedLines()) {
            EXPECT_EQ(line.substr(0, prefix.size() - 1), prefix.substr(0, prefix.size() - 1));
            // Skips the context and leaves out the closing space. For "A" the line is one
            // character longer than the prefix, so exactly one character is copied.
            out.push_back(line.substr(prefix.size() - 1, line.size() - prefix.size()));
        }
        return out;
    }
    engine::Player player{FixedDate()};
};

TEST_F(LoggerHelperTest, TheOneSecondTimerFlushesOnEveryFifthTick) {
    reporttest::ReportServer server;
    Logger::Set(ReportField::errorReportUri, server.Uri());
    LoggerHelper::Instance()->Startup();
    Logger::LogError("A");
    // Half-second steps show that ticks fall on whole seconds: 0.5 s leaves the counter at 0, 1.0
    // s makes it 1 and 4.5 s still reads 4. The value 0.5 is exact in binary, so the steps add up
    // without rounding.
    for (int halfSeconds = 1; halfSeconds <= 9; ++halfSeconds) {
        player.Step(0.5);
        EXPECT_EQ(Logger::Counter(), halfSeconds / 2);
    }
    EXPECT_EQ(Logger::QueuedLines().size(), 1u);
    player.Step(0.5);  // t = 5 s: the fifth tick
    EXPECT_TRUE(Logger::QueuedLines().empty());
    // The post is made in the background; without this wait the server's list could still be
    // empty.
    Logger::WaitForUpload();
    ASSERT_EQ(server.Posts().size(), 1u);
    EXPECT_EQ(server.Posts()[0].body, Logger::BuildReportLine("A") + " | \n");
}

TEST_F(LoggerHelperTest, RecordsFromWorkersReplayInQueueOrderOnTheNextFrame) {
    std::thread worker([] {
        Logger::LogToMainThread("w {0}", 1);
        Logger::LogErrorToMainThread("{0}");
        Logger::LogToMainThread("second");
        // Type 7 belongs to no known kind of record. It leaves the queue with the others but shows
        // up neither in the console nor in the report lines.
        LoggerHelper::QueueRecord(7, "unknown type");
    });
    worker.join();
    EXPECT_EQ(engine::SceneObject::Find("LoggerHelper"), nullptr);  // nothing was created off the main thread

    engine::LogCapture console;
    LoggerHelper::Instance();
    // Creating the helper replays nothing by itself; the records wait for the next step.
    EXPECT_TRUE(ConsoleLines(console, engine::LogType::Log).empty());
    player.Step(0.02);
    EXPECT_EQ(ConsoleLines(console, engine::LogType::Log),
              (std::vector<std::string>{"2024-05-01 13:04:05 -- w 1", "2024-05-01 13:04:05 -- second"}));
    EXPECT_EQ(QueuedMessages(), (std::vector<std::string>{"{0}"}));  // not formatted again
    EXPECT_EQ(LoggerHelper::QueuedRecordCount(), 0u);
}

TEST_F(LoggerHelperTest, EngineErrorsOfTheMainThreadAreForwardedOnce) {
    LoggerHelper::Instance();
    engine::LogCapture console;
    engine::Debug::LogException("boom", "at Frame()");
    engine::Debug::LogAssertion("bad state");
    engine::Debug::LogError("plain error");
    engine::Debug::LogWarning("just a warning");
    engine::Debug::Log("just a line");
    std::thread other([] { engine::Debug::LogError("from another thread"); });
    other.join();
    // A forwarded line is the condition, a space, a newline and the stack trace, so an error
    // without a trace ends in " \n". Plain logs, warnings and errors raised on another thread are
    // not forwarded.
    EXPECT_EQ(QueuedMessages(), (std::vector<std::string>{"boom \nat Frame()", "bad state \n", "plain error \n"}));
}

TEST_F(LoggerHelperTest, AWhiteListErrorQueuesTheForwardedLineThenItsOwn) {
    velko::Setting::isWhiteList = true;
    engine::LogCapture console;  // subscribed before the hook, so it sees the outer print first
    LoggerHelper::Instance();
    Logger::LogError("direct");
    // LogError prints before it queues its own line. The print runs the hook, which queues "direct
    // \n" first, and the plain "direct" follows.
    EXPECT_EQ(QueuedMessages(), (std::vector<std::string>{"direct \n", "direct"}));
    // Printed once: the forwarded line is a report line only.
    EXPECT_EQ(ConsoleLines(console, engine::LogType::Error), (std::vector<std::string>{"direct"}));
}

// A script failure the host caught: one console entry with its traceback and one report line, on every run.
TEST_F(LoggerHelperTest, AFailureIsPrintedAndQueuedOnce) {
    LoggerHelper::Instance();
    for (const bool whiteList : {false, true}) {
        SCOPED_TRACE(whiteList);
        velko::Setting::isWhiteList = whiteList;
        // Empties the queue, so the second round does not count the line of the first.
        Logger::Reset();
        engine::LogCapture console;
        Logger::LogException("luaUpdate err : Main.lua:3: boom", "stack traceback:\n\tMain.lua:3: in function 'Update'");
        const auto entries = console.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].type, engine::LogType::Exception);
        EXPECT_EQ(entries[0].condition, "luaUpdate err : Main.lua:3: boom");
        EXPECT_EQ(entries[0].stackTrace, "stack traceback:\n\tMain.lua:3: in function 'Update'");
        // Message and traceback are joined by a bare newline, not by the " \n" of forwarded lines.
        // The single line is therefore Logger's own, and the hook added no second copy.
        EXPECT_EQ(QueuedMessages(), (std::vector<std::string>{
                                        "luaUpdate err : Main.lua:3: boom\nstack traceback:\n\tMain.lua:3: in function 'Update'"}));
    }
}

TEST_F(LoggerHelperTest, DisposeDropsWaitingRecordsAndADestroyedHelperStopsForwarding) {
    LoggerHelper* helper = LoggerHelper::Instance();
    // Even when called on the main thread this queues a record instead of printing at once, which
    // gives the destruction something to drop.
    Logger::LogToMainThread("never shown");
    helper->DestroySelf();
    EXPECT_EQ(LoggerHelper::QueuedRecordCount(), 0u);
    player.Step(0.02);
    EXPECT_EQ(engine::SceneObject::FindObjectOfType<LoggerHelper>(), nullptr);
    // With the hook still in place this would queue "after \n".
    engine::Debug::LogError("after");
    EXPECT_TRUE(Logger::QueuedLines().empty());
}

TEST_F(LoggerHelperTest, ConsoleForms) {
    engine::LogCapture console;
    // The form without arguments prints its text untouched and without a timestamp. The form with
    // an argument list adds the timestamp even when that list is empty.
    Logger::Log("as is {0}");
    const engine::FormatValue args[] = {5, "x"};
    Logger::Log("{0}-{1}", args);
    Logger::Log("no args", {});
    const float start = Logger::Watch();
    // 0.25 s and 0.125 s are exact in binary, so the elapsed time is exactly 375 ms.
    player.Step(0.25);
    player.Step(0.125);
    Logger::LogWithTime("load", start);
    EXPECT_EQ(ConsoleLines(console, engine::LogType::Log),
              (std::vector<std::string>{"as is {0}", "2024-05-01 13:04:05 -- 5-x", "2024-05-01 13:04:05 -- no args",
                                        "load, use 375ms"}));
    EXPECT_EQ(Logger::GetUseTime(), 0);
    EXPECT_TRUE(std::regex_match(Logger::GetUseMemory(), std::regex("[0-9]+ mb")));

    const engine::FormatValue three[] = {3};
    Logger::Assert(true, "fine {0}", three);
    Logger::Assert(false, "v={0}", three);
    Logger::LogStackTrace("trace");
    const auto messages = QueuedMessages();
    // The assertion that held queued nothing; the two lines come from the failed one and from the
    // stack trace.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Assert failed! Message:\nv=3");
    EXPECT_EQ(messages[1].substr(0, 7), "trace\r\n");
    // One "<module> <method>\r\n" entry per frame, innermost first.
    EXPECT_TRUE(std::regex_search(messages[1], std::regex("^trace\r\n([^ \r\n]+ [^\r\n]+\r\n)+$")));
}

}  // namespace
