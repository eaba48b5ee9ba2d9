#pragma once
// A one-shot download: starts when made and is polled (IsDone) or awaited by a routine.
// Addresses: "http://" and "https://" go through the web core (certificates validated, finished in a later
// WebCore::Pump); "file://" + a path (the prefix is stripped as it is, no percent-decoding) and a plain path are
// read at once, so the download is done when the constructor returns. Destroying or disposing it aborts a
// transfer in flight. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/web/Transfer.h"

namespace engine {

class Download final : private detail::TransferSink {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // A GET, or a read of a local file.
    explicit Download(std::string url);
    // A POST of `body` (content type application/x-www-form-urlencoded unless the headers name one); a local
    // address ignores both.
    Download(std::string url, std::string body, Headers headers = {});
    ~Download();
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    const std::string& Url() const { return m_url; }
    bool IsDone() const { return m_done; }
    float Progress() const;  // 0..1; 1 once done
    // The body received (also for a status of 400 or more); empty for a failed local read.
    const std::string& Bytes() const { return m_bytes; }
    // The body as UTF-8 text, a leading byte-order mark dropped.
    std::string Text() const;
    // Empty on success; set for a missing or unreadable file, an HTTP status of 400 or more and a transport error.
    const std::string& Error() const { return m_error; }
    long ResponseCode() const { return m_responseCode; }  // 0 for local files
    const std::map<std::string, std::string>& ResponseHeaders() const { return m_responseHeaders; }

    // Aborts a transfer in flight (the download reads as done with "Request aborted") and frees the body.
    void Dispose();
    bool IsDisposed() const { return m_disposed; }

private:
    void Start(bool post, std::string body, Headers headers);
    void ReadLocal(const std::string& path);
    void Fail(std::string error);
    void OnData(std::span<const char> data) override;
    void OnFinished(const detail::TransferResult& result) override;

    std::string m_url;
    std::unique_ptr<detail::HttpTransfer> m_transfer;
    bool m_done = false;
    bool m_disposed = false;
    std::string m_bytes;
    std::string m_error;
    long m_responseCode = 0;
    std::map<std::string, std::string> m_responseHeaders;
};

}  // namespace engine
