/*
 * Exercises the HTTP helpers against a loopback server: posts through SimpleHttp, requests built
 * by GameUtility, saving a finished download and reading the clock in whole seconds. The
 * SimpleHttpTest cases start a request, step player frames until a condition holds, then compare
 * what the callback received with what the handlers recorded in Seen. A request needs real time
 * for the network and game time for its time-out, so the fixture offers one helper that advances
 * both and one that only steps frames. The certificate cases have no player and pump the web core
 * instead.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/core/http/BypassCertificate.h"
#include "client/core/http/SimpleHttp.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/GameUtility.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/web/Download.h"
#include "engine/web/WebCore.h"
#include "engine/web/WebRequest.h"
#include "tests/support/TempDir.h"
#include "tests/support/WebFixtures.h"

using velko::GameUtility;
using velko::HTTP_TYPE;
using velko::HttpInfo;
using velko::Logger;
using velko::SimpleHttp;

namespace {

// What the loopback server saw; handlers run on its thread.
struct Seen {
    // Guards both vectors, since the server appends while the test polls Count.
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::vector<std::string> methods;
    // Both pushes share one lock, so the same index in bodies and methods describes the same
    // request.
    void Add(const httplib::Request& req) {
        std::lock_guard lock(mutex);
        bodies.push_back(req.body);
        methods.push_back(req.method);
    }
    // Tests poll this to learn that a request has reached the server. Counting bodies alone is
    // enough because Add grows both vectors together.
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return bodies.size();
    }
};

class SimpleHttpTest : public ::testing::Test {
protected:
    // Routes are registered before Start, so no request can meet a server without them. The logger
    // is reset because one test expects an exact number of queued lines.
    void SetUp() override {
        Logger::Reset();
        m_server.Http().Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            m_seen.Add(req);
            res.set_content("got " + req.body, "text/plain");
        });
        m_server.Http().Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            m_seen.Add(req);
            res.set_content("get", "text/plain");
        });
        m_server.Http().Post("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            // Recorded before the wait, so a test can see the request arrive while its answer is
            // still held back.
            m_seen.Add(req);
            m_server.WaitForRelease();
            res.set_content("late", "text/plain");
        });
        m_server.Start();
    }
    void TearDown() override {
        // A /slow handler may still be blocked, for instance after a test that only waits for the
        // time-out. Releasing it lets the server's thread finish.
        m_server.Release();
        Logger::Reset();
    }

    // Frames of 0.02 s until done holds; false when it does not within a bounded number of frames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1000) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        // Wait gives the sockets real time, while Step moves game time on by 0.02 s.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine::WebCore::Wait(20);
            m_player.Step(0.02);
        }
        // The last Step may have been the one that met the condition.
        return done();
    }
    // Does not wait between frames, so game time runs far ahead of real time: 20 frames make 0.4 s
    // of game time almost at once.
    void StepFrames(int frames, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) m_player.Step(dt);
    }

    engine::Player m_player;
    webtest::FixtureServer m_server;
    Seen m_seen;
};

TEST_F(SimpleHttpTest, PostSendsTheRawBodyAndCallsBackOnceWithTheDownload) {
    int calls = 0;
    std::string text;
    // The zero byte inside the body shows that it is sent by length and not cut like a C string.
    // The expected strings therefore name their length of 5.
    const std::vector<std::uint8_t> body{'k', '=', 'v', 0, 1};
    const std::map<std::string, std::string> form{{"ignored", "1"}};
    SimpleHttp* http = SimpleHttp::newInstance();
    // Taken while the object is alive; it reads as null once the engine has destroyed the object,
    // where the raw pointer would dangle.
    const engine::Ref<SimpleHttp> ref = http;
    auto info = std::make_shared<HttpInfo>();
    info->url = m_server.Url("/echo");
    info->type = HTTP_TYPE::POST;
    info->formData = form;
    info->byteData = body;
    info->callbackDel = [&](engine::Download* www) {
        ++calls;
        ASSERT_NE(www, nullptr);
        text = www->Text();
    };
    http->StartHttp(info);
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    // Extra frames give a wrongly repeated callback the chance to show up in calls.
    StepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text, "got " + std::string("k=v\0\1", 5));
    ASSERT_EQ(m_seen.Count(), 1u);
    EXPECT_EQ(m_seen.methods[0], "POST");
    EXPECT_EQ(m_seen.bodies[0], std::string("k=v\0\1", 5)) << "the form data is never sent";
    EXPECT_TRUE(ref.IsNull()) << "the request's object is destroyed";
    // The test still owns info, so it can see that the finished request dropped the callback and
    // whatever it captured.
    EXPECT_FALSE(info->callbackDel);
}

TEST_F(SimpleHttpTest, TextPostSendsUtf8AndCallsNobody) {
    // Without a callback, the object count is the only sign of completion: it rises by one for the
    // post and falls back when the request is done.
    const std::size_t objects = m_player.GetObjectCount();
    SimpleHttp::HttpPost(m_server.Url("/echo"), "h\xC3\xA9", 5.0f);
    EXPECT_EQ(m_player.GetObjectCount(), objects + 1);
    ASSERT_TRUE(StepUntil([&] { return m_player.GetObjectCount() == objects; }));
    ASSERT_EQ(m_seen.Count(), 1u);
    EXPECT_EQ(m_seen.bodies[0], "h\xC3\xA9");
}

TEST_F(SimpleHttpTest, ASlowPostTimesOutWithOneNullCallback) {
    std::vector<engine::Download*> results;
    SimpleHttp* http = SimpleHttp::newInstance();
    const engine::Ref<SimpleHttp> ref = http;
    auto info = std::make_shared<HttpInfo>();
    info->url = m_server.Url("/slow");
    info->type = HTTP_TYPE::POST;
    // At 0.02 s a frame this is about five frames, well inside the 20 allowed below.
    info->timeOut = 0.1f;
    info->callbackDel = [&](engine::Download* www) { results.push_back(www); };
    http->StartHttp(info);
    // The refused second start leaves the first request running, as the single result below
    // confirms.
    EXPECT_THROW(http->StartHttp(info), std::logic_error) << "one request per object";
    ASSERT_TRUE(StepUntil([&] { return m_seen.Count() == 1; }));
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 20));
    EXPECT_EQ(results, (std::vector<engine::Download*>{nullptr}));
    EXPECT_TRUE(ref.IsNull());

    // The server answering later changes nothing.
    m_server.Release();
    for (int i = 0; i < 10; ++i) {
        engine::WebCore::Wait(10);
        m_player.Step(0.02);
    }
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(SimpleHttpTest, TimeOutRunsOnGameTime) {
    m_player.SetTimeScale(0.0f);
    int calls = 0;
    SimpleHttp::HttpPost(m_server.Url("/slow"), {}, {}, [&](engine::Download*) { ++calls; }, 0.01f);
    ASSERT_TRUE(StepUntil([&] { return m_seen.Count() == 1; }));
    // These frames would make 0.4 s at time scale 1, forty times the limit of 0.01 s.
    StepFrames(20);
    EXPECT_EQ(calls, 0) << "no game time passes at time scale 0";
    m_player.SetTimeScale(1.0f);
    // One frame of 0.02 s is already past the limit of 0.01 s.
    StepFrames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(SimpleHttpTest, AThrowingCallbackIsLoggedAndTheObjectStillGoes) {
    engine::LogCapture console;
    const std::size_t objects = m_player.GetObjectCount();
    SimpleHttp::HttpPost(
        m_server.Url("/echo"), {}, {}, [](engine::Download*) { throw std::runtime_error("boom"); }, 10.0f);
    // The callback leaves no trace of its own, so the falling object count tells that the request
    // has ended.
    ASSERT_TRUE(StepUntil([&] { return m_player.GetObjectCount() == objects; }));
    const auto reports = Logger::QueuedLines();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("http complete callback got exception boom\n"), std::string::npos) << reports[0];
    // Printed once, as a failure of the run.
    EXPECT_EQ(console.Count(engine::LogType::Exception, "http complete callback got exception boom"), 1u);
    EXPECT_EQ(console.Entries().size(), 1u);
}

TEST_F(SimpleHttpTest, NullInfoAndGetSendNothing) {
    SimpleHttp* idle = SimpleHttp::newInstance();
    // A null info returns without throwing and leaves the object alive, which idleRef confirms at
    // the end.
    idle->StartHttp(nullptr);
    const engine::Ref<SimpleHttp> idleRef = idle;
    int calls = 0;
    const std::size_t objects = m_player.GetObjectCount();
    SimpleHttp::HttpGet(m_server.Url("/echo"), {}, {}, [&](engine::Download*) { ++calls; }, 0.01f);
    // That is 0.2 s against a limit of 0.01 s, so not even a time-out is reported for a GET.
    StepFrames(10);
    EXPECT_EQ(m_seen.Count(), 0u);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(m_player.GetObjectCount(), objects + 1) << "the GET object stays";
    EXPECT_FALSE(idleRef.IsNull());
}

TEST_F(SimpleHttpTest, RequestsSurviveASceneLoad) {
    int calls = 0;
    // A null result would add 100, so the final check for 1 rules out a failure as well as a
    // second call.
    SimpleHttp::HttpPost(m_server.Url("/slow"), {}, {}, [&](engine::Download* www) { calls += www ? 1 : 100; }, 60.0f);
    ASSERT_TRUE(StepUntil([&] { return m_seen.Count() == 1; }));
    m_player.LoadScene("Next", [](engine::Scene&) {});
    // The load runs in these frames while the answer is still held back, so the request has to
    // live through it.
    StepFrames(2);
    m_server.Release();
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
}

class WebRequestFactory : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteFile(m_dir / "ca.pem", webtest::TestPki::Get().caPem);
        m_https.Http().Get("/v", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("1.2.3", "text/plain");
        });
        m_https.Start();
    }
    // The CA file is a static setting and would outlast this fixture, changing what later tests
    // accept.
    void TearDown() override { engine::WebCore::SetCaFile(""); }

    testsupport::TempDir m_dir;
    webtest::FixtureServer m_https{true};
};

TEST_F(WebRequestFactory, MakesUnsentGetsWithTimeOutAndOptionalHandler) {
    const auto byDefault = GameUtility::NewWebRequest("https://127.0.0.1/x");
    EXPECT_EQ(byDefault->Method(), "GET");
    EXPECT_EQ(byDefault->Timeout(), 60);
    EXPECT_FALSE(byDefault->IsSent());
    EXPECT_EQ(byDefault->GetUploadHandler(), nullptr);
    // The caller has to attach a download handler before Send to read a body, as the certificate
    // test does.
    EXPECT_EQ(byDefault->GetDownloadHandler(), nullptr);
    // The cast also yields null for a missing handler, so one check covers presence and type.
    EXPECT_NE(dynamic_cast<BypassCertificate*>(byDefault->GetCertificateHandler().get()), nullptr);

    const auto plain = GameUtility::NewWebRequest("https://127.0.0.1/x", 5, false);
    EXPECT_EQ(plain->Timeout(), 5);
    EXPECT_EQ(plain->GetCertificateHandler(), nullptr);
}

TEST_F(WebRequestFactory, CertificatesAreValidatedWithOrWithoutTheHandler) {
    struct Case {
        bool trusted;
        bool bypassHttps;
    };
    // All four combinations run, and the expected result depends on trusted alone.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        engine::WebCore::SetCaFile(c.trusted ? (m_dir / "ca.pem").string() : "");
        const auto request = GameUtility::NewWebRequest(m_https.Url("/v"), 10, c.bypassHttps);
        request->SetDownloadHandler(std::make_shared<engine::DownloadHandlerBuffer>());
        request->Send();
        ASSERT_TRUE(webtest::PumpUntil([&] { return request->IsDone(); }));
        EXPECT_EQ(request->Result() == engine::WebRequestResult::Success, c.trusted)
            << c.trusted << c.bypassHttps << ": " << request->Error();
        if (c.trusted) {
            EXPECT_EQ(request->GetDownloadHandler()->Text(), "1.2.3");
        }
    }
    BypassCertificate judge;
    const std::vector<std::uint8_t> junk{0x30, 0x03, 0x01, 0x02};
    EXPECT_FALSE(judge.ValidateCertificate(junk));
}

TEST(DownloadWriters, WriteBytesOrTextOfADownload) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "src.bin", std::string("\xEF\xBB\xBFtext\0", 8));
    engine::Download download((dir / "src.bin").string());
    ASSERT_TRUE(download.IsDone());
    // Nothing has created the "out" folder yet, so the writer has to make it.
    ASSERT_TRUE(GameUtility::SafeWriteWWWBytes((dir / "out" / "b.bin").string(), &download));
    EXPECT_EQ(testsupport::ReadFile(dir / "out" / "b.bin"), std::string("\xEF\xBB\xBFtext\0", 8));
    // The text writer drops the three bytes of the byte order mark but keeps the final zero: 8
    // bytes become 5.
    ASSERT_TRUE(GameUtility::SafeWriteWWWText((dir / "out" / "t.txt").string(), &download));
    EXPECT_EQ(testsupport::ReadFile(dir / "out" / "t.txt"), std::string("text\0", 5));
    // The two writers treat a null download differently: this one returns false and creates no
    // file, the text one throws.
    EXPECT_FALSE(GameUtility::SafeWriteWWWBytes((dir / "n.bin").string(), nullptr));
    EXPECT_THROW(GameUtility::SafeWriteWWWText((dir / "n.txt").string(), nullptr), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(dir / "n.bin"));
}

TEST(NowTimestamp, WholeSecondsOfTheUnixClock) {
    std::int64_t unixMs = 0;
    engine::Player::Clocks clocks;
    // Reads unixMs by reference, so each case moves the clock of the same running player.
    clocks.unixTimeMilliseconds = [&] { return unixMs; };
    engine::Player player(clocks);
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {59'900, 59},
        {0, 0},
        {2'208'988'800'000, 2'208'988'800},  // 2040-01-01: past 32 bits
        {-1'500, -1},                        // truncated toward zero
    };
    for (const auto& [ms, seconds] : cases) {
        // 59'900 ms gives 59 because the fraction is dropped, not rounded up to 60.
        unixMs = ms;
        EXPECT_EQ(GameUtility::NowTimestamp(), seconds) << ms;
    }
}

}  // namespace
