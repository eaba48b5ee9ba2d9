#include "client/net/KtTcpNetwork.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "client/core/buffers/StreamBufferPool.h"
#include "client/net/IPv6SupportMidleware.h"
#include "client/net/KtSemaphore.h"
#include "client/net/MessageQueue.h"
#include "client/net/NetLog.h"
#include "engine/base/Format.h"

namespace Networks {

using CustomDataStruct::ByteArray;
using CustomDataStruct::ByteArrayPtr;
using CustomDataStruct::StreamBuffer;
using CustomDataStruct::StreamBufferPool;
using CustomDataStruct::StreamBufferPtr;

namespace {

// The "object disposed" family of failures: the socket is gone (peer closed the stream, or we shut it down).
class SocketDisposedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ErrnoText(int err) { return std::system_error(err, std::generic_category()).what(); }

std::string DescribeUnknown() { return "unknown exception"; }

// Held around each read and each write of the socket. The kernel runs them one at a time anyway (the socket's own
// lock), but a thread that meets the other one there goes to sleep and has to be woken, which costs more than the
// call itself. Every call under it returns at once (MSG_DONTWAIT), so the other thread spins for a moment instead.
class SocketTurn {
public:
    void lock() {
        for (int spins = 0; m_busy.exchange(true, std::memory_order_acquire);) {
            while (m_busy.load(std::memory_order_relaxed)) {
                // A holder that lost its processor may take long: give ours away then.
                if (++spins < 4096)
                    Pause();
                else
                    std::this_thread::yield();
            }
        }
    }
    void unlock() { m_busy.store(false, std::memory_order_release); }

private:
    static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    std::atomic<bool> m_busy{false};
};

}  // namespace

struct KtTcpNetworkCore {
    KtTcpNetworkCore(KtTcpNetwork* owner_, int maxBytesOnceSent_, int maxReceiveBuffer_)
        : owner(owner_), mMaxBytesOnceSent(maxBytesOnceSent_), mMaxReceiveBuffer(maxReceiveBuffer_) {}

    KtTcpNetwork* const owner;

    // Events, and the two callbacks that worker threads read when queuing them.
    std::mutex mNetworkEvtLock;
    std::vector<KtNetworkEvt> mNetworkEvtList;
    // Mirrors mNetworkEvtList.size(), changed under its lock: the per-frame poll takes no lock when idle.
    std::atomic<std::size_t> eventCount{0};
    std::shared_ptr<const NetworkEvtCallback> onConnect;
    std::shared_ptr<const NetworkEvtCallback> onClosed;
    // Main thread only.
    std::shared_ptr<const ReceivePkgCallback> receivePkgHandle;

    const int mMaxBytesOnceSent;
    const int mMaxReceiveBuffer;
    std::string mIp;
    int mPort = 0;

    // Guards the socket record, the generation and the thread handles. Held while joining only a worker that
    // has already finished (StartThreadsLocked), never one that may still take it.
    std::mutex stateLock;
    std::shared_ptr<TcpSocket> mClientSocket;
    std::uint64_t generation = 0;
    std::atomic<int> mStatus{static_cast<int>(SOCKSTAT::CLOSED)};

    std::thread mReceiveThread;
    std::atomic<bool> mReceiveWork{false};
    std::atomic<bool> receiveRunning{false};
    MessageQueue mReceiveMsgQueue{10};

    std::thread mSendThread;
    std::atomic<bool> mSendWork{false};
    std::atomic<bool> sendRunning{false};
    KtSemaphore mSendSemaphore;
    MessageQueue mSendMsgQueue{10};

    // The right to write to the socket: the send thread holds it for a batch; SendMessage takes it when nothing
    // waits, and writes the frame itself (no hand-over, no wake-up). What SendMessage could not finish (the socket
    // full, or an error) stays here, with the bytes written and the error, for the send thread to take first.
    std::mutex writeLock;
    SocketTurn socketTurn;
    // Set by each poll: the first frame sent after it may be written by SendMessage itself; the frames after it in
    // the same turn are a burst, which the send thread writes several to a call.
    std::atomic<bool> writeNext{true};
    ByteArrayPtr pendingFrame;
    std::size_t pendingOffset = 0;
    int pendingError = 0;

