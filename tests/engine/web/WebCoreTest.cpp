/*
 * Pins down the threading contract of WebCore: transfers advance on their own thread, but results
 * and callbacks reach client code on the main thread inside Pump. CallLog marks the span of each
 * pump and counts calls that arrive elsewhere, and the logging handlers feed it. Other tests use
 * Wait, which does not pump, to catch a transfer that has ended but is not yet reported, or a
 * handshake that is waiting for an answer. The CA file is shared static state, so the fixture
 * clears it after each test.
 */
#include "engine/web/WebCore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/CertificateHandler.h"
#include "engine/web/Download.h"
#include "engine/web/WebRequest.h"
#include "tests/support/TempDir.h"
#include "tests/support/WebFixtures.h"

namespace {

using engine::Download;
using engine::WebCore;
using engine::WebRequest;
using webtest::FixtureServer;

// Where each callback into client code ran: on the main thread, inside WebCore::Pump.
struct CallLog {
    // Taken when the log is constructed, so a CallLog has to be created on the thread that will
    // pump.
    std::thread::id mainThread = std::this_thread::get_id();
    bool inPump = false;
    int calls = 0;
    int misplaced = 0;

    // A call is misplaced if it comes on another thread, or on the right thread but outside a
    // marked pump, such as straight from Send().
    void Record() {
        ++calls;
        if (std::this_thread::get_id() != mainThread || !inPump) ++misplaced;
    }
    // Pumps (marked) until `done` holds, sleeping between pumps as frames do.
    bool PumpUntil(const std::function<bool()>& done) {
        // The condition is tested before the clock, so a condition that already holds returns true
        // without a pump, and a transfer that never ends gives false after 20 seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // The flag is up only around Pump itself; a callback during the sleep would count as
            // misplaced.
            inPump = true;
            WebCore::Pump();
            inPump = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

// Records the call, then hands the data to the buffering base, so Data() still returns the full
// body. It keeps a reference, so the log must outlive the handler.
class LoggingHandler : public engine::DownloadHandlerBuffer {
public:
    explicit LoggingHandler(CallLog& log) : m_log(log) {}
    void ReceiveData(std::span<const char> data) override {
        m_log.Record();
        DownloadHandlerBuffer::ReceiveData(data);
    }

private:
    CallLog& m_log;
};

class LoggingCertificate : public engine::CertificateHandler {
public:
    explicit LoggingCertificate(CallLog& log) : m_log(log) {}
    bool ValidateCertificate(std::span<const std::uint8_t>) override {
        m_log.Record();
        return true;
    }

private:
    CallLog& m_log;
};

// Two mebibytes of a repeating 26-letter pattern: indexes 0, 1, 2, 3, 4 give a, h, o, v, c. Lost
// or swapped pieces therefore tend to break the comparison. The static is built once, even if
// server threads and the test ask for it together.
const std::string& LargeBody() {
    static const std::string body = [] {
        std::string b(2 * 1024 * 1024, '\0');
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>('a' + (i * 7) % 26);
        return b;
    }();
    return body;
}

class WebCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Writes the CA certificate without installing it; tests that connect over https pass the
        // path to SetCaFile themselves.
        testsupport::WriteFile(m_dir / "ca.pem", webtest::TestPki::Get().caPem);
        for (FixtureServer* server : {&m_http, &m_https}) {
            server->Http().Get("/large", [](const httplib::Request&, httplib::Response& res) {
                res.set_content(LargeBody(), "application/octet-stream");
            });
            server->AddStallingBody("/stall");
            server->Start();
        }
    }
    void TearDown() override { WebCore::SetCaFile(""); }

