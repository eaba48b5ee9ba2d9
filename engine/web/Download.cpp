/*
 * Fetches one address as soon as the object is made and keeps the outcome in its own fields. Start
 * picks the route by prefix: web addresses go to an HttpTransfer, which later calls OnData and
 * OnFinished from the pump, while local paths are read before Start returns. Both routes end by
 * setting m_done, after which the error, status and bytes no longer change until Dispose.
 */
#include "engine/web/Download.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/web/DownloadHandler.h"
#include "engine/web/HttpTransfer.h"

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

Download::Download(std::string url) : m_url(std::move(url)) { Start(false, {}, {}); }

Download::Download(std::string url, std::string body, Headers headers) : m_url(std::move(url)) {
    Start(true, std::move(body), std::move(headers));
}

Download::~Download() = default;  // the transfer aborts quietly with it

void Download::Start(bool post, std::string body, Headers headers) {
    constexpr std::string_view filePrefix = "file://";
    if (m_url.empty()) return Fail("empty address");
    if (StartsWithNoCase(m_url, "http://") || StartsWithNoCase(m_url, "https://")) {
        detail::TransferSpec spec;
        spec.url = m_url;
        spec.method = post ? "POST" : "GET";
        spec.hasBody = post;
        spec.body = std::move(body);
        spec.contentType = "application/x-www-form-urlencoded";
        spec.headers = std::move(headers);
        // The transfer keeps a reference to this object as its sink, which holds because a
        // Download can be neither copied nor moved.
        m_transfer = std::make_unique<detail::HttpTransfer>(std::move(spec), static_cast<detail::TransferSink&>(*this));
        m_transfer->Start();
        return;
    }
    if (m_url.compare(0, filePrefix.size(), filePrefix) == 0) return ReadLocal(m_url.substr(filePrefix.size()));
    if (m_url.find("://") != std::string::npos) return Fail("unsupported address '" + m_url + "'");
    ReadLocal(m_url);
}

void Download::ReadLocal(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return Fail("cannot read file '" + path + "' (it is a folder)");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot read file '" + path + "' (" + std::strerror(errno) + ")");
    // One allocation of the file's size; the stream loop below only runs for files that grow while read.
    const auto size = std::filesystem::file_size(path, ec);
    std::string bytes;
    if (!ec) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A file that shrank since its size was taken gives fewer bytes, so the buffer is cut to
        // what was really read.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) return Fail("cannot read file '" + path + "'");
        // A short read sets the end and fail flags; they must go before the loop can try to read
        // on.
        in.clear();
    }
    // A last partial chunk fails the read but still counts: 70000 bytes come as 65536, then 4464,
    // then 0, which ends the loop.
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return Fail("cannot read file '" + path + "'");
    m_bytes = std::move(bytes);
    m_done = true;
}

void Download::Fail(std::string error) {
    m_bytes.clear();
    m_error = std::move(error);
    m_done = true;
}

float Download::Progress() const {
    if (m_done) return 1.0f;
    if (!m_transfer || m_transfer->DownloadTotal() <= 0) return 0.0f;
    // 300 of 1200 bytes gives 0.25. The cap is needed because the body is counted after decoding
    // and can outgrow the announced length.
    const double p = static_cast<double>(m_transfer->DownloadedBytes()) / static_cast<double>(m_transfer->DownloadTotal());
    return static_cast<float>(std::min(p, 1.0));
}

std::string Download::Text() const { return std::string(WithoutBom(m_bytes)); }

void Download::Dispose() {
    if (m_disposed) return;
    m_disposed = true;
    // Destroying the transfer does not call OnFinished, so the aborted state is set by hand below.
    m_transfer.reset();
    if (!m_done) {
        m_done = true;
        m_error = "Request aborted";
    }
    // Swapping with a temporary gives the memory back, where clear() may keep the capacity.
    std::string().swap(m_bytes);
}

void Download::OnData(std::span<const char> data) { m_bytes.append(data.data(), data.size()); }

void Download::OnFinished(const detail::TransferResult& result) {
    if (m_transfer) m_responseHeaders = m_transfer->ResponseHeaders();
    m_responseCode = result.status;
    m_error = result.error;
    m_done = true;
}

}  // namespace engine
