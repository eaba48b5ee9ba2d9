// download_16m: a 16 MB body from a loopback HTTP server. The system fetches it through engine::Download while a
// Player steps frames at 30 per second on the real clock (sleeping to each frame boundary in WebCore::Wait, as an
// idle loop does); the baseline is one libcurl easy transfer of the same URL into a string, in the same process,
// with the engine's read size.
// Both time from the start of the transfer to the moment the whole body is in the process: for the system, when
// the transfer thread has ended it (Wait wakes); the body reaches the Download in the next frame's pump, which
// is checked, and its delay (at most one frame, by design) is printed beside the figure. Both keep their
// connection alive between repetitions.

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "bench/Loopback.h"
#include "bench/Ratio.h"
#include "engine/runtime/Player.h"
#include "engine/web/Download.h"
#include "engine/web/WebCore.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kBodySize = 16 * 1024 * 1024;
constexpr auto kFrame = std::chrono::microseconds(1'000'000 / 30);

// Answers every request on a connection with the same body; one thread per connection.
class BodyServer {
public:
    BodyServer() : m_body(kBodySize, '\0') {
        for (std::size_t i = 0; i < m_body.size(); ++i) m_body[i] = static_cast<char>(i * 31 + 7);
        m_listen = benchsupport::ListenOnLoopback(m_port, "body server");
        m_accept = std::thread([this] { Accept(); });
    }
    ~BodyServer() {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        m_accept.join();
        ::close(m_listen);
        for (auto& [fd, thread] : m_connections) {
            ::shutdown(fd, SHUT_RDWR);
            thread.join();
            ::close(fd);
        }
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/bundle"; }
    std::size_t Size() const { return m_body.size(); }

private:
    void Accept() {
        while (!m_stop) {
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            m_connections.emplace_back(fd, std::thread([this, fd] { Serve(fd); }));
        }
    }
    void Serve(int fd) {
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                 std::to_string(m_body.size()) + "\r\n\r\n";
        std::string request;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<std::size_t>(n));
            for (std::size_t end; (end = request.find("\r\n\r\n")) != std::string::npos;) {
                request.erase(0, end + 4);
                if (!SendAll(fd, head) || !SendAll(fd, m_body)) return;
            }
        }
    }
    static bool SendAll(int fd, const std::string& data) {
        for (std::size_t sent = 0; sent < data.size();) {
            const ssize_t w = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (w <= 0) return false;
            sent += static_cast<std::size_t>(w);
        }
        return true;
    }

    std::string m_body;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_accept;
    std::vector<std::pair<int, std::thread>> m_connections;
};

BodyServer& Server() {
    static BodyServer server;
    return server;
}

double g_deliveryDelayMs = 0;  // the system's mean delay from the end on the wire to IsDone

void BM_EngineDownload(benchmark::State& state) {
    engine::Player player;
    double delaySum = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine::Download download(Server().Url());
        Clock::time_point ended{};
        auto frameEnd = start + kFrame;
        while (!download.IsDone()) {
            player.Step(std::chrono::duration<double>(kFrame).count());
            if (download.IsDone()) break;
            // Sleep to the frame boundary; Wait wakes early once when the transfer ends.
            for (auto now = Clock::now(); now < frameEnd; now = Clock::now()) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(frameEnd - now).count();
                if (ended == Clock::time_point{} && engine::WebCore::Wait(static_cast<int>(left) + 1)) {
                    ended = Clock::now();
                } else {
                    std::this_thread::sleep_until(frameEnd);
                }
            }
            frameEnd += kFrame;
        }
        if (ended == Clock::time_point{}) ended = Clock::now();  // ended within a frame's own pump
        if (!download.Error().empty() || download.Bytes().size() != Server().Size()) {
            state.SkipWithError("the engine download failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - start).count());
        delaySum += std::chrono::duration<double, std::milli>(Clock::now() - ended).count();
    }
    g_deliveryDelayMs = delaySum / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Server().Size()));
}
BENCHMARK(BM_EngineDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

std::size_t Append(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void BM_CurlEasy(benchmark::State& state) {
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, Server().Url().c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);  // as the engine reads
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        const auto start = Clock::now();
        body.clear();
        body.shrink_to_fit();  // a fresh string each time, as the engine's
        const CURLcode code = curl_easy_perform(easy);
        const auto ended = Clock::now();
        if (code != CURLE_OK || body.size() != Server().Size()) {
            state.SkipWithError("the easy transfer failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - start).count());
    }
    curl_easy_cleanup(easy);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Server().Size()));
}
BENCHMARK(BM_CurlEasy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const int rc = benchsupport::RunWithRatios(
        argc, argv, {{"download_16m", "BM_EngineDownload/iterations:10/manual_time", "BM_CurlEasy/iterations:10/manual_time", true}});
    std::printf("download_16m delivery after the end on the wire: %.1f ms mean (frames at 30 per second)\n",
                g_deliveryDelayMs);
    return rc;
}
