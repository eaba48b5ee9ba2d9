#pragma once
// A raw-socket game-server stand-in on 127.0.0.1 that a test drives by hand: it accepts when asked, writes
// bytes in any split, sends broken length prefixes, stops reading, closes, resets, or never accepts at all.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/core/buffers/ByteArray.h"

namespace nettest {

using namespace std::chrono_literals;

// Every wait in these helpers gives up after this long, so a broken client fails a test instead of hanging it.
inline constexpr std::chrono::seconds Watchdog = 20s;

// The frame on the wire: signed 32-bit little-endian length, then the payload.
std::string Prefix(std::int32_t length);
std::string Frame(std::string_view payload);
// A pooled array holding Frame(payload), ready for SendMessage.
CustomDataStruct::ByteArrayPtr PooledFrame(std::string_view payload);
std::string ToString(const CustomDataStruct::ByteArray& bytes);
// Payload bytes that differ by index and seed, so reordering or corruption shows.
std::string Pattern(std::size_t length, unsigned seed);

class Peer {
public:
    explicit Peer(int fd = -1) : m_fd(fd) {}
    ~Peer();
    Peer(Peer&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Peer& operator=(Peer&& other) noexcept;
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Valid() const { return m_fd >= 0; }
    void Send(std::string_view bytes);
    // One write per byte.
    void SendEach(std::string_view bytes);
    // Exactly n bytes; throws on end of stream or after the watchdog.
    std::string ReadExact(std::size_t n);
    // One frame's payload.
    std::string ReadFrame();
    // Answers true when the client closed its side (a read returns 0) before the watchdog.
    bool WaitForEnd();
    void Close();
    // Abortive close: the client sees a reset.
    void Reset();

private:
    int m_fd;
};

class LoopbackServer {
public:
    explicit LoopbackServer(int backlog = 64);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return m_port; }
    // Waits for the next connection; throws after the watchdog.
    Peer Accept();

private:
    int m_fd = -1;
    int m_port = 0;
};

// A listener whose accept queue is full and which never accepts: a connect to it stays pending.
class StuckServer {
public:
    StuckServer();
    ~StuckServer();
    StuckServer(const StuckServer&) = delete;
    StuckServer& operator=(const StuckServer&) = delete;
    int Port() const { return m_port; }
    // Takes the queued connection off the accept queue, so the next SYN a client retries gets through.
    void Release();
    // Accepts the next connection after Release.
    Peer Accept();

private:
    int m_fd = -1;
    int m_filler = -1;
    int m_port = 0;
};

// A port on 127.0.0.1 where nothing listens.
int RefusedPort();
// Descriptors open in this process.
int OpenDescriptorCount();
// A socket of this process's network namespace is still sending its SYN to this 127.0.0.1 port.
bool ConnectPendingTo(int port);
// Bytes the kernel holds for a socket that the process has not read yet.
int UnreadBytes(int fd);

}  // namespace nettest
