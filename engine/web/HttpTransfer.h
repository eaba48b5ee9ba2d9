#pragma once
// Internal: one libcurl transfer of the web core, shared by the WebRequest and Download fronts.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <openssl/x509.h>

#include "engine/web/Transfer.h"

namespace engine::detail {

class Core;

// Adds the certificates of a PEM file to a TLS context's trust store; false when the file cannot be loaded.
bool AddCaFile(void* sslContext, const std::string& caFile);
// What a transfer that trusts extra roots needs: libcurl does not know about those roots when it matches
// connections, sessions and its CA store cache, so none of them may be shared with a transfer that trusts less.
void IsolateExtraTrust(CURL* easy);

class HttpTransfer {
public:
    HttpTransfer(TransferSpec spec, TransferSink& sink);
    ~HttpTransfer();  // aborts quietly when still in flight; never from inside the sink's OnData
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Hands the transfer to the core; it moves on in later pumps.
    void Start();
    // Ends a transfer in flight now and reports it as aborted; nothing when not in flight. From inside the sink's
    // OnData it throws std::logic_error, which fails the transfer as a sink error.
    void Abort();
    bool InFlight() const { return m_inFlight; }

    std::uint64_t DownloadedBytes() const { return m_downloaded; }
    std::int64_t DownloadTotal() const { return m_downloadTotal; }  // -1: unknown
    std::uint64_t UploadedBytes() const { return m_uploaded; }
    std::uint64_t UploadTotal() const { return m_uploadTotal; }
    const std::map<std::string, std::string>& ResponseHeaders() const { return m_responseHeaders; }

    // Core side.
    void Finish(CURLcode code);
    CURL* Easy() const { return m_easy; }

private:
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
    static CURLcode OnSslContext(CURL* easy, void* sslContext, void* self);
    static int OnVerify(X509_STORE_CTX* store, void* self);
    TransferResult Classify(CURLcode code);
    void Detach();

    TransferSpec m_spec;
    TransferSink& m_sink;
    std::shared_ptr<Core> m_core;
    CURL* m_easy = nullptr;
    curl_slist* m_headerList = nullptr;
    std::uint64_t m_serial = 0;
    bool m_inFlight = false;
    bool m_handlerRefused = false;
    bool m_inData = false;  // inside the sink's OnData
    std::string m_caFile;  // the core's extra CA file when the transfer started
    std::string m_sinkError;
    std::string m_caFileError;
    std::string m_statusLine;
    std::map<std::string, std::string> m_responseHeaders;  // names in lower case
    std::uint64_t m_downloaded = 0;
    std::int64_t m_downloadTotal = -1;
    std::uint64_t m_uploaded = 0;
    std::uint64_t m_uploadTotal = 0;
    std::vector<char> m_errorBuffer;
    // No byte moved either way since `m_lastProgress` for `m_stallLimit` ends the transfer.
    std::chrono::steady_clock::duration m_stallLimit{};
    std::chrono::steady_clock::time_point m_lastProgress;
    curl_off_t m_progressMark = -1;
    bool m_stalled = false;
};

// The multi handle and the table of transfers in flight, kept alive by every transfer.
class Core {
public:
    static std::shared_ptr<Core> Get();
    Core();
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    std::uint64_t Add(HttpTransfer& transfer);  // returns the transfer's serial
    void Remove(std::uint64_t serial);
    void Pump();
    void Wait(int timeoutMs);
    bool CloseIdleConnections();
    std::size_t ActiveCount() const { return m_transfers.size(); }

    std::string caFile;
    long stallSeconds = 30;

private:
    CURLM* m_multi = nullptr;
    std::map<std::uint64_t, HttpTransfer*> m_transfers;
    std::uint64_t m_nextSerial = 1;
    bool m_pumping = false;
};

}  // namespace engine::detail
