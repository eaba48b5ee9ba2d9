/*
 * Plays the server's side of the network tests on IPv4 loopback sockets and looks into the
 * kernel's view of the client's sockets. The servers listen on a port chosen by the kernel and
 * hand out a Peer for an accepted connection, which writes and reads raw bytes or whole frames.
 * Before accepting or reading, the code waits no longer than the Watchdog per poll, so a silent
 * client leads to an exception or a false result and not to a hang. Prefix defines the wire format
 * that Frame, PooledFrame and ReadFrame share.
 */
#include "tests/client/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "client/core/buffers/StreamBufferPool.h"

namespace nettest {
namespace {

// Reads errno, so it has to be called directly after the failing call, before anything else can
// overwrite it.
[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Returns a listening descriptor that the caller must close, and stores the chosen port in the
// argument.
int Listen(int backlog, int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) Fail("socket");
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Port 0 lets the kernel pick a free port, which is known only after bind and is read back
    // with getsockname.
    sockaddr_in a = Loopback(0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) Fail("bind");
    if (::listen(fd, backlog) < 0) Fail("listen");
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// Returns false only on a timeout or a poll error. A hang-up or socket error also counts as ready,
// so the recv or accept that follows gets to report it. An interrupted wait starts again with the
// full time.
bool WaitReadable(int fd, short events = POLLIN) {
    pollfd p{fd, events, 0};
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Watchdog).count();
    for (;;) {
        const int n = ::poll(&p, 1, static_cast<int>(ms));
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

}  // namespace

std::string Prefix(std::int32_t length) {
    const auto u = static_cast<std::uint32_t>(length);
    std::string p(4, '\0');
    // Lowest byte first: 258 becomes 02 01 00 00, and -1 becomes four FF bytes.
    for (int i = 0; i < 4; ++i) p[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return p;
}

std::string Frame(std::string_view payload) { return Prefix(static_cast<std::int32_t>(payload.size())) + std::string(payload); }

CustomDataStruct::ByteArrayPtr PooledFrame(std::string_view payload) {
    const std::string frame = Frame(payload);
    // The array holds prefix and payload together, since the client is given complete frames to
    // send: "to b" takes 8 bytes.
    auto array = CustomDataStruct::StreamBufferPool::GetBuffer(static_cast<int>(frame.size()));
    std::memcpy(array->Data(), frame.data(), frame.size());
    return array;
}

std::string ToString(const CustomDataStruct::ByteArray& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Length());
}

std::string Pattern(std::size_t length, unsigned seed) {
    std::string s(length, '\0');
    // Without the i >> 8 term the bytes would repeat every 256, and a lost or doubled block of
    // that size could go unnoticed. The factor 7919 is odd, so seeds that differ modulo 256 give
    // different data. With seed 1 the first byte is 7919 & 0xFF = 239.
    for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<char>((i * 131 + seed * 7919 + (i >> 8)) & 0xFF);
    return s;
}

Peer::~Peer() { Close(); }

Peer& Peer::operator=(Peer&& other) noexcept {
    // On self-assignment, Close would shut the very descriptor that is to be kept. Clearing the
    // other side's m_fd leaves a single owner to close it.
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void Peer::Send(std::string_view bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // May take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a write to a
        // broken link into an error, and so an exception, where a signal could end the process.
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("send");
        }
        sent += static_cast<std::size_t>(n);
    }
}

void Peer::SendEach(std::string_view bytes) {
    for (char c : bytes) Send(std::string_view(&c, 1));
}

// Returns exactly n bytes or throws, on a timeout, a socket error or an early end of the stream.
// For n = 0, as with an empty frame, it does not touch the socket.
std::string Peer::ReadExact(std::size_t n) {
    std::string out(n, '\0');
    std::size_t got = 0;
    while (got < n) {
        if (!WaitReadable(m_fd)) throw std::runtime_error("peer read timed out");
        const ssize_t r = ::recv(m_fd, out.data() + got, n - got, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) Fail("recv");
        if (r == 0) throw std::runtime_error("stream ended");
        got += static_cast<std::size_t>(r);
    }
    return out;
}

std::string Peer::ReadFrame() {
    const std::string p = ReadExact(4);
    std::uint32_t n = 0;
    // The step through unsigned char prevents sign extension: a byte of FF would otherwise set all
    // the higher bits of n.
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[static_cast<std::size_t>(i)])) << (8 * i);
    return ReadExact(n);
}

// Discards whatever is still unread until the stream ends. A reset counts as an end too, so false
// means that the wait ran out.
bool Peer::WaitForEnd() {
    char buf[4096];
    for (;;) {
        if (!WaitReadable(m_fd)) return false;
        const ssize_t r = ::recv(m_fd, buf, sizeof buf, 0);
        if (r == 0) return true;
        if (r < 0 && errno != EINTR) return true;
    }
}

void Peer::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void Peer::Reset() {
    // Lingering switched on with a time of zero makes close send a reset in place of the normal
    // end of stream.
    const linger l{1, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    Close();
}

LoopbackServer::LoopbackServer(int backlog) { m_fd = Listen(backlog, m_port); }

LoopbackServer::~LoopbackServer() {
    if (m_fd >= 0) ::close(m_fd);
}

Peer LoopbackServer::Accept() {
    if (!WaitReadable(m_fd)) throw std::runtime_error("accept timed out");
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) Fail("accept");
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return Peer(fd);
}

StuckServer::StuckServer() {
    // Backlog 0 holds one finished handshake; with that one queued and never accepted, later SYNs are dropped.
    m_fd = Listen(0, m_port);
    // Non-blocking, so connect returns at once and the wait below, bounded by the Watchdog, covers
    // the handshake.
    m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in a = Loopback(m_port);
    ::connect(m_filler, reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (!WaitReadable(m_filler, POLLOUT)) throw std::runtime_error("filler connect timed out");
}

StuckServer::~StuckServer() {
    if (m_filler >= 0) ::close(m_filler);
    ::close(m_fd);
}

// Taking the filler out of the queue makes room for the client's next attempt. It must run before
// Accept, which would otherwise return the filler's connection.
void StuckServer::Release() {
    if (!WaitReadable(m_fd)) throw std::runtime_error("accept timed out");
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) Fail("accept");
    ::close(fd);
    ::close(m_filler);
    m_filler = -1;
}

Peer StuckServer::Accept() {
    if (!WaitReadable(m_fd)) throw std::runtime_error("accept timed out");
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) Fail("accept");
    return Peer(fd);
}

// The port was free a moment ago and nobody listens on it now, so a connect is refused unless
// another socket takes the port in between.
int RefusedPort() {
    int port = 0;
    const int fd = Listen(1, port);
    ::close(fd);
    return port;
}

int OpenDescriptorCount() {
    int n = 0;
    // The descriptor that reads the directory is counted as well. It is there on every call, so
    // counts are for comparing with each other.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

bool ConnectPendingTo(int port) {
    char remote[32];
    std::snprintf(remote, sizeof remote, "0100007F:%04X", port);
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, rem, state;
            fields >> slot >> local >> rem >> state;
            // 02 is SYN_SENT; an IPv6 row carries the mapped address in its last eight hex digits.
            if (state == "02" && rem.size() >= 13 && rem.compare(rem.size() - 13, 13, remote) == 0) return true;
        }
    }
    return false;
}

// Returns -1 when the descriptor cannot be queried, so a caller waiting for 0 does not mistake a
// closed socket for a drained one.
int UnreadBytes(int fd) {
    int n = 0;
    if (::ioctl(fd, FIONREAD, &n) < 0) return -1;
    return n;
}

}  // namespace nettest
