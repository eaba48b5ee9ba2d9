/*
 * Turns a host and port into the host and address family to connect with: getIPType passes the
 * text from GetIPv6 to FromAnswer and falls back to IPv4 when either throws.
 */
#include "client/net/IPv6SupportMidleware.h"

#include <vector>

#include "client/net/NetLog.h"

namespace velko {

std::string IPv6SupportMidleware::GetIPv6(const std::string& host, const std::string& /*port*/) {
    return host + "&&ipv4";
}

IPTypeResult IPv6SupportMidleware::FromAnswer(const std::string& host, const std::string& answer) {
    IPTypeResult result{host, AddressFamily::InterNetwork};
    if (answer.empty()) return result;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // "a&&ipv6" gives "a" and "ipv6"; text without a separator gives one part, and a trailing "&&"
    // adds an empty last one.
    for (;;) {
        const std::size_t at = answer.find("&&", start);
        parts.push_back(answer.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 2;
    }
    // Another family word, such as the "ipv4" from GetIPv6, keeps the caller's host and IPv4.
    if (parts.size() >= 2 && parts[1] == "ipv6") {
        result.host = parts[0];
        result.family = AddressFamily::InterNetworkV6;
    }
    return result;
}

IPTypeResult IPv6SupportMidleware::getIPType(const std::string& host, const std::string& port) {
    try {
        return FromAnswer(host, GetIPv6(host, port));
    } catch (const std::exception& e) {
        Networks::net_log::LogException("getIPType err : ", e);
    } catch (...) {
        Networks::net_log::LogError("getIPType err : unknown exception\n");
    }
    return IPTypeResult{host, AddressFamily::InterNetwork};
}

}  // namespace velko