    void AddNetworkEvt(bool closedEvent, int result, std::string msg) {
        std::lock_guard lock(mNetworkEvtLock);
        const auto& handle = closedEvent ? onClosed : onConnect;
        if (!handle) return;
        mNetworkEvtList.push_back(KtNetworkEvt{owner, result, std::move(msg), handle});
        eventCount.store(mNetworkEvtList.size(), std::memory_order_release);
    }

    void SetStatus(SOCKSTAT s) { mStatus.store(static_cast<int>(s)); }
    SOCKSTAT Status() const { return static_cast<SOCKSTAT>(mStatus.load()); }

    // Worker threads touch the status only for their own connection.
    void CloseIfCurrent(std::uint64_t gen) {
        std::lock_guard lock(stateLock);
        if (generation == gen && Status() == SOCKSTAT::CONNECTED) SetStatus(SOCKSTAT::CLOSED);
    }
};

namespace {

using Core = KtTcpNetworkCore;

// Waits until the socket has the events or the record is woken. Answers false when woken with nothing to do on
// the socket (a stop or a cancel); errors and hang-ups count as events, so the following call reports them.
bool WaitFor(const TcpSocket& rec, short events) {
    pollfd fds[2] = {{rec.Handle(), events, 0}, {rec.WakeHandle(), POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category());
        }
        if (fds[0].revents != 0) return true;
        if (fds[1].revents != 0) return false;
    }
}

void ShutdownSocket(const TcpSocket& rec) {
    const int fd = rec.Handle();
    if (fd < 0) return;
    // After a reset or before the connect finished there is nothing to shut down: not an error.
    if (::shutdown(fd, SHUT_RDWR) < 0 && errno != ENOTCONN) throw std::system_error(errno, std::generic_category());
}

// Splits the filled part of the receive buffer into payloads and keeps the incomplete rest at its start.
// The payloads go to the main thread's queue together, under one lock; `payloads` is the caller's scratch list.
void ExtractFrames(Core& core, StreamBuffer& buffer, std::size_t& filled, std::vector<ByteArrayPtr>& payloads) {
    const std::span<std::uint8_t> data = buffer.GetBuffer();
    std::size_t offset = 0;
    while (filled - offset >= 4) {
        const std::uint8_t* p = data.data() + offset;
        const std::uint32_t raw = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                  (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        const auto length = static_cast<std::int32_t>(raw);
        const std::int64_t frame = 4 + static_cast<std::int64_t>(length);
        if (length >= 0 && static_cast<std::int64_t>(filled - offset) < frame) break;
        try {
            ByteArrayPtr payload = length == 0 ? std::make_shared<ByteArray>(0)
                                               : buffer.ToArray(static_cast<int>(offset + 4), length);
            payloads.push_back(std::move(payload));
            offset += static_cast<std::size_t>(frame);
        } catch (const std::exception& e) {
            const net_log::Described d = net_log::Describe(e);
            net_log::LogError(engine::Format("Tcp receive package err : {0}\n {1}", d.message, d.stackTrace));
            // A negative length cannot be trusted: drop its prefix only, so the frames after it still arrive.
            offset += length < 0 ? 4 : static_cast<std::size_t>(frame);
        }
    }
    core.mReceiveMsgQueue.AddAll(payloads);
    if (offset > 0) {
        std::memmove(data.data(), data.data() + offset, filled - offset);
        filled -= offset;
    }
}

void ReceiveBody(std::shared_ptr<Core> core, std::shared_ptr<TcpSocket> rec, std::uint64_t gen) {
    try {
        StreamBufferPtr buffer;
        try {
            if (rec) {
                buffer = StreamBufferPool::GetStream(core->mMaxReceiveBuffer, false, true);
                const std::span<std::uint8_t> data = buffer->GetBuffer();
                std::size_t filled = 0;
                std::vector<ByteArrayPtr> payloads;
                enum class Read { Full, Short, Nothing };
                // Reads once. A read that did not fill the free space took all there was: the caller waits next
                // instead of asking again only to hear "nothing" (one call less per wake-up).
                const auto readOnce = [&] {
                    const std::size_t space = data.size() - filled;
                    ssize_t n = 0;
                    {
                        std::lock_guard turn(core->socketTurn);
                        n = ::recv(rec->Handle(), data.data() + filled, space, MSG_DONTWAIT);
                    }
                    if (n > 0) {
                        filled += static_cast<std::size_t>(n);
                        ExtractFrames(*core, *buffer, filled, payloads);
                        if (filled == data.size())
                            throw std::runtime_error("Receive from sever no enough buff size:" + std::to_string(filled));
                        return static_cast<std::size_t>(n) < space ? Read::Short : Read::Full;
                    }
                    if (n == 0) throw SocketDisposedError("receive from server 0 bytes,closed it");
                    if (errno == EINTR) return Read::Full;
                    if (errno == EAGAIN || errno == EWOULDBLOCK) return Read::Nothing;
                    throw std::system_error(errno, std::generic_category());
                };
                for (;;) {
                    const Read got = readOnce();
                    if (got != Read::Nothing) {
                        if (!core->mReceiveWork.load()) break;
                        if (got == Read::Full) continue;
                        if (!WaitFor(*rec, POLLIN)) break;  // as below
                        continue;
                    }
                    if (!core->mReceiveWork.load()) {
                        // A Close may have shut the socket down between the read above and the flag: read once
                        // more, so that its end is reported whatever the threads' timing.
                        static_cast<void>(readOnce());
                        break;
                    }
                    if (!WaitFor(*rec, POLLIN)) break;  // woken for a stop, nothing on the socket
                    // Woken by the socket: read it before testing the flag again, so that the shutdown of a
                    // Close (which clears the flag right after) is still reported.
                }
            }
        } catch (const SocketDisposedError& e) {
            core->AddNetworkEvt(true, ESocketError::ERROR_3, e.what());
        } catch (const std::exception& e) {
            core->AddNetworkEvt(true, ESocketError::ERROR_4, e.what());
        } catch (...) {
            core->AddNetworkEvt(true, ESocketError::ERROR_4, DescribeUnknown());
        }
        StreamBufferPool::RecycleStream(buffer);
        core->CloseIfCurrent(gen);
    } catch (...) {
        // Nothing may leave a thread body; the status is left as it is.
    }
    core->receiveRunning.store(false);
}

// Bounds one write call, and so the time the receive thread may wait for its turn at the socket.
constexpr std::size_t MaxBytesPerCall = 256 * 1024;

// A failed write: "object disposed" when we shut the socket down ourselves.
[[noreturn]] void ThrowSendError(const TcpSocket& rec, int err) {
    if (rec.LocallyShut()) throw SocketDisposedError(ErrnoText(err));
    throw std::system_error(err, std::generic_category());
}

// Writes the frames whole and in order, several per system call, the first from byte `offset` on. Answers false
// when woken to stop (or when the keep-running flag was cleared between calls) before everything was written.
bool WriteAll(Core& core, const TcpSocket& rec, const std::vector<ByteArrayPtr>& frames, std::size_t offset) {
    constexpr std::size_t MaxSlices = 64;
    std::size_t index = 0;  // first frame not fully written; offset: bytes of it already written
    while (index < frames.size()) {
        if (!core.mSendWork.load()) return false;
        iovec slices[MaxSlices];
        std::size_t count = 0;
        std::size_t bytes = 0;
        for (std::size_t i = index; i < frames.size() && count < MaxSlices && bytes < MaxBytesPerCall; ++i) {
            const ByteArray& f = *frames[i];
            const std::size_t skip = i == index ? offset : 0;
            if (f.Length() == skip) continue;
            slices[count].iov_base = const_cast<std::uint8_t*>(f.Data()) + skip;
            slices[count].iov_len = std::min(f.Length() - skip, MaxBytesPerCall - bytes);
            bytes += slices[count].iov_len;
            ++count;
        }
        if (count == 0) return true;
        msghdr msg{};
        msg.msg_iov = slices;
        msg.msg_iovlen = count;
        ssize_t n = 0;
        {
            std::lock_guard turn(core.socketTurn);
            n = ::sendmsg(rec.Handle(), &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        if (n < 0) {
            const int err = errno;
            if (err == EINTR) continue;
            if (err == EAGAIN || err == EWOULDBLOCK) {
                if (!WaitFor(rec, POLLOUT)) return false;
                continue;
            }
            ThrowSendError(rec, err);
        }
        // Advance over what went out.
        auto left = static_cast<std::size_t>(n);
        while (index < frames.size()) {
            const std::size_t rest = frames[index]->Length() - offset;
            if (left < rest) {
                offset += left;
                break;
            }
            left -= rest;
            ++index;
            offset = 0;
        }
    }
    return true;
}

void SendBody(std::shared_ptr<Core> core) {
    try {
        std::vector<ByteArrayPtr> batch;
        batch.reserve(10);
        bool used = false;
        std::uint64_t usedGen = 0;
        while (core->mSendWork.load()) {
            std::shared_ptr<TcpSocket> rec;
            {
                std::lock_guard lock(core->stateLock);
                rec = core->mClientSocket;
            }
            if (!rec || !rec->Connected()) {
                core->mSendSemaphore.WaitResource();
                continue;
            }
            core->mSendSemaphore.WaitResource();
            // Held for the whole batch, so that SendMessage never writes between or ahead of queued frames.
            std::unique_lock write(core->writeLock);
            std::size_t offset = 0;
            int error = 0;
            if (core->pendingFrame) {
                batch.push_back(std::move(core->pendingFrame));
                offset = std::exchange(core->pendingOffset, 0);
                error = std::exchange(core->pendingError, 0);
            }
            core->mSendMsgQueue.MoveTo(batch);
            if (batch.empty()) continue;
            used = true;
            usedGen = rec->Generation();
            bool failed = false;
            try {
                if (error != 0) ThrowSendError(*rec, error);
                WriteAll(*core, *rec, batch, offset);
            } catch (const SocketDisposedError& e) {
                failed = true;
                core->AddNetworkEvt(true, ESocketError::ERROR_1, e.what());
            } catch (const std::exception& e) {
                failed = true;
                core->AddNetworkEvt(true, ESocketError::ERROR_2, e.what());
            } catch (...) {
                failed = true;
                core->AddNetworkEvt(true, ESocketError::ERROR_2, DescribeUnknown());
            }
            write.unlock();
            for (const ByteArrayPtr& frame : batch) StreamBufferPool::RecycleBuffer(frame);
            batch.clear();
            if (failed) break;
        }
        if (used) core->CloseIfCurrent(usedGen);
    } catch (...) {
        // Nothing may leave a thread body.
    }
    core->sendRunning.store(false);
}

// Starts each worker that is not running. Called with the state lock held; a finished thread only has to
// return, so joining it here cannot wait on the lock.
void StartThreadsLocked(const std::shared_ptr<Core>& core) {
    const std::shared_ptr<TcpSocket>& rec = core->mClientSocket;
    const bool receiveIdle = !core->mReceiveThread.joinable() || !core->receiveRunning.load();
    const bool sendIdle = !core->mSendThread.joinable() || !core->sendRunning.load();
    if (rec && receiveIdle && sendIdle) rec->ClearWake();  // a stop asked earlier must not end the new threads
    if (receiveIdle) {
        if (core->mReceiveThread.joinable()) core->mReceiveThread.join();
        core->mReceiveWork.store(true);
        core->receiveRunning.store(true);
        try {
            // Only a connected socket is read; started without one, the thread ends at once. Decided here,
            // not in the thread, so that a Close racing the thread's start still gets its read reported.
            std::shared_ptr<TcpSocket> readable = rec && rec->Connected() ? rec : nullptr;
            core->mReceiveThread = std::thread(ReceiveBody, core, std::move(readable), core->generation);
        } catch (...) {
            core->receiveRunning.store(false);
            throw;
        }
    }
    if (sendIdle) {
        if (core->mSendThread.joinable()) core->mSendThread.join();
        core->mSendWork.store(true);
        core->sendRunning.store(true);
        try {
            core->mSendThread = std::thread(SendBody, core);
        } catch (...) {
            core->sendRunning.store(false);
            throw;
        }
    }
}

// Joins both workers, never under a lock: they take the state and event locks themselves.
void StopThreads(Core& core) {
    core.mReceiveMsgQueue.Dispose();
    core.mReceiveWork.store(false);
    std::thread receive;
    {
        std::lock_guard lock(core.stateLock);
        receive = std::move(core.mReceiveThread);
    }
    if (receive.joinable()) receive.join();

    core.mSendMsgQueue.Dispose();
    core.mSendWork.store(false);
    core.mSendSemaphore.ProduceResrouce();
    std::thread send;
    {
        std::lock_guard lock(core.stateLock);
        send = std::move(core.mSendThread);
    }
    if (send.joinable()) send.join();
    ByteArrayPtr pending;
    {
        std::lock_guard lock(core.writeLock);
        pending = std::move(core.pendingFrame);
        core.pendingOffset = 0;
        core.pendingError = 0;
    }
    StreamBufferPool::RecycleBuffer(pending);
    // A payload may have landed between the first emptying and the join.
    core.mReceiveMsgQueue.Dispose();
}

// SendMessage's own write, when the send thread runs on a connected socket and nothing is queued or being
// written: answers true when the frame is taken care of (written and recycled, or left to the send thread with
// what remains of it), false when it must be queued.
bool WriteNow(Core& core, ByteArrayPtr& frame) {
    if (!core.writeNext.exchange(false, std::memory_order_relaxed)) return false;
    if (!core.sendRunning.load() || !core.mSendWork.load() || !core.mSendMsgQueue.Empty()) return false;
    std::shared_ptr<TcpSocket> rec;
    {
        std::lock_guard lock(core.stateLock);
        rec = core.mClientSocket;
    }
    if (!rec || !rec->Connected()) return false;
    std::unique_lock write(core.writeLock, std::try_to_lock);
    // Checked again under the lock: a queued frame or an unfinished one goes first.
    if (!write.owns_lock() || core.pendingFrame || !core.mSendMsgQueue.Empty() || !core.mSendWork.load()) return false;
    std::size_t sent = 0;
    int error = 0;
    while (sent < frame->Length()) {
        ssize_t n = 0;
        {
            std::lock_guard turn(core.socketTurn);
            n = ::send(rec->Handle(), frame->Data() + sent, std::min(frame->Length() - sent, MaxBytesPerCall),
                       MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) error = errno;
        break;
    }
    if (sent == frame->Length()) {
        write.unlock();
        StreamBufferPool::RecycleBuffer(frame);
        return true;
    }
    // The send thread waits for room, or reports the error as its own write would.
    core.pendingFrame = std::move(frame);
    core.pendingOffset = sent;
    core.pendingError = error;
    write.unlock();
    core.mSendSemaphore.ProduceResrouce();
    return true;
}

struct ConnectTarget {
    std::string host;
    int port = 0;
    velko::AddressFamily family = velko::AddressFamily::InterNetwork;
};

// Resolves, picking the first address of the family asked for, else the first address of any family (so that
// IPv6 literals and IPv6-only names work).
std::vector<std::uint8_t> Resolve(const ConnectTarget& target, int& family, socklen_t& length) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string port = std::to_string(target.port);
    const int rc = ::getaddrinfo(target.host.c_str(), port.c_str(), &hints, &list);
    if (rc != 0) {
        std::string text = rc == EAI_SYSTEM ? ErrnoText(errno) : ::gai_strerror(rc);
        throw std::runtime_error(text + " (" + target.host + ")");
    }
    const int wanted = target.family == velko::AddressFamily::InterNetworkV6 ? AF_INET6 : AF_INET;
    const addrinfo* chosen = nullptr;
    for (const addrinfo* a = list; a; a = a->ai_next)
        if (a->ai_family == wanted) {
            chosen = a;
            break;
        }
    if (!chosen) chosen = list;
    std::vector<std::uint8_t> address;
    if (chosen) {
        family = chosen->ai_family;
        length = chosen->ai_addrlen;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(chosen->ai_addr);
        address.assign(bytes, bytes + chosen->ai_addrlen);
    }
    ::freeaddrinfo(list);
    if (address.empty()) throw std::runtime_error("No address for host " + target.host);
    return address;
}

void ConnectBody(std::shared_ptr<Core> core, std::shared_ptr<TcpSocket> rec, ConnectTarget target) {
    const auto stale = [&] { return core->generation != rec->Generation(); };
    try {
        try {
            int family = AF_INET;
            socklen_t length = 0;
            const std::vector<std::uint8_t> address = Resolve(target, family, length);
            const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
            if (fd < 0) throw std::system_error(errno, std::generic_category());
            {
                std::lock_guard lock(core->stateLock);
                if (stale()) {
                    ::close(fd);
                    return;
                }
                rec->SetHandle(fd);
            }
            if (::connect(fd, reinterpret_cast<const sockaddr*>(address.data()), length) < 0) {
                if (errno != EINPROGRESS && errno != EINTR) throw std::system_error(errno, std::generic_category());
                if (!WaitFor(*rec, POLLOUT)) throw std::runtime_error("The connect was cancelled.");
                int err = 0;
                socklen_t errLength = sizeof err;
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLength) < 0) err = errno;
                if (err != 0) throw std::system_error(err, std::generic_category());
            }
            // The I/O threads block in poll themselves; frames go out as soon as they are written.
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
                throw std::system_error(errno, std::generic_category());
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

            std::lock_guard lock(core->stateLock);
            if (stale()) return;
            if (rec->LocallyShut()) throw std::runtime_error("The socket was shut down before the connect completed.");
            rec->SetConnected(true);
            StartThreadsLocked(core);
            core->SetStatus(SOCKSTAT::CONNECTED);
            core->AddNetworkEvt(false, ESocketError::NORMAL, "Connect successfully");
        } catch (const std::exception& e) {
            std::lock_guard lock(core->stateLock);
            if (stale()) return;
            core->SetStatus(SOCKSTAT::CLOSED);
            core->AddNetworkEvt(false, ESocketError::ERROR_6, e.what());
        } catch (...) {
            std::lock_guard lock(core->stateLock);
            if (stale()) return;
            core->SetStatus(SOCKSTAT::CLOSED);
            core->AddNetworkEvt(false, ESocketError::ERROR_6, DescribeUnknown());
        }
    } catch (...) {
        // Nothing may leave a thread body.
    }
}

// Runs handlers with the exception rule of the poll: log, and drop the rest of the batch.
template <class Fn>
bool RunHandler(Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        net_log::LogHandlerFailure("Got the fucking exception :", &e);
    } catch (...) {
        net_log::LogHandlerFailure("Got the fucking exception :", nullptr);
    }
    return false;
}

}  // namespace

