// The framed TCP client against a raw single-threaded socket client with the same framing, both talking to the
// same echo server on 127.0.0.1: throughput with at most 64 frames in flight (1 KiB and 64 KiB payloads), and
// the 99th percentile of a small frame's round trip.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/Loopback.h"
#include "bench/Ratio.h"
#include "client/core/buffers/StreamBufferPool.h"
#include "client/net/KtTcpNetwork.h"

namespace {

using CustomDataStruct::StreamBufferPool;
using Clock = std::chrono::steady_clock;

constexpr int InFlight = 64;

// Echoes every byte back to one client at a time, until stopped.
class EchoServer {
public:
    EchoServer() {
        m_listen = benchsupport::ListenOnLoopback(m_port, "echo server");
        m_thread = std::thread([this] { Run(); });
    }
    ~EchoServer() {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        ::close(m_listen);
    }
    int Port() const { return m_port; }

private:
    void Run() {
        std::vector<char> buf(256 * 1024);
        while (!m_stop) {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) return;
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            for (;;) {
                const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
                if (n <= 0) break;
                ssize_t sent = 0;
                while (sent < n) {
                    const ssize_t w = ::send(fd, buf.data() + sent, static_cast<std::size_t>(n - sent), MSG_NOSIGNAL);
                    if (w <= 0) break;
                    sent += w;
                }
                if (sent < n) break;
            }
            ::close(fd);
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::string Frame(std::size_t payload) {
    std::string f(4 + payload, 'x');
    const auto n = static_cast<std::uint32_t>(payload);
    for (int i = 0; i < 4; ++i) f[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return f;
}

// ---- the system: KtTcpNetwork polled as fast as possible ----

struct SystemClient {
    explicit SystemClient(int port) : net(4096, 256 * 1024) {
        net.SetOnConnect([this](Networks::KtTcpNetwork&, int code, const std::string&) { connected = code == 0; });
        net.SetReceivePkgHandle([this](const CustomDataStruct::ByteArray&) { ++received; });
        net.SetHostPort("127.0.0.1", port);
        net.Connect();
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!connected && Clock::now() < deadline) net.UpdateNetwork();
        if (!connected) throw std::runtime_error("system client did not connect");
    }
    // What a script does: take a pooled array, fill it with the frame, hand it over.
    void Send(const std::string& frame) {
        auto array = StreamBufferPool::GetBuffer(static_cast<int>(frame.size()));
        std::memcpy(array->Data(), frame.data(), frame.size());
        net.SendMessage(std::move(array));
    }
    // Polls until at least one more frame came back; answers how many did.
    long WaitSome() {
        while (received == taken) net.UpdateNetwork();
        const long n = received - taken;
        taken = received;
        return n;
    }

    Networks::KtTcpNetwork net;
    bool connected = false;
    long received = 0;
    long taken = 0;
};

void SystemThroughput(benchmark::State& state, std::size_t payload) {
    EchoServer server;
    SystemClient client(server.Port());
    const std::string frame = Frame(payload);
    long inFlight = 0;
    long credit = 0;
    for (auto _ : state) {
        while (inFlight < InFlight) {
            client.Send(frame);
            ++inFlight;
        }
        if (credit == 0) credit = client.WaitSome();
        --credit;
        --inFlight;
    }
    while (inFlight - credit > 0) inFlight -= client.WaitSome();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(frame.size()));
}

// ---- the baseline: one thread, raw socket, same framing ----

struct RawClient {
    explicit RawClient(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) throw std::runtime_error("raw connect");
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        in.resize(256 * 1024);
    }
    ~RawClient() { ::close(fd); }

    // Reads what is there (blocking when asked) and counts the whole frames in it.
    long Read(bool block) {
        const ssize_t n = ::recv(fd, in.data() + filled, in.size() - filled, block ? 0 : MSG_DONTWAIT);
        if (n <= 0) return 0;
        filled += static_cast<std::size_t>(n);
        long frames = 0;
        std::size_t at = 0;
        while (filled - at >= 4) {
            std::uint32_t len = 0;
            std::memcpy(&len, in.data() + at, 4);
            if (filled - at < 4 + static_cast<std::size_t>(len)) break;
            at += 4 + len;
            ++frames;
        }
        std::memmove(in.data(), in.data() + at, filled - at);
        filled -= at;
        return frames;
    }
    // Writes a whole frame, reading meanwhile so that neither side's buffers fill up for good.
    long Write(const std::string& frame) {
        long got = 0;
        std::size_t sent = 0;
        while (sent < frame.size()) {
            const ssize_t w = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (w > 0) {
                sent += static_cast<std::size_t>(w);
                continue;
            }
            pollfd p{fd, POLLIN | POLLOUT, 0};
            ::poll(&p, 1, -1);
            if (p.revents & POLLIN) got += Read(false);
        }
        return got;
    }

    int fd = -1;
    std::vector<char> in;
    std::size_t filled = 0;
};

void RawThroughput(benchmark::State& state, std::size_t payload) {
    EchoServer server;
    RawClient client(server.Port());
    const std::string frame = Frame(payload);
    long inFlight = 0;
    long credit = 0;
    for (auto _ : state) {
        while (inFlight < InFlight) {
            credit += client.Write(frame);
            ++inFlight;
        }
        while (credit == 0) credit += client.Read(true);
        --credit;
        --inFlight;
    }
    while (inFlight - credit > 0) inFlight -= client.Read(true);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(frame.size()));
}

void BM_KtTcp_1k(benchmark::State& state) { SystemThroughput(state, 1024); }
void BM_RawTcp_1k(benchmark::State& state) { RawThroughput(state, 1024); }
void BM_KtTcp_64k(benchmark::State& state) { SystemThroughput(state, 64 * 1024); }
void BM_RawTcp_64k(benchmark::State& state) { RawThroughput(state, 64 * 1024); }
BENCHMARK(BM_KtTcp_1k);
BENCHMARK(BM_RawTcp_1k);
BENCHMARK(BM_KtTcp_64k);
BENCHMARK(BM_RawTcp_64k);

// ---- round trip of one small frame ----

double P99(std::vector<double>& samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

// A percentile is not what the reporter averages: the figure comes from this counter of each run.
void Record(benchmark::State& state, std::vector<double>& samples) { state.counters["p99_us"] = P99(samples) * 1e6; }

void BM_KtTcp_Rtt(benchmark::State& state) {
    EchoServer server;
    SystemClient client(server.Port());
    const std::string frame = Frame(16);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        client.Send(frame);
        client.WaitSome();
        samples.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Record(state, samples);
}

void BM_RawTcp_Rtt(benchmark::State& state) {
    EchoServer server;
    RawClient client(server.Port());
    const std::string frame = Frame(16);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        long got = client.Write(frame);
        while (got == 0) got += client.Read(true);
        samples.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Record(state, samples);
}
BENCHMARK(BM_KtTcp_Rtt);
BENCHMARK(BM_RawTcp_Rtt);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv,
                                       {{"tcp_1k", "BM_KtTcp_1k", "BM_RawTcp_1k", true},
                                        {"tcp_64k", "BM_KtTcp_64k", "BM_RawTcp_64k", true},
                                        {"tcp_rtt_p99", "BM_KtTcp_Rtt", "BM_RawTcp_Rtt", false, "p99_us"}});
}
