#pragma once
// Internal: one libcurl transfer of the web core, shared by the WebRequest and Download fronts, and the core that
// drives them. libcurl runs on the core's transfer thread; what it gathers is handed to the fronts on the main
// thread by Core::Pump.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

// What the transfer thread works on for one transfer; it outlives its HttpTransfer until the thread lets go.
// The libcurl side is touched only by the transfer thread once the job is handed over; the fields marked "shared"
// only under the core's mutex.
struct Job {
    explicit Job(TransferSpec s) : spec(std::move(s)), errorBuffer(CURL_ERROR_SIZE + 1, '\0') {}
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    // The outcome of a transfer libcurl ended with `code`; transfer thread, before the handle goes.
    TransferResult Conclude(CURLcode code);

    TransferSpec spec;  // holds the upload body libcurl reads from
    Core* core = nullptr;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string caFile;
    std::vector<char> errorBuffer;
    std::string statusLine;
    std::map<std::string, std::string> headers;  // names in lower case
    bool handlerRefused = false;
    std::string caFileError;
    // No byte moved either way since `lastProgress` for `stallLimit` ends the transfer.
    std::chrono::steady_clock::duration stallLimit{};
    std::chrono::steady_clock::time_point lastProgress;
    curl_off_t progressMark = -1;
    bool stalled = false;
    std::uint64_t bodyBytes = 0;  // received so far (before a redirect too: only sizes a reservation)

    // Shared.
    bool cancelled = false;
    long status = 0;  // of the last status line
    std::string received;  // body bytes not yet handed to the front
    std::int64_t downloadTotal = -1;
    std::uint64_t uploaded = 0;
    std::uint64_t uploadTotal = 0;
    bool done = false;
    TransferResult result;
    std::map<std::string, std::string> finalHeaders;
    // A certificate question for the main thread: the chain and host while asked, then the answer.
    bool verifyAsked = false;
    bool verifyAnswered = false;
    bool verifyAccepted = false;
    std::vector<std::uint8_t> verifyChain;
    std::string verifyHost;
};

class HttpTransfer {
public:
    HttpTransfer(TransferSpec spec, TransferSink& sink);
    ~HttpTransfer();  // aborts quietly when still in flight; never from inside the sink's OnData
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Hands the transfer to the core; it moves on at once, and the fronts hear of it in later pumps.
    void Start();
    // Ends a transfer in flight now and reports it as aborted; nothing when not in flight. From inside the sink's
    // OnData it throws std::logic_error, which fails the transfer as a sink error.
    void Abort();
    bool InFlight() const { return m_inFlight; }

    // As of the last pump.
    std::uint64_t DownloadedBytes() const { return m_downloaded; }
    std::int64_t DownloadTotal() const { return m_downloadTotal; }  // -1: unknown
    std::uint64_t UploadedBytes() const { return m_uploaded; }
    std::uint64_t UploadTotal() const { return m_uploadTotal; }
    const std::map<std::string, std::string>& ResponseHeaders() const { return m_responseHeaders; }

    // Core side, main thread: hands over what the transfer thread gathered; may finish (and so destroy) this.
    void Deliver();

private:
    void Finish(const TransferResult& result);

    TransferSink& m_sink;
    std::shared_ptr<Core> m_core;
    std::shared_ptr<Job> m_job;
    std::uint64_t m_serial = 0;
    bool m_inFlight = false;
    bool m_inData = false;  // inside the sink's OnData
    std::map<std::string, std::string> m_responseHeaders;
    std::uint64_t m_downloaded = 0;
    std::int64_t m_downloadTotal = -1;
    std::uint64_t m_uploaded = 0;
    std::uint64_t m_uploadTotal = 0;
    long m_status = 0;
};

// The multi handle, its transfer thread and the table of transfers in flight, kept alive by every transfer.
// Add, Remove, Pump, Wait and CloseIdleConnections are main-thread calls.
class Core {
public:
    static std::shared_ptr<Core> Get();
    Core();
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    std::uint64_t Add(HttpTransfer& transfer, std::shared_ptr<Job> job);  // returns the transfer's serial
    void Remove(std::uint64_t serial);
    void Pump();
    bool Wait(int timeoutMs);
    bool CloseIdleConnections();
    std::size_t ActiveCount() const { return m_transfers.size(); }

    std::string caFile;
    long stallSeconds = 30;

    // Transfer thread side.
    std::mutex& Mutex() { return m_mutex; }
    void AnnounceNews() { m_news.notify_all(); }  // with the mutex held
    // Blocks the transfer thread until the main thread has judged the chain (or the job is dropped).
    bool AskCertificate(Job& job, std::vector<std::uint8_t> chain, std::string host);
    void AnswerCertificate(Job& job, bool accepted);  // main thread

private:
    struct Entry {
        HttpTransfer* transfer;
        std::shared_ptr<Job> job;
    };
    void Run();
    void ApplyCommands(std::unique_lock<std::mutex>& lock);  // transfer thread, mutex held on entry and exit
    void Finished(CURL* easy, CURLcode code);  // transfer thread, mutex not held
    void WakeLocked();
    void Drop(Job& job);  // transfer thread: out of the multi handle, handle freed

    // Main thread.
    std::map<std::uint64_t, Entry> m_transfers;
    std::uint64_t m_nextSerial = 1;
    bool m_pumping = false;

    // Under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_news;      // a job finished or asks about a certificate; an answer came
    std::condition_variable m_commands;  // the thread applied the commands
    std::vector<std::shared_ptr<Job>> m_toAdd;
    std::vector<std::shared_ptr<Job>> m_toRemove;
    bool m_closeIdle = false;
    bool m_stopping = false;
    CURLM* m_multi = nullptr;  // replaced only with the mutex held; used by the transfer thread

    // Transfer thread.
    std::map<CURL*, std::shared_ptr<Job>> m_running;
    std::thread m_thread;
};

}  // namespace engine::detail
