/*
 * Runs one HTTP request through libcurl and carries its results from the transfer thread to a sink
 * on the main thread. Start fills a Job with options and callbacks and hands it to the Core; the
 * callbacks then gather body, headers and progress in that Job. Deliver takes what has gathered
 * under the core's mutex and calls the sink without it. Certificate questions travel the same way:
 * OnVerify blocks the handshake until Deliver has sent the answer. A transfer ends in Finish, or
 * silently in the destructor.
 */
#include "engine/web/HttpTransfer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include "engine/web/CertificateHandler.h"

namespace engine::detail {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// The host of a URL as a certificate names it: no brackets around an IPv6 address.
std::string HostOf(const char* url) {
    std::string host;
    CURLU* handle = curl_url();
    if (!handle) return host;
    char* part = nullptr;
    if (curl_url_set(handle, CURLUPART_URL, url, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    }
    curl_url_cleanup(handle);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return host;
}

// Proxies from the environment stay honoured, but never for the loopback host.
const std::string& NoProxyList() {
    static const std::string list = [] {
        std::string l = "localhost,127.0.0.1,::1";
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            if (const char* v = std::getenv(name); v && *v) {
                l = std::string(v) + "," + l;
                break;
            }
        }
        return l;
    }();
    return list;
}

// Turns libcurl's code and the notes left in the job into one result. It reads job fields without
// the lock, because they belong to the transfer thread it runs on.
TransferResult Classify(Job& job, CURLcode code) {
    TransferResult result;
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    if (code == CURLE_OK) {
        // libcurl counts a 404 as a completed transfer, so the status decides here; the error then
        // reads like "HTTP/1.1 404 Not Found".
        if (status >= 400) {
            result.outcome = TransferOutcome::HttpError;
            result.error = job.statusLine.empty() ? "HTTP " + std::to_string(status) : job.statusLine;
        }
        return result;
    }
    result.outcome = TransferOutcome::TransportError;
    // The job's own notes come before the code: a stall ended by the progress callback reaches
    // libcurl as a plain callback abort, which would hide the real reason.
    if (job.stalled) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(job.stallLimit).count();
        result.error = "Request timeout (no data for " + std::to_string(seconds) + " s)";
        return result;
    }
    if (job.handlerRefused) {
        result.error = "Unable to complete SSL connection (the certificate handler refused the certificate)";
        return result;
    }
    if (!job.caFileError.empty()) {
        result.error = "Unable to complete SSL connection (" + job.caFileError + ")";
        return result;
    }
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: result.error = "Request timeout"; break;
        case CURLE_COULDNT_CONNECT: result.error = "Cannot connect to destination host"; break;
        case CURLE_COULDNT_RESOLVE_HOST: result.error = "Cannot resolve destination host"; break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER: result.error = "Unable to complete SSL connection"; break;
        case CURLE_URL_MALFORMAT: result.error = "Malformed URL"; break;
        case CURLE_UNSUPPORTED_PROTOCOL: result.error = "Unsupported protocol"; break;
        case CURLE_TOO_MANY_REDIRECTS: result.error = "Redirect limit exceeded"; break;
        default: result.error = curl_easy_strerror(code); break;
    }
    // libcurl's detail goes in brackets after the general message, and nothing is added when the
    // buffer is blank.
    const std::string detail(Trim(job.errorBuffer.data()));
    if (!detail.empty()) result.error += " (" + detail + ")";
    return result;
}

// Keeps the HTTP status, so a request whose handler threw still shows what the server answered.
TransferResult SinkFailure(long status, std::string message) {
    TransferResult result;
    result.status = status;
    result.outcome = TransferOutcome::SinkError;
    result.error = "download handler failed: " + std::move(message);
    return result;
}

// libcurl's callbacks, all on the transfer thread.

constexpr std::uint64_t kMaxReserve = 64 * 1024 * 1024;

