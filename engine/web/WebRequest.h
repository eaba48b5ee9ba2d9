#pragma once
// An HTTP request through the web core: method, address, headers, time-out, upload, download and certificate
// handlers, sent once and finished in a later WebCore::Pump. Certificates are always validated; a certificate
// handler can only refuse more. The completion callback runs exactly once for a request that ends by itself or by
// Abort (never for one disposed or destroyed first); it runs inside Pump, or inside Abort, and may destroy the
// request. Destroying or disposing a request in flight aborts its transfer. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web/CertificateHandler.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/Transfer.h"
#include "engine/web/UploadHandler.h"

namespace engine {

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class WebRequest final : private detail::TransferSink {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    using CompletionCallback = std::function<void(WebRequest&)>;

    // No upload or download handler: a body that arrives is dropped.
    explicit WebRequest(std::string url, std::string method = "GET");
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // A GET that keeps its body (DownloadHandlerBuffer).
    static std::unique_ptr<WebRequest> Get(std::string url);
    // An ordinary form POST (application/x-www-form-urlencoded), fields in the given order.
    static std::unique_ptr<WebRequest> PostForm(std::string url, const Fields& fields);
    // A POST of raw bytes.
    static std::unique_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType = "application/octet-stream");
    // "a=1&b=x+y": letters, digits and "*-._" as they are, space as "+", every other byte as %XX.
    static std::string EncodeForm(const Fields& fields);

    // Set-up; after Send each setter throws std::logic_error.
    void SetUrl(std::string url);
    void SetMethod(std::string method);  // "GET", "POST", "PUT", "HEAD", ...; std::invalid_argument if not a token
    // Replaces a header of the same name (case-insensitive). Names must be HTTP tokens and values free of line
    // breaks (std::invalid_argument).
    void SetRequestHeader(std::string_view name, std::string_view value);
    void SetTimeout(int seconds);  // 0: none; negative is std::invalid_argument
    void SetUploadHandler(std::shared_ptr<UploadHandler> handler);
    void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);
    void SetCertificateHandler(std::shared_ptr<CertificateHandler> handler);
    // May be set or replaced until the request completes.
    void SetCompletionCallback(CompletionCallback callback);

    // Starts the transfer; it moves on in the following pumps. A second Send, or Send after Dispose, throws
    // std::logic_error.
    void Send();
    // Ends the request now with "Request aborted" (a connection error) and runs the completion callback; nothing
    // once it has completed.
    void Abort();
    // Aborts quietly (no callback) and lets go of the handlers; results read so far stay readable.
    void Dispose();

    const std::string& Url() const { return m_spec.url; }
    const std::string& Method() const { return m_spec.method; }
    int Timeout() const { return static_cast<int>(m_spec.timeoutSeconds); }
    const std::shared_ptr<UploadHandler>& GetUploadHandler() const { return m_upload; }
    const std::shared_ptr<DownloadHandler>& GetDownloadHandler() const { return m_download; }
    const std::shared_ptr<CertificateHandler>& GetCertificateHandler() const { return m_spec.certificateHandler; }

    bool IsSent() const { return m_state != State::Created; }
    bool IsDone() const { return m_result != WebRequestResult::InProgress; }
    bool IsDisposed() const { return m_state == State::Disposed; }
    WebRequestResult Result() const { return m_result; }
    // Empty on success; the status line ("HTTP/1.1 404 Not Found") for a status of 400 or more.
    const std::string& Error() const { return m_error; }
    long ResponseCode() const { return m_responseCode; }
    std::optional<std::string> GetResponseHeader(std::string_view name) const;  // case-insensitive
    const std::map<std::string, std::string>& ResponseHeaders() const { return m_responseHeaders; }
    float DownloadProgress() const;  // 0..1; 1 once done
    float UploadProgress() const;
    std::uint64_t DownloadedBytes() const;

private:
    enum class State { Created, Sent, Done, Disposed };

    void OnData(std::span<const char> data) override;
    void OnFinished(const detail::TransferResult& result) override;
    void RequireUnsent(const char* what) const;
    void Complete(WebRequestResult result, std::string error, long status);

    detail::TransferSpec m_spec;
    std::shared_ptr<UploadHandler> m_upload;
    std::shared_ptr<DownloadHandler> m_download;
    CompletionCallback m_callback;
    std::unique_ptr<detail::HttpTransfer> m_transfer;
    State m_state = State::Created;
    WebRequestResult m_result = WebRequestResult::InProgress;
    std::string m_error;
    long m_responseCode = 0;
    std::map<std::string, std::string> m_responseHeaders;
    std::uint64_t m_downloaded = 0;
};

}  // namespace engine
