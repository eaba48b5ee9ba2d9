/*
 * Checks the Download front against a local HTTP server and against files on disk. Network
 * downloads start in the constructor and finish while WebCore is pumped, so those tests loop on
 * PumpUntil before reading results; local addresses are complete as soon as the constructor
 * returns. The tests also cover posted bodies, HTTP and connection errors, aborting in flight and
 * a body that stalls.
 */
#include "engine/web/Download.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "engine/web/WebCore.h"
#include "engine/web/WebRequest.h"
#include "tests/support/WebFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Download;
using engine::WebCore;
using webtest::FixtureServer;
using webtest::PumpUntil;

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The body starts with a three-byte UTF-8 byte order mark, which Bytes() must keep and
        // Text() must drop.
        m_server.Http().Get("/bundle", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("\xEF\xBB\xBF" "1.2.3", "application/octet-stream");
        });
        m_server.Http().Post("/report", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test reads these fields on its own, so
            // both sides take the mutex.
            std::lock_guard lock(m_mutex);
            m_body = req.body;
            m_contentType = req.get_header_value("Content-Type");
            res.set_content("thanks", "text/plain");
        });
        // The response is held until Release(), which keeps a request in flight for as long as a
        // test needs it.
        m_server.Http().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            m_server.WaitForRelease();
            res.set_content("late", "text/plain");
        });
        m_server.AddStallingBody("/stall");
        m_server.Start();
    }

    FixtureServer m_server;
    std::mutex m_mutex;
    std::string m_body, m_contentType;
};

TEST_F(DownloadTest, HttpGetGivesBytesAndText) {
    Download download(m_server.Url("/bundle"));
    EXPECT_FALSE(download.IsDone());  // network downloads finish in a later pump
    ASSERT_TRUE(PumpUntil([&] { return download.IsDone(); }));
    EXPECT_EQ(download.Error(), "");
    EXPECT_EQ(download.Bytes(), "\xEF\xBB\xBF" "1.2.3");
    EXPECT_EQ(download.Text(), "1.2.3");
    EXPECT_EQ(download.Progress(), 1.0f);
    EXPECT_EQ(download.ResponseCode(), 200);
}

TEST_F(DownloadTest, PostSendsTheBodyAsGiven) {
    // Line breaks and multi-byte characters would show up any trimming or re-encoding of the body.
    const std::string body = "line one | \nline \xE4\xBA\x8C | \n";
    Download plain(m_server.Url("/report"), body);
    ASSERT_TRUE(PumpUntil([&] { return plain.IsDone(); }));
    EXPECT_EQ(plain.Text(), "thanks");
    {
        // The lock ends with this block because the /report handler needs the same mutex; holding
        // it through the second post would keep that request from finishing.
        std::lock_guard lock(m_mutex);
        EXPECT_EQ(m_body, body);
        EXPECT_EQ(m_contentType, "application/x-www-form-urlencoded");
    }
    // A Content-Type given by the caller replaces the form default seen in the first post.
    Download typed(m_server.Url("/report"), body, {{"Content-Type", "text/plain; charset=utf-8"}});
    ASSERT_TRUE(PumpUntil([&] { return typed.IsDone(); }));
    std::lock_guard lock(m_mutex);
    EXPECT_EQ(m_contentType, "text/plain; charset=utf-8");
}

TEST_F(DownloadTest, HttpErrorsKeepTheBodyAndSetTheError) {
    const webtest::RefusingPort refusing;
    // An HTTP error still carries a status code, while a refused connection has just an error text
    // and no bytes.
    Download missing(m_server.Url("/nothing-here"));
    Download refused("http://127.0.0.1:" + std::to_string(refusing.Port()) + "/x");
    ASSERT_TRUE(PumpUntil([&] { return missing.IsDone() && refused.IsDone(); }));
    EXPECT_EQ(missing.Error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(missing.ResponseCode(), 404);
    EXPECT_NE(refused.Error(), "");
    EXPECT_EQ(refused.Bytes(), "");
}

TEST_F(DownloadTest, LocalAddressesAreReadAtOnce) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "app_version.bytes", "\xEF\xBB\xBF" "2.0.1");
    // The file name really contains "%20", so the matching case succeeds only if the address is
    // used undecoded.
    testsupport::WriteFile(dir / "a%20b.bytes", "literal");
    std::filesystem::create_directory(dir / "folder");
    const std::string root = dir.Str();
    struct Case {
        std::string url;
        std::string text;  // empty: an error is expected
    };
    const Case cases[] = {
        {"file://" + root + "/app_version.bytes", "2.0.1"},
        {root + "/app_version.bytes", "2.0.1"},
        {"file://" + root + "/a%20b.bytes", "literal"},  // no percent-decoding
        {"file://" + root + "/missing.bytes", ""},
        {root + "/missing.bytes", ""},
        {root + "/folder", ""},
        {"ftp://127.0.0.1/x", ""},
        {"", ""},
    };
    // No pump runs in this loop, so completion has to come from the constructor. For a missing
    // file the expected text is empty, so Error() must not be, and progress still ends at 1.
    for (const Case& c : cases) {
        Download download(c.url);
        EXPECT_TRUE(download.IsDone()) << c.url;
        EXPECT_EQ(download.Progress(), 1.0f) << c.url;
        EXPECT_EQ(download.Error().empty(), !c.text.empty()) << c.url << " -> " << download.Error();
        EXPECT_EQ(download.Text(), c.text) << c.url;
    }
    EXPECT_EQ(WebCore::ActiveCount(), 0u);
}

TEST_F(DownloadTest, DisposeOrDestroyInFlightAborts) {
    // Held by pointer so that the test can destroy it mid-transfer, next to one that is disposed
    // but stays readable.
    auto destroyed = std::make_unique<Download>(m_server.Url("/slow"));
    Download disposed(m_server.Url("/slow"));
    WebCore::Pump();
    EXPECT_EQ(WebCore::ActiveCount(), 2u);
    destroyed.reset();
    disposed.Dispose();
    EXPECT_EQ(WebCore::ActiveCount(), 0u);
    EXPECT_TRUE(disposed.IsDone());
    EXPECT_EQ(disposed.Error(), "Request aborted");
    // Letting the server answer now, then pumping, shows that the late body does not reach the
    // disposed download.
    m_server.Release();
    for (int i = 0; i < 3; ++i) WebCore::Pump();
    EXPECT_EQ(disposed.Bytes(), "");
}

TEST_F(DownloadTest, AStalledBodyFailsBothFrontsAfterTheStallTime) {
    const webtest::StallTime stall(1);
    Download download(m_server.Url("/stall"));
    const auto request = engine::WebRequest::Get(m_server.Url("/stall"));
    request->Send();
    ASSERT_TRUE(PumpUntil([&] { return download.IsDone() && request->IsDone(); }));
    // rfind with position 0 tests for a prefix, so the message may go on after these words.
    for (const std::string& error : {download.Error(), request->Error()})
        EXPECT_EQ(error.rfind("Request timeout", 0), 0u) << error;
    EXPECT_EQ(WebCore::ActiveCount(), 0u);
}

}  // namespace
