#pragma once
// A hook that judges the server certificate of an https web request. The engine always validates the chain and
// the host name first; the hook is asked only about a chain that passed, so it can refuse more, never accept more.
// It is asked inside WebCore::Pump, on the main thread, while the handshake waits for the answer.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
class HttpTransfer;
}

class CertificateHandler {
public:
    virtual ~CertificateHandler() = default;

    // `certificateData`: the verified chain as DER certificates one after another, the server's own first.
    // Return false to refuse the connection. An exception counts as a refusal.
    virtual bool ValidateCertificate(std::span<const std::uint8_t> certificateData) = 0;

    // The host name of the connection being judged; set while ValidateCertificate runs.
    const std::string& Host() const { return m_host; }

private:
    friend class detail::HttpTransfer;
    std::string m_host;
};

// Checks a chain (DER certificates one after another, the server's first) against the trusted roots (the system
// store plus the extra CA file of WebCore) and the host name, which may be a DNS name or an IP address.
bool VerifyCertificateChain(std::span<const std::uint8_t> certificateData, std::string_view host);

}  // namespace engine
