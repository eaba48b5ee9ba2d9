#pragma once
// The certificate hook of the startup request and GameUtility::NewWebRequest. Despite its name it validates: the
// chain against the trusted roots and the requested host, true only for a valid certificate.

#include <cstdint>
#include <span>

#include "engine/web/CertificateHandler.h"

class BypassCertificate : public engine::CertificateHandler {
public:
    bool ValidateCertificate(std::span<const std::uint8_t> certificateData) override;
};
