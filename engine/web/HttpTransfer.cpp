#include "engine/web/HttpTransfer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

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

}  // namespace

bool AddCaFile(void* sslContext, const std::string& caFile) {
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (store && X509_STORE_load_file(store, caFile.c_str()) == 1) return true;
    ERR_clear_error();
    return false;
}

void IsolateExtraTrust(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
}

HttpTransfer::HttpTransfer(TransferSpec spec, TransferSink& sink)
    : m_spec(std::move(spec)), m_sink(sink), m_errorBuffer(CURL_ERROR_SIZE + 1, '\0') {}

HttpTransfer::~HttpTransfer() {
    if (m_inFlight) m_core->Remove(m_serial);
    Detach();
}

void HttpTransfer::Detach() {
    if (m_easy) curl_easy_cleanup(m_easy);
    m_easy = nullptr;
    if (m_headerList) curl_slist_free_all(m_headerList);
    m_headerList = nullptr;
    m_inFlight = false;
}

void HttpTransfer::Start() {
    if (m_easy || m_inFlight) throw std::logic_error("a transfer starts only once");
    m_core = Core::Get();
    m_easy = curl_easy_init();
    if (!m_easy) throw std::runtime_error("cannot create a web transfer");
    CURL* e = m_easy;
    const bool https = StartsWithNoCase(m_spec.url, "https://");
    m_caFile = m_core->caFile;

    curl_easy_setopt(e, CURLOPT_URL, m_spec.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves https for plain http.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, NoProxyList().c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m_errorBuffer.data());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, m_spec.timeoutSeconds);
    // A server that stops sending (or never answers) must not hold the transfer for ever. The progress callback
    // ends it after the stall time without a byte; libcurl's own low-speed check (which averages over a few
    // seconds) stays as the backstop and keeps the callback coming while nothing arrives.
    m_stallLimit = std::chrono::seconds(m_core->stallSeconds);
    m_lastProgress = std::chrono::steady_clock::now();
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, m_core->stallSeconds);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, m_core->stallSeconds);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);

    if (m_spec.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (m_spec.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        if (m_spec.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
        } else {
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m_spec.method.c_str());
        }
        if (m_spec.hasBody || m_spec.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_spec.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, m_spec.body.c_str());
            m_uploadTotal = m_spec.body.size();
        }
    }

    bool hasContentType = false;
    for (const auto& [name, value] : m_spec.headers) {
        hasContentType = hasContentType || Lower(name) == "content-type";
        m_headerList = curl_slist_append(m_headerList, (name + ": " + value).c_str());
    }
    if (m_uploadTotal > 0 || m_spec.hasBody) {
        if (!hasContentType && !m_spec.contentType.empty()) {
            m_headerList = curl_slist_append(m_headerList, ("Content-Type: " + m_spec.contentType).c_str());
        }
        // No "Expect: 100-continue" round trip before large bodies.
        m_headerList = curl_slist_append(m_headerList, "Expect:");
    }
    if (m_headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_headerList);

    if (https && (!m_caFile.empty() || m_spec.certificateHandler)) {
        curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &HttpTransfer::OnSslContext);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, this);
    }
    if (https && !m_caFile.empty()) IsolateExtraTrust(e);
    if (https && m_spec.certificateHandler) {
        // The hook must see every handshake: no reused connection, no resumed session.
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    }

    m_serial = m_core->Add(*this);
    m_inFlight = true;
}

void HttpTransfer::Abort() {
    if (!m_inFlight) return;
    // libcurl cannot drop a transfer from inside its own callback; failing the write ends it just as well.
    if (m_inData) throw std::logic_error("a transfer cannot be aborted from its own download handler");
    m_core->Remove(m_serial);
    Detach();
    TransferResult result;
    result.outcome = TransferOutcome::Aborted;
    result.error = "Request aborted";
    m_sink.OnFinished(result);
}

void HttpTransfer::Finish(CURLcode code) {
    const TransferResult result = Classify(code);
    Detach();
    m_sink.OnFinished(result);  // last: the sink may destroy this transfer
}

