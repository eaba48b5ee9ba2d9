#pragma once
// The signed Lua bundle container: [0, 6) a header the client does not read, [6, 262) the signature text, from 262
// the engine bundle. The signature text is RSAHelper's encryption, under the signer's private key, of the MD5 of
// the bundle bytes as 32 lower-case hexadecimal characters, padded to 256 bytes with "@" or white space.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qirn {

class SignedLuaBundle {
public:
    SignedLuaBundle() = delete;

    static constexpr std::size_t HeaderLength = 6;
    static constexpr std::size_t SignatureLength = 256;
    static constexpr std::size_t BundleOffset = HeaderLength + SignatureLength;  // 262

    // The bundle bytes when the signature verifies under the key text; nothing for any fault (too short, a bad
    // key, a signature that is damaged or signs other bytes). Fails closed.
    static std::optional<std::vector<std::uint8_t>> Verify(std::span<const std::uint8_t> container,
                                                           std::string_view publicKey);

    // A container for the bundle, signed with the private key text (header: six zero bytes). Throws
    // std::invalid_argument for a key that cannot sign, or a signature that does not fit 256 bytes.
    static std::vector<std::uint8_t> Sign(std::span<const std::uint8_t> bundle, std::string_view privateKey);
};

}  // namespace qirn
