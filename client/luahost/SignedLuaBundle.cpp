/*
 * Checks and builds signed containers around Lua bundles. Sign hashes the bundle, encrypts the
 * digest text with the private key and puts the result before the bundle. Verify hashes the bytes
 * from offset 262 on and compares that digest with the decrypted one. Neither keeps state between
 * calls.
 */
#include "client/luahost/SignedLuaBundle.h"

#include <algorithm>
#include <stdexcept>

#include "client/core/utility/GameUtility.h"
#include "client/luahost/RSAHelper.h"

namespace qirn {

std::optional<std::vector<std::uint8_t>> SignedLuaBundle::Verify(std::span<const std::uint8_t> container,
                                                                  std::string_view publicKey) {
    // The header and the signature must be there and at least one bundle byte after them.
    if (container.size() <= BundleOffset) return std::nullopt;
    // The view still includes the padding, so the decryption receives all 256 characters.
    const std::string_view signature(reinterpret_cast<const char*>(container.data() + HeaderLength), SignatureLength);
    std::vector<std::uint8_t> bundle(container.begin() + BundleOffset, container.end());
    const std::string md5 = velko::GameUtility::GetBytesMD5(bundle);
    const std::optional<std::string> plain = RSA::RSAHelper::TryDecryptString(signature, publicKey);
    // Raw bytes, exact: a digest with trailing bytes, or in upper case, is another text.
    if (!plain || *plain != md5) return std::nullopt;
    return bundle;
}

std::vector<std::uint8_t> SignedLuaBundle::Sign(std::span<const std::uint8_t> bundle, std::string_view privateKey) {
    const std::string md5 = velko::GameUtility::GetBytesMD5(bundle);
    const std::string signature = RSA::RSAHelper::EncryptStringOrThrow(md5, privateKey);
    // Must come before the copy below, which would otherwise write past the end of the 262-byte
    // buffer.
    if (signature.size() > SignatureLength) {
        throw std::invalid_argument("the signature takes " + std::to_string(signature.size()) +
                                    " characters, more than the container's 256: use a key of at most 1024 bits");
    }
    std::vector<std::uint8_t> out(BundleOffset, 0);
    std::copy(signature.begin(), signature.end(), out.begin() + HeaderLength);
    // A 172-character signature ends at 178, so 84 pad bytes fill [178, 262); the six header bytes
    // stay zero.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(HeaderLength + signature.size()),
              out.begin() + static_cast<std::ptrdiff_t>(BundleOffset), static_cast<std::uint8_t>('@'));
    out.insert(out.end(), bundle.begin(), bundle.end());
    return out;
}

}  // namespace qirn
