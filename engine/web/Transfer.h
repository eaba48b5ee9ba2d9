#pragma once
// Internal: what a front (WebRequest, Download) and its libcurl transfer tell each other. No libcurl types here.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class CertificateHandler;

namespace detail {

class HttpTransfer;

struct TransferSpec {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    bool hasBody = false;
    std::string body;
    std::string contentType;  // used when the headers name none
    long timeoutSeconds = 0;  // 0: none
    std::shared_ptr<CertificateHandler> certificateHandler;
};

enum class TransferOutcome { Ok, HttpError, SinkError, TransportError, Aborted };

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Ok;
    long status = 0;
    std::string error;  // empty for Ok
};

// What a front learns from its transfer. OnData runs inside WebCore::Pump; OnFinished runs once, as the last
// thing the transfer does, so the front may destroy it from there.
class TransferSink {
public:
    virtual void OnData(std::span<const char> data) = 0;  // may throw: the transfer fails with the message
    virtual void OnFinished(const TransferResult& result) = 0;

protected:
    ~TransferSink() = default;
};

}  // namespace detail
}  // namespace engine
