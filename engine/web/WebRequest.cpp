#include "engine/web/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/web/HttpTransfer.h"

namespace engine {

namespace {

bool IsTokenChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void AppendFormEncoded(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0f];
        }
    }
}

}  // namespace

WebRequest::WebRequest(std::string url, std::string method) {
    m_spec.url = std::move(url);
    SetMethod(std::move(method));
}

WebRequest::~WebRequest() = default;  // the transfer aborts quietly with it

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    auto request = std::make_unique<WebRequest>(std::move(url), "GET");
    request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
    return request;
}

std::unique_ptr<WebRequest> WebRequest::PostForm(std::string url, const Fields& fields) {
    return Post(std::move(url), EncodeForm(fields), "application/x-www-form-urlencoded");
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto request = std::make_unique<WebRequest>(std::move(url), "POST");
    request->SetUploadHandler(std::make_shared<UploadHandler>(std::move(body), std::move(contentType)));
    request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
    return request;
}

std::string WebRequest::EncodeForm(const Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        AppendFormEncoded(out, name);
        out += '=';
        AppendFormEncoded(out, value);
    }
    return out;
}

void WebRequest::RequireUnsent(const char* what) const {
    if (m_state != State::Created) throw std::logic_error(std::string("WebRequest: ") + what + " after the request was sent");
}

void WebRequest::SetUrl(std::string url) {
    RequireUnsent("SetUrl");
    m_spec.url = std::move(url);
}

void WebRequest::SetMethod(std::string method) {
    RequireUnsent("SetMethod");
    if (!IsToken(method)) throw std::invalid_argument("WebRequest: invalid method '" + method + "'");
    m_spec.method = std::move(method);
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    RequireUnsent("SetRequestHeader");
    if (!IsToken(name)) throw std::invalid_argument("WebRequest: invalid header name '" + std::string(name) + "'");
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        throw std::invalid_argument("WebRequest: the value of header '" + std::string(name) + "' has a line break");
    }
    auto& headers = m_spec.headers;
    auto it = std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return EqualsNoCase(h.first, name); });
    if (it != headers.end()) {
        it->second = std::string(value);
    } else {
        headers.emplace_back(std::string(name), std::string(value));
    }
}

void WebRequest::SetTimeout(int seconds) {
    RequireUnsent("SetTimeout");
    if (seconds < 0) throw std::invalid_argument("WebRequest: a time-out cannot be negative");
    m_spec.timeoutSeconds = seconds;
}

void WebRequest::SetUploadHandler(std::shared_ptr<UploadHandler> handler) {
    RequireUnsent("SetUploadHandler");
    m_upload = std::move(handler);
}

void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) {
    RequireUnsent("SetDownloadHandler");
    m_download = std::move(handler);
}

void WebRequest::SetCertificateHandler(std::shared_ptr<CertificateHandler> handler) {
    RequireUnsent("SetCertificateHandler");
    m_spec.certificateHandler = std::move(handler);
}

void WebRequest::SetCompletionCallback(CompletionCallback callback) { m_callback = std::move(callback); }

void WebRequest::Send() {
    if (m_state == State::Disposed) throw std::logic_error("WebRequest: Send after Dispose");
    RequireUnsent("Send");
    detail::TransferSpec spec = m_spec;
    if (m_upload) {
        spec.hasBody = true;
        spec.body = m_upload->Data();
        spec.contentType = m_upload->ContentType();
    }
    m_transfer = std::make_unique<detail::HttpTransfer>(std::move(spec), static_cast<detail::TransferSink&>(*this));
    m_state = State::Sent;
    try {
        m_transfer->Start();
    } catch (...) {
        m_transfer.reset();
        m_state = State::Created;
        throw;
    }
}

void WebRequest::Abort() {
    if (m_state == State::Sent) {
        m_transfer->Abort();  // reports through OnFinished
    } else if (m_state == State::Created) {
        m_state = State::Sent;
        Complete(WebRequestResult::ConnectionError, "Request aborted", 0);
    }
}

void WebRequest::Dispose() {
    if (m_state == State::Disposed) return;
    if (m_result == WebRequestResult::InProgress && m_state == State::Sent) {
        m_result = WebRequestResult::ConnectionError;
        m_error = "Request aborted";
    }
    m_state = State::Disposed;
    m_callback = nullptr;
    m_transfer.reset();
    m_upload.reset();
    m_download.reset();
    m_spec.certificateHandler.reset();
}

void WebRequest::OnData(std::span<const char> data) {
    m_downloaded += data.size();
    if (m_download) m_download->ReceiveData(data);
}

void WebRequest::OnFinished(const detail::TransferResult& result) {
    if (m_transfer) m_responseHeaders = m_transfer->ResponseHeaders();
    WebRequestResult kind = WebRequestResult::Success;
    switch (result.outcome) {
        case detail::TransferOutcome::Ok: kind = WebRequestResult::Success; break;
        case detail::TransferOutcome::HttpError: kind = WebRequestResult::ProtocolError; break;
        case detail::TransferOutcome::SinkError: kind = WebRequestResult::DataProcessingError; break;
        case detail::TransferOutcome::TransportError:
        case detail::TransferOutcome::Aborted: kind = WebRequestResult::ConnectionError; break;
    }
    Complete(kind, result.error, result.status);
}

void WebRequest::Complete(WebRequestResult result, std::string error, long status) {
    m_state = State::Done;
    m_result = result;
    m_error = std::move(error);
    m_responseCode = status;
    CompletionCallback callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback) callback(*this);  // last: the callback may destroy this request
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : m_responseHeaders) {
        if (EqualsNoCase(key, name)) return value;
    }
    return std::nullopt;
}

float WebRequest::DownloadProgress() const {
    if (IsDone()) return 1.0f;
    if (!m_transfer || m_transfer->DownloadTotal() <= 0) return 0.0f;
    const double p = static_cast<double>(m_transfer->DownloadedBytes()) / static_cast<double>(m_transfer->DownloadTotal());
    return static_cast<float>(std::min(p, 1.0));
}

float WebRequest::UploadProgress() const {
    if (IsDone()) return 1.0f;
    if (!m_transfer || m_transfer->UploadTotal() == 0) return 0.0f;
    const double p = static_cast<double>(m_transfer->UploadedBytes()) / static_cast<double>(m_transfer->UploadTotal());
    return static_cast<float>(std::min(p, 1.0));
}

std::uint64_t WebRequest::DownloadedBytes() const { return m_downloaded; }

}  // namespace engine
