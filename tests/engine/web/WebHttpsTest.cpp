/*
 * Covers certificate checks over https, using a test server whose CA the tests install or withhold
 * through WebCore::SetCaFile. Requests go through Finish, which sends, pumps to completion and
 * counts completion callbacks, while RecordingHandler keeps the chain and host it was shown.
 * Together the tests show that the CA file grants trust, that a handler can refuse but not grant
 * it, and that a redirect from https to http fails. The CA setting is static and outlasts a
 * request, so tests set it before sending and TearDown clears it.
 */
#include <gtest/gtest.h>

#include <openssl/x509.h>

#include <string>
#include <vector>

#include "engine/web/CertificateHandler.h"
#include "engine/web/Download.h"
#include "engine/web/WebCore.h"
#include "engine/web/WebRequest.h"
#include "tests/support/WebFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using engine::WebCore;
using engine::WebRequest;
using engine::WebRequestResult;
using webtest::FixtureServer;
using webtest::PumpUntil;

// Records what it was shown and answers as told.
class RecordingHandler : public engine::CertificateHandler {
public:
    explicit RecordingHandler(bool accept) : m_accept(accept) {}
    // The bytes are copied because a span does not own them, and the tests examine the chain after
    // the call has returned. Host() is read here, during the check, for the same later use.
    bool ValidateCertificate(std::span<const std::uint8_t> certificateData) override {
        ++calls;
        chain.assign(certificateData.begin(), certificateData.end());
        host = Host();
        return m_accept;
    }
    int calls = 0;
    std::vector<std::uint8_t> chain;
    std::string host;

private:
    bool m_accept;
};

// The common names of the certificates in a DER chain, in order.
std::vector<std::string> CommonNames(const std::vector<std::uint8_t>& der) {
    std::vector<std::string> names;
    const unsigned char* p = der.data();
    const unsigned char* end = p + der.size();
    // d2i_X509 moves p past each certificate it parses, which is how the loop walks a chain of
    // certificates laid end to end. Bytes that do not parse end the loop, and the names found so
    // far are returned.
    while (p < end) {
        X509* cert = d2i_X509(nullptr, &p, static_cast<long>(end - p));
        if (!cert) break;
        // Zero-filled so that a certificate without a common name adds an empty string.
        char cn[256] = {};
        X509_NAME_get_text_by_NID(X509_get_subject_name(cert), NID_commonName, cn, sizeof cn);
        names.emplace_back(cn);
        // d2i_X509 allocated this certificate, so the loop has to free each one.
        X509_free(cert);
    }
    return names;
}

class WebHttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteFile(CaFile(), webtest::TestPki::Get().caPem);
        m_https.Http().Get("/secret", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("over tls", "text/plain");
        });
        // The target address is built when the request comes in, by which time the http server has
        // been started.
        m_https.Http().Get("/downgrade", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(m_http.Url("/plain"));
        });
        m_http.Http().Get("/plain", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("plain", "text/plain");
        });
        m_https.Start();
        m_http.Start();
    }
    void TearDown() override { WebCore::SetCaFile(""); }

    std::string CaFile() const { return (m_dir / "ca.pem").string(); }

    // Sends and finishes; the number of completion callbacks.
    static int Finish(WebRequest& request) {
        // The callback is set before Send so that no completion can be missed. A timeout is
        // recorded as a failure, but the count is still returned.
        int calls = 0;
        request.SetCompletionCallback([&calls](WebRequest&) { ++calls; });
        request.Send();
        EXPECT_TRUE(PumpUntil([&] { return request.IsDone(); }));
        return calls;
    }

    testsupport::TempDir m_dir;
    FixtureServer m_https{true};
    FixtureServer m_http;
};