    testsupport::TempDir m_dir;
    FixtureServer m_http;
    FixtureServer m_https{true};
};

TEST_F(WebCoreTest, CallbacksRunOnTheMainThreadInsideThePump) {
    WebCore::SetCaFile((m_dir / "ca.pem").string());
    for (FixtureServer* server : {&m_http, &m_https}) {
        // Declared before the request, so it is still alive when the handlers and callback that
        // refer to it are destroyed.
        CallLog log;
        auto request = WebRequest::Get(server->Url("/large"));
        request->SetDownloadHandler(std::make_shared<LoggingHandler>(log));
        request->SetCertificateHandler(std::make_shared<LoggingCertificate>(log));
        request->SetCompletionCallback([&log](WebRequest&) { log.Record(); });
        request->Send();
        ASSERT_TRUE(log.PumpUntil([&] { return request->IsDone(); })) << server->Url("/large");
        EXPECT_EQ(request->Error(), "") << server->Url("/large");
        EXPECT_EQ(request->GetDownloadHandler()->Data(), LargeBody());
        // A lower bound, because the body may arrive in several pieces and each is recorded: one
        // data call and one completion make 2, and the certificate check makes 3.
        EXPECT_GE(log.calls, server == &m_https ? 3 : 2);  // data, completion, and the certificate over https
        EXPECT_EQ(log.misplaced, 0) << server->Url("/large");
    }
}

TEST_F(WebCoreTest, ATransferMovesWithoutPumpsAndIsReportedInTheFirstPumpAfter) {
    const webtest::RefusingPort refusing;
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/x";
    struct Case {
        std::string url;
        std::string error;
    };
    // One success, one HTTP error and one connection failure, since each ends a transfer in a
    // different way.
    const Case cases[] = {
        {m_http.Url("/large"), ""},
        {m_http.Url("/missing"), "HTTP/1.1 404 Not Found"},
        {refusedUrl, "Cannot connect to destination host"},
    };
    // Waits for the one transfer in flight to end on the transfer thread, without pumping.
    const auto waitForTheEnd = [] {
        // Bounded to 20 waits so that a transfer that never ends fails the test instead of hanging
        // it.
        for (int i = 0; i < 20; ++i) {
            if (WebCore::Wait(1000)) return true;
        }
        return false;
    };
    for (const Case& c : cases) {
        Download download(c.url);
        ASSERT_TRUE(waitForTheEnd()) << c.url;
        EXPECT_FALSE(download.IsDone()) << c.url;  // nothing reaches a front outside a pump
        WebCore::Pump();
        EXPECT_TRUE(download.IsDone()) << c.url;
        EXPECT_EQ(download.Error().rfind(c.error, 0), 0u) << c.url << " -> " << download.Error();
        // An empty expected error matches any text in the prefix check, so this comparison is what
        // tells the success case from the failures.
        EXPECT_EQ(download.Bytes() == LargeBody(), c.error.empty()) << c.url;

        auto request = WebRequest::Get(c.url);
        int calls = 0;
        request->SetCompletionCallback([&calls](WebRequest&) { ++calls; });
        request->Send();
        ASSERT_TRUE(waitForTheEnd()) << c.url;
        // The byte count stays at 0 although the transfer has ended, because progress too is
        // handed over in the pump.
        EXPECT_EQ(request->DownloadedBytes(), 0u) << c.url;
        EXPECT_EQ(calls, 0) << c.url;
        WebCore::Pump();
        EXPECT_EQ(calls, 1) << c.url;
        EXPECT_EQ(request->Error().rfind(c.error, 0), 0u) << c.url << " -> " << request->Error();
        EXPECT_EQ(request->GetDownloadHandler()->Data() == LargeBody(), c.error.empty()) << c.url;
        EXPECT_EQ(WebCore::ActiveCount(), 0u);
    }
}

TEST_F(WebCoreTest, AHandshakeWaitingForItsCertificateHandlerEndsWithItsRequest) {
    WebCore::SetCaFile((m_dir / "ca.pem").string());
    CallLog log;
    // Two ways to abandon the request: Dispose() on an object that lives on, and dropping the
    // test's pointer to it. Neither may leave an active transfer behind.
    for (const bool dispose : {true, false}) {
        auto request = WebRequest::Get(m_https.Url("/large"));
        request->SetCertificateHandler(std::make_shared<LoggingCertificate>(log));
        request->SetCompletionCallback([&log](WebRequest&) { log.Record(); });
        request->Send();
        // Nothing is pumped here, so the certificate handler has been asked for but has not run
        // when the request goes.
        ASSERT_TRUE(WebCore::Wait(20'000));  // the handshake asks for the main thread
        if (dispose) {
            request->Dispose();
        } else {
            request.reset();
        }
        EXPECT_EQ(WebCore::ActiveCount(), 0u);
    }
    // The transfer thread is free again: a later request goes through.
    auto after = WebRequest::Get(m_https.Url("/large"));
    // This request has no logging handler or callback, so the count of 0 at the end speaks for the
    // two abandoned ones.
    after->Send();
    ASSERT_TRUE(log.PumpUntil([&] { return after->IsDone(); }));
    EXPECT_EQ(after->Error(), "");
    EXPECT_EQ(log.calls, 0);  // neither the hook nor a completion ran for the requests that went
}

TEST_F(WebCoreTest, ProgressIsVisibleBetweenFrames) {
    Download download(m_http.Url("/stall"));
    auto request = WebRequest::Get(m_http.Url("/stall"));
    request->Send();
    ASSERT_TRUE(webtest::PumpUntil([&] { return download.Progress() > 0 && request->DownloadProgress() > 0; }));
    // The first kilobyte of 64 has arrived and been handed over; the rest has not been sent.
    for (const float progress : {download.Progress(), request->DownloadProgress()}) {
        // 1024 of 65536 bytes is 0.015625, and both fronts must report the same fraction.
        EXPECT_FLOAT_EQ(progress, 1024.0f / (64 * 1024));
    }
    EXPECT_EQ(request->DownloadedBytes(), 1024u);
    EXPECT_FALSE(download.IsDone());
    EXPECT_FALSE(request->IsDone());
    // Lets the server send the rest, so both unfinished transfers can complete.
    m_http.Release();
    ASSERT_TRUE(webtest::PumpUntil([&] { return download.IsDone() && request->IsDone(); }));
    EXPECT_EQ(download.Progress(), 1.0f);
}

}  // namespace