KtTcpNetwork::KtTcpNetwork(int maxBytesOnceSent, int maxReceiveBuffer)
    : m_core(std::make_shared<Core>(this, maxBytesOnceSent, maxReceiveBuffer)) {}

KtTcpNetwork::~KtTcpNetwork() {
    try {
        CloseImpl(false);
        {
            // A connect worker still running must find itself stale.
            std::lock_guard lock(m_core->stateLock);
            ++m_core->generation;
        }
        StopThreads(*m_core);
    } catch (const std::exception& e) {
        // A destructor may not throw; what it could not finish is still told.
        net_log::LogException("KtTcpNetwork destroy exception ", e);
    } catch (...) {
        net_log::LogError("KtTcpNetwork destroy exception " + DescribeUnknown());
    }
    // Callbacks may hold script references: they die here, on the main thread, not on a worker.
    std::vector<KtNetworkEvt> events;
    std::shared_ptr<const NetworkEvtCallback> onConnect, onClosed;
    {
        std::lock_guard lock(m_core->mNetworkEvtLock);
        events.swap(m_core->mNetworkEvtList);
        m_core->eventCount.store(0);
        onConnect.swap(m_core->onConnect);
        onClosed.swap(m_core->onClosed);
    }
    m_core->receivePkgHandle.reset();
}

