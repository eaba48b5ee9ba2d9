/*
 * Hashes bytes with OpenSSL's MD5 and builds the strategy-1 form of a bundle in memory. The
 * overload that takes only a bundle derives key and filler from the bundle's digest and passes
 * them to the other one, which lays out the file.
 */
#include "app/bundletool/Encoding.h"

#include <limits>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>

namespace bundletool {

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::array<std::uint8_t, 16> out{};
    unsigned int length = 0;
    // The null check must come first, as the later calls use the context. The unique_ptr frees it
    // on the throw too.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), out.data(), &length) != 1 || length != out.size())
        throw std::runtime_error("MD5 is not available");
    return out;
}

engine::Hash128 Md5Hash(std::span<const std::uint8_t> bytes) { return engine::Hash128::FromBytes(Md5(bytes)); }

std::vector<std::uint8_t> EncodeStategy1(std::span<const std::uint8_t> bundle, const std::array<std::uint8_t, 10>& key,
                                         std::span<const std::uint8_t> filler) {
    // The length field is a signed 32-bit number.
    if (filler.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::invalid_argument("strategy-1 filler too long");
    std::vector<std::uint8_t> out;
    out.reserve(16 + filler.size() + bundle.size());
    out.push_back(1);  // version 1, little-endian int16
    out.push_back(0);
    out.insert(out.end(), key.begin(), key.end());
    const auto s = static_cast<std::uint32_t>(filler.size());
    // Shifting fixes the byte order on any host: a length of 5 gives 05 00 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s >> (8 * i)));
    out.insert(out.end(), filler.begin(), filler.end());
    for (std::size_t i = 0; i < bundle.size(); ++i) out.push_back(bundle[i] ^ key[i % key.size()]);
    return out;
}

std::vector<std::uint8_t> EncodeStategy1(std::span<const std::uint8_t> bundle) {
    const auto digest = Md5(bundle);
    std::array<std::uint8_t, 10> key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = digest[i];
    // Digest bytes 0 to 9 are the key, byte 10 sets the filler length (0 to 31; 71 gives 7), and
    // the filler starts at byte 11, wrapping to byte 0 after five.
    std::vector<std::uint8_t> filler(digest[10] % 32);
    for (std::size_t i = 0; i < filler.size(); ++i) filler[i] = digest[(11 + i) % digest.size()];
    return EncodeStategy1(bundle, key, filler);
}

}  // namespace bundletool
