#include "engine/web/WebRequest.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "engine/web/WebCore.h"
#include "tests/support/WebFixtures.h"

namespace {

using engine::WebCore;
using engine::WebRequest;
using engine::WebRequestResult;
using webtest::FixtureServer;
using webtest::PumpUntil;

// What the server saw of the last request.
struct Seen {
    std::mutex mutex;
    std::string method, body, contentType, header, gcid, div;

    void Record(const httplib::Request& req) {
        std::lock_guard lock(mutex);
        method = req.method;
        body = req.body;
        contentType = req.get_header_value("Content-Type");
        header = req.get_header_value("X-Game");
        gcid = req.get_param_value("gcid");
        div = req.get_param_value("div");
    }
};

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server.Http().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Test", "yes");
            res.set_content("\xEF\xBB\xBFhello w\xC3\xB6rld", "text/plain");
        });
        m_server.Http().Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            m_seen.Record(req);
            res.set_content("ok", "text/plain");
        });
        m_server.Http().Get("/boom", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        m_server.Http().Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(m_server.Url("/hello"));
        });
        m_server.Http().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            m_server.WaitForRelease();
            res.set_content("late", "text/plain");
        });
        m_server.Start();
    }

    // Sends the request, counting completions, and pumps until it is done.
    int SendAndFinish(WebRequest& request) {
        int calls = 0;
        request.SetCompletionCallback([&calls](WebRequest&) { ++calls; });
        request.Send();
        EXPECT_TRUE(PumpUntil([&] { return request.IsDone(); })) << request.Url();
        for (int i = 0; i < 3; ++i) WebCore::Pump();  // a finished request never reports again
        return calls;
    }

    FixtureServer m_server;
    Seen m_seen;
};

TEST_F(WebRequestTest, GetKeepsBodyAndHeadersAndCompletesOnce) {
    const auto request = WebRequest::Get(m_server.Url("/hello"));
    EXPECT_EQ(SendAndFinish(*request), 1);
    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->GetDownloadHandler()->Text(), "hello w\xC3\xB6rld");
    EXPECT_EQ(request->GetDownloadHandler()->Data(), "\xEF\xBB\xBFhello w\xC3\xB6rld");
    EXPECT_EQ(request->GetResponseHeader("x-TEST"), std::optional<std::string>("yes"));
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
    EXPECT_EQ(WebCore::ActiveCount(), 0u);
}

TEST_F(WebRequestTest, FollowsRedirectsAndDropsTheBodyWithoutAHandler) {
    WebRequest request(m_server.Url("/moved"));
    EXPECT_EQ(SendAndFinish(request), 1);
    EXPECT_EQ(request.Result(), WebRequestResult::Success);
    EXPECT_EQ(request.GetDownloadHandler(), nullptr);
    EXPECT_EQ(request.DownloadedBytes(), std::string("\xEF\xBB\xBFhello w\xC3\xB6rld").size());
}

