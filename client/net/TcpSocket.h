#pragma once
// The TCP client's record of one socket. The connect worker, the two I/O threads and the main thread each hold
// it while they use it, and its descriptors close with the last holder, so no thread ever meets a reused
// descriptor number.

#include <atomic>
#include <cstdint>

namespace Networks {

class TcpSocket {
public:
    // Creates the wake descriptor; throws std::system_error when it cannot.
    explicit TcpSocket(std::uint64_t generation);
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Which Connect made it; a completion whose generation is no longer current does nothing.
    std::uint64_t Generation() const { return m_generation; }
    // The connect finished and the socket was not shut down by us since.
    bool Connected() const { return m_connected.load(); }
    // Close or Disconnect shut it down.
    bool LocallyShut() const { return m_locallyShut.load(); }
    // The socket descriptor, -1 until the connect worker made it.
    int Handle() const { return m_fd.load(); }

    int WakeHandle() const { return m_wakeFd; }

    // The client's own changes (the client hands out only a const view).
    // Waiting I/O and a pending connect return once woken; the wake stays until cleared.
    void Wake();
    void ClearWake();
    // Set once, by the connect worker, under the client's state lock; the record then owns the descriptor.
    void SetHandle(int fd) { m_fd.store(fd); }
    void SetConnected(bool connected) { m_connected.store(connected); }
    void SetLocallyShut() { m_locallyShut.store(true); }

private:

    const std::uint64_t m_generation;
    const int m_wakeFd;
    std::atomic<int> m_fd{-1};
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_locallyShut{false};
};

}  // namespace Networks