void KtTcpNetwork::SetHostPort(const std::string& ip, int port) {
    m_core->mIp = ip;
    m_core->mPort = port;
}

void KtTcpNetwork::Connect() {
    Close();
    Core& core = *m_core;
    const velko::IPTypeResult ipType = velko::IPv6SupportMidleware::getIPType(core.mIp, std::to_string(core.mPort));
    if (!ipType.host.empty()) core.mIp = ipType.host;
    try {
        if (core.mPort < 0 || core.mPort > 65535)
            throw std::out_of_range("Port " + std::to_string(core.mPort) + " is out of range.");
        ConnectTarget target{core.mIp, core.mPort, ipType.family};
        std::lock_guard lock(core.stateLock);
        auto rec = std::make_shared<TcpSocket>(core.generation + 1);
        ++core.generation;
        core.mClientSocket = rec;
        core.SetStatus(SOCKSTAT::CONNECTING);
        // Detached: a pending connect is cancelled through the record, never joined from here.
        std::thread(ConnectBody, m_core, std::move(rec), std::move(target)).detach();
    } catch (const std::exception& e) {
        core.SetStatus(SOCKSTAT::CLOSED);
        core.AddNetworkEvt(false, ESocketError::ERROR_6, e.what());
    }
}

void KtTcpNetwork::SendMessage(ByteArrayPtr msgObj) {
    if (!msgObj) return;
    if (WriteNow(*m_core, msgObj)) return;
    m_core->mSendMsgQueue.Add(std::move(msgObj));
    m_core->mSendSemaphore.ProduceResrouce();
}

