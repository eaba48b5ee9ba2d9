#pragma once
// Loopback report servers for the upload tests: one that records each posted body, one whose handler hangs
// until released, and a port that refuses connections.

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace reporttest {

class ReportServer {
public:
    struct Post {
        std::string body;
        std::string contentType;
    };

    explicit ReportServer(bool hang = false) : m_hang(hang) {
        m_server.Post("/logs/default/report", [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            m_posts.push_back({req.body, req.get_header_value("Content-Type")});
            ++m_arrived;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !m_hang || m_released; });
            res.set_content("ok", "text/plain");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) throw std::runtime_error("cannot bind the report server");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Stopping a server whose accept loop has not started yet would not stop it, and the destructor would
        // wait for ever: the loop runs before the server is used.
        for (int i = 0; i < 20000 && !m_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ReportServer() {
        Release();
        m_server.stop();
        m_thread.join();
    }
    ReportServer(const ReportServer&) = delete;
    ReportServer& operator=(const ReportServer&) = delete;

    std::string Uri() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/logs/default/report"; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // Lets hanging requests finish.
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // Blocks until n requests have arrived; false when they have not after 20 s, so a broken test still ends.
    bool WaitForArrivals(int n) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_arrived >= n; });
    }
    std::vector<Post> Posts() const {
        std::lock_guard lock(m_mutex);
        return m_posts;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    bool m_hang;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Post> m_posts;
    int m_arrived = 0;
    bool m_released = false;
};

// A loopback port that is bound but never listens: connections to it are refused.
class RefusingPort {
public:
    RefusingPort() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~RefusingPort() { ::close(m_fd); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string Uri() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/logs/default/report"; }

private:
    int m_fd = -1;
    int m_port = 0;
};

}  // namespace reporttest
