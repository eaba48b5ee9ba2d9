#pragma once
// The game-server connection. Frames on the wire are a signed 32-bit little-endian payload length followed by
// the payload; the scripts send whole frames (prefix included) and receive payloads. Socket work happens on a
// connect worker, a receive thread and a send thread; received payloads and connection events are handed over
// on the main thread in UpdateNetwork, payloads first.
//
//   Networks::KtTcpNetwork net(4096, 64 * 1024);
//   net.SetOnConnect([](Networks::KtTcpNetwork&, int result, const std::string& msg) { ... });
//   net.SetReceivePkgHandle([](const CustomDataStruct::ByteArray& payload) { ... });  // copy what you keep
//   net.SetHostPort("127.0.0.1", 9000);
//   net.Connect();
//   net.SendMessage(frame);   // a pooled array holding prefix + payload; the client recycles it
//   net.UpdateNetwork();      // once per frame

#include <functional>
#include <memory>
#include <string>

#include "client/core/buffers/ByteArray.h"
#include "client/net/TcpSocket.h"

namespace Networks {

enum class SOCKSTAT : int { CLOSED = 0, CONNECTING = 1, CONNECTED = 2 };

// Result codes of the connection events.
struct ESocketError {
    static constexpr int NORMAL = 0;    // OnConnect: connected
    static constexpr int ERROR_1 = -1;  // OnClosed: send failed on a socket we shut down
    static constexpr int ERROR_2 = -2;  // OnClosed: send failed otherwise
    static constexpr int ERROR_3 = -3;  // OnClosed: the stream ended (peer closed, or our own shutdown)
    static constexpr int ERROR_4 = -4;  // OnClosed: receive failed otherwise, or a frame too large
    static constexpr int ERROR_5 = -5;  // OnClosed: Close or Disconnect
    static constexpr int ERROR_6 = -6;  // OnConnect: the connect failed
    static constexpr int ERROR_7 = -7;  // OnClosed: an error while closing
};

class KtTcpNetwork;
struct KtTcpNetworkCore;

using NetworkEvtCallback = std::function<void(KtTcpNetwork& sender, int result, const std::string& msg)>;
// The payload belongs to the client: it is recycled when the handler returns.
using ReceivePkgCallback = std::function<void(const CustomDataStruct::ByteArray& payload)>;

struct KtNetworkEvt {
    KtTcpNetwork* sender = nullptr;
    int result = 0;
    std::string msg;
    // The OnConnect or OnClosed callback that was set when the event was queued.
    std::shared_ptr<const NetworkEvtCallback> evtHandle;
};

class KtTcpNetwork {
public:
    // maxBytesOnceSent is kept for the scripts' sake; frames are always written whole. maxReceiveBuffer bounds
    // a received frame to maxReceiveBuffer - 4 payload bytes.
    KtTcpNetwork(int maxBytesOnceSent, int maxReceiveBuffer);
    // Tears the connection down without queuing events.
    ~KtTcpNetwork();
    KtTcpNetwork(const KtTcpNetwork&) = delete;
    KtTcpNetwork& operator=(const KtTcpNetwork&) = delete;

    // Takes effect at the next Connect.
    void SetHostPort(const std::string& ip, int port);
    // Closes any previous connection, then connects in the background; the outcome is an OnConnect event.
    void Connect();
    // Queues one whole frame; any thread. The array passes to the client, which recycles it once written or
    // dropped. Null is ignored.
    void SendMessage(CustomDataStruct::ByteArrayPtr msgObj);
    // Main thread, once per frame: delivers received payloads, then queued events. Handlers run outside every
    // lock and may Close or Connect.
    void UpdateNetwork();

    // Shuts the socket down, waits for both threads and queues OnClosed -5 (-7 when closing failed).
    void Close();
    // Shuts the socket down and queues OnClosed -5; the threads end or idle on their own.
    void Disconnect();
    // Drops the frames waiting to be sent, then Close.
    void Dispose();

    void StartAllThread();
    void StopAllThread();

    bool IsConnected() const;
    bool IsConnecting() const;
    // The current socket record or null; valid until the next Connect, Close or the client's end.
    const TcpSocket* ClientSocket() const;

    NetworkEvtCallback OnConnect() const;
    void SetOnConnect(NetworkEvtCallback callback);
    NetworkEvtCallback OnClosed() const;
    void SetOnClosed(NetworkEvtCallback callback);
    ReceivePkgCallback ReceivePkgHandle() const;
    void SetReceivePkgHandle(ReceivePkgCallback callback);

private:
    void CloseImpl(bool queueEvents);

    std::shared_ptr<KtTcpNetworkCore> m_core;
};

}  // namespace Networks