void KtTcpNetwork::UpdateNetwork() {
    Core& core = *m_core;
    if (!core.writeNext.load(std::memory_order_relaxed)) core.writeNext.store(true, std::memory_order_relaxed);
    std::vector<ByteArrayPtr> batch;
    core.mReceiveMsgQueue.MoveTo(batch);
    if (!batch.empty()) {
        // Every array goes back to the pool, however the handlers end.
        struct Recycle {
            std::vector<ByteArrayPtr>& arrays;
            ~Recycle() {
                for (const ByteArrayPtr& a : arrays) StreamBufferPool::RecycleBuffer(a);
            }
        } recycle{batch};
        for (const ByteArrayPtr& payload : batch) {
            const std::shared_ptr<const ReceivePkgCallback> handler = core.receivePkgHandle;
            if (!handler) continue;
            if (!RunHandler([&] { (*handler)(*payload); })) break;
        }
    }
    if (core.eventCount.load(std::memory_order_acquire) == 0) return;
    std::vector<KtNetworkEvt> events;
    {
        std::lock_guard lock(core.mNetworkEvtLock);
        events.swap(core.mNetworkEvtList);
        core.eventCount.store(0, std::memory_order_release);
    }
    for (const KtNetworkEvt& evt : events) {
        if (!RunHandler([&] { (*evt.evtHandle)(*this, evt.result, evt.msg); })) break;
    }
}