// Returning a count other than the one offered makes libcurl end the transfer with a write error;
// cancelling and running out of memory both use that.
std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
    auto* job = static_cast<Job*>(self);
    const std::size_t total = size * count;
    try {
        std::lock_guard lock(job->core->Mutex());
        if (job->cancelled) return 0;
        // Empty at the start and again each time Deliver has swapped the buffer out, so the
        // reservation is repeated for what is left.
        if (job->received.empty()) {
            // Room for the rest of a body of known length at once, rather than regrowing it piece by piece.
            curl_off_t length = -1;
            curl_easy_getinfo(job->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            // An unknown length is reported as -1 and becomes 0, which reserves nothing. With 10
            // MB announced and 4 MB received, 6 MB are reserved; the cap keeps a huge announced
            // length from claiming memory before the bytes arrive.
            const auto rest = static_cast<std::uint64_t>(std::max<curl_off_t>(length, 0));
            if (rest > job->bodyBytes) job->received.reserve(std::min<std::uint64_t>(rest - job->bodyBytes, kMaxReserve));
        }
        job->received.append(data, total);
        job->bodyBytes += total;
    } catch (...) {
        return 0;  // out of memory: fail the transfer rather than unwind through libcurl
    }
    return total;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* job = static_cast<Job*>(self);
    const std::size_t total = size * count;
    try {
        const std::string_view line = Trim(std::string_view(data, total));
        if (line.substr(0, 5) == "HTTP/") {
            // Each response (after a redirect or a 100 Continue) starts its own header block.
            job->statusLine = std::string(line);
            job->headers.clear();
            const std::size_t space = line.find(' ');
            // For "HTTP/1.1 404 Not Found" the blank is at index 8; strtol skips it and stops
            // after 404.
            const long status = space == std::string_view::npos ? 0 : std::strtol(job->statusLine.c_str() + space, nullptr, 10);
            // Only the status is shared. The status line and header map stay with the transfer
            // thread and need no lock.
            std::lock_guard lock(job->core->Mutex());
            job->status = status;
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            const std::string name = Lower(Trim(line.substr(0, colon)));
            const std::string value(Trim(line.substr(colon + 1)));
            auto [it, added] = job->headers.emplace(name, value);
            // A repeated header is joined to the first: "Vary: accept" and "Vary: origin" give
            // "accept, origin".
            if (!added) it->second += ", " + value;
        }
    } catch (...) {
        return 0;
    }
    return total;
}

// Does three jobs on each call: notices cancellation, publishes the progress counters and watches
// for a stall. A non-zero return makes libcurl abort the transfer.
int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* job = static_cast<Job*>(self);
    {
        std::lock_guard lock(job->core->Mutex());
        if (job->cancelled) return 1;
        if (dlTotal > 0) job->downloadTotal = dlTotal;
        // The body is counted as it reaches the front, after decoding; here only whether anything moved.
        if (ulTotal > 0) job->uploadTotal = static_cast<std::uint64_t>(ulTotal);
        job->uploaded = static_cast<std::uint64_t>(std::max<curl_off_t>(ulNow, 0));
    }
    const auto now = std::chrono::steady_clock::now();
    // The mark starts at -1, so the first call counts as movement and restarts the clock. The test
    // is for a difference rather than growth because the counters can fall back when a redirect
    // starts a new request.
    if (dlNow + ulNow != job->progressMark) {
        job->progressMark = dlNow + ulNow;
        job->lastProgress = now;
    } else if (now - job->lastProgress >= job->stallLimit) {
        job->stalled = true;
        return 1;  // ends the transfer
    }
    return 0;
}

// Stands in for OpenSSL's whole chain verification once installed, so it must run X509_verify_cert
// itself. It returns 1 to go on with the handshake and 0 to refuse.
int OnVerify(X509_STORE_CTX* store, void* self) {
    // The ordinary validation first; the handler may only refuse what passed.
    const int ok = X509_verify_cert(store);
    if (ok <= 0) return ok;
    auto* job = static_cast<Job*>(self);
    bool accepted = false;
    try {
        std::vector<std::uint8_t> der;
        STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(store);
        for (int i = 0; chain && i < sk_X509_num(chain); ++i) {
            X509* cert = sk_X509_value(chain, i);
            // With a null output i2d_X509 only reports the length. The second call writes the
            // bytes and advances its pointer, which is why a local copy is passed.
            const int length = i2d_X509(cert, nullptr);
            if (length <= 0) throw std::runtime_error("cannot encode a certificate");
            const std::size_t at = der.size();
            der.resize(at + static_cast<std::size_t>(length));
            // Taken after the resize, which may have moved the buffer. Certificates of 900 and
            // 1100 bytes land at offsets 0 and 900.
            unsigned char* out = der.data() + at;
            i2d_X509(cert, &out);
        }
        char* url = nullptr;
        // The effective URL follows redirects, so the handler is told the host of this connection
        // and not that of the first address.
        curl_easy_getinfo(job->easy, CURLINFO_EFFECTIVE_URL, &url);
        // The handler is client code: it runs on the main thread, in the pump, while this handshake waits.
        accepted = job->core->AskCertificate(*job, std::move(der), url ? HostOf(url) : std::string());
    } catch (...) {
        accepted = false;  // a failing hook refuses
    }
    if (!accepted) {
        // Lets Classify name the handler as the cause instead of reporting a general TLS failure.
        job->handlerRefused = true;
        X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    return 1;
}

// libcurl calls this with a new TLS context before the handshake, the moment when roots can still
// be added and the verify callback installed. The extra CA file adds to the roots already in the
// store and does not replace them.
CURLcode OnSslContext(CURL*, void* sslContext, void* self) {
    auto* job = static_cast<Job*>(self);
    auto* ctx = static_cast<SSL_CTX*>(sslContext);
    try {
        if (!job->caFile.empty() && !AddCaFile(ctx, job->caFile)) {
            job->caFileError = "cannot load the CA file '" + job->caFile + "'";
            return CURLE_SSL_CACERT_BADFILE;
        }
        if (job->spec.certificateHandler) SSL_CTX_set_cert_verify_callback(ctx, &OnVerify, job);
    } catch (...) {
        return CURLE_OUT_OF_MEMORY;
    }
    return CURLE_OK;
}

}  // namespace