TEST_F(WebHttpsTest, TrustComesFromTheCaFileAndTheHandlerCanOnlyRefuse) {
    struct Case {
        const char* name;
        bool trustCa;
        int handler;  // 0 none, 1 accepting, 2 refusing
        bool ok;
        const char* errorPart;
    };
    // The last row is the key one: an accepting handler does not rescue a chain that the CA file
    // does not vouch for.
    const Case cases[] = {
        {"trusted", true, 0, true, ""},
        {"untrusted", false, 0, false, "Unable to complete SSL connection"},
        {"trusted, handler accepts", true, 1, true, ""},
        {"trusted, handler refuses", true, 2, false, "certificate handler refused"},
        {"untrusted, handler accepts", false, 1, false, "Unable to complete SSL connection"},
    };
    for (const Case& c : cases) {
        WebCore::SetCaFile(c.trustCa ? CaFile() : "");
        const auto request = WebRequest::Get(m_https.Url("/secret"));
        std::shared_ptr<RecordingHandler> handler;
        if (c.handler != 0) {
            handler = std::make_shared<RecordingHandler>(c.handler == 1);
            request->SetCertificateHandler(handler);
        }
        EXPECT_EQ(Finish(*request), 1) << c.name;
        EXPECT_EQ(request->Result() == WebRequestResult::Success, c.ok) << c.name << ": " << request->Error();
        // An empty errorPart is found in any string, so the successful rows pass here and rest on
        // the result and the body.
        EXPECT_NE(request->Error().find(c.errorPart), std::string::npos) << c.name << ": " << request->Error();
        if (c.ok) {
            EXPECT_EQ(request->GetDownloadHandler()->Text(), "over tls") << c.name;
        }
        // The handler is asked only about a chain that already passed.
        if (handler) {
            // One call when the CA is installed, whether the handler accepts or refuses, and none
            // when it is not.
            EXPECT_EQ(handler->calls, c.trustCa ? 1 : 0) << c.name;
        }
    }
}

TEST_F(WebHttpsTest, HandlerSeesTheVerifiedChainOnEveryConnection) {
    WebCore::SetCaFile(CaFile());
    // One handler serves both requests, so its count adds up across them; a skipped check on the
    // second would leave it at 1.
    const auto handler = std::make_shared<RecordingHandler>(true);
    for (int i = 0; i < 2; ++i) {
        const auto request = WebRequest::Get(m_https.Url("/secret"));
        request->SetCertificateHandler(handler);
        Finish(*request);
        ASSERT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    }
    EXPECT_EQ(handler->calls, 2);  // no reused connection or resumed session skips it
    EXPECT_EQ(handler->host, "127.0.0.1");
    // The server's own certificate comes first, followed by the CA that issued it.
    EXPECT_EQ(CommonNames(handler->chain), (std::vector<std::string>{"127.0.0.1", "Loopback Test CA"}));

    // The same chain checked by hand, as a certificate handler of the client would.
    EXPECT_TRUE(engine::VerifyCertificateChain(handler->chain, "127.0.0.1"));
    EXPECT_TRUE(engine::VerifyCertificateChain(handler->chain, "localhost"));
    EXPECT_FALSE(engine::VerifyCertificateChain(handler->chain, "example.com"));
    // Losing five bytes damages the last certificate in the chain, and the whole chain must then
    // be refused even though the first one is intact.
    std::vector<std::uint8_t> truncated(handler->chain.begin(), handler->chain.end() - 5);
    EXPECT_FALSE(engine::VerifyCertificateChain(truncated, "127.0.0.1"));
    // The same bytes now fail, which shows that the CA inside the chain does not make the chain
    // trusted.
    WebCore::SetCaFile("");
    EXPECT_FALSE(engine::VerifyCertificateChain(handler->chain, "127.0.0.1"));
}

TEST_F(WebHttpsTest, UnreadableCaFileAndDowngradesFail) {
    // The path does not exist; the request must fail with an error that names the file, not carry
    // on without it.
    WebCore::SetCaFile((m_dir / "missing.pem").string());
    const auto missingCa = WebRequest::Get(m_https.Url("/secret"));
    Finish(*missingCa);
    EXPECT_NE(missingCa->Error().find("missing.pem"), std::string::npos) << missingCa->Error();

    WebCore::SetCaFile(CaFile());
    // The first hop passes its certificate check, so the failure comes from following the redirect
    // to plain http.
    const auto downgrade = WebRequest::Get(m_https.Url("/downgrade"));
    Finish(*downgrade);
    EXPECT_EQ(downgrade->Result(), WebRequestResult::ConnectionError) << downgrade->Error();
}

TEST_F(WebHttpsTest, DownloadsValidateToo) {
    // Download gets the same check without any handler, and a refused connection leaves its text
    // empty.
    for (const bool trusted : {true, false}) {
        WebCore::SetCaFile(trusted ? CaFile() : "");
        engine::Download download(m_https.Url("/secret"));
        ASSERT_TRUE(PumpUntil([&] { return download.IsDone(); }));
        EXPECT_EQ(download.Error().empty(), trusted) << download.Error();
        EXPECT_EQ(download.Text(), trusted ? "over tls" : "");
    }
}

}  // namespace
