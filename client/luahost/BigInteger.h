#pragma once
// Unsigned arbitrary-precision integers for the RSA text operations, and RSA key generation. Kept apart from the
// RSA namespace: the big-number library declares a global type of that name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velko {

class BigInteger {
public:
    BigInteger();
    ~BigInteger();
    BigInteger(BigInteger&&) noexcept;
    BigInteger& operator=(BigInteger&&) noexcept;

    // From unsigned big-endian bytes.
    static BigInteger FromBytes(const std::uint8_t* bytes, std::size_t count);
    static BigInteger FromBytes(const std::vector<std::uint8_t>& bytes) { return FromBytes(bytes.data(), bytes.size()); }
    // From hexadecimal digits of either case, nothing else (no sign, no blanks); throws std::invalid_argument.
    static BigInteger FromHex(std::string_view hex);

    // this^exponent mod modulus; throws std::invalid_argument for a zero modulus.
    BigInteger ModPow(const BigInteger& exponent, const BigInteger& modulus) const;
    bool IsZero() const;

    // Big-endian bytes without leading zeros (none for zero).
    std::vector<std::uint8_t> ToBytes() const;
    // Upper-case hexadecimal without leading zeros ("0" for zero).
    std::string ToHex() const;

private:
    struct Impl;
    explicit BigInteger(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

struct RsaKeyParts {
    std::vector<std::uint8_t> modulus;
    std::vector<std::uint8_t> publicExponent;
    std::vector<std::uint8_t> privateExponent;
};

// A new RSA key of the given size; throws std::runtime_error when the generator fails.
RsaKeyParts GenerateRsaKey(int bits, std::uint32_t publicExponent);

}  // namespace velko
