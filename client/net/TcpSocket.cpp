#include "client/net/TcpSocket.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Networks {
namespace {

int MakeWakeFd() {
    const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0) throw std::system_error(errno, std::generic_category());
    return fd;
}

}  // namespace

TcpSocket::TcpSocket(std::uint64_t generation) : m_generation(generation), m_wakeFd(MakeWakeFd()) {}

TcpSocket::~TcpSocket() {
    // close is never retried: on Linux the descriptor is gone even when it reports EINTR.
    const int fd = m_fd.load();
    if (fd >= 0) ::close(fd);
    ::close(m_wakeFd);
}

void TcpSocket::Wake() {
    const std::uint64_t one = 1;
    // A full counter is still readable, which is all a waiter looks at.
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void TcpSocket::ClearWake() {
    std::uint64_t value = 0;
    [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &value, sizeof value);
}

}  // namespace Networks