void KtTcpNetwork::Close() { CloseImpl(true); }

void KtTcpNetwork::CloseImpl(bool queueEvents) {
    Core& core = *m_core;
    std::shared_ptr<TcpSocket> rec;
    std::string failure;
    bool failed = false;
    {
        std::lock_guard lock(core.stateLock);
        if (!core.mClientSocket) return;
        rec = std::move(core.mClientSocket);
        ++core.generation;
        core.SetStatus(SOCKSTAT::CLOSED);
        rec->SetLocallyShut();
        rec->SetConnected(false);
        try {
            ShutdownSocket(*rec);
        } catch (const std::exception& e) {
            failed = true;
            failure = e.what();
        }
        // Wakes a pending connect; I/O threads see the shutdown first and report it.
        rec->Wake();
    }
    try {
        StopThreads(core);
    } catch (const std::exception& e) {
        if (!failed) failure = e.what();
        failed = true;
    }
    rec.reset();
    if (!queueEvents) return;
    if (failed)
        core.AddNetworkEvt(true, ESocketError::ERROR_7, failure);
    else
        core.AddNetworkEvt(true, ESocketError::ERROR_5, "Disconnected!");
}

void KtTcpNetwork::Disconnect() {
    Core& core = *m_core;
    std::lock_guard lock(core.stateLock);
    core.SetStatus(SOCKSTAT::CLOSED);
    const std::shared_ptr<TcpSocket>& rec = core.mClientSocket;
    if (!rec) return;
    // Queued before the shutdown, so it comes before the receive thread's own event.
    core.AddNetworkEvt(true, ESocketError::ERROR_5, "Disconnected!");
    rec->SetLocallyShut();
    rec->SetConnected(false);
    try {
        ShutdownSocket(*rec);
    } catch (const std::exception& e) {
        net_log::LogException("socket close exception ", e);
    }
    rec->Wake();
}

