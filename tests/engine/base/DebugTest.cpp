/*
 * Checks what the logger promises its listeners: a subscriber may log or unsubscribe while a line
 * is being delivered, an exception's own stack travels with its entry, and lines from several
 * threads are neither lost nor reordered within a thread. Each test opens a LogCapture before
 * logging and then compares the captured entries with what was written.
 */
#include "engine/base/Debug.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Exceptions.h"

namespace {

using engine::Debug;
using engine::LogCapture;
using engine::LogType;

TEST(Debug, SubscriberMayLogAgain) {
    LogCapture capture;
    bool inside = false;
    std::vector<std::string> seen;
    const int token = Debug::Subscribe([&](LogType type, const std::string& condition, const std::string&) {
        seen.push_back(condition);
        // The forwarded warning is recorded above and then stops here; either half of the
        // condition is enough to end the recursion.
        if (inside || type != LogType::Error) return;
        inside = true;  // the subscriber guards its own re-entry
        Debug::LogWarning("forwarded: " + condition);
        inside = false;
    });
    Debug::LogError("disk full");
    Debug::Unsubscribe(token);
    Debug::LogError("after unsubscribe");

    EXPECT_EQ(seen, (std::vector<std::string>{"disk full", "forwarded: disk full"}));
    EXPECT_EQ(capture.Count(LogType::Error, "disk full"), 1u);
    EXPECT_EQ(capture.Count(LogType::Warning, "forwarded: disk full"), 1u);
    // The capture still receives the second error, so unsubscribing one listener leaves the others
    // alone.
    EXPECT_EQ(capture.Count(LogType::Error), 2u);
}

TEST(Debug, SubscriberMayUnsubscribeFromItsCallback) {
    LogCapture capture;
    int firstCalls = 0, secondCalls = 0;
    // Captured by reference, because the first callback is created before either Subscribe call
    // has returned its token.
    int first = 0, second = 0;
    first = Debug::Subscribe([&](LogType, const std::string&, const std::string&) {
        ++firstCalls;
        Debug::Unsubscribe(first);
        Debug::Unsubscribe(second);  // removed while this entry is being delivered: skipped for it
    });
    second = Debug::Subscribe([&](LogType, const std::string&, const std::string&) { ++secondCalls; });
    Debug::Log("one");
    Debug::Log("two");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(capture.Count(LogType::Log), 2u);
}

TEST(Debug, ExceptionCarriesItsStack) {
    LogCapture capture;
    Debug::LogException(engine::TracedError("boom"));
    Debug::LogException(std::runtime_error("plain"));
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, LogType::Exception);
    EXPECT_EQ(entries[0].condition, "boom");
    EXPECT_FALSE(entries[0].stackTrace.empty());
    EXPECT_EQ(entries[1].condition, "plain");
    EXPECT_TRUE(entries[1].stackTrace.empty());
}

TEST(Debug, EveryLineFromFourThreadsArrives) {
    // Keep this at 10 or below: the check reads the thread number back from the single character
    // after 't'.
    constexpr int kThreads = 4;
    constexpr int kLines = 250;
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Debug::Log("t" + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& th : threads) th.join();

    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kThreads * kLines));
    std::set<std::string> distinct;
    // next[t] is the line number expected next from thread t.
    std::vector<int> next(kThreads, 0);
    for (const auto& e : entries) {
        distinct.insert(e.condition);
        // Each thread's own lines arrive in the order it wrote them.
        const int t = e.condition[1] - '0';
        EXPECT_EQ(e.condition, "t" + std::to_string(t) + " line " + std::to_string(next[t]++));
    }
    // Equal sizes mean that no line was delivered twice.
    EXPECT_EQ(distinct.size(), entries.size());
}

}  // namespace