bool AddCaFile(void* sslContext, const std::string& caFile) {
    // The context keeps ownership of the store, so it is not freed here.
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (store && X509_STORE_load_file(store, caFile.c_str()) == 1) return true;
    // Errors left in OpenSSL's per-thread queue could be taken for the failure of a later TLS
    // call.
    ERR_clear_error();
    return false;
}

void IsolateExtraTrust(CURL* easy) {
    // Zero turns the store cache off; a cached store with the extra roots added could otherwise
    // serve another transfer.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
}

Job::~Job() {
    // The handle goes first, since it still points to the header list. The body and error buffer
    // are members and outlive both.
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
}

TransferResult Job::Conclude(CURLcode code) { return Classify(*this, code); }

HttpTransfer::HttpTransfer(TransferSpec spec, TransferSink& sink)
    : m_sink(sink), m_job(std::make_shared<Job>(std::move(spec))) {}

HttpTransfer::~HttpTransfer() {
    // Leaves the core without calling the sink, which may itself be in the middle of its
    // destruction.
    if (m_inFlight) m_core->Remove(m_serial);
}

// Sets up the libcurl handle completely before Add, because from then on the handle belongs to the
// transfer thread. Throws on a second call or when no handle can be made.
void HttpTransfer::Start() {
    if (m_core || m_inFlight) throw std::logic_error("a transfer starts only once");
    m_core = Core::Get();
    Job& job = *m_job;
    job.core = m_core.get();
    job.easy = curl_easy_init();
    if (!job.easy) throw std::runtime_error("cannot create a web transfer");
    CURL* e = job.easy;
    const TransferSpec& spec = job.spec;
    const bool https = StartsWithNoCase(spec.url, "https://");
    job.caFile = m_core->caFile;

    curl_easy_setopt(e, CURLOPT_URL, spec.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves https for plain http.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // Keeps libcurl from using signals for its timeouts, which do not mix with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, NoProxyList().c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorBuffer.data());
    // Larger reads: fewer callbacks (each takes the core's mutex) on a fast link.
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &job);
    // Zero switches the progress callback on; without it neither cancelling nor the stall check
    // would be noticed between body pieces.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &job);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
    // Limits the whole transfer, unlike the stall time below; 0 means no limit.
    curl_easy_setopt(e, CURLOPT_TIMEOUT, spec.timeoutSeconds);
    // A server that stops sending (or never answers) must not hold the transfer for ever. The progress callback
    // ends it after the stall time without a byte; libcurl's own low-speed check (which averages over a few
    // seconds) stays as the backstop and keeps the callback coming while nothing arrives.
    job.stallLimit = std::chrono::seconds(m_core->stallSeconds);
    job.lastProgress = std::chrono::steady_clock::now();
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, m_core->stallSeconds);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, m_core->stallSeconds);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);

    if (spec.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (spec.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        if (spec.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
        } else {
            // Replaces only the verb. Whether a body is sent depends on the POST fields below, so
            // a PUT with a body goes out like a POST under another name.
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, spec.method.c_str());
        }
        // A POST without a body still needs an explicit empty one, or libcurl would look for data
        // through its read callback.
        if (spec.hasBody || spec.method == "POST") {
            // The explicit size lets a body with zero bytes inside go out whole.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
            // libcurl does not copy this data, so it must point into the job's spec, which lives
            // as long as the handle.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, spec.body.c_str());
            m_uploadTotal = job.uploadTotal = spec.body.size();
        }
    }

    bool hasContentType = false;
    for (const auto& [name, value] : spec.headers) {
        // Names are compared in lower case, so a caller's "content-type" suppresses the default
        // one.
        hasContentType = hasContentType || Lower(name) == "content-type";
        job.headerList = curl_slist_append(job.headerList, (name + ": " + value).c_str());
    }
    if (m_uploadTotal > 0 || spec.hasBody) {
        if (!hasContentType && !spec.contentType.empty()) {
            job.headerList = curl_slist_append(job.headerList, ("Content-Type: " + spec.contentType).c_str());
        }
        // No "Expect: 100-continue" round trip before large bodies.
        job.headerList = curl_slist_append(job.headerList, "Expect:");
    }
    // The list is not copied either; the job frees it after the handle.
    if (job.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headerList);

    if (https && (!job.caFile.empty() || spec.certificateHandler)) {
        curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &job);
    }
    if (https && !job.caFile.empty()) IsolateExtraTrust(e);
    if (https && spec.certificateHandler) {
        // The hook must see every handshake: no reused connection, no resumed session.
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    }

    // The flag is set only after Add has returned, so if Add throws, the destructor has nothing to
    // remove.
    m_serial = m_core->Add(*this, m_job);
    m_inFlight = true;
}