void KtTcpNetwork::Dispose() {
    m_core->mSendMsgQueue.Dispose();
    Close();
}

void KtTcpNetwork::StartAllThread() {
    std::lock_guard lock(m_core->stateLock);
    StartThreadsLocked(m_core);
}

void KtTcpNetwork::StopAllThread() {
    {
        std::lock_guard lock(m_core->stateLock);
        // Threads blocked on a live socket return without an event.
        if (m_core->mClientSocket && m_core->mClientSocket->Connected()) m_core->mClientSocket->Wake();
    }
    StopThreads(*m_core);
}

bool KtTcpNetwork::IsConnected() const { return m_core->Status() == SOCKSTAT::CONNECTED; }
bool KtTcpNetwork::IsConnecting() const { return m_core->Status() == SOCKSTAT::CONNECTING; }

const TcpSocket* KtTcpNetwork::ClientSocket() const {
    std::lock_guard lock(m_core->stateLock);
    return m_core->mClientSocket.get();
}

NetworkEvtCallback KtTcpNetwork::OnConnect() const {
    std::lock_guard lock(m_core->mNetworkEvtLock);
    return m_core->onConnect ? *m_core->onConnect : NetworkEvtCallback();
}

void KtTcpNetwork::SetOnConnect(NetworkEvtCallback callback) {
    auto next = callback ? std::make_shared<const NetworkEvtCallback>(std::move(callback)) : nullptr;
    std::lock_guard lock(m_core->mNetworkEvtLock);
    m_core->onConnect.swap(next);
}

NetworkEvtCallback KtTcpNetwork::OnClosed() const {
    std::lock_guard lock(m_core->mNetworkEvtLock);
    return m_core->onClosed ? *m_core->onClosed : NetworkEvtCallback();
}

void KtTcpNetwork::SetOnClosed(NetworkEvtCallback callback) {
    auto next = callback ? std::make_shared<const NetworkEvtCallback>(std::move(callback)) : nullptr;
    std::lock_guard lock(m_core->mNetworkEvtLock);
    m_core->onClosed.swap(next);
}

ReceivePkgCallback KtTcpNetwork::ReceivePkgHandle() const {
    return m_core->receivePkgHandle ? *m_core->receivePkgHandle : ReceivePkgCallback();
}

void KtTcpNetwork::SetReceivePkgHandle(ReceivePkgCallback callback) {
    m_core->receivePkgHandle = callback ? std::make_shared<const ReceivePkgCallback>(std::move(callback)) : nullptr;
}

}  // namespace Networks
