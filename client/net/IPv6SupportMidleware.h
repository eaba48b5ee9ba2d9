#pragma once
// Tells the TCP client which host and address family to use for a server. The platform answer here is always
// IPv4 under the given host; a platform that resolves IPv6-only networks would answer "<host>&&ipv6".

#include <string>

namespace velko {

enum class AddressFamily : int { InterNetwork = 2, InterNetworkV6 = 23 };

struct IPTypeResult {
    std::string host;
    AddressFamily family = AddressFamily::InterNetwork;
};

class IPv6SupportMidleware {
public:
    IPv6SupportMidleware() = delete;

    // The platform's answer: host, "&&", family word.
    static std::string GetIPv6(const std::string& host, const std::string& port);
    // The host to connect to and its family, from the platform's answer; a failure is logged and gives
    // (host, IPv4).
    static IPTypeResult getIPType(const std::string& host, const std::string& port);
    // Reads one answer: it means IPv6 only when, split at every "&&", there are at least two parts and the
    // second is exactly "ipv6"; the first part is then the host.
    static IPTypeResult FromAnswer(const std::string& host, const std::string& answer);
};

}  // namespace velko
