/*
 * Returns the engine's verdict on the certificate bytes for this handler's host.
 */
#include "client/core/http/BypassCertificate.h"

bool BypassCertificate::ValidateCertificate(std::span<const std::uint8_t> certificateData) {
    return engine::VerifyCertificateChain(certificateData, Host());
}