TransferResult HttpTransfer::Classify(CURLcode code) {
    TransferResult result;
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    if (code == CURLE_OK) {
        if (status >= 400) {
            result.outcome = TransferOutcome::HttpError;
            result.error = m_statusLine.empty() ? "HTTP " + std::to_string(status) : m_statusLine;
        }
        return result;
    }
    if (code == CURLE_WRITE_ERROR && !m_sinkError.empty()) {
        result.outcome = TransferOutcome::SinkError;
        result.error = "download handler failed: " + m_sinkError;
        return result;
    }
    result.outcome = TransferOutcome::TransportError;
    if (m_stalled) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_stallLimit).count();
        result.error = "Request timeout (no data for " + std::to_string(seconds) + " s)";
        return result;
    }
    if (m_handlerRefused) {
        result.error = "Unable to complete SSL connection (the certificate handler refused the certificate)";
        return result;
    }
    if (!m_caFileError.empty()) {
        result.error = "Unable to complete SSL connection (" + m_caFileError + ")";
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
    const std::string detail(Trim(m_errorBuffer.data()));
    if (!detail.empty()) result.error += " (" + detail + ")";
    return result;
}

std::size_t HttpTransfer::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    const std::size_t total = size * count;
    t->m_inData = true;
    try {
        t->m_sink.OnData(std::span<const char>(data, total));
    } catch (const std::exception& e) {
        t->m_inData = false;
        t->m_sinkError = e.what();
        return 0;
    } catch (...) {
        t->m_inData = false;
        t->m_sinkError = "unknown error";
        return 0;
    }
    t->m_inData = false;
    t->m_downloaded += total;
    return total;
}

std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    const std::size_t total = size * count;
    try {
        const std::string_view line = Trim(std::string_view(data, total));
        if (line.substr(0, 5) == "HTTP/") {
            // Each response (after a redirect or a 100 Continue) starts its own header block.
            t->m_statusLine = std::string(line);
            t->m_responseHeaders.clear();
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            const std::string name = Lower(Trim(line.substr(0, colon)));
            const std::string value(Trim(line.substr(colon + 1)));
            auto [it, added] = t->m_responseHeaders.emplace(name, value);
            if (!added) it->second += ", " + value;
        }
    } catch (...) {
        return 0;  // out of memory: fail the transfer rather than unwind through libcurl
    }
    return total;
}

int HttpTransfer::OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* t = static_cast<HttpTransfer*>(self);
    if (dlTotal > 0) t->m_downloadTotal = dlTotal;
    // The body is counted in OnWrite, after decoding; here only whether anything moved.
    if (ulTotal > 0) t->m_uploadTotal = static_cast<std::uint64_t>(ulTotal);
    t->m_uploaded = static_cast<std::uint64_t>(std::max<curl_off_t>(ulNow, 0));
    const auto now = std::chrono::steady_clock::now();
    if (dlNow + ulNow != t->m_progressMark) {
        t->m_progressMark = dlNow + ulNow;
        t->m_lastProgress = now;
    } else if (now - t->m_lastProgress >= t->m_stallLimit) {
        t->m_stalled = true;
        return 1;  // ends the transfer
    }
    return 0;
}

CURLcode HttpTransfer::OnSslContext(CURL*, void* sslContext, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    auto* ctx = static_cast<SSL_CTX*>(sslContext);
    try {
        if (!t->m_caFile.empty() && !AddCaFile(ctx, t->m_caFile)) {
            t->m_caFileError = "cannot load the CA file '" + t->m_caFile + "'";
            return CURLE_SSL_CACERT_BADFILE;
        }
        if (t->m_spec.certificateHandler) SSL_CTX_set_cert_verify_callback(ctx, &HttpTransfer::OnVerify, t);
    } catch (...) {
        return CURLE_OUT_OF_MEMORY;
    }
    return CURLE_OK;
}

int HttpTransfer::OnVerify(X509_STORE_CTX* store, void* self) {
    // The ordinary validation first; the handler may only refuse what passed.
    const int ok = X509_verify_cert(store);
    if (ok <= 0) return ok;
    auto* t = static_cast<HttpTransfer*>(self);
    bool accepted = false;
    try {
        std::vector<std::uint8_t> der;
        STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(store);
        for (int i = 0; chain && i < sk_X509_num(chain); ++i) {
            X509* cert = sk_X509_value(chain, i);
            const int length = i2d_X509(cert, nullptr);
            if (length <= 0) throw std::runtime_error("cannot encode a certificate");
            const std::size_t at = der.size();
            der.resize(at + static_cast<std::size_t>(length));
            unsigned char* out = der.data() + at;
            i2d_X509(cert, &out);
        }
        char* url = nullptr;
        curl_easy_getinfo(t->m_easy, CURLINFO_EFFECTIVE_URL, &url);
        CertificateHandler& handler = *t->m_spec.certificateHandler;
        handler.m_host = url ? HostOf(url) : std::string();
        accepted = handler.ValidateCertificate(der);
    } catch (...) {
        accepted = false;  // a failing hook refuses
    }
    if (!accepted) {
        t->m_handlerRefused = true;
        X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    return 1;
}

}  // namespace engine::detail
