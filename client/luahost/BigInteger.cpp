/*
 * Wraps OpenSSL big numbers in a move-only value type and generates RSA keys as big-endian byte
 * strings. Native handles go into unique_ptr owners with matching deleters, so they are freed when
 * a later check throws. FromBytes and FromHex build values, ModPow combines them into a new one,
 * and ToBytes and ToHex write them out again.
 */
#include "client/luahost/BigInteger.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <stdexcept>

namespace velko {

namespace {

struct BnFree {
    void operator()(BIGNUM* b) const { BN_free(b); }
};
struct BnCtxFree {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// BN_num_bytes is 0 for the number zero, which therefore gives an empty vector; 256 needs nine
// bits and gives the two bytes 01 00.
std::vector<std::uint8_t> BytesOf(const BIGNUM* b) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(BN_num_bytes(b)));
    if (!out.empty()) BN_bn2bin(b, out.data());
    return out;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// Defined here so that the header needs no OpenSSL include. The destructor and the moves are
// defaulted below this point because unique_ptr must see the complete type to delete it.
struct BigInteger::Impl {
    Bn value;
};

BigInteger::BigInteger() : m_impl(std::make_unique<Impl>()) {
    m_impl->value.reset(BN_new());
    if (!m_impl->value) throw std::bad_alloc();
}
BigInteger::BigInteger(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
BigInteger::~BigInteger() = default;
// A moved-from object has a null m_impl, so it may only be destroyed or assigned to.
BigInteger::BigInteger(BigInteger&&) noexcept = default;
BigInteger& BigInteger::operator=(BigInteger&&) noexcept = default;

BigInteger BigInteger::FromBytes(const std::uint8_t* bytes, std::size_t count) {
    auto impl = std::make_unique<Impl>();
    impl->value.reset(BN_bin2bn(bytes, static_cast<int>(count), nullptr));
    if (!impl->value) throw std::runtime_error("cannot read a big number");
    return BigInteger(std::move(impl));
}

BigInteger BigInteger::FromHex(std::string_view hex) {
    if (hex.empty()) throw std::invalid_argument("empty hexadecimal number");
    // BN_hex2bn alone would stop at the first other character, or take a sign.
    for (const char c : hex)
        if (!IsHexDigit(c)) throw std::invalid_argument("not a hexadecimal number: " + std::string(hex));
    const std::string text(hex);
    BIGNUM* raw = nullptr;
    // The result is the number of digits read, so anything other than the full length is a
    // failure. raw gets its owner before that test and is freed when it throws.
    const int read = BN_hex2bn(&raw, text.c_str());
    auto impl = std::make_unique<Impl>();
    impl->value.reset(raw);
    if (read != static_cast<int>(text.size()) || !impl->value) throw std::invalid_argument("cannot read a hexadecimal number");
    return BigInteger(std::move(impl));
}

// Example: 4 to the power 13 modulo 497 gives 445. The operands are left unchanged.
BigInteger BigInteger::ModPow(const BigInteger& exponent, const BigInteger& modulus) const {
    if (modulus.IsZero()) throw std::invalid_argument("the modulus is zero");
    std::unique_ptr<BN_CTX, BnCtxFree> ctx(BN_CTX_new());
    BigInteger result;
    if (!ctx || BN_mod_exp(result.m_impl->value.get(), m_impl->value.get(), exponent.m_impl->value.get(),
                           modulus.m_impl->value.get(), ctx.get()) != 1) {
        throw std::runtime_error("modular power failed");
    }
    return result;
}

bool BigInteger::IsZero() const { return BN_is_zero(m_impl->value.get()); }

std::vector<std::uint8_t> BigInteger::ToBytes() const { return BytesOf(m_impl->value.get()); }

std::string BigInteger::ToHex() const {
    std::unique_ptr<char, void (*)(char*)> hex(BN_bn2hex(m_impl->value.get()), [](char* p) { OPENSSL_free(p); });
    if (!hex) throw std::runtime_error("cannot write a big number");
    const std::string s(hex.get());
    // Whole bytes are written, so 0x0ABC comes out as "0ABC".
    const std::size_t first = s.find_first_not_of('0');
    // A string of zeros has no first digit to find and stands for zero; "0ABC" has its first at
    // index 1 and gives "ABC".
    return first == std::string::npos ? "0" : s.substr(first);
}

RsaKeyParts GenerateRsaKey(int bits, std::uint32_t publicExponent) {
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    Bn e(BN_new());
    if (!ctx || !e || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), bits) != 1 ||
        BN_set_word(e.get(), publicExponent) != 1 || EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx.get(), e.get()) != 1) {
        throw std::runtime_error("cannot set up the RSA key generator");
    }
    EVP_PKEY* raw = nullptr;
    if (EVP_PKEY_generate(ctx.get(), &raw) != 1) throw std::runtime_error("RSA key generation failed");
    const std::unique_ptr<EVP_PKEY, PkeyFree> key(raw);
    BIGNUM* n = nullptr;
    BIGNUM* pe = nullptr;
    BIGNUM* d = nullptr;
    const bool ok = EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &n) == 1 &&
                    EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_E, &pe) == 1 &&
                    EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_D, &d) == 1;
    // The reads stop at the first failure and leave the later pointers null. All three get owners
    // before ok is tested, so numbers already allocated are freed when this throws.
    const Bn hn(n), he(pe), hd(d);
    if (!ok) throw std::runtime_error("cannot read the generated RSA key");
    return RsaKeyParts{BytesOf(hn.get()), BytesOf(he.get()), BytesOf(hd.get())};
}

}  // namespace velko