void HttpTransfer::Abort() {
    if (!m_inFlight) return;
    // The piece a handler is being given has already arrived; the transfer ends after it, as a sink error.
    if (m_inData) throw std::logic_error("a transfer cannot be aborted from its own download handler");
    TransferResult result;
    result.outcome = TransferOutcome::Aborted;
    result.error = "Request aborted";
    Finish(result);
}

// Leaves the core and clears the flag before telling the sink, so a sink that destroys this
// transfer does not cause a second Remove.
void HttpTransfer::Finish(const TransferResult& result) {
    m_core->Remove(m_serial);
    m_inFlight = false;
    m_sink.OnFinished(result);  // last: the sink may destroy this transfer
}

// Copies the shared state under the lock, then calls the certificate handler and the sink without
// it. Both are outside code of unknown length, and the transfer thread needs the same mutex in its
// callbacks.
void HttpTransfer::Deliver() {
    std::string data;
    bool done = false;
    TransferResult result;
    bool ask = false;
    std::vector<std::uint8_t> chain;
    std::string host;
    {
        std::lock_guard lock(m_core->Mutex());
        Job& job = *m_job;
        data.swap(job.received);
        m_downloadTotal = job.downloadTotal;
        m_uploaded = job.uploaded;
        m_uploadTotal = job.uploadTotal;
        m_status = job.status;
        done = job.done;
        if (done) {
            result = job.result;
            m_responseHeaders = job.finalHeaders;
        }
        // True for one question until it is answered; the chain and host are moved out because the
        // job has no more use for them.
        ask = job.verifyAsked && !job.verifyAnswered;
        if (ask) {
            chain = std::move(job.verifyChain);
            host = std::move(job.verifyHost);
        }
    }
    if (ask) {
        bool accepted = false;
        try {
            CertificateHandler& handler = *m_job->spec.certificateHandler;
            handler.m_host = host;
            accepted = handler.ValidateCertificate(chain);
        } catch (...) {
            accepted = false;  // a failing hook refuses
        }
        // Sent for a refusal and an exception too, because the transfer thread stays blocked until
        // an answer comes.
        m_core->AnswerCertificate(*m_job, accepted);
    }
    if (data.empty()) {
        if (done) Finish(result);
        return;
    }
    // While this is set, Abort throws instead of finishing the transfer underneath the running
    // OnData call.
    m_inData = true;
    try {
        m_sink.OnData(std::span<const char>(data.data(), data.size()));
    } catch (const std::exception& e) {
        m_inData = false;
        // A throwing sink ends the transfer here even if libcurl had already completed it; its own
        // result is then dropped.
        return Finish(SinkFailure(m_status, e.what()));
    } catch (...) {
        m_inData = false;
        return Finish(SinkFailure(m_status, "unknown error"));
    }
    m_inData = false;
    m_downloaded += data.size();
    // The last bytes and the end may arrive in one pump: with 300 bytes and done set, the sink
    // gets OnData first and OnFinished after it. Nothing may follow, since this object may be
    // gone.
    if (done) Finish(result);
}

}  // namespace engine::detail