TEST_F(WebRequestTest, FormPostSendsTheFieldsInOrderAndEncoded) {
    const auto request = WebRequest::PostForm(m_server.Url("/echo"), {{"app_version", "1.0.3"},
                                                                      {"res_version", ""},
                                                                      {"package", "com.game test"},
                                                                      {"gcid", "a&b=c"},
                                                                      {"div", "\xE6\xA8\xA1\xE5\x9E\x8B/id"},
                                                                      {"sign", "d41d8cd98f00b204e9800998ecf8427e"}});
    request->SetTimeout(4);
    EXPECT_EQ(SendAndFinish(*request), 1);
    ASSERT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    std::lock_guard lock(m_seen.mutex);
    EXPECT_EQ(m_seen.body,
              "app_version=1.0.3&res_version=&package=com.game+test&gcid=a%26b%3Dc&div=%E6%A8%A1%E5%9E%8B%2Fid"
              "&sign=d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(m_seen.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(m_seen.gcid, "a&b=c");
    EXPECT_EQ(m_seen.div, "\xE6\xA8\xA1\xE5\x9E\x8B/id");
}

TEST_F(WebRequestTest, RawPostSendsBytesAndHeaders) {
    const std::string body("report line | \n\0binary", 22);
    struct Case {
        std::string contentType;
        std::string expectedType;
    };
    for (const Case& c : {Case{"text/plain", "text/plain"}, Case{"", "application/x-www-form-urlencoded"}}) {
        WebRequest request(m_server.Url("/echo"), "POST");
        request.SetUploadHandler(std::make_shared<engine::UploadHandler>(body, c.contentType));
        request.SetRequestHeader("X-Game", "first");
        request.SetRequestHeader("x-game", "second");  // replaces, whatever the case
        EXPECT_EQ(SendAndFinish(request), 1);
        std::lock_guard lock(m_seen.mutex);
        EXPECT_EQ(m_seen.method, "POST");
        EXPECT_EQ(m_seen.body, body);
        EXPECT_EQ(m_seen.contentType, c.expectedType);
        EXPECT_EQ(m_seen.header, "second");
    }
}

TEST_F(WebRequestTest, FailuresCompleteOnceWithAnError) {
    const webtest::RefusingPort refusing;
    struct Case {
        std::string url;
        WebRequestResult result;
        long code;
        std::string errorStart;
    };
    const Case cases[] = {
        {m_server.Url("/missing"), WebRequestResult::ProtocolError, 404, "HTTP/1.1 404 Not Found"},
        {m_server.Url("/boom"), WebRequestResult::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error"},
        {"http://127.0.0.1:" + std::to_string(refusing.Port()) + "/x", WebRequestResult::ConnectionError, 0,
         "Cannot connect to destination host"},
        {"http://", WebRequestResult::ConnectionError, 0, "Malformed URL"},
        {"gopher://127.0.0.1/x", WebRequestResult::ConnectionError, 0, "Unsupported protocol"},
    };
    for (const Case& c : cases) {
        const auto request = WebRequest::Get(c.url);
        EXPECT_EQ(SendAndFinish(*request), 1) << c.url;
        EXPECT_EQ(request->Result(), c.result) << c.url;
        EXPECT_EQ(request->ResponseCode(), c.code) << c.url;
        EXPECT_EQ(request->Error().rfind(c.errorStart, 0), 0u) << c.url << " -> " << request->Error();
    }
}

TEST_F(WebRequestTest, TimesOutAgainstASlowServer) {
    const auto request = WebRequest::Get(m_server.Url("/slow"));
    request->SetTimeout(1);
    EXPECT_EQ(SendAndFinish(*request), 1);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->Error().rfind("Request timeout", 0), 0u) << request->Error();
}

TEST_F(WebRequestTest, AbortInFlightCompletesOnceAndStopsTheTransfer) {
    const auto request = WebRequest::Get(m_server.Url("/slow"));
    int calls = 0;
    request->SetCompletionCallback([&calls](WebRequest& r) {
        ++calls;
        EXPECT_EQ(r.Error(), "Request aborted");
    });
    request->Send();
    for (int i = 0; i < 5; ++i) {
        WebCore::Pump();
        WebCore::Wait(10);
    }
    ASSERT_FALSE(request->IsDone());
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(WebCore::ActiveCount(), 0u);
    request->Abort();
    m_server.Release();
    for (int i = 0; i < 5; ++i) WebCore::Pump();
    EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestTest, AbortBeforeSendingCompletesAndSendIsThenMisuse) {
    WebRequest request(m_server.Url("/hello"));
    int calls = 0;
    request.SetCompletionCallback([&calls](WebRequest&) { ++calls; });
    request.Abort();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(request.IsDone());
    EXPECT_THROW(request.Send(), std::logic_error);
}

TEST_F(WebRequestTest, DisposedOrDestroyedRequestsInFlightNeverCallBack) {
    int calls = 0;
    auto destroyed = WebRequest::Get(m_server.Url("/slow"));
    auto disposed = WebRequest::Get(m_server.Url("/slow"));
    for (auto* r : {destroyed.get(), disposed.get()}) {
        r->SetCompletionCallback([&calls](WebRequest&) { ++calls; });
        r->Send();
    }
    WebCore::Pump();
    destroyed.reset();
    disposed->Dispose();
    EXPECT_TRUE(disposed->IsDone());
    EXPECT_EQ(disposed->GetDownloadHandler(), nullptr);
    EXPECT_THROW(disposed->Send(), std::logic_error);
    EXPECT_EQ(WebCore::ActiveCount(), 0u);
    m_server.Release();
    for (int i = 0; i < 5; ++i) WebCore::Pump();
    EXPECT_EQ(calls, 0);
}

TEST_F(WebRequestTest, CallbackMayDestroyItsRequestAndStartAnother) {
    auto first = WebRequest::Get(m_server.Url("/hello"));
    std::unique_ptr<WebRequest> second;
    first->SetCompletionCallback([&](WebRequest& done) {
        EXPECT_EQ(done.Result(), WebRequestResult::Success);
        first.reset();  // the request that is calling back
        second = WebRequest::Get(m_server.Url("/hello"));
        second->Send();
    });
    first->Send();
    ASSERT_TRUE(PumpUntil([&] { return second && second->IsDone(); }));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second->Result(), WebRequestResult::Success);
}

TEST_F(WebRequestTest, FailingDownloadHandlerIsADataProcessingError) {
    struct Refusing : engine::DownloadHandler {
        void ReceiveData(std::span<const char>) override { throw std::runtime_error("disk full"); }
    };
    WebRequest request(m_server.Url("/hello"));
    request.SetDownloadHandler(std::make_shared<Refusing>());
    EXPECT_EQ(SendAndFinish(request), 1);
    EXPECT_EQ(request.Result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(request.Error(), "download handler failed: disk full");
}

TEST_F(WebRequestTest, SetUpIsCheckedAndFrozenOnceSent) {
    WebRequest request(m_server.Url("/hello"));
    EXPECT_THROW(request.SetRequestHeader("Bad Name", "x"), std::invalid_argument);
    EXPECT_THROW(request.SetRequestHeader("X-Ok", "a\r\nInjected: 1"), std::invalid_argument);
    EXPECT_THROW(request.SetTimeout(-1), std::invalid_argument);
    EXPECT_THROW(request.SetMethod("GE T"), std::invalid_argument);
    request.Send();
    EXPECT_THROW(request.Send(), std::logic_error);
    EXPECT_THROW(request.SetTimeout(5), std::logic_error);
    EXPECT_THROW(request.SetUrl("http://127.0.0.1/"), std::logic_error);
    EXPECT_TRUE(PumpUntil([&] { return request.IsDone(); }));
}

}  // namespace
