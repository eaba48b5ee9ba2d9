#pragma once
// Loopback fixtures for the web tests: an HTTP(S) server on 127.0.0.1 with an ephemeral port, a small PKI made
// at test time (a CA and a server certificate for 127.0.0.1), and a bounded pump loop.

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace webtest {

// A CA and a server certificate it signed, for IP 127.0.0.1 and "localhost"; PEM texts.
struct TestPki {
    std::string caPem;
    std::string serverCertPem;
    std::string serverKeyPem;
    static const TestPki& Get();  // made once per run
};

class FixtureServer {
public:
    // Plain http, or https with the test PKI's server certificate (chain: server, CA).
    explicit FixtureServer(bool https = false);
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    // Register handlers before Start.
    httplib::Server& Http() { return *m_server; }
    void Start();
    int Port() const { return m_port; }
    std::string Url(const std::string& path) const;

    // For handlers that must outlast a client: blocks until Release (or 20 s, so a broken test still ends).
    void WaitForRelease();
    void Release();
    // A GET at `path` answers a 64 KB body, sends its first bytes and then nothing until Release.
    void AddStallingBody(const std::string& path);

private:
    std::unique_ptr<httplib::Server> m_server;
    bool m_https;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_isReleased = false;
};

// Sets the web core's stall time for the object's life.
class StallTime {
public:
    explicit StallTime(long seconds);
    ~StallTime();
    StallTime(const StallTime&) = delete;
    StallTime& operator=(const StallTime&) = delete;

private:
    long m_old;
};

// Pumps the web core until `done` holds; false when it still does not after about 20 s.
bool PumpUntil(const std::function<bool()>& done);

// A port on 127.0.0.1 that is bound but never listens, so connecting is refused while this object lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

}  // namespace webtest
