#pragma once
// The one libcurl core behind WebRequest and Download. A transfer thread of the core's own drives the multi
// handle, so transfers run at the wire's speed whatever the frame rate; it gathers the bytes, progress and
// outcome of each transfer. Pump hands them to the fronts: every callback into engine or client code (download
// handlers, certificate handlers, completions) runs inside Pump on the main thread. The current player pumps once
// per frame in the routine phase, before routines resume: the first transfer started while a player exists hooks
// the pump into that player (AttachTo does it explicitly). Main thread only.

#include <cstddef>
#include <string>

namespace engine {

class Player;
class Settings;

class WebCore {
public:
    // Hands every transfer in flight what arrived since the last pump, without blocking, and finishes those that
    // ended (each in the first pump after it ended).
    static void Pump();
    // Blocks until a transfer has ended or waits for its certificate handler (true), or `timeoutMs` has passed
    // (false); false at once when none is in flight. For idle loops and tests; frames use Pump.
    static bool Wait(int timeoutMs);
    // Transfers started and not yet finished.
    static std::size_t ActiveCount();
    // Closes the kept-alive connections and forgets the TLS sessions, when no transfer is in flight (and not from
    // inside Pump); returns whether it did.
    static bool CloseIdleConnections();

    // An extra trusted CA file (PEM) on top of the system store; "" for the system store alone.
    static void SetCaFile(std::string path);
    static const std::string& CaFile();
    // A transfer that moves no byte for this long (connecting included) fails as timed out; 30 s unless set.
    // Applies to transfers started afterwards.
    static void SetStallSeconds(long seconds);
    static long StallSeconds();
    static constexpr long DefaultStallSeconds = 30;

    // "http.caFile".
    static void Configure(const Settings& settings);
    // Makes a libcurl easy handle that this core does not drive (a transfer on a thread of its own) trust
    // `caFile` on top of the system store, as the core's transfers trust CaFile(). `caFile` must outlive the
    // transfer; "" changes nothing.
    static void TrustCaFile(void* curlEasy, const std::string& caFile);

    // Hooks Pump into the player's routine phase, once per player; the hook goes with the player.
    static void AttachTo(Player& player);
};

}  // namespace engine
